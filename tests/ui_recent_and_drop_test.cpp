// File > Open Recent across starts, and profiles dropped on the main window.
#include "ProfileFixtures.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "core/SettingsStore.h"
#include "profiles/ProfileFormat.h"
#include "ui/MainWindow.h"
#include "ui/RecentFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_recent_and_drop_test"))
    {
        writeRecentFiles(settings, {});
        makeOnExampleCatalogue();
        // Read as AI text ARMCK weighs 7, as Tessary 3.
        writeFile("p.txt", "// Name: Text AI //\r\nWeight ARMCK 7\r\n");
        writeFile("t.tsy", "[ARMCK;]\r\nWeight=3\r\n");
        writeFile("both.txt", "// Name: Both AI //\r\nWeight ARMCK 7\r\n[ARMCK;]\r\nWeight=3\r\n");
    }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QVERIFY(dir.writeFile(name, bytes));
    }
    QString native(const QString &name) const
    {
        return QDir::toNativeSeparators(QFileInfo(dir.path(name)).absoluteFilePath());
    }
};

// The Open Recent items of a window, as their menu shows them.
QStringList recentItems(const MainWindow &w)
{
    QMenu *menu = childNamed<QMenu>(w, "mnuFileRecent");
    Q_EMIT menu->aboutToShow();
    QStringList items;
    for (const QAction *a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return items;
}

} // namespace

class RecentAndDropTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recentAcrossRestart();
    void recentKeepsEightOnce();
    void drop_data();
    void drop();
};

// Opened and saved files are listed newest first with their format; a second
// window on the same settings (the next start) lists them too, opens each in
// its format, says when one is gone and takes it off, and Clear empties it.
void RecentAndDropTest::recentAcrossRestart()
{
    Window win;
    QCOMPARE(recentItems(*win.w), (QStringList{"No recent files", "-", "&Clear List"}));
    win.openThroughMenu(win.dir.path("both.txt"), 1); // the other tool's
    win.openThroughMenu(win.dir.path("p.txt"), 0);
    win.questions.fileAnswers << win.dir.path("s.txt");
    trigger(*win.w, "mnuFileSaveAs");
    const QStringList listed{"&1 " + win.native("s.txt") + " (AI Text File)",
                             "&2 " + win.native("p.txt") + " (AI Text File)",
                             "&3 " + win.native("both.txt") + " (Tessary 1.x)", "-", "&Clear List"};
    QCOMPARE(recentItems(*win.w), listed);

    MainWindow second(win.defs, win.settings, win.progress, win.questions);
    QCOMPARE(recentItems(second), listed);
    trigger(second, "mnuFileRecent3");
    QCOMPARE(win.defs.Units[1].Weight, 3.0f); // read as the other tool's
    QCOMPARE(QFileInfo(second.windowFilePath()).fileName(), QStringLiteral("both.txt"));
    QCOMPARE(recentItems(second).first(), "&1 " + win.native("both.txt") + " (Tessary 1.x)");

    QVERIFY(QFile::remove(win.dir.path("p.txt")));
    const int read = win.progress.calls.count(QStringLiteral("show"));
    trigger(second, "mnuFileRecent3");
    QCOMPARE(win.progress.calls.count(QStringLiteral("show")), read); // nothing read
    QCOMPARE(win.last("message"),
             QStringLiteral("'%1' is no longer there; it is taken off the recent files.")
                 .arg(win.native("p.txt")));
    QCOMPARE(recentItems(second).size(), 4); // two files, separator, Clear
    QVERIFY(!second.findChild<QAction *>(QStringLiteral("mnuFileRecent3")));

    trigger(second, "mnuFileRecentClear");
    QCOMPARE(recentItems(second), (QStringList{"No recent files", "-", "&Clear List"}));
    QVERIFY(!childNamed<QAction>(second, "mnuFileRecentClear")->isEnabled());
    QVERIFY(readRecentFiles(win.settings).empty());
}

void RecentAndDropTest::recentKeepsEightOnce()
{
    Window win;
    for (int i = 1; i <= 9; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i);
        win.writeFile(name, "Weight ARMCK 1\r\n");
        win.openThroughMenu(win.dir.path(name));
    }
    win.openThroughMenu(win.dir.path("f5.txt")); // again: moves to the top
    const std::vector<RecentFile> files = readRecentFiles(win.settings);
    QStringList names;
    for (const RecentFile &f : files)
        names << QFileInfo(f.path).fileName();
    QCOMPARE(names, (QStringList{"f5.txt", "f9.txt", "f8.txt", "f7.txt", "f6.txt", "f4.txt",
                                 "f3.txt", "f2.txt"}));
}

void RecentAndDropTest::drop_data()
{
    QTest::addColumn<QString>("dropped"); // names in the folder, "text:" or "url:" data
    QTest::addColumn<float>("weight");    // ARMCK's weight afterwards
    QTest::addColumn<QString>("refusal"); // "" when it opens
    QTest::newRow("AI text") << "p.txt" << 7.0f << "";
    QTest::newRow("Tessary by its suffix") << "t.tsy" << 3.0f << "";
    QTest::newRow("two files") << "p.txt|t.tsy" << 2.5f
                               << "Drop one profile at a time; these 2 were dropped together:";
    QTest::newRow("a folder") << "sub" << 2.5f << "is a folder, not a profile.";
    QTest::newRow("a remote file") << "url:https://example.com/p.txt" << 2.5f
                                   << "'https://example.com/p.txt' is not a file on this computer";
    QTest::newRow("text") << "text:Weight ARMCK 9" << 2.5f
                          << "Only a profile file can be dropped here, not the text 'Weight "
                             "ARMCK 9'.";
}

// One profile opens as Open does, its format from its suffix; anything else
// is refused with a message naming it, and nothing is read.
void RecentAndDropTest::drop()
{
    QFETCH(QString, dropped);
    QFETCH(float, weight);
    QFETCH(QString, refusal);
    Window win;
    QVERIFY(QDir().mkpath(win.dir.path("sub")));
    QMimeData mime;
    if (dropped.startsWith("text:")) {
        mime.setText(dropped.mid(5));
    } else if (dropped.startsWith("url:")) {
        mime.setUrls({QUrl(dropped.mid(4))});
    } else {
        QList<QUrl> urls;
        for (const QString &name : dropped.split('|'))
            urls << QUrl::fromLocalFile(win.dir.path(name));
        mime.setUrls(urls);
    }
    dropOn(*win.w, mime);
    if (refusal.isEmpty()) {
        QTRY_COMPARE(win.progress.calls.count(QStringLiteral("show")), 1);
        QCOMPARE(win.questions.count("message"), 0);
        QCOMPARE(win.w->windowFilePath(), QFileInfo(win.dir.path(dropped)).absoluteFilePath());
    } else {
        QTRY_COMPARE(win.questions.count("message"), 1);
        QVERIFY2(win.last("message").contains(refusal), qPrintable(win.last("message")));
        if (!dropped.contains(':'))
            for (const QString &name : dropped.split('|'))
                QVERIFY2(win.last("message").contains(win.native(name)),
                         qPrintable(win.last("message")));
        QVERIFY(win.progress.calls.isEmpty());
        QVERIFY(win.w->windowFilePath().isEmpty());
    }
    QCOMPARE(win.defs.Units[1].Weight, weight);
}

QTEST_MAIN(RecentAndDropTest)
#include "ui_recent_and_drop_test.moc"
