// File > Check Profile... and the note after opening a profile.
#include "ProfileFixtures.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "core/SettingsStore.h"
#include "ui/CheckProfileDialog.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_check_profile_test")) { makeOnExampleCatalogue(); }
    void open(const QString &relative, int filter = 0)
    {
        openThroughMenu(dir.path(relative), filter);
    }
    QAction *checkItem() const { return childNamed<QAction>(*w, "mnuFileCheck"); }
    QStringList rows() const
    {
        QStringList out;
        const QTreeWidget *list = w->findChild<CheckProfileDialog *>()->lstFindings;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            out << list->topLevelItem(r)->text(1) + QLatin1Char(':') +
                       list->topLevelItem(r)->text(0);
        return out;
    }
};

// A category weight, a later weight that gives way to the first, a second
// line in a plan and a misread name.
const QByteArray kLossy = "Weight ARM 0.2\r\nWeight ARMCK 2\r\nplan easy\r\nWeight ARMCK 3\r\n"
                          "Weight ARMCOMX 5\r\nplan hard\r\nLimit ARMCK 4\r\nLimit ARMCK 6\r\n";

} // namespace

// Every test builds its own Window, so no profile or answer carries over. A slot ending in _data
// supplies the rows for the slot of the same name.
class UiCheckProfileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noteAfterOpen();
    void noNoteWhenNothingIsLost_data();
    void noNoteWhenNothingIsLost();
    void mergeSaysNothing();
    void checkWindow();
    void checkReadsAgain();
};

void UiCheckProfileTest::noteAfterOpen()
{
    Window win;
    QVERIFY(!win.checkItem()->isEnabled());
    QVERIFY(win.dir.writeFile("p.txt", kLossy));
    win.open("p.txt");
    QCOMPARE(win.defs.Units[1].Weight, 2.0f); // the open itself went as ever
    QCOMPARE(win.questions.count("message"), 1);
    const ScriptedQuestions::Asked &note = win.questions.asked.last();
    QCOMPARE(note.icon, Questions::Icon::Exclamation);
    QCOMPARE(note.buttons, Questions::Buttons::Ok);
    QCOMPARE(note.text,
             QStringLiteral("Saving 'p.txt' would drop 3 lines and change 1 line of it. 1 value "
                            "was read from a line for another unit or from inside a line.\n\n"
                            "The first, line 1: Weight ARM 0.2: a category weight, which the "
                            "save does not keep\n\nFile > Check Profile... lists them all."));
    QVERIFY(win.checkItem()->isEnabled());
    // The window was enabled again before the note.
    QVERIFY(win.w->isEnabled());
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
}

void UiCheckProfileTest::noNoteWhenNothingIsLost_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("filter");
    QTest::newRow("the program's own lines")
        << QByteArray("Weight ARMCK 2\r\nWeight ARMCOM 1\r\nplan hard\r\nLimit ARMCK 4\r\n") << 0;
    // Only absent and clamped: nothing a save drops or changes line by line.
    QTest::newRow("absent and clamped only") << QByteArray("Weight ARMCK 20\r\n") << 0;
    QTest::newRow("Tessary") << QByteArray("[ARMCK;]\r\nWeight=30\r\n") << 1;
}

// The menu item is enabled even without a note, because it depends on a profile being open and not
// on what was found in it.
void UiCheckProfileTest::noNoteWhenNothingIsLost()
{
    QFETCH(QByteArray, text);
    QFETCH(int, filter);
    Window win;
    QVERIFY(win.dir.writeFile("p.txt", text));
    win.open("p.txt", filter);
    QCOMPARE(win.questions.count("message"), 0);
    QVERIFY(win.checkItem()->isEnabled());
}

void UiCheckProfileTest::mergeSaysNothing()
{
    Window win;
    QVERIFY(win.dir.writeFile("p.txt", kLossy));
    win.questions.fileAnswers << win.dir.path("p.txt");
    win.questions.filterAnswers << 0;
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    trigger(*win.w, "mnuFileMerge");
    for (const ScriptedQuestions::Asked &a : win.questions.asked)
        QVERIFY2(!a.text.contains(QLatin1String("Check Profile")), qPrintable(a.text));
    QVERIFY(!win.checkItem()->isEnabled());
}

void UiCheckProfileTest::checkWindow()
{
    Window win;
    QVERIFY(win.dir.writeFile("p.txt", kLossy));
    win.open("p.txt");
    win.w->show();
    win.checkItem()->trigger();
    CheckProfileDialog *dialog = win.w->findChild<CheckProfileDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(dialog->objectName(), QStringLiteral("frmCheck"));
    QCOMPARE(win.rows(),
             (QStringList{"not-kept:1", "changed:2", "not-kept:4", "misread:5", "not-kept:8"}));
    QVERIFY(dialog->lblSummary->text().contains(
        QLatin1String("5 findings: 3 not-kept, 1 changed, 1 misread, 0 absent, 0 clamped, 0 "
                      "duplicate, 0 not-a-profile")));

    // By kind, each kind in line order; back by line.
    dialog->lstFindings->sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(win.rows(),
             (QStringList{"changed:2", "misread:5", "not-kept:1", "not-kept:4", "not-kept:8"}));
    dialog->lstFindings->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(win.rows().first(), QStringLiteral("not-kept:8"));

    // Copy puts the list as shown, tab-separated, then the summary.
    dialog->lstFindings->sortByColumn(0, Qt::AscendingOrder);
    QApplication::clipboard()->clear();
    dialog->cmdCopy->click();
    const QString copied = QApplication::clipboard()->text();
    QVERIFY2(copied.startsWith(QLatin1String(
                 "not-kept\t1\tWeight ARM 0.2: a category weight, which the save does not keep\n"
                 "changed\t2\tWeight ARMCK 2: the save keeps one Weight for every plan, so 2 "
                 "also for plan easy (line 4 gives 3)\n")),
             qPrintable(copied));
    QVERIFY(copied.endsWith(QLatin1String("0 clamped, 0 duplicate, 0 not-a-profile\n")));
    QCOMPARE(copied.count(QLatin1Char('\n')), 6);

    // The main window still takes input while it is open.
    QVERIFY(win.w->isEnabled());
    dialog->cmdClose->click();
    QVERIFY(!dialog->isVisible());
}

void UiCheckProfileTest::checkReadsAgain()
{
    // The profile is read again each time, against the catalogue as it is now.
    Window win;
    QVERIFY(win.dir.writeFile("p.txt", kLossy));
    win.open("p.txt");
    QVERIFY(win.dir.writeFile("p.txt", "Weight ARMCK 2\r\nWeight ARMCOM 1\r\n"));
    win.checkItem()->trigger();
    QCOMPARE(win.rows(), QStringList());
    QVERIFY(win.w->findChild<CheckProfileDialog *>()->lblSummary->text().contains(
        QLatin1String("A save keeps every line of it.")));
    win.defs.Units[2].UnitName = "ARMCK"; // now a duplicate, and ARMCOM's line names nothing
    win.checkItem()->trigger();
    QCOMPARE(win.rows(), (QStringList{"duplicate:0", "not-kept:2"}));
    // A profile gone since it was opened: the window says why.
    QVERIFY(QFile::remove(win.dir.path("p.txt")));
    win.checkItem()->trigger();
    QVERIFY(win.w->findChild<CheckProfileDialog *>()->lblSummary->text().contains(
        QLatin1String("p.txt")));
    QCOMPARE(win.rows(), QStringList());
    QVERIFY(!win.w->findChild<CheckProfileDialog *>()->cmdCopy->isEnabled());
    // Opening the profile did not count as a change, and checking changes nothing.
    QCOMPARE(win.defs.Units[1].Weight, 2.0f);
}

// Supplies main() with a QApplication and runs the slots. The moc output is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(UiCheckProfileTest)
#include "ui_check_profile_test.moc"
