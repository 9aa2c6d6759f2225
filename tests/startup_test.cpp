/*
 * Checks the program's start and its command line: the order of the start's steps, the options and
 * folders settled on the way, and the listing of units. The start runs through runStartup with
 * StartupSteps whose callbacks record the call or return a fixed value, so neither a window nor a
 * game is needed. Settings are kept in a temporary folder that initTestCase sets first, and the
 * tests that store something use different application names, so their values do not mix. The
 * command line cases call runCli in this process and check its exit code and captured output.
 */
#include "TestSupport.h"

#include "Cli.h"
#include "core/Definitions.h"
#include "core/ProgramArguments.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
// Watches a pipe: whenever something has it open for reading, opens and
// closes its writing end, so a reader waiting on it sees its end, and
// records that it was read.
class PipeWatch {
public:
    explicit PipeWatch(const QString &path) : m_path(QFile::encodeName(path))
    {
        // The thread starts in the constructor's body, when the path and both flags it uses are
        // already initialised.
        m_thread = std::thread([this] {
            while (!m_stop) {
                // Opening a pipe for writing with O_NONBLOCK fails at once while nobody has it
                // open for reading. A valid descriptor therefore proves that there is a reader.
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_opened = true;
                    ::close(fd);
                }
                // A reader that blocks in its open waits for a writer, so the next round finds it.
                // One that opened and closed the pipe between two rounds would not be noticed.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PipeWatch()
    {
        // The flag must be set before the join, or the loop would never end. The join must come
        // before the thread object goes, since destroying a running std::thread ends the program.
        m_stop = true;
        m_thread.join();
    }
    // Once true this stays true: it tells whether a reader was ever seen, not whether there is one
    // now.
    bool opened() const { return m_opened; }

private:
    QByteArray m_path;
    // Atomic because the watching thread and the test's thread both use them.
    std::atomic<bool> m_stop{false}, m_opened{false};
    std::thread m_thread;
};
} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void stepsInOrder_data();
    void stepsInOrder();
    void storedOptions();
    void unitsFolderCreated();
    void programDir_data();
    void programDir();
    void programDirOfTheSettings();
    void gameFolderEndingInBlank();
    void settingsFileOfEveryKind_data();
    void settingsFileOfEveryKind();
    void settingsFileWhereQSettingsKeepsIt();
    void cliUnits();
    void cliUnitsErrors_data();
    void cliUnitsErrors();

private:
    // Belongs to the test object, so the folder and the settings in it last for the whole run and
    // are then removed.
    QTemporaryDir m_settingsDir;
};

void StartupTest::initTestCase()
{
    // Must run before any settings are opened, because QSettings::setPath does not affect objects
    // that already exist. It also keeps the tests away from the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void StartupTest::stepsInOrder_data()
{
    QTest::addColumn<QString>("extract");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("extract off") << "0" << true << QStringList{"game", "load", "show"};
    // Any value but 0 switches the import on, here -1.
    QTest::newRow("extract on") << "-1" << true << QStringList{"game", "import", "load", "show"};
    // When no units load, the window step is not reached and runStartup returns false.
    QTest::newRow("no units") << "1" << false << QStringList{"game", "import", "load"};
}

void StartupTest::stepsInOrder()
{
    QFETCH(QString, extract);
    QFETCH(bool, loads);
    QFETCH(QStringList, steps);
    TempProgramDir dir;
    // Each row has its own settings name, so the Extract value of one row is not found by the
    // next.
    SettingsStore settings(QStringLiteral("order-%1").arg(QTest::currentDataTag()));
    settings.write("Extract", extract);
    Definitions defs;
    QStringList seen;
    StartupSteps s;
    s.gameDirectory = [&] {
        seen << "game";
        // The literal keeps its NUL and the text after it. The folder must be cut there, so
        // "/games/TA" is what arrives in TADirectory.
        return QStringLiteral("/games/TA\0junk");
    };
    s.importRun = [&] {
        seen << "import";
        // Shows that the stored options are read before the import runs: the value written above
        // is already in place.
        QCOMPARE(defs.OptionValues[optExtract], extract.toInt());
    };
    s.loadUnits = [&] {
        seen << "load";
        return loads;
    };
    s.showMainWindow = [&] { seen << "show"; };
    QCOMPARE(runStartup(defs, settings, dir.programDir(), s), loads);
    QCOMPARE(seen, steps);
    QCOMPARE(defs.TADirectory, QStringLiteral("/games/TA"));
}

void StartupTest::storedOptions()
{
    SettingsStore settings(QStringLiteral("options-test"));
    Definitions defs;
    defs.ProgramDir = QStringLiteral("/p/");
    // Nothing is stored yet, so this read gives the defaults, and LastDir falls back to the
    // program folder.
    readOptions(defs, settings);
    QCOMPARE(defs.OptionValues, (std::array<std::int32_t, 8>{{0, 50, 75, 100, 10, 50, 0, 0}}));
    QCOMPARE(defs.LastDir, QStringLiteral("/p/"));
    settings.write("EasyLimit", "30");
    settings.write("Random", "1");
    // Not a number, so it must not change the option.
    settings.write("LimitMax", "x");
    settings.write("LastDir", "/home/u/ai/");
    readOptions(defs, settings);
    // Compared with the defaults above only two entries differ: the second goes from 50 to 30 and
    // the last from 0 to 1.
    QCOMPARE(defs.OptionValues, (std::array<std::int32_t, 8>{{0, 30, 75, 100, 10, 50, 0, 1}}));
    QCOMPARE(defs.LastDir, QStringLiteral("/home/u/ai/"));
}

void StartupTest::unitsFolderCreated()
{
    QTemporaryDir dir;
    Definitions defs;
    // A program folder is kept with its separator at the end, so a name can be added to it
    // directly.
    defs.ProgramDir = dir.path() + QDir::separator();
    ensureUnitsFolder(defs);
    QVERIFY(QFileInfo(dir.filePath("Units")).isDir());
    ensureUnitsFolder(defs); // exists and empty: harmless

    QTemporaryDir other;
    QFile plain(other.filePath("Units"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    defs.ProgramDir = other.path() + QDir::separator();
    ensureUnitsFolder(defs); // a file in the way: ignored
    // The file must still be there as a file, neither removed nor replaced by a folder.
    QVERIFY(QFileInfo(other.filePath("Units")).isFile());
}

void StartupTest::programDir_data()
{
    // Folders by their part: "opt" for --data-dir, "chosen" for the first
    // start's choice, "exe" for the executable's, "user" for the per-user one.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("exeUnits"); // "", "folder", "read-only", "file"
    QTest::addColumn<QString>("expected");
    QTest::newRow("option first") << "opt"
                                  << "chosen"
                                  << "folder"
                                  << "opt";
    QTest::newRow("option with separator") << "opt/"
                                           << ""
                                           << ""
                                           << "opt";
    // The root already ends in a separator, and a second one must not be added.
    QTest::newRow("option at the root") << "/"
                                        << ""
                                        << ""
                                        << "/";
    // A stored choice wins even when the executable's folder has a usable Units folder.
    QTest::newRow("chosen before the executable's") << ""
                                                    << "chosen"
                                                    << "folder"
                                                    << "chosen";
    QTest::newRow("executable's with Units") << ""
                                             << ""
                                             << "folder"
                                             << "exe";
    QTest::newRow("executable's without Units") << ""
                                                << ""
                                                << ""
                                                << "user";
    // A Units folder beside the executable counts only if it can be written to; otherwise the
    // per-user folder is taken.
    QTest::newRow("executable's Units read-only") << ""
                                                  << ""
                                                  << "read-only"
                                                  << "user";
    QTest::newRow("executable's Units a file") << ""
                                               << ""
                                               << "file"
                                               << "user";
}

void StartupTest::programDir()
{
    QFETCH(QString, option);
    QFETCH(QString, chosen);
    QFETCH(QString, exeUnits);
    QFETCH(QString, expected);
    // Permission bits do not hold back root, who could write to the folder all the same. A
    // writable root folder is taken as the sign of such a user.
    if (exeUnits == "read-only" && QFileInfo(QDir::rootPath()).isWritable())
        QSKIP("a read-only folder is writable to this user");
    QTemporaryDir root;
    // Makes the named folder below the temporary root and returns its full path. An empty part and
    // "/" come back unchanged, and a slash at the end is kept: "opt/" makes the folder opt and
    // returns its path with the slash.
    auto place = [&](const QString &part) {
        if (part.isEmpty() || part == "/")
            return part;
        const bool slash = part.endsWith('/');
        const QString name = slash ? part.chopped(1) : part;
        const QString path = root.filePath(name);
        QDir().mkpath(path);
        return slash ? path + '/' : path;
    };
    const QString exe = place("exe");
    const QString units = QDir(exe).filePath("Units");
    if (exeUnits == "folder" || exeUnits == "read-only")
        QVERIFY(QDir().mkdir(units));
    if (exeUnits == "read-only")
        QVERIFY(QFile::setPermissions(units, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (exeUnits == "file") {
        QFile f(units);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Built without place(), which would create the folder, because the check further down needs
    // it to be absent.
    const QString user = root.filePath("user");
    const ProgramFolderPlaces places{exe, user};
    // Whatever form the option had, the result ends in exactly one separator: "opt" and "opt/"
    // both lead to the same folder text.
    const QString want = expected == "/" ? QStringLiteral("/")
                                         : QDir(root.path()).filePath(expected) + QDir::separator();
    QCOMPARE(programFolder(place(option), place(chosen), places), want);
    // Nothing is made, not even the per-user folder.
    QVERIFY(!QFileInfo::exists(user));
    // Gives write permission back so the temporary folder can be removed. In rows without a Units
    // folder the call merely fails, and its result is not looked at.
    QFile::setPermissions(units,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void StartupTest::programDirOfTheSettings()
{
    // The window's and the CLI's folder: the one the first start chose.
    TempProgramDir chosen;
    SettingsStore settings(QStringLiteral("folder-test"));
    ProgramArguments arguments;
    // With neither an option nor a stored folder, the per-user folder is the answer.
    QCOMPARE(programFolder(arguments, settings), asProgramDir(userDataFolder()));
    settings.write(QLatin1String(programFolderKey), chosen.programDir());
    QCOMPARE(programFolder(arguments, settings), chosen.programDir());
    // The option wins over the stored folder and gets its separator added.
    arguments.dataDir = QStringLiteral("/somewhere");
    QCOMPARE(programFolder(arguments, settings), QStringLiteral("/somewhere/"));
}

void StartupTest::gameFolderEndingInBlank()
{
    TempProgramDir dir;
    SettingsStore settings(QStringLiteral("blank-game"));
    Definitions defs;
    StartupSteps s;
    // A blank at the end is a valid part of a folder name. If it were trimmed, TADirectory would
    // name a different folder.
    s.gameDirectory = [] { return QStringLiteral("/games/TA "); };
    s.loadUnits = [] { return true; };
    QVERIFY(runStartup(defs, settings, dir.programDir(), s));
    QCOMPARE(defs.TADirectory, QStringLiteral("/games/TA "));
}

void StartupTest::settingsFileOfEveryKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("read");
    // A missing settings file is an ordinary first start: the defaults apply and there is nothing
    // to report.
    QTest::newRow("absent") << "absent" << true;
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("pipe") << "pipe" << false;
    QTest::newRow("folder") << "folder" << false;
}

void StartupTest::settingsFileOfEveryKind()
{
    // A file that is no regular one is never opened (a pipe would block the
    // start for good): the start goes on with the defaults, says so once,
    // and leaves the file as it was.
    QFETCH(QString, kind);
    QFETCH(bool, read);
    const QString app = QStringLiteral("kind-") + kind;
    // This store serves only to learn the path and is gone before anything is put there, so the
    // store under test meets the file from its beginning.
    const QString path = SettingsStore(app).fileName();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    if (kind == QLatin1String("file")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Options]\nEasyLimit=30\nRandom=1\nLastDir=/stored/\n");
    } else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    // Watching starts before the store under test is made, so an attempt to read the pipe from
    // there on can be seen. The pointer also ends the thread if a check returns early.
    std::unique_ptr<PipeWatch> watch;
    if (kind == QLatin1String("pipe"))
        watch = std::make_unique<PipeWatch>(path);

    TempProgramDir dir;
    SettingsStore settings(app);
    ScriptedQuestions questions;
    // Called before the start. The count of messages is taken after runStartup, so it also shows
    // that the start does not report the same thing again.
    reportUnreadSettings(settings, questions);
    Definitions defs;
    bool shown = false;
    StartupSteps s;
    s.loadUnits = [] { return true; };
    s.showMainWindow = [&] { shown = true; };
    QVERIFY(runStartup(defs, settings, dir.programDir(), s));
    QVERIFY(shown);
    // The store must keep the normal path and not turn to another file when it cannot read this
    // one.
    QCOMPARE(settings.fileName(), path);

    if (read) {
        QCOMPARE(questions.count("message"), 0);
        QVERIFY(settings.notReadReason().isEmpty());
        const bool stored = kind == QLatin1String("file");
        // The regular file gives its stored 30 and 1, while the absent one gives the defaults 50
        // and 0.
        QCOMPARE(defs.OptionValues[optEasyLimit], stored ? 30 : 50);
        QCOMPARE(defs.OptionValues[optRandom], stored ? 1 : 0);
        QCOMPARE(defs.LastDir, stored ? QStringLiteral("/stored/") : dir.programDir());
        QVERIFY(settings.write("WeightMax", "12"));
        // Read through a new store, so the value must have left the object that wrote it.
        QCOMPARE(SettingsStore(app).readOption("WeightMax"), 12);
        return;
    }
    QCOMPARE(questions.count("message"), 1);
    const QString text = questions.asked.last().text;
    QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
    QVERIFY(!settings.notReadReason().isEmpty());
    QVERIFY2(text.contains(settings.notReadReason()), qPrintable(text));
    QCOMPARE(questions.asked.last().icon, Questions::Icon::Exclamation);
    QCOMPARE(defs.OptionValues, (std::array<std::int32_t, 8>{{0, 50, 75, 100, 10, 50, 0, 0}}));
    QCOMPARE(defs.LastDir, dir.programDir());
    // A store that could not read its file must refuse to write as well. The option read next is
    // still the default 10 and not 12.
    QVERIFY(!settings.write("WeightMax", "12"));
    QCOMPARE(settings.readOption("WeightMax"), 10);
    if (watch) {
        // Asked before the watcher is stopped, while its thread is still looking.
        QVERIFY(!watch->opened());
        watch.reset();
        struct stat st {};
        // stat reads the file's type without opening it, so this check cannot block on the pipe.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Still a pipe: saving by renaming a new file into place would have left a regular one.
        QVERIFY(S_ISFIFO(st.st_mode));
    } else {
        QVERIFY(QFileInfo(path).isDir());
        // Hidden and system entries are included, so a file left in the folder under such a name
        // is found too.
        QVERIFY(QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot));
    }
    // QSettings puts a lock file beside an INI file while it works on it, so none may be left
    // here.
    QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
}

void StartupTest::settingsFileWhereQSettingsKeepsIt()
{
    // The file is found without opening it, and where the store by name
    // keeps it, the path QSettings::setPath gave included.
    for (const char *app : {"quarnel", "where-test"}) {
        const QString name = QLatin1String(app);
        // The name stands for both organisation and application, so for "quarnel" the file is
        // quarnel/quarnel.ini below the settings folder.
        QCOMPARE(SettingsStore(name).fileName(),
                 QSettings(QSettings::IniFormat, QSettings::UserScope, name, name).fileName());
        // Two equal paths could both lie in the user's real settings, so the temporary folder is
        // checked as well.
        QVERIFY(SettingsStore(name).fileName().startsWith(m_settingsDir.path()));
    }
}

static int runCliCapture(const QStringList &args, QString *out, QString *err)
{
    // The arguments get a program name in front, as in a real call. The streams end with this
    // function, so the strings are complete when the caller reads them.
    QTextStream o(out), e(err);
    return runCli(QStringList{"quarnel-cli"} + args, o, e);
}

void StartupTest::cliUnits()
{
    TempProgramDir dir;
    // The description holds a tab, a backslash and a line break. The listing must write them as
    // escapes, or they would add columns and lines of their own.
    dir.writeFile("Units/ARMCOM.FBI", "UnitName=ARMCOM;Name=Commander;Side=ARM;TEDClass=COMMANDER;"
                                      "Description=Tab\there\\and\r\nbreak;");
    // The name is stored as Windows-1252 bytes: E9 and E0 must come out as the letters that UTF-8
    // writes as C3 A9 and C3 A0.
    dir.writeFile("Units/gok.fbi", "UnitName=GOK1;Name=D\xE9j\xE0;Side=GOK;TEDClass=KBOT;");
    // A unit with nothing but its name still gets all its columns, left empty, so the count of
    // tabs is the same in each line.
    dir.writeFile("Units/none.fbi", "UnitName=NOSIDE;");
    QString out, err;
    QCOMPARE(runCliCapture({"units", "--data-dir", dir.programDir()}, &out, &err), 0);
    QCOMPARE(out, QString::fromUtf8(
                      "1\tARMCOM\tCommander\tARM\tCOMMANDER\tTab\\there\\\\and\\r\\nbreak\n"
                      "2\tGOK1\tD\xC3\xA9j\xC3\xA0\tGOK\tKBOT\t\n"
                      "3\tNOSIDE\t\t\t\t\n"));
    QVERIFY(err.isEmpty());
    // Output is appended to the string, so the first listing has to go before the next call.
    out.clear();
    QCOMPARE(runCliCapture({"units", "--sides", "--data-dir", dir.programDir()}, &out, &err), 0);
    // The unit without a side adds an empty entry, which is the blank line at the end.
    QCOMPARE(out, QStringLiteral("ARM\nGOK\n\n"));
}

void StartupTest::cliUnitsErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errorText");
    // Code 1 means that the arguments were fine but no units were found, and 2 that the arguments
    // themselves were wrong.
    QTest::newRow("no data dir") << QStringList{"units"} << 1 << "No units found";
    QTest::newRow("no units") << QStringList{"units", "--data-dir", "@EMPTY@"} << 1
                              << "No units found";
    // The folder is empty here too, yet the code is 2: wrong arguments are reported ahead of
    // missing units.
    QTest::newRow("extra argument")
        << QStringList{"units", "--data-dir", "@EMPTY@", "x"} << 2 << "unexpected";
    QTest::newRow("unknown option") << QStringList{"units", "--bogus"} << 2 << "bogus";
    QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "unknown command";
}

void StartupTest::cliUnitsErrors()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, errorText);
    QTemporaryDir empty;
    // The temporary folder's path is known only when the test runs, so the rows hold a mark that
    // is replaced here.
    args.replaceInStrings("@EMPTY@", empty.path());
    QString out, err;
    QCOMPARE(runCliCapture(args, &out, &err), code);
    QVERIFY2(err.contains(errorText), qPrintable(err));
    // units creates nothing, not even the Units folder.
    QVERIFY(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
