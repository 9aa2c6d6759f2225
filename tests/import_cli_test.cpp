/*
 * Runs the command line front end inside the test process and checks its exit codes, its output
 * and error text, and the files it leaves on disk. The tests build small archives and packages in
 * temporary folders, pass them to run() and compare what comes back. Across the commands tested,
 * code 0 means done, 1 means something could not be found, read or written, and 2 means the
 * arguments were wrong. Each _data slot supplies the rows for the slot of the same name.
 */
#include "Cli.h"
#include "HpiWriter.h"
#include "TestSupport.h"
#include "ZipFixtures.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Makes the parent folder first, so callers can name files in folders that do not exist yet. An
// existing file is cut to nothing before the write, and a short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with empty bytes would not prove that the file exists.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Calls runCli() directly, with the program name where argv[0] would stand. The streams append to
// the strings they are given, so the text of earlier calls stays until the caller clears it.
int run(const QStringList &args, QString *out, QString *err)
{
    QTextStream o(out), e(err);
    return runCli(QStringList{QStringLiteral("quarnel-cli")} + args, o, e);
}

// Listings give the entries in the order they are added here. An import takes three files from
// this archive: ARMCOM.FBI, CORAK.FBI and ARMCOM.PCX. Units/Old/x.fbi lies in a subfolder and is
// not imported. A changed entry here therefore changes the counts that the import tests expect.
QByteArray sampleArchive()
{
    HpiWriter w(0x7D);
    w.addFile("Units/ARMCOM.FBI", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "Boss"}),
              HpiWriter::Lz77);
    w.addFolder("Units/Old");
    w.addFile("Units/Old/x.fbi", "old");
    w.addFile("Units/CORAK.FBI", fbiText({"CORAK", "AK", "CORE", "KBOT", "Infantry"}));
    w.addFile("UnitPics/ARMCOM.PCX", "pcx", HpiWriter::Stored);
    return w.build();
}

} // namespace

class ImportCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt runs this before each test and each data row. The path is meant not to exist, so a search
    // under the Wine prefix finds no game on the machine running the tests;
    // importWithoutGameFolder() depends on that.
    void init() { qputenv("WINEPREFIX", QByteArray("/nonexistent-prefix")); }
    void listArchive_data();
    void listArchive();
    void extractFile();
    void refusedAndDamaged_data();
    void refusedAndDamaged();
    void usage_data();
    void usage();
    void importWithGameFolder();
    void importWithoutGameFolder();
    void importUnitArchives();
    void importNothingFound();
    void importExitCodes_data();
    void importExitCodes();
    void importStopsWithoutTheLock_data();
    void importStopsWithoutTheLock();
    void importIntoTheWindowsFolder();
    void unitsPastTheIndexLimit();
    void commandsLeaveSettingsAlone();
};

void ImportCliTest::listArchive_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::newRow("root") << QStringList() << 0
                          << "Units/\nUnits/ARMCOM.FBI\nUnits/Old/\nUnits/Old/x.fbi\n"
                             "Units/CORAK.FBI\nUnitPics/\nUnitPics/ARMCOM.PCX\n";
    // Output paths are relative to the folder asked for but keep the archive's spelling: units
    // prints Old/x.fbi, not units/Old/x.fbi.
    QTest::newRow("folder without case")
        << QStringList{"units"} << 0 << "ARMCOM.FBI\nOld/\nOld/x.fbi\nCORAK.FBI\n";
    QTest::newRow("nested, backslash") << QStringList{"UNITS\\old"} << 0 << "x.fbi\n";
    QTest::newRow("unknown folder") << QStringList{"weapons"} << 1 << "";
    QTest::newRow("a file is no folder") << QStringList{"units/armcom.fbi"} << 1 << "";
}

void ImportCliTest::listArchive()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QTemporaryDir dir;
    const QString archive = dir.path() + QStringLiteral("/unit.ufo");
    QVERIFY(writeBytes(archive, sampleArchive()));
    QString o, e;
    QCOMPARE(run(QStringList{"archive", "list", archive} + args, &o, &e), code);
    QCOMPARE(o, out);
    // A failed listing must name the archive in its error text and, by the check above, print no
    // partial listing.
    if (code != 0)
        QVERIFY2(e.contains(QStringLiteral("unit.ufo")), qPrintable(e));
}

void ImportCliTest::extractFile()
{
    QTemporaryDir dir;
    const QString archive = dir.path() + QStringLiteral("/unit.ufo");
    QVERIFY(writeBytes(archive, sampleArchive()));
    const QString dest = dir.path() + QStringLiteral("/out.fbi");
    // An existing target must be replaced as a whole. If it were overwritten without being cut,
    // the tail of the longer content would remain behind the new bytes.
    QVERIFY(writeBytes(dest, "old content that is longer"));
    QString o, e;
    QCOMPARE(run({"archive", "extract", archive, "units\\ARMcom.fbi", dest}, &o, &e), 0);
    QCOMPARE(fileBytes(dest), fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "Boss"}));
    // This covers a leading slash, other letter case and a stored entry; the extraction before it
    // used a backslash and an LZ77 entry.
    QCOMPARE(run({"archive", "extract", archive, "/UNITPICS/armcom.pcx", dest}, &o, &e), 0);
    QCOMPARE(fileBytes(dest), QByteArray("pcx"));
    // Cleared so that the path looked for below can come only from the failing run.
    e.clear();
    QCOMPARE(run({"archive", "extract", archive, "units/none.fbi", dest}, &o, &e), 1);
    QVERIFY(e.contains(QStringLiteral("units/none.fbi")));
    // A folder cannot be extracted. After both failures the target still holds the bytes of the
    // last extraction that worked.
    QCOMPARE(run({"archive", "extract", archive, "units", dest}, &o, &e), 1);
    QCOMPARE(fileBytes(dest), QByteArray("pcx"));
}

void ImportCliTest::refusedAndDamaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("cause");
    HpiWriter k;
    k.setVersion(0x00020000);
    k.addFile("units/a.fbi", "a");
    QTest::newRow("sequel") << k.build() << "list"
                            << "cannot be opened";
    QTest::newRow("not an archive") << QByteArray("hello") << "list"
                                    << "cannot be opened";
    HpiWriter::Layout lay;
    HpiWriter w;
    w.addFile("units/a.fbi", QByteArray(1000, 'a'));
    QByteArray loop = w.build(&lay);
    // The field four bytes into a folder's entry holds the position of that folder's record.
    // Pointing units at the root's record makes the folder contain itself, which a walk without a
    // check would follow for ever.
    HpiWriter::setPlainU32(loop, lay.entry["units"] + 4, lay.folderRecord[""]);
    QTest::newRow("loop") << loop << "list"
                          << "damaged";
    QByteArray bad = w.build(&lay);
    // XOR with a value other than zero changes the byte whatever it was. The directory stays
    // whole, so the damage has to be found while the file is unpacked.
    bad[bad.size() - 3] = char(bad.at(bad.size() - 3) ^ 0x55);
    QTest::newRow("bad chunk") << bad << "extract"
                               << "damaged";
}

void ImportCliTest::refusedAndDamaged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, action);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString archive = dir.path() + QStringLiteral("/rev31.gp3");
    QVERIFY(writeBytes(archive, bytes));
    QString o, e;
    const QStringList args = action == QLatin1String("list")
                                 ? QStringList{"archive", "list", archive}
                                 : QStringList{"archive", "extract", archive, "units/a.fbi",
                                               dir.path() + QStringLiteral("/a.fbi")};
    QCOMPARE(run(args, &o, &e), 1);
    QVERIFY2(e.contains(QStringLiteral("rev31.gp3")) && e.contains(cause), qPrintable(e));
    // A failed extraction may leave no target behind, not even an empty or half written one. For
    // the list rows this holds anyway, as they name no target.
    QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/a.fbi")));
}

void ImportCliTest::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no action") << QStringList{"archive"};
    QTest::newRow("bad action") << QStringList{"archive", "show", "x"};
    QTest::newRow("list without archive") << QStringList{"archive", "list"};
    QTest::newRow("extract short") << QStringList{"archive", "extract", "a", "b"};
    QTest::newRow("import extra argument") << QStringList{"import", "--data-dir", "/tmp", "x"};
}

// Code 2 keeps a wrong call apart from code 1, a correct call whose work failed.
void ImportCliTest::usage()
{
    QFETCH(QStringList, args);
    QString o, e;
    QCOMPARE(run(args, &o, &e), 2);
    // One line and where the help is, not the whole help.
    QCOMPARE(e.count(QLatin1Char('\n')), 2);
    // args[0] is the command, so the hint must point at the help of archive or import, whichever
    // was called, even when the action is missing.
    QVERIFY2(e.endsWith(QStringLiteral("\nTry 'quarnel-cli %1 --help'.\n").arg(args[0])),
             qPrintable(e));
}

void ImportCliTest::importWithGameFolder()
{
    TempProgramDir program;
    QTemporaryDir game;
    QVERIFY(writeBytes(game.path() + QStringLiteral("/totala1.hpi"), sampleArchive()));
    // Far too short to hold an archive header, so it is refused on opening.
    QVERIFY(writeBytes(game.path() + QStringLiteral("/broken.ccx"), "HAPI\0\0\0"));
    QVERIFY(
        writeZipFixture(program.path(QStringLiteral("pack.zip")),
                        {{"x/armnew.fbi", fbiText({"ARMNEW", "New", "ARM", "KBOT", "n"}), {}}}));
    QString o, e;
    // The damaged archive is named and fails the run; the rest still lands.
    QCOMPARE(run({"import", "--data-dir", program.programDir(), "--game-dir", game.path()}, &o, &e),
             1);
    // Units and files are counted apart. ARMCOM, CORAK and ARMNEW make three units, while the
    // summary checked below says four new files because the picture counts too.
    QCOMPARE(o,
             QStringLiteral("3 units in '%1'\n").arg(QDir::toNativeSeparators(program.unitsDir())));
    QVERIFY(e.contains(QStringLiteral("Reading Total Annihilation Directory...\n")));
    // Progress shows the name as Armnew.fbi; the file on disk keeps the package's spelling,
    // armnew.fbi.
    QVERIFY(e.contains(QStringLiteral("Unpacking 'Armnew.fbi' from '")));
    QVERIFY(e.contains(QStringLiteral("Processing units...\n")));
    QCOMPARE(e.count(QStringLiteral("broken.ccx' cannot be opened")), 1);
    QVERIFY2(e.contains(QStringLiteral("Import: 4 new, 0 replaced, 0 unchanged, 0 left out, 0 not "
                                       "written, 1 unreadable\n")),
             qPrintable(e));
    // The package's folder x/ is dropped. Sorting is by character code, which puts armnew.fbi
    // after the upper-case names. Hidden files are not listed, so a lock file would not disturb
    // the comparison.
    QCOMPARE(QDir(program.unitsDir()).entryList(QDir::Files, QDir::Name),
             QStringList({"ARMCOM.FBI", "ARMCOM.PCX", "CORAK.FBI", "armnew.fbi"}));

    // A game folder given by hand must exist. Here it does not, so the run fails although the
    // package and the units of the first run are still there.
    QCOMPARE(run({"import", "--data-dir", program.programDir(), "--game-dir",
                  game.path() + QStringLiteral("/missing")},
                 &o, &e),
             1);
}

// With no game folder given and none found, the import goes on with the packages alone and still
// succeeds; the message is a note, not a failure.
void ImportCliTest::importWithoutGameFolder()
{
    TempProgramDir program;
    QVERIFY(writeZipFixture(program.path(QStringLiteral("pack.zip")),
                            {{"armnew.fbi", fbiText({"ARMNEW", "New", "ARM", "KBOT", "n"}), {}}}));
    QString o, e;
    QCOMPARE(run({"import", "--data-dir", program.programDir()}, &o, &e), 0);
    QVERIFY(e.contains(QStringLiteral("No game folder found")));
    QVERIFY(!e.contains(QStringLiteral("Reading Total Annihilation Directory...")));
    QCOMPARE(o,
             QStringLiteral("1 units in '%1'\n").arg(QDir::toNativeSeparators(program.unitsDir())));
}

void ImportCliTest::importUnitArchives()
{
    // A unit archive in the game folder and one wrapped in a package.
    TempProgramDir program;
    QTemporaryDir game;
    HpiWriter gameUfo(0x7D);
    gameUfo.addFile("Units/ARMNEW.FBI", fbiText({"ARMNEW", "New", "ARM", "KBOT", "n"}));
    gameUfo.addFile("UnitPics/ARMNEW.PCX", "pcx");
    QVERIFY(writeBytes(game.path() + QStringLiteral("/armnew.ufo"), gameUfo.build()));
    HpiWriter packUfo;
    packUfo.addFile("units/CORNEW.FBI", fbiText({"CORNEW", "Newer", "CORE", "TANK", "c"}),
                    HpiWriter::Lz77);
    // The package mixes a text file, a good archive and a damaged one. The damaged one must not
    // cost the unit taken from its neighbour.
    QVERIFY(writeZipFixture(program.path(QStringLiteral("cornew.zip")),
                            {{"CorNew/ReadMe.txt", "read me", {}},
                             {"CorNew/cornew.ufo", packUfo.build(), {}},
                             {"CorNew/broken.hpi", "HAPI", {}}}));
    QString o, e;
    // The damaged archive inside the package fails the run.
    QCOMPARE(run({"import", "--data-dir", program.programDir(), "--game-dir", game.path()}, &o, &e),
             1);
    QCOMPARE(o,
             QStringLiteral("2 units in '%1'\n").arg(QDir::toNativeSeparators(program.unitsDir())));
    QCOMPARE(QDir(program.unitsDir()).entryList(QDir::Files, QDir::Name),
             QStringList({"ARMNEW.FBI", "ARMNEW.PCX", "CORNEW.FBI"}));
    QVERIFY(e.contains(QStringLiteral("Unpacking 'Cornew.fbi' from '")));
    // The message needs both names, because the path inside the package is no path on disk.
    QVERIFY2(e.contains(QStringLiteral("'CorNew/broken.hpi' in '%1' cannot be opened")
                            .arg(QDir::toNativeSeparators(program.path("cornew.zip")))),
             qPrintable(e));
    // The import's summary is still in o, and the listing below is compared as a whole.
    o.clear();
    QCOMPARE(run({"units", "--data-dir", program.programDir()}, &o, &e), 0);
    // One line for each unit: a number from 1, then the five values given to fbiText() in the same
    // order, separated by tabs.
    QCOMPARE(o, QStringLiteral("1\tARMNEW\tNew\tARM\tKBOT\tn\n2\tCORNEW\tNewer\tCORE\tTANK\tc\n"));

    o.clear();
    // Help that was asked for goes to the normal output with code 0, unlike the usage errors.
    QCOMPARE(run({"import", "--help"}, &o, &e), 0);
    QVERIFY(o.contains(QStringLiteral("*.ufo")));
    QVERIFY(o.contains(QStringLiteral("inside a package")));
}

// An empty program folder gives code 1, yet the Units folder is there afterwards.
void ImportCliTest::importNothingFound()
{
    QTemporaryDir dir;
    QString o, e;
    QCOMPARE(run({"import", "--data-dir", dir.path()}, &o, &e), 1);
    QVERIFY(e.contains(QStringLiteral("No units found")));
    QVERIFY(QFileInfo(dir.path() + QStringLiteral("/Units")).isDir());
}

void ImportCliTest::importExitCodes_data()
{
    // Beside the game's sample archive, which always lands.
    QTest::addColumn<QString>("shape");
    // note and counts are matched as parts of the error text, so a row can name just the figures
    // that matter to it. An empty note checks nothing.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("counts");
    QTest::newRow("everything taken") << "none" << 0 << ""
                                      << "3 new, 0 replaced, 0 unchanged, 0 left out, 0 not "
                                         "written, 0 unreadable";
    // Left by a rule, with a note: the run succeeds.
    QTest::newRow("another game's archive") << "kingdoms" << 0 << "TA: Kingdoms"
                                            << "0 left out, 0 not written, 0 unreadable";
    QTest::newRow("a unit file past its cap") << "cap" << 0 << "larger than 16 MiB"
                                              << "1 left out, 0 not written, 0 unreadable";
    // Four new files are the sample archive's three and armnew.fbi; ReadMe.txt is the one left
    // out.
    QTest::newRow("a package's other files") << "other files" << 0 << "neither a unit file"
                                             << "4 new, 0 replaced, 0 unchanged, 1 left out";
    QTest::newRow("an entry over the package's bound") << "bound" << 0 << "inflates to more than"
                                                       << "1 left out, 0 not written, 0 unreadable";
    // Not read or not written: the run fails.
    QTest::newRow("a damaged archive") << "damaged archive" << 1 << "broken.hpi' cannot be opened"
                                       << "0 not written, 1 unreadable";
    QTest::newRow("a damaged package") << "damaged package" << 1 << "bad.zip' cannot be read"
                                       << "0 not written, 1 unreadable";
    QTest::newRow("a damaged archive in a package") << "damaged inner" << 1 << "x.ufo' in '"
                                                    << "0 not written, 1 unreadable";
    // The sample's three files split into two written and one not, so a file that fails must not
    // stop the others.
    QTest::newRow("a file that cannot be written")
        << "unwritable" << 1 << "ARMCOM.FBI"
        << "2 new, 0 replaced, 0 unchanged, 0 left out, 1 "
           "not written, 0 unreadable";
}

void ImportCliTest::importExitCodes()
{
    QFETCH(QString, shape);
    QFETCH(int, code);
    QFETCH(QString, note);
    QFETCH(QString, counts);
    TempProgramDir program;
    QTemporaryDir game;
    QVERIFY(writeBytes(game.path() + QStringLiteral("/totala1.hpi"), sampleArchive()));
    const QString zip = program.path(QStringLiteral("pack.zip"));
    if (shape == QLatin1String("kingdoms")) {
        QByteArray kingdoms = sampleArchive();
        // The version field stands four bytes into the file. With this value the archive belongs
        // to another game, which is noted but not counted as unreadable.
        HpiWriter::setPlainU32(kingdoms, 4, 0x00020000);
        QVERIFY(writeBytes(game.path() + QStringLiteral("/kingdoms.hpi"), kingdoms));
    } else if (shape == QLatin1String("cap")) {
        HpiWriter big;
        // One byte past the cap: 16 MiB is 16777216 bytes, and this file has 16777217.
        big.addFile("units/BIG.FBI", QByteArray(16 * 1024 * 1024 + 1, '\0'));
        QVERIFY(writeBytes(game.path() + QStringLiteral("/big.ccx"), big.build()));
    } else if (shape == QLatin1String("other files")) {
        QVERIFY(writeZipFixture(zip, {{"ReadMe.txt", "read me", {}}, {"armnew.fbi", "n", {}}}));
    } else if (shape == QLatin1String("bound")) {
        QVERIFY(writeZipFixture(zip, {{"armnew.fbi", QByteArray(17 * 1024 * 1024, '\0'), {}}}));
    } else if (shape == QLatin1String("damaged archive")) {
        QVERIFY(writeBytes(game.path() + QStringLiteral("/broken.hpi"), "HAPI junk"));
    } else if (shape == QLatin1String("damaged package")) {
        // The name pack.zip has eight characters, so chopping eight leaves the program folder with
        // its slash, and the new file is bad.zip in that folder. Its bytes begin like a zip but
        // hold no entries.
        QVERIFY(writeBytes(zip.chopped(8) + QStringLiteral("bad.zip"), "PK\x03\x04 not really"));
    } else if (shape == QLatin1String("damaged inner")) {
        QVERIFY(writeZipFixture(zip, {{"x.ufo", "HAPI", {}}}));
    } else if (shape == QLatin1String("unwritable")) {
        // A folder standing at the target's name blocks the write. This works for the root user
        // too, whom file permissions would not stop.
        QVERIFY(QDir().mkpath(program.unitsDir() + QStringLiteral("/ARMCOM.FBI")));
    }
    QString o, e;
    QCOMPARE(run({"import", "--data-dir", program.programDir(), "--game-dir", game.path()}, &o, &e),
             code);
    QVERIFY2(note.isEmpty() || e.contains(note), qPrintable(e));
    // The counts, on one line of their own.
    const QStringList lines = e.split(QLatin1Char('\n')).filter(QRegularExpression("^Import: "));
    // The summary must appear exactly once, and lines[0] below needs this check to be valid.
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(counts), qPrintable(e));
    // The unit count is printed even when single files failed. A run that stops for want of the
    // lock prints none.
    QVERIFY(o.contains(QStringLiteral(" units in '")));
}

void ImportCliTest::importStopsWithoutTheLock_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("why");
    QTest::newRow("a folder") << "folder"
                              << "it is a folder";
    QTest::newRow("a FIFO") << "fifo"
                            << "it is no regular file";
    QTest::newRow("a dangling link") << "link"
                                     << "it is a link";
}

void ImportCliTest::importStopsWithoutTheLock()
{
    QFETCH(QString, shape);
    QFETCH(QString, why);
    TempProgramDir program;
    QTemporaryDir game;
    QVERIFY(writeBytes(game.path() + QStringLiteral("/totala1.hpi"), sampleArchive()));
    const QString lock = program.unitsDir() + QStringLiteral("/.quarnel.lock");
    // Opening a FIFO can wait for its other end, so an import that opened the lock without looking
    // first could hang here. The link points at a name that does not exist.
    if (shape == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(lock));
    else if (shape == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0644), 0);
    else
        QVERIFY(QFile::link(program.path(QStringLiteral("nowhere")), lock));
    QString o, e;
    QCOMPARE(run({"import", "--data-dir", program.programDir(), "--game-dir", game.path()}, &o, &e),
             1);
    QVERIFY2(
        e.contains(QStringLiteral("The import stopped: the lock file '%1' cannot be taken (%2)")
                       .arg(QDir::toNativeSeparators(lock), why)),
        qPrintable(e));
    QVERIFY(o.isEmpty());
    // Nothing was written, and the lock's entry is as it was.
    QCOMPARE(QDir(program.unitsDir()).entryList(QDir::Files), QStringList());
    // exists() follows links and is false for a dangling one, so that shape needs isSymLink().
    QVERIFY(QFileInfo(lock).isSymLink() || QFileInfo::exists(lock));
}

// The user's folder must hold no units when this starts, as code 1 and the message both rest on
// that.
void ImportCliTest::importIntoTheWindowsFolder()
{
    // Without --data-dir the window's folder, here the per-user one, which
    // the import makes as the window does.
    const QString units = QDir(userDataFolder()).filePath(QStringLiteral("Units"));
    QString o, e;
    QCOMPARE(run({"import"}, &o, &e), 1);
    QVERIFY2(e.contains(QStringLiteral("No units found in '") + units), qPrintable(e));
    QVERIFY(QFileInfo(units).isDir());
    // Deletes the folder with all it holds, so the next run has to make it again. userDataFolder()
    // must therefore not lead to real units here.
    QVERIFY(QDir(units).removeRecursively());
}

void ImportCliTest::unitsPastTheIndexLimit()
{
    TempProgramDir program;
    // Two files more than the limit: 32769 - 32767 = 2, the number in the message below. The names
    // run from u00000.fbi to u32768.fbi.
    for (int i = 0; i < 32769; ++i) {
        QFile f(program.unitsDir() + QStringLiteral("/u%1.fbi").arg(i, 5, 10, QLatin1Char('0')));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("UnitName=U;Side=ARM;");
    }
    QString o, e;
    // The loaded units share one side, which is printed once. Skipped files give a warning and
    // leave the code at 0.
    QCOMPARE(run({"units", "--data-dir", program.programDir(), "--sides"}, &o, &e), 0);
    QCOMPARE(o, QStringLiteral("ARM\n"));
    QCOMPARE(e, QStringLiteral("quarnel-cli units: '%1': Only the first 32767 unit files were "
                               "loaded; 2 more in '%2' were skipped.\n")
                    .arg(program.programDir(), QDir(program.unitsDir()).path()));
}

namespace {
// Every file below a folder with its bytes.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Path and content are both kept, so comparing two snapshots shows a file added, removed or
    // changed. Hidden files count as well; empty folders do not appear.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, fileBytes(path));
    }
    return files;
}
} // namespace

void ImportCliTest::commandsLeaveSettingsAlone()
{
    // Stored options that would change the results if they were read.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QVERIFY(!config.isEmpty());
    const QByteArray stored = "[Options]\nExtract=0\nRandom=1\nWeightMax=99\nLastDir=/x/\n";
    // Both application names get a file, so that reading settings under either of them would show
    // in the results.
    for (const char *app : {"quarnel", "quarnel-cli"})
        QVERIFY(writeBytes(config + QLatin1Char('/') + QLatin1String(app) + QLatin1Char('/') +
                               QLatin1String(app) + QStringLiteral(".ini"),
                           stored));
    // Taken after the two files are written, so they are part of the state that must stay.
    const QMap<QString, QByteArray> before = snapshot(config);

    TempProgramDir program;
    QTemporaryDir game;
    QVERIFY(writeBytes(game.path() + QStringLiteral("/totala1.hpi"), sampleArchive()));
    QString o, e;
    QCOMPARE(run({"import", "--data-dir", program.programDir(), "--game-dir", game.path()}, &o, &e),
             0);
    // The import leaves its progress in e, while the units run must leave e empty.
    o.clear();
    e.clear();
    QCOMPARE(run({"units", "--data-dir", program.programDir()}, &o, &e), 0);
    QVERIFY2(e.isEmpty(), qPrintable(e)); // no progress but import's
    QCOMPARE(o, QStringLiteral("1\tARMCOM\tCommander\tARM\tCOMMANDER\tBoss\n"
                               "2\tCORAK\tAK\tCORE\tKBOT\tInfantry\n"));
    o.clear();
    QCOMPARE(
        run({"archive", "list", game.path() + QStringLiteral("/totala1.hpi"), "units"}, &o, &e), 0);
    QVERIFY(e.isEmpty());
    // Compares the whole config folder, so a change made there by another program during the test
    // would fail it too.
    QCOMPARE(snapshot(config), before);
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(ImportCliTest)
#include "import_cli_test.moc"
