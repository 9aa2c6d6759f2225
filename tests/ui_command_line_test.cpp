// The program's command line: its parse, the arguments of a restart, and a
// profile named on it opened once the load's Settings dialog has closed.
#include "ChildProcess.h"
#include "ProfileFixtures.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "core/ProgramArguments.h"
#include "core/SettingsStore.h"
#include "core/Version.h"
#include "import/UnitLoader.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// The main window on the example catalogue, for the tests that open a profile at start-up. A test
// first calls openAfterLoad() on w and then load(), which shows the window, answers the modal
// Settings dialog and waits for the rest of the start-up work. What it leaves in defs, settings,
// progress and questions is then compared.
struct Window : WindowFixture {
    QString typedInSettings; // the name in the Settings box when it closed

    Window() : WindowFixture(QStringLiteral("ui_command_line_test"))
    {
        defs.LastDir = dir.programDir();
        exampleCatalogue(defs);
        // A value that is no real folder, so that profileOpensAfterLoad can tell that opening the
        // profile wrote LastDir.
        settings.write(QStringLiteral("LastDir"), QStringLiteral("unchanged"));
        make();
    }

    // Shows the window as start-up does and answers the load's Settings
    // dialog with a name of its own; returns once the start-up work is done.
    bool load()
    {
        bool answered = false;
        // Set up before show(), because the Settings dialog is modal and has to be answered from
        // inside the load. The lambda sets answered by reference, while load() is still waiting
        // below.
        whenModal([this, &answered](QWidget *modal) {
            auto *name = modal->findChild<QLineEdit *>(QStringLiteral("txtAIname"));
            name->setText(QStringLiteral("Typed"));
            // setText() emits textChanged but not textEdited, which Qt keeps for the user's own
            // typing. The signal is sent by hand so that the dialog takes the name as typed.
            Q_EMIT name->textEdited(name->text());
            // Read back before OK is clicked, while the box is sure to exist.
            typedInSettings = name->text();
            // Nothing is open yet while the dialog is up.
            QCOMPARE(progress.calls.size(), 0);
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
            // Reached only when the check on progress passed: a failing QCOMPARE returns from the
            // lambda, so answered stays false and load() gives false after its five seconds.
            answered = true;
        });
        w->show();
        // All three conditions are needed. The answer alone comes before the dialog has finished
        // its work, and an enabled window does not show that the profile was tried; a recorded
        // progress call does.
        return QTest::qWaitFor(
            [&] { return answered && w->isEnabled() && !progress.calls.isEmpty(); }, 5000);
    }
};

} // namespace

// Tests the command line at three levels: the parser and its helper functions called directly, the
// built program run as a child process with no display, and a real main window that opens a
// profile after its load. Qt Test runs a slot once for each row of the slot with the same name
// plus _data.
class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void helpAndVersionFirst_data();
    void helpAndVersionFirst();
    void restartMakesPathsAbsolute();
    void helpWithoutDisplay();
    void toolkitOptionsSetAside_data();
    void toolkitOptionsSetAside();
    void usageWithoutDisplay_data();
    void usageWithoutDisplay();
    void profileOpensAfterLoad_data();
    void profileOpensAfterLoad();
    void unreadableProfileIsReported();
};

// Rows that must fail leave the value columns blank, since parse() stops before it reads any
// values for them.
void CommandLineTest::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("restarted");
    QTest::newRow("nothing") << QStringList{} << true << ""
                             << "" << false;
    QTest::newRow("profile") << QStringList{"p.txt"} << true << ""
                             << "p.txt" << false;
    QTest::newRow("options and profile")
        << QStringList{"--data-dir", "d", "x.TSY", "--game-dir", "g"} << true << "d"
        << "x.TSY" << false;
    // After "--" a word is a plain argument even when it looks like an option, so "--data-dir" is
    // the profile here and dataDir stays empty.
    QTest::newRow("profile named like an option") << QStringList{"--", "--data-dir"} << true << ""
                                                  << "--data-dir" << false;
    QTest::newRow("restarted") << QStringList{restartMarker()} << true << ""
                               << "" << true;
    QTest::newRow("two profiles") << QStringList{"a.txt", "b.txt"} << false << ""
                                  << "" << false;
    QTest::newRow("unknown option") << QStringList{"--bogus"} << false << ""
                                    << "" << false;
    QTest::newRow("missing value") << QStringList{"--data-dir"} << false << ""
                                   << "" << false;
}

void CommandLineTest::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(QString, dataDir);
    QFETCH(QString, profile);
    QFETCH(bool, restarted);
    ProgramCommandLine commandLine;
    // The first word stands for the program's own name, as in argv, and must not be taken for a
    // profile.
    const Result parsed = commandLine.parse(QStringList{"quarnel"} + args);
    QCOMPARE(parsed.ok, ok);
    // Ties the two fields together: a success has no error text, and a failure must have some.
    QCOMPARE(parsed.error.isEmpty(), ok);
    if (!ok)
        return;
    const ProgramArguments values = commandLine.values();
    QCOMPARE(values.dataDir, dataDir);
    QCOMPARE(values.profile, profile);
    QCOMPARE(values.restarted, restarted);
}

void CommandLineTest::helpAndVersionFirst_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::newRow("--help") << QStringList{"--help"} << true << false;
    QTest::newRow("-h among toolkit options")
        << QStringList{"-platform", "xcb", "-h", "p.txt"} << true << false;
    QTest::newRow("-v") << QStringList{"-v"} << false << true;
    // The unknown option would make parse() fail, yet the version request still counts.
    QTest::newRow("--version with a bad option")
        << QStringList{"--bogus", "--version"} << false << true;
    // A toolkit option is one word, not the letters r, e, v, ...
    QTest::newRow("-reverse") << QStringList{"-reverse"} << false << false;
    // Behind "--" the word is a file name, so it must not bring up the help.
    QTest::newRow("a profile called --help") << QStringList{"--", "--help"} << false << false;
}

void CommandLineTest::helpAndVersionFirst()
{
    QFETCH(QStringList, args);
    QFETCH(bool, help);
    QFETCH(bool, version);
    ProgramCommandLine commandLine;
    // Asked on the raw words with no parse() before it, so a line that does not parse can still
    // ask for help or the version.
    QCOMPARE(commandLine.wantsHelp(QStringList{"quarnel"} + args), help);
    QCOMPARE(commandLine.wantsVersion(QStringList{"quarnel"} + args), version);
}

void CommandLineTest::restartMakesPathsAbsolute()
{
    // The current folder belongs to the whole process, so it is kept here and put back below,
    // before the second parse.
    const QString saved = QDir::currentPath();
    QTemporaryDir work;
    QVERIFY(QDir::setCurrent(work.path()));
    ProgramCommandLine commandLine;
    // "-odd.txt" would read as an option without the "--" in front of it.
    QVERIFY(commandLine.parse({"quarnel", "--data-dir", "data", "--", "-odd.txt"}));
    const QStringList args = restartArguments(commandLine.values());
    const QString base = QDir(work.path()).absolutePath();
    // Both relative paths are joined to the folder that was current: "data" becomes base/data and
    // "-odd.txt" becomes base/-odd.txt. The profile no longer begins with a dash, so the new
    // arguments need no "--".
    QCOMPARE(args, (QStringList{"--data-dir", base + "/data", base + "/-odd.txt"}));
    // What the restarted instance reads, with its marker added, wherever it starts.
    QVERIFY(QDir::setCurrent(saved));
    // A second parser, so that the values checked come from the restart's arguments and not from
    // the first parse.
    ProgramCommandLine again;
    QVERIFY(again.parse(QStringList{"quarnel"} + args + QStringList{restartMarker()}));
    QCOMPARE(again.values().profile, base + "/-odd.txt");
    QCOMPARE(again.values().dataDir, base + "/data");
    QVERIFY(again.values().restarted);
}

void CommandLineTest::helpWithoutDisplay()
{
    // The child keeps the rest of the environment and loses just the variables that would lead it
    // to a display or choose a platform plugin.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    const QString program = QStringLiteral(QUARNEL_BINARY_DIR "/quarnel");
    for (const QString &option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {option});
        // Also false when the program could not be started, so a missing binary fails here.
        QVERIFY(process.waitForFinished(20000));
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        if (option == QLatin1String("--help")) {
            QVERIFY2(out.startsWith(QLatin1String("Usage: quarnel [options] [PROFILE]")),
                     qPrintable(out));
            QVERIFY(!out.contains(QLatin1String("after-restart")));
        } else {
            // The whole output is compared, so an extra line or a missing line end fails too.
            QCOMPARE(out, QStringLiteral("quarnel ") + QLatin1String(quarnelVersion) +
                              QLatin1Char('\n'));
        }
    }
}

void CommandLineTest::toolkitOptionsSetAside_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("ours only") << QStringList{"--data-dir", "d", "p.txt"}
                               << QStringList{"--data-dir", "d", "p.txt"};
    // An option that takes a value takes the next word with it: "xcb" and "Fusion" go too, or they
    // would be left looking like profiles.
    QTest::newRow("with values") << QStringList{"-platform", "xcb", "--style", "Fusion", "p.txt"}
                                 << QStringList{"p.txt"};
    // Here the value is part of the same word, so nothing after it is taken: "-v" stays for the
    // program.
    QTest::newRow("joined values")
        << QStringList{"-style=Fusion", "--stylesheet=a.qss", "-v"} << QStringList{"-v"};
    QTest::newRow("flags") << QStringList{"-reverse", "--widgetcount", "--bogus"}
                           << QStringList{"--bogus"};
    // The toolkit takes no value joined to these, so neither is the option.
    QTest::newRow("value joined where none is taken")
        << QStringList{"--platform=xcb", "-reverse=1"}
        << QStringList{"--platform=xcb", "-reverse=1"};
    // With no word left to take as its value, the option is still removed by itself.
    QTest::newRow("value missing at the end")
        << QStringList{"p.txt", "-platform"} << QStringList{"p.txt"};
    // As the toolkit does, after "--" too.
    QTest::newRow("after --") << QStringList{"--", "-display", ":1", "p.txt"}
                              << QStringList{"--", "p.txt"};
    // Names are matched as whole words, so "-platforms" stays and so does the "x" after it.
    QTest::newRow("a name that only begins like one")
        << QStringList{"-platforms", "x", "--names"} << QStringList{"-platforms", "x", "--names"};
}

void CommandLineTest::toolkitOptionsSetAside()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, kept);
    // The program's name keeps its place at the front, because the result is parsed like the full
    // argument list.
    QCOMPARE(withoutToolkitOptions(QStringList{"quarnel"} + args), QStringList{"quarnel"} + kept);
}

// A request that is answered exits with 0 and writes to stdout alone; a usage error exits with 2
// and writes to stderr alone.
void CommandLineTest::usageWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // what stdout begins with
    QTest::addColumn<QString>("err"); // what stderr holds, "" for nothing
    const QString help = QStringLiteral("Usage: quarnel [options] [PROFILE]");
    const QString version = QStringLiteral("quarnel ") + QLatin1String(quarnelVersion) + '\n';
    const QString tryHelp = QStringLiteral("Try 'quarnel --help'.");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << "";
    QTest::newRow("-h among toolkit options")
        << QStringList{"-platform", "xcb", "-h"} << 0 << help << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                    << "quarnel: Unknown option 'bogus'.\n" + tryHelp;
    // The toolkit's options and their values are set aside first, so the message is about the one
    // bad word. With a single dash it is still named whole, not by its first letter.
    QTest::newRow("unknown option among toolkit options")
        << QStringList{"-style=Fusion", "-platform", "offscreen", "p.txt", "-bogus"} << 2 << ""
        << "quarnel: Unknown option 'bogus'.";
    QTest::newRow("missing value") << QStringList{"p.txt", "--data-dir"} << 2 << ""
                                   << "Missing value after '--data-dir'.";
    QTest::newRow("two profiles") << QStringList{"a.txt", "b.txt"} << 2 << ""
                                  << "Only one profile can be opened; got 2.";
}

void CommandLineTest::usageWithoutDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const ChildRun run = runWithoutDisplay(windowProgram(), args);
    // Checked first, as the exit code and output mean something only if the program ran.
    QVERIFY2(run.started, qPrintable(run.why));
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    // An empty column asks for nothing at all on that stream.
    QVERIFY2(out.isEmpty() ? run.out.isEmpty() : QString::fromUtf8(run.out).startsWith(out),
             run.out.constData());
    QVERIFY2(err.isEmpty() ? run.err.isEmpty() : QString::fromUtf8(run.err).contains(err),
             run.err.constData());
}

void CommandLineTest::profileOpensAfterLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<float>("weight");
    QTest::addColumn<float>("limit");
    QTest::addColumn<int>("notes"); // the note on what a save would change
    // One file that reads differently as AI text and as a Tessary profile,
    // so the name alone must pick the reader.
    const QByteArray both = "// Name: Outside AI //\r\n// Auth: Outside Author //\r\n"
                            "Weight ARMCK 7\r\nPlan Easy\r\nLimit ARMCK 9\r\n"
                            "[ARMCK;]\r\nWeight=3\r\nLimit=4\r\n";
    // As AI text its easy Limit of 9 would be saved as 4.
    QTest::newRow("AI text") << "in/outside.txt" << both << 7.0f << 9.0f << 1;
    // Read as Tessary, the [ARMCK;] section gives weight 3 and limit 4. Read as AI text, the plain
    // lines above it give 7 and 9, so the numbers show which reader was used.
    QTest::newRow("Tessary, any case") << "in/outside.TSY" << both << 3.0f << 4.0f << 0;
    QTest::newRow("AI text under any other name") << "in/outside.ai" << both << 7.0f << 9.0f << 1;
}

void CommandLineTest::profileOpensAfterLoad()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(float, weight);
    QFETCH(float, limit);
    QFETCH(int, notes);
    Window win;
    QVERIFY(win.dir.writeFile(file, content));
    // Called before the window is shown. The path has to wait: load() checks that no progress was
    // reported while the Settings dialog was up.
    win.w->openAfterLoad(win.dir.path(file));
    QVERIFY(win.load());
    // Makes the next checks count: a name really was entered, so finding the profile's name means
    // that it replaced the typed one.
    QCOMPARE(win.typedInSettings, QStringLiteral("Typed"));

    // The profile's name and author replace what was typed.
    QCOMPARE(aiNameLabel(*win.w)->text(), QStringLiteral("Outside AI"));
    QCOMPARE(win.defs.identity.caption, QByteArray("Outside AI"));
    QCOMPARE(win.defs.identity.author, QByteArray("Outside Author"));
    QCOMPARE(win.defs.Units[1].Weight, weight);
    QCOMPARE(win.defs.Units[1].Limit, limit);
    // The profile has no line for this unit, and opening it sets such a unit's weight to 0.
    QCOMPARE(win.defs.Units[2].Weight, 0.0f);
    // As File > Open leaves things: nothing to save yet.
    QVERIFY(!win.defs.Modified);
    // LastDir is stored with native separators and one at the end, so the expected text is built
    // the same way.
    const QString folder =
        QDir::toNativeSeparators(win.dir.path(QStringLiteral("in"))) + QDir::separator();
    QCOMPARE(win.settings.read(QStringLiteral("LastDir"), QString()), folder);
    QCOMPARE(win.progress.calls.first(), QStringLiteral("show"));
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
    QCOMPARE(win.questions.count(QStringLiteral("message")), notes);
    // The rows read as Tessary expect no message, so there is no text to look at for them.
    if (notes)
        QVERIFY(win.questions.asked.last().text.contains(QLatin1String("change 1 line")));
    QVERIFY(!QApplication::activeModalWidget());
}

void CommandLineTest::unreadableProfileIsReported()
{
    Window win;
    // The file is never written, so reading it fails after the dialog has closed.
    const QString path = win.dir.path(QStringLiteral("gone.txt"));
    win.w->openAfterLoad(path);
    // The start-up work must still run to its end: load() needs the window enabled again even
    // though the profile could not be read.
    QVERIFY(win.load());
    QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
    const QString text = win.questions.asked.last().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    // What was typed in the Settings dialog stays.
    QCOMPARE(aiNameLabel(*win.w)->text(), QStringLiteral("Typed AI"));
    // The weight from the example catalogue. A failed read must not clear the units, as a
    // successful one does for those it does not name.
    QCOMPARE(win.defs.Units[1].Weight, 2.5f);
    QVERIFY(win.w->isEnabled());
}

// Creates the QApplication that the window tests need. The child processes are separate programs,
// so taking the display from them does not affect this one.
QTEST_MAIN(CommandLineTest)
#include "ui_command_line_test.moc"
