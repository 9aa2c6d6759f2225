/*
 * Runs whole imports and single passes over game folders and packages built in temporary folders,
 * then checks the files left in the units folder, the notes, the progress bar and the summary.
 * Most tests fill a Fixture with archives from HpiWriter and packages from writeZipFixture, call
 * runImport or one pass with its definitions, and read the result back through unitsFiles and
 * fileBytes. Sources must be on disk before the run, since the passes find them by name pattern.
 * Packages that no writer would produce are made by patching header fields of a finished one.
 */
#include "HpiShapes.h"
#include "HpiWriter.h"
#include "TestSupport.h"
#include "ZipFixtures.h"
#include "ZipListing.h"
#include "core/Definitions.h"
#include "core/FolderLookup.h"
#include "import/ArchivePasses.h"
#include "import/ImportRun.h"
#include "import/ImportSummary.h"
#include "import/UnitsFolder.h"
#include "import/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <sys/stat.h>

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file. Comparisons with
// expected content still fail for a missing file; where absence itself matters, the tests look at
// the folder list or at QFileInfo::exists.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so a test can write into a folder that is not there yet. A
// short write counts as a failure, not only a failed open.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Hidden and system entries are listed too, so a left-over dot file or a dangling link would fail
// a comparison. Sub-folders are not listed. The order is by character code, with capitals before
// small letters: ARMPW.FBI comes before armnew.fbi, and expected lists must be written that way.
QStringList unitsFiles(const TempProgramDir &dir)
{
    return QDir(dir.unitsDir()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A game folder and a program folder set up for a whole import run.
struct Fixture {
    // The temporary folders belong to the fixture and go with it, so paths taken from it are good
    // only while it lives. Both exist before the constructor's body copies their paths into the
    // definitions.
    TempProgramDir program;
    QTemporaryDir game;
    Definitions defs;

    Fixture()
    {
        defs.ProgramDir = program.programDir();
        defs.TADirectory = game.path();
    }
    // The extension in the name decides which pass takes the archive, and within a pass the name
    // decides its turn. Tests choose names for that, not only to tell archives apart.
    void archive(const QString &name, const HpiWriter &w) const
    {
        writeBytes(game.path() + QLatin1Char('/') + name, w.build());
    }
};

// The headers of a package entry: its local header and its central
// directory record (offsets of their signatures), found by the entry's name.
struct ZipHeaders {
    // Both stay -1 when the name is not found. Callers that add a field offset need a name that is
    // in the package.
    qsizetype local = -1;
    qsizetype central = -1;
};

// Tries each byte position for the two signatures and compares the name behind them. In a local
// header the name's length is at 26 and the name at 30; in a central record they are at 28 and 46.
// The first matching local header is kept, but the last matching central record, as only the first
// test looks at what was found before.
ZipHeaders zipHeaders(const QByteArray &zip, const QByteArray &name)
{
    auto u16 = [&](qsizetype at) { return int(quint8(zip[at])) | (int(quint8(zip[at + 1])) << 8); };
    ZipHeaders h;
    // 46 bytes is the fixed part of a central record, so the length fields can be read without
    // leaving the array. A local header, whose fixed part is 30 bytes, is not missed by this,
    // because the central directory follows it.
    for (qsizetype at = 0; at + 46 <= zip.size(); ++at) {
        if (zip.mid(at, 4) == QByteArray("PK\x03\x04", 4) &&
            zip.mid(at + 30, u16(at + 26)) == name && h.local < 0)
            h.local = at;
        if (zip.mid(at, 4) == QByteArray("PK\x01\x02", 4) && zip.mid(at + 46, u16(at + 28)) == name)
            h.central = at;
    }
    return h;
}

// ZIP fields are little-endian: 1000, which is 0x3E8, is stored as E8 03 00 00. The four bytes
// must already exist, since nothing is inserted and all other offsets stay as they were.
void setU32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

// Reads the highest byte first, so each shift moves the bytes read before it up: E8 03 00 00 goes
// through 0, 0, 3 and ends as 0x3E8. The reverse of setU32.
quint32 u32(const QByteArray &bytes, qsizetype at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(bytes[at + i]);
    return v;
}

// The package with one entry's declared size (both headers) replaced.
QByteArray withDeclaredSize(QByteArray zip, const QByteArray &name, quint32 size)
{
    // The package comes in by value, so the caller's bytes are not touched and can be patched
    // again in another way. The uncompressed size is at 22 in the local header and at 24 in the
    // central record. The packed data, its packed size and its checksum keep their values, so only
    // the claim about the size changes.
    const ZipHeaders h = zipHeaders(zip, name);
    setU32(zip, h.local + 22, size);
    setU32(zip, h.central + 24, size);
    return zip;
}

} // namespace

// QtTest runs the private slots in the order declared here. A slot ending in _data is not a test
// of its own: it fills the rows, and the slot without that ending runs once for each row. No slot
// keeps anything in the object, so a test can be moved or run alone.
class ImportPassesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeRun();
    void corpusUnitArchive_data();
    void corpusUnitArchive();
    void unitArchiveOrder();
    void unitArchiveInPackage();
    void damagedUnitArchiveInPackage_data();
    void damagedUnitArchiveInPackage();
    void unitArchiveInPackageBounded();
    void nameAmplificationInPackage();
    void repeatedImportsStayWithinTheBound_data();
    void repeatedImportsStayWithinTheBound();
    void innerArchiveNames_data();
    void innerArchiveNames();
    void laterArchiveWins_data();
    void laterArchiveWins();
    void noGameFolderStillTakesPackages();
    void passWithoutArchivesChangesNothing();
    void linkInUnitsFolderIsReplacedNotWrittenThrough();
    void currentFilesAreLeftAlone();
    void oneFolderTakenInOrder();
    void safeNames_data();
    void safeNames();
    void plainEntryNames_data();
    void plainEntryNames();
    void unzipProgressHandler_data();
    void unzipProgressHandler();
    void unzipNeverReplaces();
    void unzipFolderOnlyAndDamaged();
    void unzipSkipsEncrypted();
    void unzipBoundsEntriesAndPackage();
    void unzipRefusesOverlappingEntries();
    void archiveCapsUnitFilesAndPictures();
    void archiveSharedDataBoundedAcrossPasses();
    void summaryCountsEveryFile();
    void cancelStopsBetweenFiles_data();
    void cancelStopsBetweenFiles();
};

// One run over each kind of source at once, with overlapping names, so the order of the passes can
// be read from which content survives. The archives that cannot be opened and the package of
// folders only must not stop the rest.
void ImportPassesTest::wholeRun()
{
    Fixture fx;
    HpiWriter base(0x7D);
    base.addFile("Units/ARMCOM.FBI", "base armcom", HpiWriter::Lz77);
    base.addFile("Units/ARMPW.FBI", "base armpw");
    // Lands as ARMCOM.FBI.OLD: a name with .fbi before a further ending is taken as well, so the
    // match is not on the end of the name.
    base.addFile("Units/ARMCOM.FBI.OLD", "backup", HpiWriter::Stored);
    // The folder and the readme below count towards the bar's maximum but are not extracted. This
    // archive therefore adds 5 for its units folder and moves the bar by 3.
    base.addFolder("Units/sub");
    base.addFile("Units/readme.txt", "no unit");
    base.addFile("UnitPics/ARMCOM.PCX", "pcx armcom");
    base.addFile("anims/x.gaf", "not imported");
    fx.archive(QStringLiteral("totala1.hpi"), base);
    HpiWriter cc;
    cc.addFile("UNITS/CORAK.FBI", "cc corak");
    fx.archive(QStringLiteral("ccdata.CCX"), cc);
    // The pass for "*.gp?" comes after the one for "*.hpi", so this content replaces the base
    // file's. The name on disk stays ARMCOM.FBI, as the first file to land gave it.
    HpiWriter patch(0x21);
    patch.addFile("units/armcom.fbi", "patched armcom", HpiWriter::Zlib, false);
    fx.archive(QStringLiteral("rev31.GP3"), patch);
    // Archives of this kind are counted, 2 and 1 entries, but not extracted: a.fbi, b.fbi and
    // a.pcx are missing from the expected list. That is part of why the bar ends below its
    // maximum.
    HpiWriter swx;
    swx.addFile("units/a.fbi", "a");
    swx.addFile("units/b.fbi", "b");
    swx.addFile("unitpics/a.pcx", "a");
    fx.archive(QStringLiteral("extra.swx"), swx);
    HpiWriter ufo;
    ufo.addFile("units/UFO.FBI", "ufo");
    fx.archive(QStringLiteral("unit.ufo"), ufo);
    writeBytes(fx.game.path() + QStringLiteral("/broken.hpi"), "HAPI garbage");
    HpiWriter kingdoms;
    // The archive is otherwise written like the others; the different version number is enough for
    // it to be refused at opening, so K.FBI does not land.
    kingdoms.setVersion(0x00020000);
    kingdoms.addFile("units/K.FBI", "k");
    fx.archive(QStringLiteral("kingdoms.hpi"), kingdoms);

    // Already there: a unit in another case, replaced in place.
    QVERIFY(fx.program.writeFile(QStringLiteral("Units/corak.fbi"), "old corak"));
    // Four of the five entries are counted, as "sub/" is a folder. Three are written: armpw.fbi
    // meets ARMPW.FBI from the base archive and is passed by. The last entry loses its folder part
    // and lands inside Units.
    QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("pack.zip")),
                            {{"sub/", {}, {}},
                             {"sub/armnew.fbi", "zip armnew", {}},
                             {"sub/armnew.pcx", "zip pcx", {}},
                             {"units/armpw.fbi", "zip armpw", {}},
                             {"../evil.fbi", "evil", {}}}));
    // Folders alone add nothing to the bar and give no unpacking status, so the counts below rest
    // on pack.zip only.
    QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("Folders.ZIP")),
                            {{"a/", {}, {}}, {"a/b/", {}, {}}}));

    RecordingProgress progress;
    // The counting passes add to the maximum that is already there, so it is set to zero for the
    // exact comparison below.
    progress.setMaximum(0);
    QStringList notes;
    runImport(fx.defs, progress, [&](const QString &n) { notes << n; });

    // Counted: units 1 (ufo) + 5 + 1 + 1 + 2 (swx), unitpics 1 + 1 (swx);
    // packages 4.
    QCOMPARE(progress.maximum(), 12 + 4);
    // Tried: 1 + 3 + 1 + 1 definitions, 1 picture, 3 package files written.
    QCOMPARE(progress.value(), 10);
    // corak.fbi keeps the case it had on disk, though the archive writes CORAK.FBI. A second file
    // beside it, differing only in case, would show up here.
    QCOMPARE(unitsFiles(fx.program),
             QStringList({"ARMCOM.FBI", "ARMCOM.FBI.OLD", "ARMCOM.PCX", "ARMPW.FBI", "UFO.FBI",
                          "armnew.fbi", "armnew.pcx", "corak.fbi", "evil.fbi"}));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/ARMCOM.FBI"))),
             QByteArray("patched armcom"));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/corak.fbi"))), QByteArray("cc corak"));
    // Packages come after the archives and do not replace what is there, so the package's
    // armpw.fbi leaves no trace.
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/ARMPW.FBI"))),
             QByteArray("base armpw"));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/armnew.fbi"))),
             QByteArray("zip armnew"));
    // One step up from Units is the program folder; neither it nor the game folder may get the
    // file whose entry name began with "../".
    QVERIFY(!QFileInfo::exists(fx.program.path(QStringLiteral("evil.fbi"))));
    QVERIFY(!QFileInfo::exists(fx.game.path() + QStringLiteral("/evil.fbi")));

    // Nothing is shown before every count is done; one status for all
    // archive passes; the package pass ends with "Processing units...".
    const int firstShow = int(progress.calls.indexOf(QStringLiteral("show")));
    QVERIFY(firstShow >= 0);
    const QString archiveStatus = QStringLiteral("Reading Total Annihilation Directory...");
    QStringList statuses = progress.statuses;
    QCOMPARE(statuses.last(), QStringLiteral("Processing units..."));
    // With the closing status removed, what remains is the archive status and the unpacking lines,
    // which the loop below separates.
    statuses.removeLast();
    const QString zipPath = QDir::toNativeSeparators(fx.program.path(QStringLiteral("pack.zip")));
    QStringList unpacking;
    for (const QString &s : statuses)
        if (s != archiveStatus)
            unpacking << s;
    // File names are shown with a capital first and small letters after it, whatever their case in
    // the package. There is no line for armpw.fbi, since a file that is passed by is not
    // announced.
    QCOMPARE(unpacking, QStringList({"Unpacking 'Armnew.fbi' from '" + zipPath + "' ...",
                                     "Unpacking 'Armnew.pcx' from '" + zipPath + "' ...",
                                     "Unpacking 'Evil.fbi' from '" + zipPath + "' ..."}));
    QVERIFY(statuses.startsWith(archiveStatus));
    // The damaged and the sequel's archive are named in the notes.
    QVERIFY(notes.filter(QStringLiteral("broken.hpi' cannot be opened")).size() >= 1);
    QVERIFY(notes.filter(QStringLiteral("kingdoms.hpi' cannot be opened")).size() >= 1);
}

void ImportPassesTest::corpusUnitArchive_data()
{
    // The real downloaded unit archive, in the game folder or in a package
    // (in a sub-folder, beside a ReadMe, its name in other case).
    QTest::addColumn<bool>("inPackage");
    QTest::newRow("game folder") << false;
    QTest::newRow("package") << true;
}

// The landed names come from inside the archive, so they are the same in both rows although the
// archive itself is called bridge.ufo in one and has a sub-folder and other case in the other.
void ImportPassesTest::corpusUnitArchive()
{
    QFETCH(bool, inPackage);
    const QString source = corpusDir() + QStringLiteral("/archives/deployablebridgev6.ufo");
    const QString encrypted = corpusDir() + QStringLiteral("/archives/ArmImp.ufo");
    // Each row needs both archives, so this is settled before anything is built.
    if (corpusDir().isEmpty() || !QFileInfo::exists(source) || !QFileInfo::exists(encrypted))
        QUARNEL_SKIP_WITHOUT_CORPUS("no corpus");
    Fixture fx;
    if (inPackage) {
        QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("bridge.zip")),
                                {{"Bridge/ReadMe.txt", "Read me", {}},
                                 {"Bridge/DeployableBridgeV6.UFO", fileBytes(source), {}},
                                 {"Bridge/ArmImp.ufo", fileBytes(encrypted), {}}}));
    } else {
        QVERIFY(QFile::copy(source, fx.game.path() + QStringLiteral("/bridge.ufo")));
        // Neither row expects a file or a note from this second archive: it must pass without a
        // trace and without disturbing the first.
        QVERIFY(QFile::copy(encrypted, fx.game.path() + QStringLiteral("/ArmImp.UFO")));
    }
    RecordingProgress progress;
    progress.setMaximum(0);
    QStringList notes;
    runImport(fx.defs, progress, [&](const QString &n) { notes << n; });
    // The ReadMe stays out of Units, with a note.
    QStringList expectedNotes;
    // The note names the package but not the entry, so the expected text needs only the package's
    // path.
    if (inPackage)
        expectedNotes << QStringLiteral("Skipped: '%1': a file that is neither a unit file nor a "
                                        "picture")
                             .arg(QDir::toNativeSeparators(
                                 fx.program.path(QStringLiteral("bridge.zip"))));
    QCOMPARE(notes, expectedNotes);
    QCOMPARE(unitsFiles(fx.program), QStringList({"DeployableBridge.fbi", "DeployableBridge.pcx"}));
    // Lower-cased first, because the case used inside the definition is not what matters here.
    // Finding the key shows that the file was really decoded, not just created with the right
    // name.
    QVERIFY(fileBytes(fx.program.path(QStringLiteral("Units/DeployableBridge.fbi")))
                .toLower()
                .contains("unitname=deployablebridge"));
    // The entries of a real archive are not counted out here. What must hold is that an archive
    // found inside a package raises the maximum along with the value, so the bar does not run past
    // its end.
    QVERIFY(progress.value() <= progress.maximum());
}

void ImportPassesTest::laterArchiveWins_data()
{
    // Archive file names in the game folder; the content of the last one in
    // pass order ("*.hpi", "*.ccx", "*.gp?", names case-blind) stays.
    QTest::addColumn<QStringList>("archives");
    // The winner is an archive's file name, because each archive writes its own name as the
    // content of the same unit file.
    QTest::addColumn<QString>("winner");
    QTest::newRow("gp3 over ccx over hpi") << QStringList{"z.gp3", "a.ccx", "m.hpi"} << "z.gp3";
    // The kind of archive goes before its name: z.hpi sorts after b.CCX, yet b.CCX wins because
    // the "*.ccx" pass runs later.
    QTest::newRow("ccx over hpi") << QStringList{"b.CCX", "z.hpi"} << "b.CCX";
    // Without regard to case the order is a, B, C and C.hpi is last. Sorted by character code it
    // would be B, C, a, and a.hpi would win instead.
    QTest::newRow("names without case") << QStringList{"B.hpi", "a.hpi", "C.hpi"} << "C.hpi";
    QTest::newRow("gpf counts as gp?") << QStringList{"x.gpf", "y.ccx"} << "x.gpf";
    // The unit archive's pass runs before the "*.hpi" one, so a.hpi wins although z.ufo sorts
    // after it. The .swx archive would win by name if it were extracted.
    QTest::newRow("hpi over ufo, swx not extracted")
        << QStringList{"a.hpi", "z.swx", "z.ufo"} << "a.hpi";
    // With no other archive to replace it, the unit archive's file stays; the .swx beside it still
    // contributes nothing.
    QTest::newRow("ufo alone") << QStringList{"Z.UFO", "y.swx"} << "Z.UFO";
}

void ImportPassesTest::laterArchiveWins()
{
    QFETCH(QStringList, archives);
    QFETCH(QString, winner);
    Fixture fx;
    // The rows list the archives out of pass order on purpose: the order of creation must have no
    // influence on the result.
    for (const QString &name : archives) {
        HpiWriter w;
        w.addFile("units/ARMCOM.FBI", name.toLatin1());
        fx.archive(name, w);
    }
    RecordingProgress progress;
    runImport(fx.defs, progress);
    // A single file is expected however many archives hold it, so each later one must replace the
    // file rather than add another.
    QCOMPARE(unitsFiles(fx.program), QStringList({"ARMCOM.FBI"}));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/ARMCOM.FBI"))), winner.toLatin1());
}

void ImportPassesTest::unitArchiveOrder()
{
    // A unit archive in the game folder comes after nothing and before the
    // game's own: the game's archives replace its files, packages do not.
    Fixture fx;
    HpiWriter ufo;
    ufo.addFile("units/ARMCOM.FBI", "ufo armcom");
    ufo.addFile("units/ARMNEW.FBI", "ufo armnew");
    ufo.addFile("unitpics/ARMNEW.PCX", "ufo picture");
    fx.archive(QStringLiteral("armnew.ufo"), ufo);
    HpiWriter game;
    game.addFile("units/armcom.fbi", "game armcom");
    fx.archive(QStringLiteral("totala1.hpi"), game);
    // The first two entries match files from the unit archive once folder and case are ignored, so
    // only cornew.fbi is new.
    QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("pack.zip")),
                            {{"armnew.fbi", "zip armnew", {}},
                             {"pics/armnew.pcx", "zip picture", {}},
                             {"cornew.fbi", "zip cornew", {}}}));
    RecordingProgress progress;
    progress.setMaximum(0);
    runImport(fx.defs, progress);
    // ARMCOM.FBI carries the unit archive's spelling with the game archive's content, which shows
    // that the unit archive landed first and was then replaced in place.
    QCOMPARE(unitsFiles(fx.program),
             QStringList({"ARMCOM.FBI", "ARMNEW.FBI", "ARMNEW.PCX", "cornew.fbi"}));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/ARMCOM.FBI"))),
             QByteArray("game armcom"));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/ARMNEW.FBI"))),
             QByteArray("ufo armnew"));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/ARMNEW.PCX"))),
             QByteArray("ufo picture"));
    // Counted: 2 + 1 units, 1 picture, 3 package files.
    QCOMPARE(progress.maximum(), 7);
}

void ImportPassesTest::unitArchiveInPackage()
{
    // A downloaded package: a ReadMe, the unit archive, a loose file after it.
    Fixture fx;
    // Without a game folder only the package moves the bar, so its numbers can be checked exactly.
    fx.defs.TADirectory.clear();
    HpiWriter ufo(0x7D);
    ufo.addFile("Units/NEWUNIT.FBI", "ufo newunit", HpiWriter::Lz77);
    ufo.addFile("Units/NEWUNIT.FBI.BAK", "ufo backup");
    ufo.addFile("Units/notes.txt", "not a unit");
    ufo.addFile("UnitPics/NEWUNIT.PCX", "ufo picture");
    ufo.addFile("UnitPics/KEPT.PCX", "ufo kept");
    ufo.addFile("anims/NEWUNIT.GAF", "not imported");
    // Stands in the way of the archive's KEPT.PCX, which differs only in case. Files from an
    // archive inside a package follow the package's rule and do not replace, unlike those of an
    // archive in the game folder.
    QVERIFY(fx.program.writeFile(QStringLiteral("Units/kept.pcx"), "mine"));
    QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("newunit.zip")),
                            {{"NewUnit/", {}, {}},
                             {"NewUnit/ReadMe.txt", "read me", {}},
                             {"NewUnit/NewUnit.ufo", ufo.build(), {}},
                             {"NewUnit/newunit.fbi", "loose newunit", {}},
                             {"NewUnit/other.fbi", "loose other", {}}}));
    RecordingProgress progress;
    progress.setMaximum(0);
    QStringList notes;
    QStringList announced;
    ZipPackage unzip;
    // Does what the import needs, passing the message on to unzipProgress, and also keeps the raw
    // text. The status line shows only a file name, while the raw message holds the full path of
    // the temporary copy that is checked at the end.
    unzip.onProgress = [&](int count, const QString &message) {
        announced << message;
        unzipProgress(progress, unzip, count, message);
    };
    // Counting comes first and extraction second, with the same package object. At this point the
    // archive is one entry like any other: ReadMe, archive and two loose files make 4.
    countPackageFiles(fx.defs, progress, unzip);
    QCOMPARE(progress.maximum(), 4);
    extractPackages(fx.defs, progress, unzip, [&](const QString &n) { notes << n; });
    const QString zipPath =
        QDir::toNativeSeparators(fx.program.path(QStringLiteral("newunit.zip")));
    // One note for the package's ReadMe. The notes.txt inside the archive is left out without a
    // note, and so are the files that found their name taken.
    QCOMPARE(notes, QStringList({"Skipped: '" + zipPath +
                                 "': a file that is neither a unit file nor a picture"}));

    // The archive's files land in its place; it does not land itself, and
    // nothing replaces a file that is there. The ReadMe stays out.
    QCOMPARE(unitsFiles(fx.program), QStringList({"NEWUNIT.FBI", "NEWUNIT.FBI.BAK", "NEWUNIT.PCX",
                                                  "kept.pcx", "other.fbi"}));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/NEWUNIT.FBI"))),
             QByteArray("ufo newunit"));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/kept.pcx"))), QByteArray("mine"));
    QStringList unpacking = progress.statuses;
    // The last status is the one that closes the package pass, so it is not an unpacking line.
    unpacking.removeLast();
    // The archive is announced as well, since it is unpacked to a copy before its own files.
    // KEPT.PCX and the loose newunit.fbi are missing because nothing was written for them. Five
    // lines, each worth one step, give the value 5 below.
    QCOMPARE(unpacking, QStringList({"Unpacking 'Newunit.ufo' from '" + zipPath + "' ...",
                                     "Unpacking 'Newunit.fbi' from '" + zipPath + "' ...",
                                     "Unpacking 'Newunit.fbi.bak' from '" + zipPath + "' ...",
                                     "Unpacking 'Newunit.pcx' from '" + zipPath + "' ...",
                                     "Unpacking 'Other.fbi' from '" + zipPath + "' ..."}));
    // Raised by the archive's 5 entries in units and unitpics.
    QCOMPARE(progress.maximum(), 4 + 5);
    QCOMPARE(progress.value(), 5);
    // The copy was read in the hidden folder inside Units, and both are gone.
    const QString copy = announced.at(0).mid(QStringLiteral("  inflating: ").size());
    // The first message belongs to the archive, as the ReadMe before it gives none. Cutting the
    // leading words off leaves the path of the copy.
    QCOMPARE(copy, QDir::toNativeSeparators(innerCopyFolder(fx.program.unitsDir()) +
                                            QStringLiteral("/NewUnit.ufo")));
    // A copy left behind would not be seen by unitsFiles, which does not look into sub-folders, so
    // the copy and its folder are checked by path.
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(innerCopyFolder(fx.program.unitsDir())));
}

void ImportPassesTest::damagedUnitArchiveInPackage_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("cause");
    HpiWriter good;
    good.addFile("units/GOOD.FBI", "good");
    HpiWriter::Layout layout;
    // The build also reports where each file's record lies, which lets the next line change one
    // field of an otherwise good archive.
    QByteArray damagedFile = good.build(&layout);
    // The field 4 bytes into the record is the file's size. At 4 GiB less one byte it is far above
    // the 16 MiB cap, so the file is refused by its claim, before any decoding.
    HpiWriter::setPlainU32(damagedFile, layout.fileRecord.value("units/GOOD.FBI") + 4, 0xFFFFFFFF);
    QByteArray cutShort = good.build();
    // Taken off the end, these bytes leave the directory readable. The archive opens and lists its
    // file, and the failure comes only when the file is read.
    cutShort.chop(8);
    QTest::newRow("not an archive") << QByteArray("HAPI junk") << "cannot be opened";
    QTest::newRow("directory past the end") << good.build().left(30) << "cannot be opened";
    QTest::newRow("file past the unit file cap") << damagedFile << "is larger than 16 MiB";
    QTest::newRow("file cut short") << cutShort << "cannot be read";
}

void ImportPassesTest::damagedUnitArchiveInPackage()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, cause);
    Fixture fx;
    fx.defs.TADirectory.clear();
    // The bad archive sits between two other entries. That after.fbi lands shows that the package
    // goes on past it.
    QVERIFY(writeZipFixture(
        fx.program.path(QStringLiteral("pack.zip")),
        {{"ReadMe.txt", "read me", {}}, {"sub/Bad.ufo", archive, {}}, {"after.fbi", "after", {}}}));
    RecordingProgress progress;
    QStringList notes;
    runImport(fx.defs, progress, [&](const QString &n) { notes << n; });
    // The ReadMe stays out, with a note after the archive's.
    QCOMPARE(unitsFiles(fx.program), QStringList({"after.fbi"}));
    QCOMPARE(notes.size(), 2);
    const QString zipPath = QDir::toNativeSeparators(fx.program.path(QStringLiteral("pack.zip")));
    // The note gives the entry's path within the package, folder included, so the user can find
    // the archive that was refused.
    QVERIFY2(notes[0].contains(QStringLiteral("'sub/Bad.ufo' in '") + zipPath + "'"),
             qPrintable(notes[0]));
    QVERIFY2(notes[0].contains(cause), qPrintable(notes[0]));
    // Never the temporary copy's path.
    QCOMPARE(notes[0].count(QStringLiteral("Bad.ufo")), 1);
}

void ImportPassesTest::unitArchiveInPackageBounded()
{
    // What a unit archive decodes counts towards its package's bound: a small
    // package cannot write more through an archive than it could itself.
    Fixture fx;
    fx.defs.TADirectory.clear();
    // Each file is below the 16 MiB cap for a unit file, so the cap cannot be what stops the
    // second one. Together they make 24 MiB, more than the small package may inflate to.
    const QByteArray zeros(12 * 1024 * 1024, '\0');
    HpiWriter ufo;
    ufo.addFile("units/A.FBI", zeros);
    ufo.addFile("units/B.FBI", zeros);
    const QString package = fx.program.path(QStringLiteral("bomb.zip"));
    QVERIFY(writeZipFixture(package, {{"bomb.ufo", ufo.build(), {}}, {"later.fbi", "later", {}}}));
    // Guards the test itself: if the limit ever grew past both files, the expected note could not
    // appear.
    QVERIFY(packageInflateLimit(QFileInfo(package).size()) < qint64(2) * zeros.size());
    RecordingProgress progress;
    QStringList notes;
    runImport(fx.defs, progress, [&](const QString &n) { notes << n; });
    // Missing later.fbi shows that reaching the bound ends the whole package, not just the archive
    // inside it. Only the file that met the bound gets a note.
    QCOMPARE(unitsFiles(fx.program), QStringList({"A.FBI"}));
    QCOMPARE(notes.size(), 1);
    QVERIFY2(notes[0].contains(QStringLiteral("'B.FBI' in 'bomb.ufo' in '")), qPrintable(notes[0]));
    QVERIFY2(notes[0].contains(QStringLiteral("the package inflates to more than")),
             qPrintable(notes[0]));
}

void ImportPassesTest::nameAmplificationInPackage()
{
    // 4,000 entries of one 256 KiB name, in a package of a few KB: the
    // entries are damaged, the package's other files still land.
    Fixture fx;
    fx.defs.TADirectory.clear();
    // If each entry took a copy of the name, 4,000 times 256 KiB would be about 1,000 MiB, from a
    // package that the check below holds under 16 KiB.
    const QByteArray shape = hpiNameShape(4000, 256 * 1024, true);
    const QString package = fx.program.path(QStringLiteral("pack.zip"));
    QVERIFY(writeZipFixture(package, {{"Shape/bomb.ufo", shape, {}}, {"later.fbi", "later", {}}}));
    QVERIFY(QFileInfo(package).size() < 16 * 1024);
    SilentProgress progress;
    QStringList notes;
    const ImportSummary summary =
        runImport(fx.defs, progress, [&](const QString &n) { notes << n; });
    QCOMPARE(unitsFiles(fx.program), QStringList({"later.fbi"}));
    // A single note with a count stands for all 4,000 entries; a note for each would swamp the
    // list.
    QCOMPARE(notes,
             QStringList({"Skipped: 'Shape/bomb.ufo' in '" + QDir::toNativeSeparators(package) +
                          "': 4000 damaged entries (names longer than 255 bytes)"}));
    // The summary counts the archive once, not each of its damaged entries, and later.fbi is the
    // one file taken.
    QCOMPARE(summary.unreadable, 1);
    QCOMPARE(summary.taken, 1);
}

void ImportPassesTest::repeatedImportsStayWithinTheBound_data()
{
    // Entries of 6 MiB of zeros, in a package of a few KB: its bound (the
    // 16 MiB floor) pays for two of them.
    QTest::addColumn<bool>("inArchive");
    QTest::newRow("loose entries") << false;
    QTest::newRow("in a unit archive") << true;
}

void ImportPassesTest::repeatedImportsStayWithinTheBound()
{
    QFETCH(bool, inArchive);
    Fixture fx;
    fx.defs.TADirectory.clear();
    // Two files make 12 MiB and fit under 16 MiB, a third would make 18. So C.FBI is the one
    // refused, whether it is loose or in an archive.
    const QByteArray zeros(6 * 1024 * 1024, '\0');
    const QString package = fx.program.path(QStringLiteral("bomb.zip"));
    QList<ZipFixtureEntry> entries;
    HpiWriter ufo;
    for (const char *name : {"A.FBI", "B.FBI", "C.FBI", "D.FBI"}) {
        if (inArchive)
            ufo.addFile(QByteArray("units/") + name, zeros);
        else
            entries.append({name, zeros, {}});
    }
    if (inArchive)
        entries.append({"bomb.ufo", ufo.build(), {}});
    QVERIFY(writeZipFixture(package, entries));
    const qint64 bound = packageInflateLimit(QFileInfo(package).size());
    // The limit is 100 times the package's size but not less than the floor. Equality shows that
    // the package is small enough for the floor to apply, on which the two-file reckoning rests.
    QCOMPARE(bound, kMinPackageInflateLimit);
    QStringList first;
    // From the second run on, A and B are already there and are not written again, but they must
    // still use up the bound. If they did not, the second run would have room for C and D, and
    // Units would grow to 24 MiB.
    for (int run = 0; run < 4; ++run) {
        SilentProgress progress;
        QStringList notes;
        runImport(fx.defs, progress, [&](const QString &n) { notes << n; });
        qint64 total = 0;
        for (const QString &name : unitsFiles(fx.program))
            total += QFileInfo(fx.program.path(QStringLiteral("Units/") + name)).size();
        QVERIFY2(total <= bound, qPrintable(QString::number(total)));
        // The same entry meets the bound, with its note, every time.
        QCOMPARE(unitsFiles(fx.program), QStringList({"A.FBI", "B.FBI"}));
        // D.FBI would not fit either, but it comes after the bound was met and so is skipped
        // without a note of its own.
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains(QStringLiteral("'C.FBI' in '")) &&
                     notes[0].contains(QStringLiteral("the package inflates to more than")),
                 qPrintable(notes[0]));
    }
}

void ImportPassesTest::innerArchiveNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("archive");
    QTest::newRow("ufo") << "NewUnit.ufo" << true;
    QTest::newRow("UFO") << "NEWUNIT.UFO" << true;
    QTest::newRow("hpi") << "totala1.Hpi" << true;
    QTest::newRow("ccx") << "ccdata.CCX" << true;
    QTest::newRow("gp3") << "rev31.gp3" << true;
    QTest::newRow("gpf") << "x.GPF" << true;
    // The pattern asks for exactly one character after "gp": x.gp has none and x.gp31 has two, so
    // neither counts.
    QTest::newRow("gp alone") << "x.gp" << false;
    QTest::newRow("gp and two") << "x.gp31" << false;
    // Not among the kinds taken out of a package, just as the game folder's archives of this kind
    // are only counted. A package inside a package is not opened either, as the next row shows.
    QTest::newRow("swx") << "x.swx" << false;
    QTest::newRow("zip") << "inner.zip" << false;
    // Only the last ending counts, unlike for unit files, where ARMCOM.FBI.OLD is still taken.
    QTest::newRow("ufo inside") << "x.ufo.txt" << false;
    QTest::newRow("bare ufo") << ".ufo" << true;
}

void ImportPassesTest::innerArchiveNames()
{
    QFETCH(QString, name);
    QFETCH(bool, archive);
    QCOMPARE(isInnerArchiveName(name), archive);
}

void ImportPassesTest::noGameFolderStillTakesPackages()
{
    Fixture fx;
    fx.defs.TADirectory.clear();
    QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("pack.zip")),
                            {{"armnew.fbi", "zip armnew", {}}}));
    RecordingProgress progress;
    progress.setMaximum(0);
    runImport(fx.defs, progress);
    // The package's single file is the whole bar, and the archive passes add neither a count nor a
    // status when there is no game folder.
    QCOMPARE(progress.maximum(), 1);
    QCOMPARE(progress.value(), 1);
    QVERIFY(!progress.statuses.contains(QStringLiteral("Reading Total Annihilation Directory...")));
    QCOMPARE(progress.statuses.last(), QStringLiteral("Processing units..."));
    QCOMPARE(unitsFiles(fx.program), QStringList({"armnew.fbi"}));

    // No package either: the window still shows and ends the same way.
    QFile::remove(fx.program.path(QStringLiteral("pack.zip")));
    // A fresh recorder, because the first one still holds the calls and statuses of the run
    // before.
    RecordingProgress again;
    runImport(fx.defs, again);
    QVERIFY(again.calls.contains(QStringLiteral("show")));
    QCOMPARE(again.statuses, QStringList({"Processing units..."}));
}

void ImportPassesTest::passWithoutArchivesChangesNothing()
{
    Fixture fx;
    // Neither "*.ccx" nor "*.hpi" matches this file, so its broken content must not be noticed.
    writeBytes(fx.game.path() + QStringLiteral("/unit.ufo"), "HAPI");
    HpiWriter noPics;
    noPics.addFile("units/A.FBI", "a");
    fx.archive(QStringLiteral("a.hpi"), noPics);
    RecordingProgress progress;
    // Values other than zero, so that a pass which reset the bar would be noticed as well as one
    // which moved it.
    progress.setMaximum(40);
    progress.setValue(7);
    // Two ways to find nothing: here no archive matches the pattern, and in the next call a.hpi
    // matches but has no unitpics folder. The counting call after them must leave the maximum at
    // 40.
    extractArchiveFiles(fx.defs, progress, "units", "*.ccx", ".fbi",
                        QStringLiteral("Reading Total Annihilation Directory..."));
    extractArchiveFiles(fx.defs, progress, "unitpics", "*.hpi", ".pcx",
                        QStringLiteral("Reading Total Annihilation Directory..."));
    countArchiveFiles(fx.defs, progress, "unitpics", "*.hpi", ".pcx", QString());
    QCOMPARE(progress.value(), 7);
    QCOMPARE(progress.maximum(), 40);
    QVERIFY(unitsFiles(fx.program).isEmpty());
}

void ImportPassesTest::linkInUnitsFolderIsReplacedNotWrittenThrough()
{
    Fixture fx;
    HpiWriter w;
    w.addFile("units/ARMCOM.FBI", "from the archive");
    fx.archive(QStringLiteral("totala1.hpi"), w);
    const QString outside = fx.program.path(QStringLiteral("outside.txt"));
    QVERIFY(writeBytes(outside, "keep me"));
    // The link's name differs from the archive's only in case, so the pass must match it as an
    // existing file and then deal with the link itself. Opening it for writing would follow it and
    // change the file outside.
    QVERIFY(QFile::link(outside, fx.program.path(QStringLiteral("Units/armcom.fbi"))));
    SilentProgress progress;
    extractArchiveFiles(fx.defs, progress, "units", "*.hpi", ".fbi", QString());
    // The outside file is unharmed, and the name in Units is now a plain file with the archive's
    // bytes, still in the link's lower case.
    QCOMPARE(fileBytes(outside), QByteArray("keep me"));
    const QFileInfo target(fx.program.path(QStringLiteral("Units/armcom.fbi")));
    QVERIFY(!target.isSymLink());
    QCOMPARE(fileBytes(target.filePath()), QByteArray("from the archive"));
    QCOMPARE(unitsFiles(fx.program), QStringList({"armcom.fbi"}));
}

// Contents cannot show whether a file was rewritten with the same bytes, so the test compares
// inode numbers. A file left alone keeps its number; one that was replaced by a new file has
// another.
void ImportPassesTest::currentFilesAreLeftAlone()
{
    Fixture fx;
    HpiWriter w;
    w.addFile("units/ARMCOM.FBI", "UnitName=ARMCOM;");
    w.addFile("units/CORAK.FBI", "UnitName=CORAK;", HpiWriter::Lz77);
    w.addFile("units/ARMPW.FBI", "UnitName=ARMPW;", HpiWriter::Stored);
    w.addFile("units/CORTHUD.FBI", "UnitName=CORTHUD;");
    fx.archive(QStringLiteral("totala1.hpi"), w);
    const QString units = fx.program.path(QStringLiteral("Units/"));
    // Same name in another case and the same bytes: current.
    QVERIFY(writeBytes(units + QStringLiteral("armcom.fbi"), "UnitName=ARMCOM;"));
    // Same size, other bytes: replaced.
    QVERIFY(writeBytes(units + QStringLiteral("CORAK.FBI"), "UnitName=XXXXX;"));
    // A link to a file with the very bytes is still a link in the way.
    const QString outside = fx.program.path(QStringLiteral("outside.txt"));
    QVERIFY(writeBytes(outside, "UnitName=ARMPW;"));
    QVERIFY(QFile::link(outside, units + QStringLiteral("ARMPW.FBI")));
    // Uses lstat, so for a link it gives the link's own number and not that of the file it points
    // to. Zero stands for a name that is not there.
    auto inode = [&](const QString &name) {
        struct stat st {};
        return ::lstat(QFile::encodeName(units + name).constData(), &st) == 0 ? st.st_ino
                                                                              : ino_t(0);
    };
    const ino_t armcom = inode(QStringLiteral("armcom.fbi"));
    const ino_t corak = inode(QStringLiteral("CORAK.FBI"));
    SilentProgress progress;
    extractArchiveFiles(fx.defs, progress, "units", "*.hpi", ".fbi", QString());
    QCOMPARE(inode(QStringLiteral("armcom.fbi")), armcom);
    // The old and new contents are both 15 bytes long, so a comparison by size alone would have
    // taken the old file for current. A changed number also shows that a new file took its place,
    // rather than the old one being written over.
    QVERIFY(inode(QStringLiteral("CORAK.FBI")) != corak);
    QCOMPARE(fileBytes(units + QStringLiteral("CORAK.FBI")), QByteArray("UnitName=CORAK;"));
    QVERIFY(!QFileInfo(units + QStringLiteral("ARMPW.FBI")).isSymLink());
    QCOMPARE(fileBytes(units + QStringLiteral("ARMPW.FBI")), QByteArray("UnitName=ARMPW;"));
    QCOMPARE(unitsFiles(fx.program),
             QStringList({"ARMPW.FBI", "CORAK.FBI", "CORTHUD.FBI", "armcom.fbi"}));

    // A second whole run of the unchanged game rewrites nothing.
    const ino_t thud = inode(QStringLiteral("CORTHUD.FBI"));
    const ino_t pw = inode(QStringLiteral("ARMPW.FBI"));
    // This goes through the full import rather than the single pass above, and covers the file
    // that was new and the one that replaced the link, beside the one that was current from the
    // start.
    runImport(fx.defs, progress);
    QCOMPARE(inode(QStringLiteral("CORTHUD.FBI")), thud);
    QCOMPARE(inode(QStringLiteral("ARMPW.FBI")), pw);
    QCOMPARE(inode(QStringLiteral("armcom.fbi")), armcom);
}

void ImportPassesTest::oneFolderTakenInOrder()
{
    // Many files of one folder are on their way at once; what lands, the
    // notes and the bar are still those of taking them one after another.
    Fixture fx;
    HpiWriter w(0x7D);
    QStringList expected;
    for (int i = 0; i < 60; ++i) {
        const QByteArray name = "U" + QByteArray::number(i) + ".FBI";
        // The packing alternates, zlib for even numbers and LZ77 for odd, so that neighbouring
        // files take different ways through decoding.
        w.addFile("units/" + name, "UnitName=U" + QByteArray::number(i) + ";",
                  i % 2 ? HpiWriter::Lz77 : HpiWriter::Zlib);
        expected << QString::fromLatin1(name);
        if (i == 10) {
            // The later of two names alike but for case wins, under the first one's name.
            w.addFile("units/ARMCOM.FBI", "first");
            w.addFile("units/armcom.fbi", "second");
            expected << QStringLiteral("ARMCOM.FBI");
        }
        if (i == 20) {
            // A file too large to go whole, then one alike but for case.
            w.addFile("units/Big.fbi", QByteArray(1024 * 1024, 'b'));
            w.addFile("units/BIG.FBI", "small");
            expected << QStringLiteral("Big.fbi");
        }
        if (i == 30)
            w.addFile("units/BAD.FBI", QByteArray(5000, 'x'));
    }
    HpiWriter::Layout lay;
    QByteArray archive = w.build(&lay);
    const std::uint32_t payload = lay.fileData["units/BAD.FBI"] + 4 + 19;
    // Only a byte of the file's data is changed, not its record, so BAD.FBI is listed like the
    // others and fails when it is decoded. Adding one gives a different value for each byte, as
    // 255 wraps to 0, so the damage does not depend on what was there.
    HpiWriter::setPlainByte(archive, payload,
                            std::uint8_t(HpiWriter::plainByte(archive, payload) + 1));
    QVERIFY(writeBytes(fx.game.path() + QStringLiteral("/totala1.hpi"), archive));

    // The second round finds the files of the first in place and must end with the same files,
    // note and bar. The unchanged ones still move the bar.
    for (int run = 0; run < 2; ++run) {
        SilentProgress progress;
        QStringList notes;
        extractArchiveFiles(fx.defs, progress, "units", "*.hpi", ".fbi", QString(),
                            [&](const QString &n) { notes << n; });
        QStringList files = expected;
        // The names are not padded, so U10.FBI sorts before U2.FBI. Sorting by character code
        // matches the order in which unitsFiles lists them.
        std::sort(files.begin(), files.end());
        QCOMPARE(unitsFiles(fx.program), files);
        QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/ARMCOM.FBI"))),
                 QByteArray("second"));
        QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/Big.fbi"))), QByteArray("small"));
        QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/U59.FBI"))),
                 QByteArray("UnitName=U59;"));
        QCOMPARE(notes, QStringList({QStringLiteral("Skipped: 'BAD.FBI' in '%1' cannot be read: "
                                                    "damaged (bad chunk checksum)")
                                         .arg(QDir::toNativeSeparators(
                                             fx.game.path() + QStringLiteral("/totala1.hpi")))}));
        // 60 numbered files, two spellings each of ARMCOM.FBI and BIG.FBI, and BAD.FBI make 65: a
        // file that fails or is replaced later still moves the bar by one.
        QCOMPARE(progress.value(), 65);
    }
}

void ImportPassesTest::safeNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << QByteArray("ARMCOM.FBI") << true;
    // Two dots are refused only when they are the whole name. Inside a name they do not lead out
    // of a folder.
    QTest::newRow("dots inside") << QByteArray("arm..com.fbi") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("dot") << QByteArray(".") << false;
    QTest::newRow("dotdot") << QByteArray("..") << false;
    // A separator of either kind is enough to refuse the name here. The check does not cut a
    // folder off; that is what plainEntryName does for package entries.
    QTest::newRow("slash") << QByteArray("../evil.fbi") << false;
    QTest::newRow("backslash") << QByteArray("..\\evil.fbi") << false;
    QTest::newRow("drive") << QByteArray("C:evil.fbi") << false;
    // The length is given because the array would otherwise end at the NUL and hold "a.fbi", a
    // name that passes.
    QTest::newRow("nul") << QByteArray("a.fbi\0x", 7) << false;
}

void ImportPassesTest::safeNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafeEntryName(name), safe);
}

// Shows how the path of a package entry becomes the name used in Units: all up to the last slash
// or backslash is dropped, and what is left must be a usable name. An empty result means that
// there is none.
void ImportPassesTest::plainEntryNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("folder") << "sub/armnew.fbi"
                            << "armnew.fbi";
    QTest::newRow("backslash") << "sub\\deep\\ARMNEW.FBI"
                               << "ARMNEW.FBI";
    // The part that leads upwards is cut off with the rest of the folder, so the entry is still
    // taken, under its last part only.
    QTest::newRow("escape") << "../evil.fbi"
                            << "evil.fbi";
    QTest::newRow("folder entry") << "sub/"
                                  << "";
    // Here the last part itself is "..", which is not a name for a file, so cutting the folder
    // does not help.
    QTest::newRow("dotdot") << "sub/.."
                            << "";
    QTest::newRow("dot") << "."
                         << "";
    // A NUL in the name is refused, one in the folder part is not looked at.
    QTest::newRow("nul in the name") << QString::fromLatin1("sub/a\0.fbi", 10) << "";
    // The length counts the NUL: s, NUL, b, the slash and the five characters of a.fbi make 9.
    QTest::newRow("nul in the folder") << QString::fromLatin1("s\0b/a.fbi", 9) << "a.fbi";
}

void ImportPassesTest::plainEntryNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(plainEntryName(path), name);
}

void ImportPassesTest::unzipProgressHandler_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status"); // "" = ignored
    QTest::newRow("inflating") << "  inflating: /p/Units/armnew.fbi  "
                               << "Unpacking 'Armnew.fbi' from '/p/pack.zip' ...";
    // Backslashes end the folder part too. Each word gets a capital and the rest small letters, so
    // "ARM NEW.FBI" is shown as "Arm New.fbi".
    QTest::newRow("backslashes") << "  inflating: C:\\p\\Units\\ARM NEW.FBI"
                                 << "Unpacking 'Arm New.fbi' from '/p/pack.zip' ...";
    // The blank at the end goes but the tabs stay, and a letter after a tab is treated as the
    // start of a word.
    QTest::newRow("only blanks trimmed") << "  inflating: /p/Units/\tarm\tnew.fbi\t "
                                         << "Unpacking '\tArm\tNew.fbi\t' from '/p/pack.zip' ...";
    QTest::newRow("other case") << "  Inflating: /p/Units/armnew.fbi"
                                << "";
    QTest::newRow("other message") << "  extracting: /p/Units/armnew.fbi"
                                   << "";
}

void ImportPassesTest::unzipProgressHandler()
{
    QFETCH(QString, message);
    QFETCH(QString, status);
    ZipPackage unzip;
    // The path is only shown in the status; the package is not opened, so it need not exist.
    unzip.setZipFile(QStringLiteral("/p/pack.zip"));
    RecordingProgress progress;
    unzipProgress(progress, unzip, 1, message);
    // A message that is ignored must leave the bar alone as well, although the count passed in was
    // 1.
    if (status.isEmpty()) {
        QVERIFY(progress.statuses.isEmpty());
        QCOMPARE(progress.value(), 0);
    } else {
        QCOMPARE(progress.statuses, QStringList({status}));
        QCOMPARE(progress.value(), 1);
    }
}

void ImportPassesTest::unzipNeverReplaces()
{
    TempProgramDir dir;
    QVERIFY(dir.writeFile(QStringLiteral("Units/ARMNEW.FBI"), "mine"));
    // One entry meets a file that was there before; the other lands and then stands in the way of
    // the entry in b.zip. Between them they cover files from before the run and files from an
    // earlier package.
    QVERIFY(writeZipFixture(dir.path(QStringLiteral("a.zip")),
                            {{"x/armnew.fbi", "first", {}}, {"y/ARMNEW.PCX", "pic", {}}}));
    QVERIFY(writeZipFixture(dir.path(QStringLiteral("b.zip")), {{"armnew.pcx", "second", {}}}));
    ZipPackage unzip;
    QStringList messages;
    unzip.onProgress = [&](int count, const QString &m) {
        // A failed comparison here returns from the callback only, so the extraction goes on, but
        // the test is still marked as failed.
        QCOMPARE(count, 1);
        messages << m;
    };
    unzip.setUnzipFolder(dir.unitsDir());
    unzip.setZipFile(dir.path(QStringLiteral("a.zip")));
    // Works without a call to readDirectory before it, and a file that is passed by because its
    // name is taken does not make the result a failure.
    QVERIFY(unzip.extractAll());
    // Changing the package keeps the target folder, which is set only once.
    unzip.setZipFile(dir.path(QStringLiteral("b.zip")));
    QVERIFY(unzip.extractAll());
    QCOMPARE(unitsFiles(dir), QStringList({"ARMNEW.FBI", "ARMNEW.PCX"}));
    QCOMPARE(fileBytes(dir.path(QStringLiteral("Units/ARMNEW.FBI"))), QByteArray("mine"));
    QCOMPARE(fileBytes(dir.path(QStringLiteral("Units/ARMNEW.PCX"))), QByteArray("pic"));
    QCOMPARE(messages, QStringList({"  inflating: " +
                                    QDir::toNativeSeparators(dir.unitsDir() + "/ARMNEW.PCX")}));
}

void ImportPassesTest::unzipFolderOnlyAndDamaged()
{
    TempProgramDir dir;
    QVERIFY(writeZipFixture(dir.path(QStringLiteral("f.zip")), {{"a/", {}, {}}, {"a/b/", {}, {}}}));
    ZipPackage unzip;
    unzip.setZipFile(dir.path(QStringLiteral("f.zip")));
    QVERIFY(unzip.readDirectory());
    QCOMPARE(unzip.fileCount(), 0);
    QVERIFY(writeZipFixture(dir.path(QStringLiteral("g.zip")),
                            {{"sub/", {}, {}}, {"sub/a.fbi", "a", {}}, {"b.pcx", "b", {}}}));
    unzip.setZipFile(dir.path(QStringLiteral("g.zip")));
    QVERIFY(unzip.readDirectory());
    // The folder entry is not in the list, so the first element is a.fbi. Its folder is kept apart
    // from the name and without the slash at the end.
    QCOMPARE(unzip.fileCount(), 2);
    QCOMPARE(unzip.entries()[0].fileName, QStringLiteral("a.fbi"));
    QCOMPARE(unzip.entries()[0].folder, QStringLiteral("sub"));
    QCOMPARE(unzip.entries()[0].size, qint64(1));
    // Writing ZipFile empties the list.
    unzip.setZipFile(dir.path(QStringLiteral("f.zip")));
    QCOMPARE(unzip.fileCount(), 0);

    // It begins like a package but has no directory to list. The error must name the file, and the
    // attempt to extract must fail without leaving anything in Units.
    QVERIFY(dir.writeFile(QStringLiteral("bad.zip"), "PK\x03\x04 not really"));
    unzip.setZipFile(dir.path(QStringLiteral("bad.zip")));
    const Result listed = unzip.readDirectory();
    QVERIFY(!listed);
    QCOMPARE(unzip.fileCount(), 0);
    QVERIFY(listed.error.contains(QStringLiteral("bad.zip")));
    unzip.setUnzipFolder(dir.unitsDir());
    QVERIFY(!unzip.extractAll());
    QVERIFY(unitsFiles(dir).isEmpty());
}

void ImportPassesTest::unzipSkipsEncrypted()
{
    // Whether encrypted entries can be written depends on how libzip was built, so the test is
    // skipped where its fixture cannot be made.
    if (!zipCanEncrypt())
        QSKIP("this libzip cannot write encrypted entries");
    TempProgramDir dir;
    QVERIFY(writeZipFixture(dir.path(QStringLiteral("e.zip")),
                            {{"secret.fbi", "hidden", "pw"}, {"open.fbi", "open", {}}}));
    ZipPackage unzip;
    unzip.setZipFile(dir.path(QStringLiteral("e.zip")));
    QVERIFY(unzip.readDirectory());
    // Encrypted entries are listed and counted like the others and only marked; they are passed by
    // when extracting, without a progress message.
    QCOMPARE(unzip.fileCount(), 2);
    QVERIFY(unzip.entries()[0].encrypted);
    QStringList messages;
    unzip.onProgress = [&](int, const QString &m) { messages << m; };
    unzip.setUnzipFolder(dir.unitsDir());
    unzip.extractAll();
    QCOMPARE(unitsFiles(dir), QStringList({"open.fbi"}));
    QCOMPARE(messages.size(), 1);
}

void ImportPassesTest::unzipBoundsEntriesAndPackage()
{
    TempProgramDir dir;
    const QByteArray zeros(17 * 1024 * 1024, '\0');
    QVERIFY(writeZipFixture(dir.path(QStringLiteral("made.zip")), {{"a.fbi", "first", {}},
                                                                   {"huge.fbi", "claims much", {}},
                                                                   {"bomb.fbi", zeros, {}},
                                                                   {"z.fbi", "after", {}}}));
    QByteArray made = fileBytes(dir.path(QStringLiteral("made.zip")));
    QVERIFY(made.size() < 100 * 1024); // 17 MiB of zeros inflate from a few KB
    // One byte above the cap for a single entry. It is refused by the size it declares, and unlike
    // the bound on the whole package this does not stop the entries after it.
    made = withDeclaredSize(made, "huge.fbi", quint32(kMaxPackageEntry + 1));
    const QString small = dir.path(QStringLiteral("lies.zip"));
    // The bomb claims 1,000 bytes: only counting what it inflates stops it.
    QVERIFY(writeBytes(small, withDeclaredSize(made, "bomb.fbi", 1000)));
    const QString honest = dir.path(QStringLiteral("honest.zip"));
    QVERIFY(writeBytes(honest, made));

    // The honest package declares the 17 MiB, the other 1,000 bytes. Both must end the same way,
    // with the same problems in the same order.
    for (const QString &package : {small, honest}) {
        // Files are not replaced, so what the package before left behind would hide whether this
        // one wrote anything.
        QDir(dir.unitsDir()).removeRecursively();
        QDir().mkpath(dir.unitsDir());
        ZipPackage unzip;
        unzip.setUnzipFolder(dir.unitsDir());
        unzip.setZipFile(package);
        QVERIFY(!unzip.extractAll());
        // The entry before is kept; the one past the package's bound is gone
        // with its partial file, and the rest of the package is skipped.
        QCOMPARE(unitsFiles(dir), QStringList({"a.fbi"}));
        const QString shown = QDir::toNativeSeparators(package);
        QCOMPARE(unzip.problems(),
                 QStringList({"'huge.fbi' in '" + shown +
                                  "' is larger than 256 MiB, the most a package entry may be",
                              "'bomb.fbi' in '" + shown +
                                  "': the package inflates to more than 100 times its size; "
                                  "the rest of it is skipped"}));
    }
    // 100 times 1,000 is 100,000, below the floor, so the floor applies. For a package as large as
    // the floor itself, the multiple applies.
    QCOMPARE(packageInflateLimit(1000), kMinPackageInflateLimit);
    QCOMPARE(packageInflateLimit(kMinPackageInflateLimit), 100 * kMinPackageInflateLimit);

    // Through the import, every refused entry is a note.
    QDir(dir.unitsDir()).removeRecursively();
    QDir().mkpath(dir.unitsDir());
    // The import takes the packages it finds in the program folder. With these two removed only
    // honest.zip is left, which accounts for exactly two notes.
    QFile::remove(small);
    QFile::remove(dir.path(QStringLiteral("made.zip")));
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    SilentProgress progress;
    QStringList notes;
    runImport(defs, progress, [&](const QString &n) { notes << n; });
    QCOMPARE(notes.size(), 2);
    QVERIFY(notes[0].startsWith(QStringLiteral("Skipped: 'huge.fbi' in '")));
    QVERIFY(notes[1].startsWith(QStringLiteral("Skipped: 'bomb.fbi' in '")));
}

void ImportPassesTest::unzipRefusesOverlappingEntries()
{
    TempProgramDir dir;
    QVERIFY(writeZipFixture(dir.path(QStringLiteral("two.zip")),
                            {{"a.fbi", "same data", {}}, {"b.fbi", "same data", {}}}));
    QByteArray zip = fileBytes(dir.path(QStringLiteral("two.zip")));
    // b's record points at a's local header and data.
    const ZipHeaders a = zipHeaders(zip, "a.fbi");
    const ZipHeaders b = zipHeaders(zip, "b.fbi");
    QVERIFY(a.local >= 0 && b.central >= 0);
    // Offset 42 of a central record holds the place of the entry's local header. With a's offset
    // there, two records share one stretch of data, while sizes and checksum still fit because
    // both files have the same content.
    setU32(zip, b.central + 42, quint32(a.local));
    QVERIFY(u32(zip, b.central + 42) == quint32(a.local));
    QVERIFY(writeBytes(dir.path(QStringLiteral("overlap.zip")), zip));
    ZipPackage unzip;
    unzip.setZipFile(dir.path(QStringLiteral("overlap.zip")));
    const Result listed = unzip.readDirectory();
    // The package is refused as a whole when it is listed, so not even a.fbi, whose own record is
    // in order, lands.
    QVERIFY(!listed);
    QVERIFY(listed.error.contains(QStringLiteral("overlap.zip")));
    unzip.setUnzipFolder(dir.unitsDir());
    QVERIFY(!unzip.extractAll());
    QVERIFY(unitsFiles(dir).isEmpty());
    std::vector<UnzipEntry> entries;
    // Listing the same bytes from memory must give the same answer as listing the file.
    QVERIFY(!listZipData(zip, &entries));
}

void ImportPassesTest::archiveCapsUnitFilesAndPictures()
{
    Fixture fx;
    HpiWriter w;
    const QByteArray unitCap(int(kMaxImportedUnitFile), '\0');
    const QByteArray pictureCap(int(kMaxImportedPicture), '\0');
    // A file exactly at the cap is still taken; one byte more is refused. The picture below is
    // tested the same way against its own, smaller cap.
    w.addFile("units/EDGE.FBI", unitCap);
    w.addFile("units/BIG.FBI", unitCap + 'x');
    w.addFile("units/SMALL.FBI", "UnitName=SMALL;");
    w.addFile("unitpics/EDGE.PCX", pictureCap);
    w.addFile("unitpics/BIG.PCX", pictureCap + 'x');
    fx.archive(QStringLiteral("totala1.hpi"), w);
    SilentProgress progress;
    QStringList notes;
    runImport(fx.defs, progress, [&](const QString &n) { notes << n; });
    // SMALL.FBI comes after the file that is too large, so its presence shows that a refusal does
    // not end the pass.
    QCOMPARE(unitsFiles(fx.program), QStringList({"EDGE.FBI", "EDGE.PCX", "SMALL.FBI"}));
    QCOMPARE(QFileInfo(fx.program.path(QStringLiteral("Units/EDGE.FBI"))).size(),
             kMaxImportedUnitFile);
    QCOMPARE(notes, QStringList({"Skipped: 'BIG.FBI' in 'totala1.hpi' is larger than 16 MiB, "
                                 "the most a unit file may be",
                                 "Skipped: 'BIG.PCX' in 'totala1.hpi' is larger than 8 MiB, "
                                 "the most a unit picture may be"}));
}

void ImportPassesTest::archiveSharedDataBoundedAcrossPasses()
{
    // Four unit files and a picture over one block of 4 MiB: the archive is a
    // few KB, so its budget pays for the first file only.
    Fixture fx;
    HpiWriter w;
    const QByteArray block(4 * 1024 * 1024, '\0');
    w.addFile("units/A.FBI", block);
    // The one-byte contents are placeholders: only the records are wanted, and they are
    // overwritten below.
    for (const char *path : {"units/B.FBI", "units/C.FBI", "units/D.FBI", "unitpics/A.PCX"})
        w.addFile(path, "x");
    HpiWriter::Layout lay;
    QByteArray bytes = w.build(&lay);
    const std::uint32_t record = lay.fileRecord["units/A.FBI"];
    for (const char *path : {"units/B.FBI", "units/C.FBI", "units/D.FBI", "unitpics/A.PCX"}) {
        // These bytes hold where the file's data lies, its size and how it is packed. After the
        // copy all five entries describe the same 4 MiB, though the archive holds it only once.
        for (std::uint32_t k = 0; k < 9; ++k)
            HpiWriter::setPlainByte(bytes, lay.fileRecord[path] + k,
                                    HpiWriter::plainByte(bytes, record + k));
    }
    QVERIFY(writeBytes(fx.game.path() + QStringLiteral("/totala1.hpi"), bytes));
    // The budget must pay for one block but not for two. With the multiple of 1032 that the note
    // names, the archive has to be between 4,065 and 8,128 bytes; outside that range the expected
    // list would be wrong.
    QVERIFY(qint64(bytes.size()) * kArchiveDecodeMultiple < 2 * qint64(block.size()));
    QVERIFY(qint64(bytes.size()) * kArchiveDecodeMultiple >= qint64(block.size()));
    SilentProgress progress;
    QStringList notes;
    runImport(fx.defs, progress, [&](const QString &n) { notes << n; });
    QCOMPARE(unitsFiles(fx.program), QStringList({"A.FBI"}));
    QCOMPARE(fileBytes(fx.program.path(QStringLiteral("Units/A.FBI"))), block);
    QStringList expected;
    // The picture is refused too, though it belongs to a later pass: within one run the archive's
    // budget is shared by its passes and not renewed. Notes come in pass order, so A.PCX is last.
    for (const char *name : {"B.FBI", "C.FBI", "D.FBI", "A.PCX"})
        expected << QStringLiteral("Skipped: '%1' in 'totala1.hpi': the archive's files would "
                                   "decode to more than 1032 times its size")
                        .arg(QLatin1String(name));
    QCOMPARE(notes, expected);

    // Each pass alone, with a budget of its own, is bound the same way.
    QDir(fx.program.unitsDir()).removeRecursively();
    // Emptied first, so that A.FBI below can only come from this pass.
    QDir().mkpath(fx.program.unitsDir());
    extractArchiveFiles(fx.defs, progress, "units", "*.hpi", ".fbi", QString());
    QCOMPARE(unitsFiles(fx.program), QStringList({"A.FBI"}));
}

void ImportPassesTest::summaryCountsEveryFile()
{
    Fixture fx;
    HpiWriter w;
    w.addFile("units/NEW.FBI", "game new");
    w.addFile("units/OLD.FBI", "game old");
    w.addFile("units/SAME.FBI", "same");
    w.addFile("units/DIR.FBI", "a folder is in the way");
    fx.archive(QStringLiteral("totala1.hpi"), w);
    QVERIFY(fx.program.writeFile(QStringLiteral("Units/old.fbi"), "mine"));
    QVERIFY(fx.program.writeFile(QStringLiteral("Units/SAME.FBI"), "same"));
    // A folder with the unit file's name cannot be replaced by a file, which gives the one write
    // failure. It is not in the list of files below because unitsFiles leaves folders out.
    QVERIFY(QDir().mkpath(fx.program.path(QStringLiteral("Units/dir.fbi"))));
    QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("a.zip")),
                            {{"pack/added.fbi", "zip added", {}},
                             {"pack/new.fbi", "zip new", {}},
                             {"pack/C:evil.fbi", "evil", {}},
                             {"pack/huge.fbi", "claims much", {}}}));
    // The package is read and patched before writeBytes opens it, as the arguments are worked out
    // before the call, so the file can be written over itself.
    QVERIFY(writeBytes(fx.program.path(QStringLiteral("a.zip")),
                       withDeclaredSize(fileBytes(fx.program.path(QStringLiteral("a.zip"))),
                                        "pack/huge.fbi", quint32(kMaxPackageEntry + 1))));
    // Claims more than the package may inflate: the rest is skipped.
    QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("b.zip")),
                            {{"bound.fbi", "claims much", {}}, {"after.fbi", "after", {}}}));
    // One byte above the floor is below the cap for a single entry, so only the bound of the
    // package can refuse it. after.fbi is then skipped without being counted: the count for that
    // reason stays 1.
    QVERIFY(writeBytes(fx.program.path(QStringLiteral("b.zip")),
                       withDeclaredSize(fileBytes(fx.program.path(QStringLiteral("b.zip"))),
                                        "bound.fbi", quint32(kMinPackageInflateLimit + 1))));
    SilentProgress progress;
    QStringList notes;
    const ImportSummary summary =
        runImport(fx.defs, progress, [&](const QString &n) { notes << n; });
    QCOMPARE(unitsFiles(fx.program), QStringList({"NEW.FBI", "SAME.FBI", "added.fbi", "old.fbi"}));
    QCOMPARE(summary.taken, 2);     // NEW.FBI, added.fbi
    QCOMPARE(summary.replaced, 1);  // old.fbi
    QCOMPARE(summary.unchanged, 2); // SAME.FBI, and NEW.FBI for the package's new.fbi
    QCOMPARE(summary.writeFailures, 1);
    QCOMPARE(summary.skippedFor(SkipReason::NotPlainName), 1);
    QCOMPARE(summary.skippedFor(SkipReason::TooLarge), 1);
    QCOMPARE(summary.skippedFor(SkipReason::PackageBound), 1);
    QCOMPARE(summary.skippedFor(SkipReason::DecodeBudget), 0);
    QCOMPARE(summary.skippedFor(SkipReason::Encrypted), 0);
    // A note for each refused or failed file, none for the name that is not plain.
    QCOMPARE(notes.size(), 3);
}

namespace {
// Says it is cancelled once the bar has reached a value.
class CancellingProgress : public SilentProgress {
public:
    // The value at which to stop; a negative one means never.
    explicit CancellingProgress(int at) : m_at(at) {}
    // The bar is read afresh at each call, so the answer changes during the run. Without the first
    // test a value of -1 would cancel at once, since the bar starts at 0.
    bool cancelled() const override { return m_at >= 0 && value() >= m_at; }

private:
    int m_at;
};
} // namespace

void ImportPassesTest::cancelStopsBetweenFiles_data()
{
    QTest::addColumn<int>("cancelAt"); // bar value; -1: never
    QTest::addColumn<QStringList>("files");
    QTest::newRow("never") << -1 << QStringList{"A.FBI", "b.fbi", "c.fbi", "d.fbi"};
    // The bar's starting value already meets the limit, so not even the first file is taken.
    QTest::newRow("at once") << 0 << QStringList{};
    QTest::newRow("after the archive's file") << 1 << QStringList{"A.FBI"};
    // The bar stands at 2 in the middle of pack.zip. Neither c.fbi from the same package nor d.fbi
    // from the next one may follow.
    QTest::newRow("after a package's file") << 2 << QStringList{"A.FBI", "b.fbi"};
}

void ImportPassesTest::cancelStopsBetweenFiles()
{
    QFETCH(int, cancelAt);
    QFETCH(QStringList, files);
    Fixture fx;
    HpiWriter w;
    w.addFile("units/A.FBI", "a");
    fx.archive(QStringLiteral("totala1.hpi"), w);
    QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("pack.zip")),
                            {{"b.fbi", "b", {}}, {"c.fbi", "c", {}}}));
    QVERIFY(writeZipFixture(fx.program.path(QStringLiteral("z.zip")), {{"d.fbi", "d", {}}}));
    CancellingProgress progress(cancelAt);
    const ImportSummary summary = runImport(fx.defs, progress);
    QCOMPARE(unitsFiles(fx.program), files);
    // A cancelled run still returns its summary, which must count just the files that landed
    // before the stop.
    QCOMPARE(summary.taken, int(files.size()));
}

// Runs the tests with a core application and no window system, so they need no display.
QTEST_GUILESS_MAIN(ImportPassesTest)
#include "import_passes_test.moc"
