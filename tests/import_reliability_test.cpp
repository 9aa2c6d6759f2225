#include "ArchiveBytes.h"
#include "HpiWriter.h"
#include "TestSupport.h"
#include "WriterSupport.h"
#include "ZipFixtures.h"

#include "core/Definitions.h"
#include "core/FileWriter.h"
#include "core/SystemFiles.h"
#include "import/HpiArchive.h"
#include "import/ImportRun.h"
#include "import/UnitsFolder.h"
#include "import/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// An import that meets a full disk, an archive nested too deep, another
// import at the same time, or what a killed run left.
namespace {
QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives a text of its own, so a compare tells it from an empty
    // file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
QStringList allNames(const QString &folder)
{
    // Hidden names count: the temporaries and the lock file begin with a dot, and a plain listing
    // would miss them.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool writeBytesTo(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

struct Fixture {
    TempProgramDir program;
    QTemporaryDir game;
    Definitions defs;
    QStringList notes;
    Fixture()
    {
        defs.ProgramDir = program.programDir();
        defs.TADirectory = game.path();
    }
    void archive(const QString &name, const HpiWriter &w) const
    {
        QFile f(game.path() + QLatin1Char('/') + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(w.build());
    }
    void run()
    {
        SilentProgress progress;
        runImport(defs, progress, [&](const QString &note) { notes << note; });
    }
};

// An archive with a unit file and a folder chain deeper than the reader
// walks, a file at its end.
HpiWriter deepArchive()
{
    HpiWriter w;
    w.addFile("Units/ARMCOM.FBI", "armcom");
    QByteArray path = "Units";
    // Units is folder 1 and f2 is folder 2, so the number in a name is its depth: f64 is the last
    // one inside the limit of 64, f65 the first past it.
    for (int depth = 2; depth <= 70; ++depth)
        path += "/f" + QByteArray::number(depth);
    w.addFile(path + "/deep.fbi", "deep");
    return w;
}
} // namespace

class ImportReliabilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void packageEntryOnFullDisk();
    void folderNestedTooDeepIsSkipped();
    void leftTemporariesRemoved();
    void innerCopyLeftRemoved_data();
    void innerCopyLeftRemoved();
    void secondImportWaits();
    void lockHeldOnce();
    void killedImportDoesNotBlock();
};

void ImportReliabilityTest::packageEntryOnFullDisk()
{
    TempProgramDir dir;
    QVERIFY(writeZipFixture(dir.path("p.zip"), {{"armnew.fbi", QByteArray(200000, 'x'), {}}}));
    ZipPackage unzip;
    unzip.setZipFile(dir.path("p.zip"));
    unzip.setUnzipFolder(dir.unitsDir());
    const bool ok = [&] {
        const FullDisk disk(1000);
        return bool(unzip.extractAll());
    }();
    QVERIFY(!ok);
    QCOMPARE(unzip.problems().size(), 1);
    const QString problem = unzip.problems().first();
    QVERIFY2(problem.contains("armnew.fbi") && problem.endsWith(": No space left on device"),
             qPrintable(problem));
    QVERIFY(allNames(dir.unitsDir()).isEmpty()); // no partial file, no temporary
}

void ImportReliabilityTest::folderNestedTooDeepIsSkipped()
{
    // The one folder past the limit is left out with a note; the archive's
    // other files are read.
    HpiArchive archive;
    const Result opened = openArchiveBytes(archive, deepArchive().build(), "deep.hpi");
    QVERIFY2(opened, qPrintable(opened.error));
    QCOMPARE(archive.notes(), QStringList{"'f65' in 'deep.hpi': a folder nested deeper than 64 "
                                          "folders"});
    HpiEntry entry;
    QVERIFY(archive.find("units/armcom.fbi", &entry));
    QVERIFY(archive.find("units/f2/f3", &entry));
    QVERIFY(!archive.find("units/f2/f3/f4/f5/f6/f7/f8/f9/f10/f11/f12/f13/f14/f15/f16/f17/f18/"
                          "f19/f20/f21/f22/f23/f24/f25/f26/f27/f28/f29/f30/f31/f32/f33/f34/f35/"
                          "f36/f37/f38/f39/f40/f41/f42/f43/f44/f45/f46/f47/f48/f49/f50/f51/f52/"
                          "f53/f54/f55/f56/f57/f58/f59/f60/f61/f62/f63/f64/f65",
                          &entry));

    // The import takes the unit file and passes the note on.
    Fixture fx;
    fx.archive("totala1.hpi", deepArchive());
    fx.run();
    QCOMPARE(fileBytes(fx.program.path("Units/ARMCOM.FBI")), QByteArray("armcom"));
    QVERIFY2(fx.notes.contains("Skipped: 'f65' in '" +
                               QDir::toNativeSeparators(fx.game.path() + "/totala1.hpi") +
                               "': a folder nested deeper than 64 folders"),
             qPrintable(fx.notes.join('\n')));
}

void ImportReliabilityTest::leftTemporariesRemoved()
{
    Fixture fx;
    HpiWriter w;
    w.addFile("Units/ARMCOM.FBI", "armcom");
    fx.archive("totala1.hpi", w);
    const QString units = fx.program.unitsDir();
    // The prefix alone does not make a temporary: with six letters and digits after it the file
    // goes, while the longer tail with an extension stays.
    QVERIFY(fx.program.writeFile("Units/.quarnel-Ab12Cd", "half a file"));
    QVERIFY(fx.program.writeFile("Units/.quarnel-notmine.txt", "someone's"));
    QVERIFY(QDir().mkpath(units + "/.quarnel-Xy34Zw")); // a folder is no temporary file
    fx.run();
    // Capitals sort before small letters, so Xy34Zw comes before notmine. The full list also shows
    // that the run left no lock file or temporary of its own.
    QCOMPARE(allNames(units),
             (QStringList{".quarnel-Xy34Zw", ".quarnel-notmine.txt", "ARMCOM.FBI"}));
}

void ImportReliabilityTest::innerCopyLeftRemoved_data()
{
    QTest::addColumn<QString>("left"); // what a killed import left at the copies' folder
    QTest::newRow("a folder with a copy") << "copy";
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("a file") << "file";
}

void ImportReliabilityTest::innerCopyLeftRemoved()
{
    // What stands at the copies' folder when the import starts is what a
    // killed one left: removed under the lock, never followed. A package's
    // inner archive is copied there, read and removed again.
    QFETCH(QString, left);
    Fixture fx;
    HpiWriter inner;
    inner.addFile("units/NEWUNIT.FBI", "ufo newunit");
    QVERIFY(writeZipFixture(fx.program.path("pack.zip"), {{"NewUnit.ufo", inner.build(), {}}}));
    const QString units = fx.program.unitsDir();
    const QString copies = innerCopyFolder(units);
    QTemporaryDir outside;
    QVERIFY(writeBytesTo(outside.path() + "/keep.ufo", "keep me"));
    if (left == "copy") {
        QVERIFY(QDir().mkpath(copies));
        QVERIFY(writeBytesTo(copies + "/OLD.ufo", QByteArray(100000, 'x')));
    } else if (left == "link") {
        QVERIFY(QFile::link(outside.path(), copies));
    } else {
        QVERIFY(writeBytesTo(copies, "junk"));
    }
    fx.run();
    QCOMPARE(allNames(units), QStringList{"NEWUNIT.FBI"});
    QCOMPARE(fileBytes(units + "/NEWUNIT.FBI"), QByteArray("ufo newunit"));
    QCOMPARE(fileBytes(outside.path() + "/keep.ufo"), QByteArray("keep me"));
}

void ImportReliabilityTest::secondImportWaits()
{
    // A child process holds the lock for a moment, as a running import does;
    // this import waits for it, says so, and then runs.
    Fixture fx;
    HpiWriter w;
    w.addFile("Units/ARMCOM.FBI", "armcom");
    fx.archive("totala1.hpi", w);
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t pid = ::fork();
    // The child ends with _exit, never by returning: a return would run the Fixture's destructors,
    // delete the folders the parent still uses, and carry on with the remaining tests.
    if (pid == 0) {
        QLockFile held(importLockPath(fx.defs));
        const bool locked = held.tryLock(0);
        const char c = locked ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1 || !locked)
            ::_exit(1);
        ::usleep(700 * 1000);
        // Released by hand, as _exit runs no destructors and the lock file would stay.
        held.unlock();
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    // Blocks until the child has tried the lock. With the parent's write end closed, a child that
    // dies early gives 0 bytes here instead of a hang.
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    ::close(ready[0]);
    QCOMPARE(c, 'y');
    fx.run();
    int status = 0;
    ::waitpid(pid, &status, 0);
    QVERIFY(fx.notes.contains("Waiting for another import into '" +
                              QDir::toNativeSeparators(fx.program.unitsDir()) + "' to finish..."));
    QCOMPARE(fileBytes(fx.program.path("Units/ARMCOM.FBI")), QByteArray("armcom"));
    QVERIFY(!QFileInfo::exists(importLockPath(fx.defs)));
}

void ImportReliabilityTest::lockHeldOnce()
{
    TempProgramDir dir;
    const QString path = dir.path("Units/.quarnel.lock");
    ProcessLock first(path), second(path);
    QCOMPARE(first.tryLock(), ProcessLock::Outcome::Locked);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(second.tryLock(), ProcessLock::Outcome::Busy);
    QVERIFY(!second.isLocked());
    first.unlock();
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(second.tryLock(), ProcessLock::Outcome::Locked);
    second.unlock();
    QVERIFY(!QFileInfo::exists(path));
    // No file can be made there: no lock, and no wait either.
    ProcessLock nowhere(dir.path("no/such/folder/.quarnel.lock"));
    QCOMPARE(nowhere.tryLock(), ProcessLock::Outcome::Failed);
}

void ImportReliabilityTest::killedImportDoesNotBlock()
{
    // A run killed while it held the lock leaves its file; the next run
    // takes the lock at once.
    Fixture fx;
    HpiWriter w;
    w.addFile("Units/ARMCOM.FBI", "armcom");
    fx.archive("totala1.hpi", w);
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ProcessLock held(importLockPath(fx.defs));
        const char c = held.tryLock() == ProcessLock::Outcome::Locked ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1)
            ::_exit(1);
        // Waits for SIGKILL, which lets no handler or destructor run, so the lock file stays
        // behind.
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    ::close(ready[0]);
    ::kill(pid, SIGKILL);
    // The dead child is collected before the import starts: until then its process id still
    // exists, and a check by id could take the holder for alive.
    int status = 0;
    ::waitpid(pid, &status, 0);
    QCOMPARE(c, 'y');
    fx.run();
    // A wait would have left a note.
    QVERIFY2(fx.notes.isEmpty(), qPrintable(fx.notes.join('\n')));
    QCOMPARE(fileBytes(fx.program.path("Units/ARMCOM.FBI")), QByteArray("armcom"));
    QVERIFY(!QFileInfo::exists(importLockPath(fx.defs)));
}

QTEST_GUILESS_MAIN(ImportReliabilityTest)
#include "import_reliability_test.moc"
