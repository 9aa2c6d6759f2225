/*
 * Tests the startup sequence, the stored options, the program and Units folders and the
 * command-line tool, all inside one process. runStartup receives lambdas in place of its outside
 * steps, and they note their calls so that order and early exit can be compared. Settings go to a
 * temporary folder chosen in initTestCase, which has to run before a store is created. The
 * command-line cases call runCli with string streams and compare exit code and text.
 */
#include "TestSupport.h"

#include "Cli.h"
#include "core/Definitions.h"
#include "core/SettingsStore.h"
#include "core/Startup.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void stepsInOrder_data();
    void stepsInOrder();
    void storedOptions();
    void unitsFolderCreated();
    void programDir();
    void gameFolderEndingInBlank();
    void cliUnits();
    void cliUnitsErrors_data();
    void cliUnitsErrors();

private:
    // Shared by all slots and removed with the test object. Each test picks its own store name, so
    // values written by one do not show up in another.
    QTemporaryDir m_settingsDir;
};

void StartupTest::initTestCase()
{
    // QSettings reads this path when an object is created, so it must be set before the first one.
    // It keeps the tests away from the user's real settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void StartupTest::stepsInOrder_data()
{
    QTest::addColumn<QString>("extract");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("extract off") << "0" << true << QStringList{"game", "load", "show"};
    // Any non-zero value turns the import on, here -1, and the import then comes before the load.
    QTest::newRow("extract on") << "-1" << true << QStringList{"game", "import", "load", "show"};
    // When loading reports failure the sequence stops: the window is not shown and runStartup
    // returns false.
    QTest::newRow("no units") << "1" << false << QStringList{"game", "import", "load"};
}

void StartupTest::stepsInOrder()
{
    QFETCH(QString, extract);
    QFETCH(bool, loads);
    QFETCH(QStringList, steps);
    TempProgramDir dir;
    // The row's name is part of the store name, so the rows do not share an Extract value.
    SettingsStore settings(QStringLiteral("order-%1").arg(QTest::currentDataTag()));
    settings.write("Extract", extract);
    Definitions defs;
    QStringList seen;
    StartupSteps s;
    s.gameDirectory = [&] {
        seen << "game";
        // QStringLiteral takes its length from the literal, so the NUL and the text after it are
        // really in the string. The stored folder must end before the NUL, as "/games/TA".
        return QStringLiteral("/games/TA\0junk");
    };
    s.importRun = [&] {
        seen << "import";
        // Proves that the options were read before the import step, and that -1 is kept as it is
        // and not turned into 1.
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
    // Set before readOptions because LastDir falls back to it when nothing is stored.
    defs.ProgramDir = QStringLiteral("/p/");
    readOptions(defs, settings);
    // Nothing is stored under this name yet, so these are the defaults.
    QCOMPARE(defs.OptionValues, (std::array<std::int32_t, 8>{{0, 50, 75, 100, 10, 50, 0, 0}}));
    QCOMPARE(defs.LastDir, QStringLiteral("/p/"));
    settings.write("EasyLimit", "30");
    settings.write("Random", "1");
    // Not a number, so the value in place stays. Against the defaults just two entries change:
    // EasyLimit puts 30 at index 1 and Random puts 1 at index 7.
    settings.write("LimitMax", "x");
    settings.write("LastDir", "/home/u/ai/");
    readOptions(defs, settings);
    QCOMPARE(defs.OptionValues, (std::array<std::int32_t, 8>{{0, 30, 75, 100, 10, 50, 0, 1}}));
    QCOMPARE(defs.LastDir, QStringLiteral("/home/u/ai/"));
}

void StartupTest::unitsFolderCreated()
{
    QTemporaryDir dir;
    Definitions defs;
    // ProgramDir carries its trailing separator, as resolveProgramDir returns it.
    defs.ProgramDir = dir.path() + QDir::separator();
    ensureUnitsFolder(defs);
    QVERIFY(QFileInfo(dir.filePath("Units")).isDir());
    ensureUnitsFolder(defs); // exists and empty: harmless

    QTemporaryDir other;
    // A plain file of that name makes it impossible to create the folder; the call must return
    // quietly and leave the file alone.
    QFile plain(other.filePath("Units"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    defs.ProgramDir = other.path() + QDir::separator();
    ensureUnitsFolder(defs); // a file in the way: ignored
    QVERIFY(QFileInfo(other.filePath("Units")).isFile());
}

void StartupTest::programDir()
{
    QTemporaryDir dir;
    // A given folder wins over the fallback in the second argument, which is used when the first
    // is empty. The result ends in exactly one separator, whether or not the input had one.
    QCOMPARE(resolveProgramDir(dir.path(), "/nonexistent"), dir.path() + QDir::separator());
    QCOMPARE(resolveProgramDir(dir.path() + "/", "/x"), dir.path() + QDir::separator());
    // The root is already a separator and must not become "//".
    QCOMPARE(resolveProgramDir(QStringLiteral("/"), "/x"), QStringLiteral("/"));
    QCOMPARE(resolveProgramDir(QString(), dir.path()), dir.path() + QDir::separator());
}

void StartupTest::gameFolderEndingInBlank()
{
    TempProgramDir dir;
    SettingsStore settings(QStringLiteral("blank-game"));
    Definitions defs;
    StartupSteps s;
    // A trailing blank is a legal part of a folder name, so trimming it would point to another
    // folder.
    s.gameDirectory = [] { return QStringLiteral("/games/TA "); };
    s.loadUnits = [] { return true; };
    QVERIFY(runStartup(defs, settings, dir.programDir(), s));
    QCOMPARE(defs.TADirectory, QStringLiteral("/games/TA "));
}

// Puts the program name in front, as in a real argument list. The streams append to the strings,
// so a caller that reuses one for a second run has to clear it first.
static int runCliCapture(const QStringList &args, QString *out, QString *err)
{
    QTextStream o(out), e(err);
    return runCli(QStringList{"quarnel-cli"} + args, o, e);
}

void StartupTest::cliUnits()
{
    TempProgramDir dir;
    // The tab, backslash and line break in the description must come out as escapes; raw ones
    // would split the record into extra columns or lines.
    dir.writeFile("Units/ARMCOM.FBI", "UnitName=ARMCOM;Name=Commander;Side=ARM;TEDClass=COMMANDER;"
                                      "Description=Tab\there\\and\r\nbreak;");
    // The bytes E9 and E0 are Windows-1252 letters and are expected as the UTF-8 pairs C3 A9 and
    // C3 A0.
    dir.writeFile("Units/gok.fbi", "UnitName=GOK1;Name=D\xE9j\xE0;Side=GOK;TEDClass=KBOT;");
    // Fields that are absent become empty columns, so the row still has five tabs.
    dir.writeFile("Units/none.fbi", "UnitName=NOSIDE;");
    QString out, err;
    QCOMPARE(runCliCapture({"units", "--data-dir", dir.programDir()}, &out, &err), 0);
    QCOMPARE(out, QString::fromUtf8(
                      "1\tARMCOM\tCommander\tARM\tCOMMANDER\tTab\\there\\\\and\\r\\nbreak\n"
                      "2\tGOK1\tD\xC3\xA9j\xC3\xA0\tGOK\tKBOT\t\n"
                      "3\tNOSIDE\t\t\t\t\n"));
    QVERIFY(err.isEmpty());
    out.clear();
    QCOMPARE(runCliCapture({"units", "--sides", "--data-dir", dir.programDir()}, &out, &err), 0);
    // The unit without a side counts as a side of its own, printed as an empty line.
    QCOMPARE(out, QStringLiteral("ARM\nGOK\n\n"));
}

void StartupTest::cliUnitsErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("errorText");
    // Code 2 stands for a wrong command line, code 1 for a correct one that finds no units.
    QTest::newRow("no data dir") << QStringList{"units"} << 2 << "--data-dir";
    QTest::newRow("no units") << QStringList{"units", "--data-dir", "@EMPTY@"} << 1
                              << "No units found";
    // The folder is empty here too, yet the code is 2 and not 1: the arguments are judged before
    // the units are.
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
    // The folder exists only while the test runs, so the rows carry a marker that is swapped for
    // its path here.
    args.replaceInStrings("@EMPTY@", empty.path());
    QString out, err;
    QCOMPARE(runCliCapture(args, &out, &err), code);
    QVERIFY2(err.contains(errorText), qPrintable(err));
    // units creates nothing, not even the Units folder.
    QVERIFY(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
