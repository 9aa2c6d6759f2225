// File > Open on a file that holds nothing a profile holds: read as any
// file is, then the user is told.
#include "ProfileFixtures.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QtTest>

namespace {
struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_open_not_a_profile_test"))
    {
        makeOnExampleCatalogue();
    }
};
} // namespace

class OpenNotAProfileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void told_data();
    void told();
};

void OpenNotAProfileTest::told_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("filter"); // 0 AI text, 1 the other tool's
    QTest::addColumn<bool>("tells");
    QTest::newRow("read me") << QByteArray("Read me first.\r\n") << 0 << true;
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x01\0\0\0",
                                          10)
                            << 0 << true;
    QTest::newRow("read me as the other tool's") << QByteArray("[readme]\r\nx=1\r\n") << 1 << true;
    QTest::newRow("profile") << QByteArray("Weight ARMCK 7\r\n") << 0 << false;
    QTest::newRow("other tool's profile") << QByteArray("[ARMCK;]\r\nLimit=3\r\n") << 1 << false;
    QTest::newRow("header only") << QByteArray("// Name: Empty AI //\r\n") << 0 << false;
}

void OpenNotAProfileTest::told()
{
    QFETCH(QByteArray, text);
    QFETCH(int, filter);
    QFETCH(bool, tells);
    Window win;
    QVERIFY(win.dir.writeFile("sub/in.txt", text));
    const QString path = win.dir.path("sub/in.txt");
    win.openThroughMenu(path, filter);
    // Read as before: a file without lines gives every unit 0.
    if (tells) {
        QCOMPARE(win.defs.Units[1].Weight, 0.0f);
        QCOMPARE(win.defs.Units[1].Limit, 0.0f);
    }
    QCOMPARE(win.questions.count("message"), tells ? 1 : 0);
    if (!tells)
        return;
    const auto &asked = win.questions.asked.last();
    QCOMPARE(asked.kind, QStringLiteral("message"));
    QCOMPARE(asked.text, QStringLiteral("'%1' holds no Weight or Limit line; is it an AI profile?")
                             .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(asked.icon, Questions::Icon::Exclamation);
    // Asked once the read is done and the window is back.
    QVERIFY(win.w->isEnabled());
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
}

QTEST_MAIN(OpenNotAProfileTest)
#include "ui_open_not_a_profile_test.moc"
