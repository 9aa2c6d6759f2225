/*
 * Drives the main window's Randomize and Merge commands from end to end, with scripted answers in
 * place of the message and file dialogs. Two of the merge tests first write a parent profile to
 * disk, and each test then puts a catalogue of four known units in a WindowFixture, builds the
 * window and triggers the menu action. The merge dialog is a real modal one, so its callback has
 * to be queued before the trigger. The checks then read the same Definitions that the window
 * edits.
 */
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "core/SettingsStore.h"
#include "profiles/AiProfileWriter.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/MergeDialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QtTest>

namespace {
UnitRecord unit(const QByteArray &name, const QByteArray &side, const QByteArray &cls, float w,
                float l)
{
    UnitRecord u;
    u.UnitName = name;
    u.Name = name;
    u.Side = side;
    u.TEDClass = cls;
    u.Weight = w;
    u.Limit = l;
    u.Build = u.Include = true;
    return u;
}

// Units are read from index 1 upward: the tests find ARMPW at Units[1] and GOKBOT at Units[4], so
// a fresh Definitions has to hold an entry at index 0 already. Weights and limits all start at 1,
// which makes a merged value easy to tell apart.
Definitions catalogue()
{
    Definitions d;
    d.Units.push_back(unit("ARMPW", "ARM", "KBOT", 1, 1));
    d.Units.push_back(unit("ARMSOLAR", "ARM", "ENERGY", 1, 1));
    d.Units.push_back(unit("CORAK", "CORE", "KBOT", 1, 1));
    d.Units.push_back(unit("GOKBOT", "GOK", "KBOT", 1, 1));
    // Kept as long as Units so that one index fits both lists.
    d.MergeUnits.resize(d.Units.size());
    // The blank record fills index 0, so ARM sits at 1 and agrees with CurrentSideIndex below.
    d.Races = {SideRecord{}, SideRecord{"ARM"}, SideRecord{"CORE"}, SideRecord{"GOK"}};
    d.CurrentSide = "ARM";
    d.CurrentSideIndex = 1;
    return d;
}

// Runs f on the next modal dialog once it is shown.
template <typename Dialog> void onModal(std::function<void(Dialog *)> f)
{
    // The zero timer fires when events are next processed, which is inside the dialog's own event
    // loop. The action that opened the dialog returns only after it closes, so f must also close
    // it.
    QTimer::singleShot(0, [f] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        f(d);
    });
}
} // namespace

class EditCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void randomizeAskedFirst();
    void mergeTwoTraits();
    void mergeCancelled();
    void mergeUnreadableFile();

private:
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_files;
    QString writeParent(const QByteArray &aiName, float weight, float limit);
};

void EditCommandsTest::initTestCase()
{
    // Has to run before the first QSettings object is created, since setPath() does not affect
    // existing ones. It keeps the tests out of the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

QString EditCommandsTest::writeParent(const QByteArray &aiName, float weight, float limit)
{
    Definitions other = catalogue();
    for (int i = 1; i <= other.unitCount(); ++i) {
        // Adding the index gives each unit its own value: a base weight of 2 makes unit 1 weigh 3
        // and unit 4 weigh 6, so a test can see which units a merge touched.
        other.Units[i].Weight = weight + float(i);
        other.Units[i].Limit = limit + float(i);
    }
    other.identity.name = aiName;
    other.identity.caption = aiName + " AI";
    other.identity.author = "Tester";
    const QString path = m_files.filePath(QString::fromLatin1(aiName) + ".txt");
    SilentProgress progress;
    // A fixed date keeps the written profile independent of the day of the run.
    const Result r = saveAiProfile(other, path, progress, QDate(2026, 12, 18));
    if (!r)
        qWarning() << r.error;
    return path;
}

void EditCommandsTest::randomizeAskedFirst()
{
    WindowFixture win(QStringLiteral("edit-test"));
    win.defs = catalogue();
    Definitions &defs = win.defs;
    ScriptedQuestions &questions = win.questions;
    MainWindow &w = win.make();
    questions.messageAnswers = {Questions::Answer::No};
    trigger(w, "mnuViewRandomize");
    QCOMPARE(defs.Units[1].Weight, 1.0f);
    QCOMPARE(questions.asked[0].title, QStringLiteral("Random"));
    QCOMPARE(questions.asked[0].text,
             QStringLiteral("This will overwrite current weights and limits.  Continue?"));
    QCOMPARE(questions.asked[0].icon, Questions::Icon::Question);
    questions.messageAnswers = {Questions::Answer::Yes};
    trigger(w, "mnuViewRandomize");
    // The weights are not checked here, just that each new limit lies within 1 to 11.
    for (int i = 1; i <= defs.unitCount(); ++i)
        QVERIFY(defs.Units[i].Limit >= 1 && defs.Units[i].Limit <= 11);
}

void EditCommandsTest::mergeTwoTraits()
{
    const QString parent = writeParent("Acid", 2, 3);
    WindowFixture win(QStringLiteral("edit-test"));
    win.defs = catalogue();
    Definitions &defs = win.defs;
    ScriptedQuestions &questions = win.questions;
    defs.identity.caption = "Mine AI";
    RecordingProgress &progress = win.progress;
    questions.fileAnswers = {parent};
    questions.filterAnswers = {0};
    MainWindow &w = win.make();
    // Neither Accepted (1) nor Rejected (0), so the comparison after the trigger also proves that
    // the callback ran to its end.
    int outcome = -1;
    onModal<MergeDialog>([&outcome](MergeDialog *m) {
        QCOMPARE(m->windowTitle(), QStringLiteral("Merge"));
        QVERIFY(m->lblLoad->text().startsWith(QStringLiteral("Merging ")));
        QVERIFY(m->lblLoad->text().endsWith(
            QStringLiteral(" with Mine AI.  Please select the traits you would like to use.")));
        QAbstractItemModel *list = m->lstMain->model();
        // Thirty rows for three sides make ten a side, so row 20, counted from zero, falls to the
        // third side, Gok.
        QCOMPARE(list->rowCount(), 30);
        QCOMPARE(list->index(20, 0).data().toString(), QStringLiteral("Gok Commanders"));
        QCOMPARE(m->lstMain->currentIndex().row(), 0);
        for (int r = 0; r < 30; ++r) {
            QCOMPARE(list->index(r, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
            QVERIFY(list->flags(list->index(r, 0)) & Qt::ItemIsUserCheckable);
        }
        for (const char *t : {"Arm Kbots", "Gok Kbots"}) {
            // Looks the trait up by its text, so the test does not depend on its row.
            const QModelIndexList found = list->match(list->index(0, 0), Qt::DisplayRole,
                                                      QString::fromLatin1(t), 1, Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            QVERIFY(list->setData(found.first(), Qt::Checked, Qt::CheckStateRole));
        }
        m->cmdOK->click();
        outcome = m->result();
    });
    trigger(w, "mnuFileMerge");
    QVERIFY(defs.Modified);
    QCOMPARE(outcome, int(QDialog::Accepted));
    QCOMPARE(defs.Units[1].Weight, 3.0f); // Arm Kbots taken
    QCOMPARE(defs.Units[1].Limit, 4.0f);
    QCOMPARE(defs.Units[2].Weight, 1.0f); // Arm Resources not checked
    QCOMPARE(defs.Units[3].Weight, 1.0f); // Core Kbots not checked
    // Gok Kbots taken: the base weight 2 plus index 4.
    QCOMPARE(defs.Units[4].Weight, 6.0f);
    QVERIFY(!defs.ParentAIs.isEmpty());
    QVERIFY(defs.ParentAIs.endsWith(", "));
    QCOMPARE(questions.asked.last().text, QStringLiteral("Merge complete"));
    QCOMPARE(questions.asked.last().title, QStringLiteral("Merge"));
    QVERIFY(progress.statuses.contains(QStringLiteral("Merging Hybrid AI...")));
    QVERIFY(win.settings.read("LastDir", "").startsWith(m_files.path()));
    QVERIFY(w.isEnabled());

    // The same parent again: its name is not listed twice.
    const QByteArray parents = defs.ParentAIs;
    questions.fileAnswers = {parent};
    onModal<MergeDialog>([](MergeDialog *m) { m->cmdOK->click(); });
    trigger(w, "mnuFileMerge");
    QCOMPARE(defs.ParentAIs, parents);
}

void EditCommandsTest::mergeCancelled()
{
    const QString parent = writeParent("Other", 5, 5);
    WindowFixture win(QStringLiteral("edit-test"));
    win.defs = catalogue();
    Definitions &defs = win.defs;
    ScriptedQuestions &questions = win.questions;
    MainWindow &w = win.make();
    trigger(w, "mnuFileMerge"); // the file dialog cancelled: nothing at all
    QVERIFY(!defs.Modified);
    QCOMPARE(questions.count("message"), 0);

    questions.fileAnswers = {parent};
    int outcome = -1;
    onModal<MergeDialog>([&outcome](MergeDialog *m) {
        QAbstractItemModel *list = m->lstMain->model();
        // A trait is checked before cancelling, so the test shows that a choice already made is
        // dropped too.
        QVERIFY(list->setData(list->index(3, 0), Qt::Checked, Qt::CheckStateRole));
        // Space checks the current row, as in any check list.
        m->lstMain->setFocus();
        QTest::keyClick(m->lstMain, Qt::Key_Space);
        QCOMPARE(list->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // A new dialog's result is already Rejected (0). Setting Accepted first means that the
        // later check passes only if the Cancel button really sets the result.
        m->setResult(QDialog::Accepted);
        m->cmdCancel->click();
        outcome = m->result();
    });
    trigger(w, "mnuFileMerge");
    QVERIFY(!defs.Modified); // nothing merged: nothing to save
    QCOMPARE(outcome, int(QDialog::Rejected));
    QCOMPARE(defs.Units[1].Weight, 1.0f);
    QVERIFY(defs.ParentAIs.isEmpty());
    QCOMPARE(questions.count("message"), 0);
}

void EditCommandsTest::mergeUnreadableFile()
{
    WindowFixture win(QStringLiteral("edit-test"));
    win.defs = catalogue();
    Definitions &defs = win.defs;
    ScriptedQuestions &questions = win.questions;
    // No test writes this file, so the path is valid but reading it fails.
    questions.fileAnswers = {m_files.filePath("missing.txt")};
    MainWindow &w = win.make();
    trigger(w, "mnuFileMerge");
    QVERIFY(!defs.Modified);
    QVERIFY(defs.ParentAIs.isEmpty());
    QCOMPARE(defs.Units[1].Weight, 1.0f);
    QCOMPARE(questions.count("message"), 1);
    QVERIFY2(questions.asked.last().text.contains(QStringLiteral("missing.txt")),
             qPrintable(questions.asked.last().text));
    QVERIFY(w.isEnabled());
}

QTEST_MAIN(EditCommandsTest)
#include "ui_edit_test.moc"
