/*
 * Checks the import of unit files from a game's archives into the Units folder as the user sees
 * it: progress, Cancel, the message at the end and the note about a folder left unread. Most cases
 * with files build a real archive in a temporary folder, run the import through a progress window
 * and compare the summary, the files on disk and the text asked of a scripted question object.
 * File contents follow from the unit number, so a test can work out again what a file must hold.
 * The wording cases need no files and feed hand-made summaries straight to the message function.
 */
#include "HpiWriter.h"
#include "TestSupport.h"

#include "core/Definitions.h"
#include "core/FileWriter.h"
#include "import/ImportSummaryText.h"
#include "import/UnitLoader.h"
#include "ui/ProgressWindow.h"
#include "ui/WindowImport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// Lets a summary travel through a QTest data table, where QFETCH looks the type up by its name.
Q_DECLARE_METATYPE(ImportSummary)

namespace {

// The bytes depend on u alone, so a test can rebuild them from a file's name and compare them
// whole.
QByteArray unitText(int u)
{
    const QByteArray name = "UNIT" + QByteArray::number(u);
    // The padding varies the length from 200 to 249 bytes: unit 7 gets 207 and unit 49 gets 249.
    return fbiText({name, "Unit " + QByteArray::number(u), "ARM", "KBOT", "Test unit"}) +
           QByteArray(200 + u % 50, 'x');
}

// A game folder with one archive of count units, and an empty program folder.
struct Game {
    // The two temporary folders live as long as the Game, so defs must not be used for files after
    // it is gone.
    TempProgramDir program;
    QTemporaryDir folder;
    Definitions defs;

    explicit Game(int count)
    {
        defs.ProgramDir = program.programDir();
        defs.TADirectory = folder.path();
        QDir().mkpath(defs.unitsDir());
        HpiWriter w;
        // Numbers carry no leading zeros, so UNIT10 sorts before UNIT2 and a place in units() says
        // nothing about the number.
        for (int u = 0; u < count; ++u)
            w.addFile("units/UNIT" + QByteArray::number(u) + ".FBI", unitText(u));
        write(QStringLiteral("totala1.hpi"), w.build());
    }
    // Returns nothing because QVERIFY leaves the function with a plain return. A name already in
    // the folder is overwritten.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(folder.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Hidden files are listed too, so a temporary file left behind would show up in the counts.
    QStringList units() const
    {
        return QDir(defs.unitsDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// Presses Cancel as the bar passes a value, as a person would in the middle
// of the import.
class CancelAt : public ProgressWindow {
public:
    explicit CancelAt(int at) : m_at(at) {}
    // Clicks from inside the import's own progress call, so no timer is needed and the moment is
    // the same in each run. The value must be met exactly: an import that steps over it is not
    // cancelled.
    void setValue(int value) override
    {
        ProgressWindow::setValue(value);
        // The button is visible only while Cancel is offered and the window is shown, so other
        // work passing the same value is left alone.
        if (value == m_at && cmdCancel()->isVisible())
            QTest::mouseClick(cmdCancel(), Qt::LeftButton);
    }

private:
    int m_at;
};

// Leaves the skipped counts at their defaults; rows that need them set them by hand.
ImportSummary counts(int taken, int replaced, int unchanged, int failures = 0)
{
    ImportSummary s;
    s.taken = taken;
    s.replaced = replaced;
    s.unchanged = unchanged;
    s.writeFailures = failures;
    return s;
}

} // namespace

class WindowImportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cancelButton();
    void cancelKeepsWhatWasWritten();
    void message_data();
    void message();
    void manyNotes();
    void summaryAfterImport();
    void unreadGameDir_data();
    void unreadGameDir();
};

void WindowImportTest::cancelButton()
{
    // The window is not shown yet, so isVisibleTo asks about the button's own state, where
    // isVisible would say no either way.
    ProgressWindow w;
    QVERIFY(!w.cmdCancel()->isVisibleTo(w.window()));
    QVERIFY(!w.cancelled());
    w.offerCancel(true);
    QVERIFY(w.cmdCancel()->isVisibleTo(w.window()));
    // A click waiting in the queue is taken while the work shows progress.
    const QPoint at = w.cmdCancel()->rect().center();
    const QPointF global = w.cmdCancel()->mapToGlobal(QPointF(at));
    w.show();
    // The event queue takes ownership of both events. A click needs the press and the release, and
    // neither arrives before something runs the queue.
    QCoreApplication::postEvent(w.cmdCancel(),
                                new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global,
                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w.cmdCancel(),
                                new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global,
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    // The one call between posting the click and checking it, so showing progress must itself
    // handle waiting events.
    w.show();
    QVERIFY(w.cancelled());
    // Once taken, the button goes grey, so a second click does nothing.
    QVERIFY(!w.cmdCancel()->isEnabled());
    // The next work starts afresh, without the button.
    w.offerCancel(false);
    QVERIFY(!w.cancelled());
    QVERIFY(!w.cmdCancel()->isVisibleTo(w.window()));
    w.offerCancel(true);
    // The grey state from the earlier cancel must not carry over to the next offer.
    QVERIFY(w.cmdCancel()->isEnabled());
    // Unloaded and loaded again: still offered.
    w.close();
    QVERIFY(w.cmdCancel()->isVisibleTo(w.window()));
}

void WindowImportTest::cancelKeepsWhatWasWritten()
{
    Game game(2000); // more than the import has on its way at once
    CancelAt progress(40);
    ScriptedQuestions questions;
    const ImportSummary summary = importInWindow(game.defs, progress, questions);
    // The import clears the cancelled state before it returns, so the proof of the cancel is in
    // the message checked below.
    QVERIFY(!progress.cancelled()); // the window is ready for the next work

    // Stopped between files: what is in Units is whole, and nothing else.
    const QStringList written = game.units();
    // The exact number is left open, because files already on their way when Cancel is pressed may
    // still be finished.
    QVERIFY2(written.size() >= 40 && written.size() < 2000,
             qPrintable(QString::number(written.size())));
    QCOMPARE(summary.taken, int(written.size()));
    for (const QString &name : written) {
        QVERIFY(!name.startsWith(FileWriter::temporaryPrefix()));
        QFile f(game.defs.unitsDir() + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Gets the number back from the name: "UNIT12.FBI" loses its first four letters, then
        // ".FBI", and leaves 12.
        QCOMPARE(f.readAll(), unitText(name.mid(4).chopped(4).toInt()));
    }
    QCOMPARE(questions.count(QStringLiteral("message")), 1);
    const QString text = questions.asked.first().text;
    QVERIFY2(text.contains(QStringLiteral("cancelled")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Taken, new in Units: %1").arg(written.size())));

    // The load goes on with what Units holds.
    SilentProgress silent;
    QCOMPARE(loadCatalogue(game.defs, silent).loaded, int(written.size()));

    // The next import takes the rest.
    ProgressWindow again;
    ScriptedQuestions next;
    const ImportSummary rest = importInWindow(game.defs, again, next);
    // Had 45 files been written before the cancel, this run would take 1955 and find 45 unchanged.
    QCOMPARE(rest.taken, 2000 - int(written.size()));
    QCOMPARE(rest.unchanged, int(written.size()));
    QCOMPARE(game.units().size(), 2000);
    QVERIFY(!next.asked.first().text.contains(QStringLiteral("cancelled")));
}

void WindowImportTest::message_data()
{
    QTest::addColumn<ImportSummary>("summary");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QStringList>("lines"); // after the first; empty: no message
    QTest::newRow("nothing") << ImportSummary() << false << QStringList();
    // Unchanged files alone are not worth a message; their line appears once something else is
    // reported, as in the next row.
    QTest::newRow("all in place") << counts(0, 0, 120) << false << QStringList();
    QTest::newRow("taken") << counts(30, 0, 120) << false
                           << QStringList{QStringLiteral("Taken, new in Units: 30"),
                                          QStringLiteral("Left as they were: 120")};
    QTest::newRow("replaced") << counts(0, 2, 0) << false
                              << QStringList{QStringLiteral("Replaced with the source's bytes: 2")};
    QTest::newRow("write failed") << counts(1, 0, 0, 3) << false
                                  << QStringList{
                                         QStringLiteral("Taken, new in Units: 1"),
                                         QStringLiteral("Skipped, could not be written: 3")};
    // A cancel is told even with nothing to count, so here the message is its first line alone.
    QTest::newRow("cancelled before anything") << ImportSummary() << true << QStringList();
    // One row for each reason, with a count of its own: reason 0 gets 1, reason 3 gets 4. A count
    // put under the wrong reason would show.
    for (std::size_t r = 0; r < kSkipReasons; ++r) {
        ImportSummary s;
        s.skipped[r] = int(r) + 1;
        QTest::addRow("skipped %d", int(r))
            << s << false
            << QStringList{
                   QStringLiteral("Skipped, %1: %2").arg(skipReasonText(SkipReason(r))).arg(r + 1)};
    }
}

void WindowImportTest::message()
{
    QFETCH(ImportSummary, summary);
    QFETCH(bool, cancelled);
    QFETCH(QStringList, lines);
    Definitions defs;
    defs.ProgramDir = QStringLiteral("/data/");
    const QString text = importMessage(defs, summary, {}, cancelled);
    // No lines means no message at all, unless the import was cancelled.
    if (lines.isEmpty() && !cancelled) {
        QCOMPARE(text, QString());
        return;
    }
    QStringList got = text.split(QLatin1Char('\n'));
    const QString head = got.takeFirst();
    QVERIFY(head.contains(QStringLiteral("'/data/Units'")));
    // Compares both ways: the word must be there after a cancel and absent otherwise.
    QCOMPARE(head.contains(QStringLiteral("cancelled")), cancelled);
    QCOMPARE(got, lines);
}

// Of 13 notes the first ten are written out, and the last line counts the other 3.
void WindowImportTest::manyNotes()
{
    QStringList notes;
    for (int i = 0; i < 13; ++i)
        notes << QStringLiteral("Skipped: 'a%1.hpi' is damaged").arg(i);
    Definitions defs;
    const QStringList got =
        importMessage(defs, ImportSummary(), notes, false).split(QLatin1Char('\n'));
    QCOMPARE(got.mid(2, 10), notes.mid(0, 10));
    QCOMPARE(got.last(), QStringLiteral("... and 3 more."));
}

void WindowImportTest::summaryAfterImport()
{
    Game game(3);
    // 64 letters x make no archive, so the import must skip this file and still take the three
    // units from the other one.
    game.write(QStringLiteral("broken.hpi"), QByteArray(64, 'x'));
    ProgressWindow progress;
    ScriptedQuestions questions;
    importInWindow(game.defs, progress, questions);
    QCOMPARE(questions.count(QStringLiteral("message")), 1);
    const ScriptedQuestions::Asked &asked = questions.asked.first();
    QVERIFY(asked.text.contains(QStringLiteral("Taken, new in Units: 3")));
    // The archive skipped is named, as the command-line tool names it.
    QVERIFY2(asked.text.contains(QStringLiteral("broken.hpi")), qPrintable(asked.text));
    QCOMPARE(asked.icon, Questions::Icon::Exclamation);

    // Nothing new and nothing skipped: nothing to say.
    QFile::remove(game.folder.filePath(QStringLiteral("broken.hpi")));
    // The three units are in place from the first run and the broken archive is gone, so the
    // summary holds nothing but unchanged files. The same progress window serves a second time.
    ScriptedQuestions quiet;
    importInWindow(game.defs, progress, quiet);
    QCOMPARE(quiet.count(QStringLiteral("message")), 0);
}

void WindowImportTest::unreadGameDir_data()
{
    QTest::addColumn<QString>("gameDir");
    QTest::addColumn<int>("extract");
    QTest::addColumn<bool>("told");
    // In these rows 0 is Extract off and -1 is on. The note is due only when a folder was given
    // and Extract is off.
    QTest::newRow("given, Extract off") << QStringLiteral("/games/ta") << 0 << true;
    QTest::newRow("given, Extract on") << QStringLiteral("/games/ta") << -1 << false;
    QTest::newRow("not given, Extract off") << QString() << 0 << false;
}

void WindowImportTest::unreadGameDir()
{
    QFETCH(QString, gameDir);
    QFETCH(int, extract);
    QFETCH(bool, told);
    Definitions defs;
    defs.OptionValues[optExtract] = extract;
    ScriptedQuestions questions;
    // The return value and the message must agree: true goes with exactly one message, false with
    // none.
    QCOMPARE(tellUnreadGameDir(defs, gameDir, questions), told);
    QCOMPARE(questions.count(QStringLiteral("message")), told ? 1 : 0);
    if (told) {
        const QString text = questions.asked.first().text;
        QVERIFY(text.contains(QStringLiteral("'/games/ta' was not read")));
        QVERIFY(text.contains(QStringLiteral("\"Look for new units?\" is off")));
    }
}

QTEST_MAIN(WindowImportTest)
#include "ui_window_import_test.moc"
