/*
 * Tests the File menu, View External, the close question and the standard keys by triggering real
 * actions on a real main window, while questions and file dialogs are answered from scripted
 * queues. Each test builds its own Window, queues answers in the order they will be asked for,
 * triggers an action, then compares the catalogue, the files on disk and the log of what was
 * asked. Answers must be queued before the trigger, and an empty or absent file answer stands for
 * a cancelled dialog. The Modified flag runs through most of it: it decides whether closing, New
 * or opening another file asks first.
 */
#include "ProfileFixtures.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WriterSupport.h"

#include "core/Definitions.h"
#include "core/FileWriter.h"
#include "core/SettingsStore.h"
#include "profiles/BuildSet.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/RecentFiles.h"
#include "ui/SettingsDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <optional>
#include <sys/stat.h>

namespace {
// Returns a marker instead of an empty array when the file cannot be opened, so a comparison can
// tell a missing file from an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A main window on a small catalogue with scripted answers.
struct Window : WindowFixture {
    // The settings are written before the window is built, so it starts from them. LastDir gets a
    // value that is no real folder, which lets a test prove that an action stored nothing, and the
    // recent list is emptied so that its entries come from the test itself. The pointer w may be
    // used only after makeOnExampleCatalogue().
    Window() : WindowFixture(QStringLiteral("ui_file_menu_test"))
    {
        settings.write(QStringLiteral("LastDir"), QStringLiteral("unchanged"));
        writeRecentFiles(settings, {});
        makeOnExampleCatalogue();
        w->setAiName(defs.identity.caption);
    }
    QString lastDir() const { return settings.read(QStringLiteral("LastDir"), QString()); }
    // Gives a folder in the form LastDir is stored in: native separators and one at the end.
    QString folder(const QString &relative) const
    {
        return QDir::toNativeSeparators(dir.path(relative)) + QDir::separator();
    }
    // View > Randomize, answered Yes: one undo step over every unit.
    void randomize()
    {
        // Appended, not assigned, so answers queued earlier are still used first.
        questions.messageAnswers << Questions::Answer::Yes;
        trigger(*w, "mnuViewRandomize");
    }
    // A key pressed in the main window, once it is the active window.
    bool press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // Shortcuts reach a window only while it is active, and activation is a request that the
        // window system grants later. The wait covers that gap. A false result means the window
        // never became active and no key was sent, so callers check it.
        w->activateWindow();
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == w.get(); }))
            return false;
        QTest::keyClick(w.get(), key, modifiers);
        return true;
    }
    std::vector<float> weights() const
    {
        // Copies the weights in unit order, starting with unit 1 at position 0, so that two
        // snapshots can be compared as a whole.
        std::vector<float> all;
        for (int i = 1; i <= defs.unitCount(); ++i)
            all.push_back(defs.Units[std::size_t(i)].Weight);
        return all;
    }
};
} // namespace

// Qt Test runs the private slots in the order declared here, and calls a slot ending in _data
// first to fill the table of rows for the test of the same name.
class UiFileMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openByFilter_data();
    void openByFilter();
    void openCancelledChangesNothing();
    void unknownFilterReadsNothing_data();
    void unknownFilterReadsNothing();
    void openFailureKeepsCatalogue();
    void dialogFolders();
    void saveAddsTxt_data();
    void saveAddsTxt();
    void saveFailureReports();
    void saveRefusalsName_data();
    void saveRefusalsName();
    void closeQuestion_data();
    void closeQuestion();
    void closeAsksNothingAfterSave();
    void exitRunsTheCloseQuestion();
    void newAsksAndNames_data();
    void newAsksAndNames();
    void viewExternal();
    void viewExternalFailureOpensNothing();
    void openWithChangesAsks_data();
    void openWithChangesAsks();
    void saveInPlaceAsSaveAsWould();
    void modifiedMeansUnsaved_data();
    void modifiedMeansUnsaved();
    void undoBackToSavedIsClean();
    void inPlaceSaveAsksAboutLosses_data();
    void inPlaceSaveAsksAboutLosses();
    void gameDefaultAsksBeforeSave();
    void saveAsProposes_data();
    void saveAsProposes();
    void standardKeys_data();
    void standardKeys();
};

void UiFileMenuTest::openByFilter_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<float>("weight");
    // Both rows open the same file, so the weight shows which parser ran: 7 comes from the AI text
    // line, 3 from the Tessary section. The chosen filter decides, not the extension.
    QTest::newRow("AI text") << 0 << 7.0f;
    QTest::newRow("Tessary, though named .txt") << 1 << 3.0f;
}

void UiFileMenuTest::openByFilter()
{
    QFETCH(int, filter);
    QFETCH(float, weight);
    Window win;
    // Read as AI text it has one Weight line; read as Tessary one section.
    QVERIFY(win.dir.writeFile("sub/p.txt",
                              "// Name: Both AI //\r\nWeight ARMCK 7\r\n[ARMCK;]\r\nWeight=3\r\n"));
    // This build set lies beside the profile and is never chosen in the dialog. Opening p.txt has
    // to pick it up by name, which the check that unit 2 is no longer included proves under both
    // filters.
    QVERIFY(win.dir.writeFile("sub/p.set", "[ARMCOM]\r\nSet=Don't Build;\r\n"));
    win.questions.fileAnswers << win.dir.path("sub/p.txt");
    win.questions.filterAnswers << filter;
    trigger(*win.w, "mnuFileOpen");
    QCOMPARE(win.questions.asked.first().title, QStringLiteral("Open"));
    QCOMPARE(win.questions.asked.first().extra,
             (QStringList{"AI Text File (*.txt)", "Tessary 1.x (*.tsy)"}));
    QCOMPARE(win.defs.Units[1].Weight, weight);
    QCOMPARE(win.defs.Units[2].Include, false);
    QCOMPARE(win.defs.identity.caption, QByteArray("Both AI"));
    QCOMPARE(aiNameLabel(*win.w)->text(), QStringLiteral("Both AI"));
    // The profile names no author, so this fallback is shown instead.
    QCOMPARE(win.defs.identity.author, QByteArray("N/A"));
    QVERIFY(!win.defs.Modified); // nothing to save yet
    QVERIFY(win.w->isEnabled());
    // The progress display has to be the first thing shown and the last thing closed, whatever is
    // reported in between.
    QCOMPARE(win.progress.calls.first(), QStringLiteral("show"));
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
    QCOMPARE(win.lastDir(), win.folder("sub"));
    QCOMPARE(win.questions.count("message"), 0);
}

void UiFileMenuTest::openCancelledChangesNothing()
{
    Window win;
    trigger(*win.w, "mnuFileOpen"); // no answer: cancelled
    QCOMPARE(win.questions.count("open"), 1);
    QVERIFY(!win.defs.Modified);
    QCOMPARE(win.lastDir(), QStringLiteral("unchanged"));
    QVERIFY(win.progress.calls.isEmpty());
    // 2.5 is the weight of unit 1 in the example catalogue, so this shows that no value was
    // replaced.
    QCOMPARE(win.defs.Units[1].Weight, 2.5f);
}

void UiFileMenuTest::unknownFilterReadsNothing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("filter");
    // The dialog offers two filters, numbered 0 and 1, so 2 lies just past the end and -1 stands
    // for no choice.
    QTest::newRow("Open, past the last filter") << "mnuFileOpen" << 2;
    QTest::newRow("Open, no filter") << "mnuFileOpen" << -1;
    QTest::newRow("Merge, past the last filter") << "mnuFileMerge" << 2;
}

// A filter that names no format is said so, never read as the other tool's.
void UiFileMenuTest::unknownFilterReadsNothing()
{
    QFETCH(QString, item);
    QFETCH(int, filter);
    Window win;
    QVERIFY(win.dir.writeFile("p.tsy", "[ARMCK;]\r\nWeight=3\r\n"));
    win.questions.fileAnswers << win.dir.path("p.tsy");
    win.questions.filterAnswers << filter;
    // The item name comes from the data row, so the action is looked up by its object name.
    win.w->findChild<QAction *>(item)->trigger();
    QCOMPARE(win.questions.count("message"), 1);
    // The message has to give the number itself, for example "filter 2" or "filter -1".
    QVERIFY2(win.last("message").contains(QStringLiteral("filter %1").arg(filter)),
             qPrintable(win.last("message")));
    QVERIFY(!win.defs.Modified);
    QCOMPARE(win.defs.Units[1].Weight, 2.5f);
    // No progress call at all means that the filter was refused before any reading began.
    QVERIFY(win.progress.calls.isEmpty());
    QCOMPARE(win.lastDir(), QStringLiteral("unchanged"));
    QVERIFY(win.w->isEnabled());
}

void UiFileMenuTest::openFailureKeepsCatalogue()
{
    Window win;
    // The file is never created, so the failure comes after the dialog has been answered.
    const QString path = win.dir.path("gone.txt");
    win.questions.fileAnswers << path;
    trigger(*win.w, "mnuFileOpen");
    QCOMPARE(win.questions.count("message"), 1);
    QVERIFY2(win.last("message").contains(QDir::toNativeSeparators(path)),
             qPrintable(win.last("message")));
    QCOMPARE(win.defs.Units[1].Weight, 2.5f);
    QCOMPARE(win.defs.identity.caption, QByteArray("Example AI"));
    QVERIFY(win.w->isEnabled());
    // The progress display has to be closed on the failure path as well.
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
}

void UiFileMenuTest::dialogFolders()
{
    Window win;
    QVERIFY(win.dir.writeFile("a/p.txt", "Weight ARMCK 1\r\n"));
    QVERIFY(QDir().mkpath(win.dir.path("b")));
    // Open from a/, then Save As into b/, then Open again.
    win.questions.fileAnswers << win.dir.path("a/p.txt") << win.dir.path("b/s.txt") << QString();
    trigger(*win.w, "mnuFileOpen");
    trigger(*win.w, "mnuFileSaveAs");
    QCOMPARE(win.lastDir(), win.folder("b"));
    trigger(*win.w, "mnuFileOpen");
    const auto &asked = win.questions.asked;
    QCOMPARE(asked.size(), 3);
    // Before any file is open, the dialog starts in the program folder. Paths are cleaned on both
    // sides so that a trailing separator does not matter.
    QCOMPARE(QDir::cleanPath(asked[0].text), QDir::cleanPath(win.dir.programDir()));
    QCOMPARE(asked[1].text, win.dir.path("a")); // the opened file's folder
    QCOMPARE(asked[2].text, win.dir.path("a")); // a Save does not move it
    QCOMPARE(win.lastDir(), win.folder("b"));   // a cancelled Open stores nothing
}

void UiFileMenuTest::saveAddsTxt_data()
{
    QTest::addColumn<QByteArray>("aiName");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << QByteArray("Example") << "Example.txt"
                                  << "MyBot"
                                  << "MyBot.txt";
    // A name that already ends in .txt must not become hard.txt.txt.
    QTest::newRow("typed with .txt") << QByteArray("Example") << "Example.txt"
                                     << "hard.txt"
                                     << "hard.txt";
    // The AI name still gets .txt in the proposal, as .Bot is just part of the name. Once the user
    // types My.Bot, that counts as an extension and is left alone.
    QTest::newRow("another extension kept") << QByteArray("My.Bot") << "My.Bot.txt"
                                            << "My.Bot"
                                            << "My.Bot";
    // The ending is compared without regard to case, so nothing is added to the proposal or to the
    // saved name.
    QTest::newRow("name ends in .txt") << QByteArray("Bot.TXT") << "Bot.TXT"
                                       << "Bot.TXT"
                                       << "Bot.TXT";
    QTest::newRow("empty name") << QByteArray() << ""
                                << "x"
                                << "x.txt";
}

void UiFileMenuTest::saveAddsTxt()
{
    QFETCH(QByteArray, aiName);
    QFETCH(QString, proposed);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    Window win;
    win.defs.identity.name = aiName;
    win.questions.fileAnswers << win.dir.path(typed);
    trigger(*win.w, "mnuFileSave");
    const ScriptedQuestions::Asked &save = win.questions.asked.first();
    QCOMPARE(save.kind, QStringLiteral("save"));
    QCOMPARE(save.title, QStringLiteral("Save"));
    // The dialog gets the proposed name, the filter and the default suffix, recorded in that
    // order.
    QCOMPARE(save.extra, (QStringList{proposed, "AI Text Files (*.txt)", "suffix:txt"}));
    // This is how a profile written by the program begins, so the check tells a real save from an
    // empty or foreign file.
    QVERIFY(fileBytes(win.dir.path(saved)).startsWith("/ ---"));
    // A save writes two files. The build set takes its name from the final profile name, with any
    // added .txt included.
    const QString setFile = QFileInfo(buildSetPath(win.dir.path(saved))).fileName();
    QCOMPARE(fileBytes(win.dir.path(setFile)), buildSetText(win.defs));
    QStringList written{saved, setFile};
    written.sort(Qt::CaseInsensitive);
    // Lists the folder to prove that exactly these two files exist, so a stray My.Bot.txt beside
    // My.Bot would fail the test. The expected names are sorted without regard to case because
    // entryList() sorts that way by default.
    QCOMPARE(QDir(win.dir.programDir()).entryList({"*.txt", "*.set", "*.Bot"}, QDir::Files),
             written);
    QVERIFY(!win.defs.Modified); // nothing left to save
    QVERIFY(win.w->isEnabled());
    QCOMPARE(win.lastDir(), QDir::toNativeSeparators(win.dir.programDir()));
}

void UiFileMenuTest::saveFailureReports()
{
    Window win;
    QVERIFY(win.dir.writeFile("x.txt", "old"));
    // A folder in the place of the build set makes that second file impossible to write. The old
    // profile must then survive, so the pair is either saved together or not at all.
    QVERIFY(QDir().mkpath(win.dir.path("x.set")));
    win.questions.fileAnswers << win.dir.path("x.txt");
    trigger(*win.w, "mnuFileSave");
    QCOMPARE(win.questions.count("message"), 1);
    QVERIFY2(win.last("message").contains(QStringLiteral("x.set")),
             qPrintable(win.last("message")));
    QCOMPARE(fileBytes(win.dir.path("x.txt")), QByteArray("old"));
    QVERIFY(win.w->isEnabled());
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
}

void UiFileMenuTest::saveRefusalsName_data()
{
    QTest::addColumn<QString>("target"); // "full" disk, or a "pipe" where the profile goes
    QTest::addColumn<QString>("cause");
    QTest::newRow("full disk") << "full"
                               << "No space left on device";
    QTest::newRow("pipe") << "pipe"
                          << "it is a pipe, not a file";
}

void UiFileMenuTest::saveRefusalsName()
{
    QFETCH(QString, target);
    QFETCH(QString, cause);
    Window win;
    const QString path = win.dir.path("x.txt");
    // Holds the simulated full disk only for the row that needs it, and lets the test end it at a
    // chosen moment.
    std::optional<FullDisk> disk;
    if (target == "pipe") {
        // mkfifo() returns 0 on success. The pipe takes the place of the profile, so the path
        // exists but is no regular file.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QVERIFY(win.dir.writeFile("x.txt", "old"));
        disk.emplace(10);
    }
    win.questions.fileAnswers << path;
    trigger(*win.w, "mnuFileSave");
    // Ends the simulated disk before the checks look at the files. For the pipe row there is
    // nothing to end and the call does nothing.
    disk.reset();
    QCOMPARE(win.questions.count("message"), 1);
    QCOMPARE(win.last("message"),
             QStringLiteral("Could not save '%1': %2.").arg(QDir::toNativeSeparators(path), cause));
    // The pipe is left out because opening one for reading would block until something opened it
    // for writing.
    if (target == "full")
        QCOMPARE(fileBytes(path), QByteArray("old"));
    // Neither refusal may leave a build set behind without its profile.
    QVERIFY(!QFileInfo::exists(win.dir.path("x.set")));
    QVERIFY(win.w->isEnabled());
}

void UiFileMenuTest::closeQuestion_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");     // Questions::Answer
    QTest::addColumn<QString>("saveTo"); // "" cancels the save dialog, "bad" fails
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("modifiedAfter");
    // Counts everything asked, dialogs included. A failed save makes 3: the close question, the
    // save dialog and the message about the failure.
    QTest::addColumn<int>("questions");
    // The queued Yes stays unused here, as a clean catalogue closes without asking.
    QTest::newRow("nothing changed: no question")
        << false << int(Questions::Answer::Yes) << "" << true << false << 0;
    // Answering No gives the changes up, so the flag is cleared although nothing was written.
    QTest::newRow("No closes") << true << int(Questions::Answer::No) << "" << true << false << 1;
    QTest::newRow("Cancel keeps open and changed")
        << true << int(Questions::Answer::Cancel) << "" << false << true << 1;
    QTest::newRow("Yes and saved closes")
        << true << int(Questions::Answer::Yes) << "ok.txt" << true << false << 2;
    QTest::newRow("Yes, save dialog cancelled: stays")
        << true << int(Questions::Answer::Yes) << "" << false << true << 2;
    QTest::newRow("Yes, save failed: stays")
        << true << int(Questions::Answer::Yes) << "bad" << false << true << 3;
}

void UiFileMenuTest::closeQuestion()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, closes);
    QFETCH(bool, modifiedAfter);
    QFETCH(int, questions);
    Window win;
    // The flag is set directly, as the question depends on it and not on a real edit.
    win.defs.Modified = modified;
    win.questions.messageAnswers << Questions::Answer(answer);
    // The folder no/such is never created, so saving there fails after the dialog was answered. An
    // empty string cancels the dialog.
    win.questions.fileAnswers << (saveTo == QLatin1String("bad") ? win.dir.path("no/such/x.txt")
                                  : saveTo.isEmpty()             ? QString()
                                                                 : win.dir.path(saveTo));
    QCOMPARE(win.w->close(), closes);
    QCOMPARE(win.defs.Modified, modifiedAfter);
    QCOMPARE(win.questions.asked.size(), questions);
    if (modified) {
        const ScriptedQuestions::Asked &q = win.questions.asked.first();
        QCOMPARE(q.text, QStringLiteral("Save Changes to Example AI now?"));
        QCOMPARE(q.title, QStringLiteral("Save"));
        QCOMPARE(q.buttons, Questions::Buttons::YesNoCancel);
        QCOMPARE(q.icon, Questions::Icon::Question);
    }
    if (saveTo == QLatin1String("ok.txt"))
        QVERIFY(QFile::exists(win.dir.path("ok.txt")));
}

void UiFileMenuTest::closeAsksNothingAfterSave()
{
    Window win;
    win.defs.Modified = true;
    // No message answer is queued, since neither the save nor the close may ask a question.
    win.questions.fileAnswers << win.dir.path("s.txt");
    trigger(*win.w, "mnuFileSave");
    QVERIFY(win.w->close()); // nothing left unsaved
    QCOMPARE(win.questions.count("message"), 0);
}

void UiFileMenuTest::exitRunsTheCloseQuestion()
{
    // Exit closes the window, which asks through the close request.
    Window win;
    win.defs.Modified = true;
    // One answer for each Exit: the first keeps the window open, the second lets it close and
    // clears the flag, which is why the final close asks nothing.
    win.questions.messageAnswers << Questions::Answer::Cancel << Questions::Answer::No;
    trigger(*win.w, "mnuFileExit");
    QCOMPARE(win.questions.count("message"), 1);
    QVERIFY(win.defs.Modified);
    trigger(*win.w, "mnuFileExit");
    QCOMPARE(win.questions.count("message"), 2);
    QVERIFY(!win.defs.Modified);
    QVERIFY(win.w->close()); // nothing left to ask
    QCOMPARE(win.questions.count("message"), 2);
}

void UiFileMenuTest::newAsksAndNames_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("saveTo");
    QTest::addColumn<bool>("goesOn");
    // New goes on after No, or after Yes once the save has worked. The other rows stop it with the
    // catalogue as it was.
    QTest::newRow("No") << int(Questions::Answer::No) << "" << true;
    QTest::newRow("Yes, saved") << int(Questions::Answer::Yes) << "before.txt" << true;
    QTest::newRow("Yes, save dialog cancelled") << int(Questions::Answer::Yes) << "" << false;
    QTest::newRow("Yes, save failed") << int(Questions::Answer::Yes) << "no/such/x.txt" << false;
    QTest::newRow("Cancel") << int(Questions::Answer::Cancel) << "" << false;
}

void UiFileMenuTest::newAsksAndNames()
{
    QFETCH(int, answer);
    QFETCH(QString, saveTo);
    QFETCH(bool, goesOn);
    Window win;
    win.defs.Modified = true;
    // Parents, name and flag are set to values that New would replace, so a stopped New can be
    // told from a completed one.
    win.defs.ParentAIs = "Alpha AI, ";
    win.defs.identity.name = "Example";
    win.questions.messageAnswers << Questions::Answer(answer);
    win.questions.fileAnswers << (saveTo.isEmpty() ? QString() : win.dir.path(saveTo));
    QString shownName;
    bool newMode = false;
    // Queued before the trigger because the settings dialog keeps the menu action waiting until it
    // is closed. If New was stopped, the dialog is not visible and the callback leaves shownName
    // empty.
    QTimer::singleShot(0, win.w.get(), [&] {
        SettingsDialog &s = win.w->settingsDialog();
        if (!s.isVisible())
            return;
        shownName = s.txtAIname->text();
        newMode = s.newMode();
        s.cmdOK_Click();
    });
    trigger(*win.w, "mnuFileNew");
    if (!goesOn) {
        // The callback writes to local variables, so it has to run before this function returns.
        QTest::qWait(10); // let the pending OK run out unused
        QVERIFY(shownName.isEmpty());
        QCOMPARE(win.defs.ParentAIs, QByteArray("Alpha AI, "));
        QCOMPARE(win.defs.identity.name, QByteArray("Example"));
        QVERIFY(win.defs.Modified); // unsaved changes are never dropped silently
        QCOMPARE(win.defs.Units[1].Weight, 2.5f);
        return;
    }
    QCOMPARE(shownName, QStringLiteral("New"));
    QVERIFY(newMode);
    QVERIFY(win.defs.ParentAIs.isEmpty());
    // The caption is the name from the dialog with " AI" added, here "New" and " AI".
    QCOMPARE(win.defs.identity.caption, QByteArray("New AI"));
    QCOMPARE(win.defs.identity.author, QByteArray("Tester"));
    for (int i = 1; i <= win.defs.unitCount(); ++i) {
        QCOMPARE(win.defs.Units[i].Weight, 0.0f);
        QCOMPARE(win.defs.Units[i].Limit, 0.0f);
        QVERIFY(win.defs.Units[i].Include);
    }
    // The saved file holds the old weight of 2.5, which proves that the save came before the
    // values were reset to zero.
    if (!saveTo.isEmpty())
        QVERIFY(fileBytes(win.dir.path(saveTo)).contains("Weight Armck 2.5"));
}

void UiFileMenuTest::viewExternal()
{
    Window win;
    // An older AI.txt is put in place to show that it gets overwritten rather than opened as it
    // stands.
    QVERIFY(win.dir.writeFile("AI.txt", "stale"));
    trigger(*win.w, "mnuViewExternal");
    QVERIFY(fileBytes(win.dir.path("AI.txt")).contains("Weight Armck 2.5"));
    QCOMPARE(fileBytes(win.dir.path("AI.set")), buildSetText(win.defs));
    // The path is joined without a separator because programDir() already ends in one.
    QCOMPARE(win.last("url"), QUrl::fromLocalFile(win.dir.programDir() + "AI.txt").toString());
    QCOMPARE(win.questions.count("beep"), 0);
    QVERIFY(!win.defs.Modified);
    // The export goes to a fixed place that the user did not choose, so it must not move the
    // remembered folder.
    QCOMPARE(win.lastDir(), QStringLiteral("unchanged"));
    QVERIFY(win.w->isEnabled());
    // No program for text files: a beep, and a message naming the file.
    win.questions.openUrlResult = false;
    trigger(*win.w, "mnuViewExternal");
    QCOMPARE(win.questions.count("beep"), 1);
    QCOMPARE(win.questions.count("message"), 1);
    QCOMPARE(win.questions.asked.last().kind, QStringLiteral("message"));
    QCOMPARE(win.last("message"),
             QStringLiteral("Nothing on this system could open '%1'.")
                 .arg(QDir::toNativeSeparators(win.dir.programDir() + "AI.txt")));
}

void UiFileMenuTest::viewExternalFailureOpensNothing()
{
    Window win;
    QVERIFY(QDir().mkpath(win.dir.path("AI.txt"))); // cannot be written
    trigger(*win.w, "mnuViewExternal");
    // The viewer is started only after a successful write, otherwise it would show something other
    // than the current values.
    QCOMPARE(win.questions.count("url"), 0);
    QCOMPARE(win.questions.count("message"), 1);
    QVERIFY(win.last("message").contains(QStringLiteral("AI.txt")));
    QVERIFY(win.w->isEnabled());
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
}

void UiFileMenuTest::openWithChangesAsks_data()
{
    QTest::addColumn<QString>("route"); // "menu", "recent" or "drop"
    QTest::addColumn<int>("answer");    // Questions::Answer
    QTest::newRow("Open, Cancel") << "menu" << int(Questions::Answer::Cancel);
    QTest::newRow("Open, No") << "menu" << int(Questions::Answer::No);
    QTest::newRow("Open, Yes") << "menu" << int(Questions::Answer::Yes);
    QTest::newRow("Open Recent, Cancel") << "recent" << int(Questions::Answer::Cancel);
    QTest::newRow("Open Recent, No") << "recent" << int(Questions::Answer::No);
    QTest::newRow("drop, Cancel") << "drop" << int(Questions::Answer::Cancel);
    QTest::newRow("drop, No") << "drop" << int(Questions::Answer::No);
}

// Edits, then another file is opened: the close question first. Cancel
// keeps every value and the undo history; No opens; Yes saves, then opens.
void UiFileMenuTest::openWithChangesAsks()
{
    QFETCH(QString, route);
    QFETCH(int, answer);
    Window win;
    QVERIFY(win.dir.writeFile("q.txt", "// Name: Other AI //\r\nWeight ARMCK 7\r\n"));
    QVERIFY(win.dir.writeFile("p.txt", "// Name: Mine AI //\r\nWeight ARMCK 4\r\n"));
    // The order matters: p.txt is opened last, so it heads the recent list and q.txt is the second
    // entry, the one that mnuFileRecent2 opens below.
    win.openThroughMenu(win.dir.path("q.txt"));
    win.openThroughMenu(win.dir.path("p.txt"));
    QCOMPARE(win.questions.count("message"), 0);
    win.randomize();
    const std::vector<float> edited = win.weights();
    // A count of 1 shows that the two opens left no undo steps and that Randomize added a single
    // one for all the units.
    QCOMPARE(win.w->undoStack().count(), 1);
    QVERIFY(win.defs.Modified);
    QVERIFY(win.w->isWindowModified());
    const QByteArray before = fileBytes(win.dir.path("p.txt"));
    // Drops the log of the setup, so the counts and positions below concern only the route under
    // test.
    win.questions.asked.clear();

    win.questions.messageAnswers << Questions::Answer(answer);
    if (route == "menu") {
        win.openThroughMenu(win.dir.path("q.txt"));
    } else if (route == "recent") {
        trigger(*win.w, "mnuFileRecent2");
    } else {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(win.dir.path("q.txt"))});
        dropOn(*win.w, mime);
        // The drop may be handled after dropOn() has returned, so the test waits for the question
        // to appear.
        QTRY_VERIFY(win.questions.count("message") > 0);
    }
    // The close question is normally the last thing asked. If it is not, it is looked for right
    // after the open dialogs: with one of them at index 0, the question is at index 1.
    const ScriptedQuestions::Asked &q = win.questions.asked.last().kind == "message"
                                            ? win.questions.asked.last()
                                            : win.questions.asked[win.questions.count("open")];
    QCOMPARE(q.text, QStringLiteral("Save Changes to Mine AI now?"));
    QCOMPARE(q.buttons, Questions::Buttons::YesNoCancel);

    if (Questions::Answer(answer) == Questions::Answer::Cancel) {
        // The whole list is compared, so a cancelled open that changed a single unit would show.
        QCOMPARE(win.weights(), edited);
        QCOMPARE(win.w->undoStack().count(), 1);
        QCOMPARE(win.w->undoStack().undoText(), QStringLiteral("Randomize"));
        QVERIFY(win.defs.Modified);
        QCOMPARE(win.defs.identity.caption, QByteArray("Mine AI"));
        QCOMPARE(QFileInfo(win.w->windowFilePath()).fileName(), QStringLiteral("p.txt"));
        QCOMPARE(fileBytes(win.dir.path("p.txt")), before);
        return;
    }
    // After No and after Yes alike, q.txt replaces the edited catalogue and the undo steps, which
    // belonged to the old file, are gone.
    QCOMPARE(win.defs.Units[1].Weight, 7.0f);
    QCOMPARE(win.defs.identity.caption, QByteArray("Other AI"));
    QCOMPARE(win.w->undoStack().count(), 0);
    QVERIFY(!win.defs.Modified);
    QCOMPARE(QFileInfo(win.w->windowFilePath()).fileName(), QStringLiteral("q.txt"));
    // Yes saved the edits to the file on show, in place, with no dialog.
    const bool saved = Questions::Answer(answer) == Questions::Answer::Yes;
    // Compares two truth values: after Yes the file must differ from before, after No it must be
    // the same.
    QCOMPARE(fileBytes(win.dir.path("p.txt")) != before, saved);
    QCOMPARE(win.questions.count("save"), 0);
}

// Ctrl+S writes the opened file in place with no dialog, byte for byte as
// Save As under the same name does; quitting then asks nothing.
void UiFileMenuTest::saveInPlaceAsSaveAsWould()
{
    Window win;
    win.showPastLoad();
    win.questions.fileAnswers << win.dir.path("p.txt");
    // The program writes p.txt itself first, so the file holds no lines that a later save would
    // drop, and saving in place has no reason to ask.
    trigger(*win.w, "mnuFileSaveAs");
    win.openThroughMenu(win.dir.path("p.txt"));
    win.randomize();
    QVERIFY(win.defs.Modified);
    // Taken as starting points because the setup has already used a save dialog and the Randomize
    // question.
    const int dialogs = win.questions.count("save");
    const int messages = win.questions.count("message");

    QVERIFY(win.press(Qt::Key_S, Qt::ControlModifier));
    QCOMPARE(win.questions.count("save"), dialogs);
    QCOMPARE(win.questions.count("message"), messages);
    QVERIFY(!win.defs.Modified);
    QVERIFY(!win.w->isWindowModified());
    const QByteArray inPlace = fileBytes(win.dir.path("p.txt"));
    const QByteArray inPlaceSet = fileBytes(win.dir.path("p.set"));
    // Makes sure that the file holds the randomized weight and not the one from before.
    QVERIFY(inPlace.contains(QByteArray::number(double(win.defs.Units[1].Weight))));

    // The same values are saved again through the dialog. Both files must match the in-place
    // result, the build set as well as the profile.
    win.questions.fileAnswers << win.dir.path("p.txt");
    trigger(*win.w, "mnuFileSaveAs");
    QCOMPARE(win.questions.count("save"), dialogs + 1);
    QCOMPARE(fileBytes(win.dir.path("p.txt")), inPlace);
    QCOMPARE(fileBytes(win.dir.path("p.set")), inPlaceSet);

    QVERIFY(win.w->close());
    QCOMPARE(win.questions.count("message"), messages);
}

void UiFileMenuTest::modifiedMeansUnsaved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("modified");
    QTest::newRow("renamed") << "Renamed"
                             << "Tester" << true;
    QTest::newRow("new author") << "Example"
                                << "Someone" << true;
    // Confirming the dialog with the old values is no change, so the flag has to come from
    // comparing them and not from the OK button.
    QTest::newRow("OK with nothing changed") << "Example"
                                             << "Tester" << false;
}

// Clean after a save and after an open; the AI name and author, though no
// undo step, are saved and so are changes. The title shows it.
void UiFileMenuTest::modifiedMeansUnsaved()
{
    QFETCH(QString, name);
    QFETCH(QString, author);
    QFETCH(bool, modified);
    Window win;
    win.defs.identity.caption = "Example AI";
    // Qt shows the [*] as an asterisk while the window is marked as modified and hides it
    // otherwise. With no file open, the caption serves as the title.
    QCOMPARE(win.w->windowTitle(), QStringLiteral("Example AI[*]"));
    QVERIFY(win.w->windowFilePath().isEmpty());
    win.questions.fileAnswers << win.dir.path("p.txt");
    // With no file open yet, Save asks for a name, and the chosen file then becomes the window's
    // file and title.
    trigger(*win.w, "mnuFileSave");
    QVERIFY(!win.defs.Modified);
    QCOMPARE(win.w->windowFilePath(), QFileInfo(win.dir.path("p.txt")).absoluteFilePath());
    QCOMPARE(win.w->windowTitle(), QStringLiteral("p.txt[*]"));
    // Opening the saved file again puts the name and author from disk in place, which the settings
    // are then compared with.
    win.openThroughMenu(win.dir.path("p.txt"));
    QVERIFY(!win.defs.Modified);

    QTimer::singleShot(0, win.w.get(), [&] {
        SettingsDialog &s = win.w->settingsDialog();
        s.txtAIname->setText(name);
        s.txtAuthor->setText(author);
        s.cmdOK_Click();
    });
    trigger(*win.w, "mnuViewSettings");
    QCOMPARE(win.defs.identity.caption, (name + " AI").toLatin1());
    QCOMPARE(win.defs.Modified, modified);
    QCOMPARE(win.w->isWindowModified(), modified);
    // In the row without changes this answer stays unused and the window closes.
    win.questions.messageAnswers << Questions::Answer::Cancel;
    QCOMPARE(win.w->close(), !modified); // asked only when there are changes
    QCOMPARE(win.questions.count("message"), modified ? 1 : 0);
}

// Undoing back to the saved state leaves nothing to save; undoing past it
// does.
void UiFileMenuTest::undoBackToSavedIsClean()
{
    Window win;
    // This first step makes the saved state lie in the middle of the undo history, with one step
    // on either side of it. The save happens at position 1, and the next Randomize moves to 2.
    win.randomize();
    win.questions.fileAnswers << win.dir.path("p.txt");
    trigger(*win.w, "mnuFileSave");
    QVERIFY(!win.defs.Modified);
    win.randomize();
    QVERIFY(win.defs.Modified);
    QVERIFY(win.w->isWindowModified());
    // Back from position 2 to 1, where the values match the file again.
    win.w->undoStack().undo();
    QVERIFY(!win.defs.Modified);
    QVERIFY(!win.w->isWindowModified());
    // Position 0 lies before the save, so the values differ from the file although every edit has
    // been undone.
    win.w->undoStack().undo();
    QVERIFY(win.defs.Modified);
    win.w->undoStack().redo();
    QVERIFY(!win.defs.Modified);
}

void UiFileMenuTest::inPlaceSaveAsksAboutLosses_data()
{
    QTest::addColumn<int>("answer"); // Save = Yes, Save As... = No
    QTest::newRow("Cancel") << int(Questions::Answer::Cancel);
    QTest::newRow("Save") << int(Questions::Answer::Yes);
    QTest::newRow("Save As...") << int(Questions::Answer::No);
}

// A category weight is a line a save drops: the first Save in place asks,
// naming the counts and Check Profile.
void UiFileMenuTest::inPlaceSaveAsksAboutLosses()
{
    QFETCH(int, answer);
    Window win;
    const QByteArray text = "// Name: Lossy AI //\r\nWeight ARM 0.2\r\nWeight ARMCK 7\r\n";
    QVERIFY(win.dir.writeFile("p.txt", text));
    win.openThroughMenu(win.dir.path("p.txt"));
    QCOMPARE(win.questions.count("message"), 1); // the note after Open
    win.questions.messageAnswers << Questions::Answer(answer);
    // Used by the Save As... row alone. The other two must not open a save dialog.
    win.questions.fileAnswers << win.dir.path("other.txt");
    trigger(*win.w, "mnuFileSave");
    QCOMPARE(win.questions.count("message"), 2);
    // Entry 0 is the open dialog and entry 1 the note after it, so the question of this save is
    // entry 2.
    const ScriptedQuestions::Asked &q = win.questions.asked.at(2);
    QCOMPARE(q.kind, QStringLiteral("message"));
    QCOMPARE(q.buttons, Questions::Buttons::SaveSaveAsCancel);
    QVERIFY2(q.text.contains("would drop 1 line and change 0 lines"), qPrintable(q.text));
    QVERIFY2(q.text.contains("File > Check Profile..."), qPrintable(q.text));

    switch (Questions::Answer(answer)) {
    case Questions::Answer::Cancel:
        // Cancel must leave the file byte for byte as it was, with the category line still in it.
        QCOMPARE(fileBytes(win.dir.path("p.txt")), text);
        QCOMPARE(win.questions.count("save"), 0);
        break;
    case Questions::Answer::Yes:
        QVERIFY(fileBytes(win.dir.path("p.txt")).startsWith("/ ---"));
        QCOMPARE(win.questions.count("save"), 0);
        // Asked once: the next Save just saves.
        trigger(*win.w, "mnuFileSave");
        // The first save has already dropped the line, so nothing more can be lost and the count
        // stays at 2.
        QCOMPARE(win.questions.count("message"), 2);
        break;
    // Answer No is the Save As... button. It leads to the save dialog with the current file name
    // proposed, leaves p.txt alone and makes the newly chosen file the current one.
    default:
        QCOMPARE(win.questions.asked.last().kind, QStringLiteral("save"));
        QCOMPARE(win.questions.asked.last().extra.first(), QStringLiteral("p.txt"));
        QCOMPARE(fileBytes(win.dir.path("p.txt")), text);
        QVERIFY(fileBytes(win.dir.path("other.txt")).startsWith("/ ---"));
        QCOMPARE(QFileInfo(win.w->windowFilePath()).fileName(), QStringLiteral("other.txt"));
        break;
    }
}

// The game's own DEFAULT.TXT holds lines a save does not write again: the
// first Save in place asks, and Cancel leaves the file as it was.
void UiFileMenuTest::gameDefaultAsksBeforeSave()
{
    const QString source = corpusDir() + QStringLiteral("/ai/DEFAULT.TXT");
    // The empty check comes first because without a corpus folder the path would start at the root
    // of the file system.
    if (corpusDir().isEmpty() || !QFileInfo::exists(source))
        QUARNEL_SKIP_WITHOUT_CORPUS("the corpus's ai/DEFAULT.TXT is absent");
    Window win;
    const QByteArray text = fileBytes(source);
    // Works on a copy, so the corpus file itself is never written.
    QVERIFY(win.dir.writeFile("DEFAULT.TXT", text));
    win.openThroughMenu(win.dir.path("DEFAULT.TXT"));
    // The number of notes after opening depends on the file, so the test counts from here instead
    // of expecting a fixed number.
    const int notes = win.questions.count("message");
    win.questions.messageAnswers << Questions::Answer::Cancel;
    trigger(*win.w, "mnuFileSave");
    QCOMPARE(win.questions.count("message"), notes + 1);
    const ScriptedQuestions::Asked &q = win.questions.asked.last();
    QCOMPARE(q.buttons, Questions::Buttons::SaveSaveAsCancel);
    QVERIFY2(q.text.startsWith("Saving 'DEFAULT.TXT' in place would drop "), qPrintable(q.text));
    QCOMPARE(fileBytes(win.dir.path("DEFAULT.TXT")), text);
    QCOMPARE(win.questions.count("save"), 0);
}

void UiFileMenuTest::saveAsProposes_data()
{
    QTest::addColumn<QString>("opened"); // "" opens nothing
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("folder");
    QTest::newRow("no file: the AI name") << "" << 0 << "mnuFileSaveAs"
                                          << "Example.txt"
                                          << "";
    QTest::newRow("AI text: its name") << "sub/p.txt" << 0 << "mnuFileSaveAs"
                                       << "p.txt"
                                       << "sub";
    // The extension is replaced, not extended: t.tsy gives t.txt and not t.tsy.txt.
    QTest::newRow("Tessary: base name + .txt") << "sub/t.tsy" << 1 << "mnuFileSaveAs"
                                               << "t.txt"
                                               << "sub";
    // A Tessary file cannot be saved in place, so plain Save opens the dialog just as Save As
    // does.
    QTest::newRow("Tessary: Save asks too") << "sub/t.tsy" << 1 << "mnuFileSave"
                                            << "t.txt"
                                            << "sub";
}

void UiFileMenuTest::saveAsProposes()
{
    QFETCH(QString, opened);
    QFETCH(int, filter);
    QFETCH(QString, item);
    QFETCH(QString, proposed);
    QFETCH(QString, folder);
    Window win;
    QVERIFY(win.dir.writeFile("sub/p.txt", "// Name: Text AI //\r\nWeight ARMCK 7\r\n"));
    QVERIFY(win.dir.writeFile("sub/t.tsy", "[ARMCK;]\r\nWeight=3\r\n"));
    if (!opened.isEmpty())
        win.openThroughMenu(win.dir.path(opened), filter);
    // Forgets the open dialog and any note after it, so the save dialog is the first entry. It has
    // no answer queued and is therefore cancelled.
    win.questions.asked.clear();
    win.w->findChild<QAction *>(item)->trigger();
    QCOMPARE(win.questions.count("save"), 1);
    const ScriptedQuestions::Asked &save = win.questions.asked.first();
    QCOMPARE(save.extra.first(), proposed);
    // An empty folder in the row means the program folder, where the dialog starts when no file is
    // open.
    QCOMPARE(QDir::cleanPath(save.text),
             QDir::cleanPath(folder.isEmpty() ? win.dir.programDir() : win.dir.path(folder)));
    // The other tool's file is never written over.
    QCOMPARE(fileBytes(win.dir.path("sub/t.tsy")), QByteArray("[ARMCK;]\r\nWeight=3\r\n"));
}

void UiFileMenuTest::standardKeys_data()
{
    // Keys and modifiers are stored as plain integers and cast back to their Qt types in the test.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("asked"); // the dialog it opens, or "closed"
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << int(Qt::ControlModifier) << "open";
    QTest::newRow("Ctrl+S, no file yet") << int(Qt::Key_S) << int(Qt::ControlModifier) << "save";
    QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << "save";
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier) << "closed";
}

void UiFileMenuTest::standardKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, asked);
    Window win;
    // The window has to be on screen to become active, and without that press() sends no key.
    win.showPastLoad();
    win.questions.asked.clear();
    QVERIFY(win.press(Qt::Key(key), Qt::KeyboardModifiers(modifiers)));
    if (asked == "closed") {
        // The window may close a little after the key event, so the check is repeated until it
        // does or time runs out.
        QTRY_VERIFY(!win.w->isVisible());
        QCOMPARE(win.questions.count("message"), 0); // nothing unsaved
        return;
    }
    // Exactly one entry shows that the key set off one action and not two. The dialog gets no
    // answer, so it is cancelled and the window stays open.
    QCOMPARE(win.questions.asked.size(), 1);
    QCOMPARE(win.questions.asked.first().kind, asked);
    QVERIFY(win.w->isVisible());
}

QTEST_MAIN(UiFileMenuTest)
#include "ui_file_menu_test.moc"
