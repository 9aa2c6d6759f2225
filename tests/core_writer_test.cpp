/*
 * Checks that a save either puts the complete new bytes under the target's name or leaves what
 * stood there untouched. Some tests go through writeWholeFile in one call; the others drive a
 * FileWriter in its order of setExisting, open, write, finish where wanted, then commit, which
 * alone makes the new bytes visible. By default a link is followed to the file it names, while a
 * CacheFile replaces the link itself. Tests work in temporary program folders of their own and
 * mostly compare the result or its message, the bytes on disk, and the folder's full listing,
 * which shows up any temporary left behind.
 */
#include "ChildProcess.h"
#include "TestSupport.h"
#include "WriterSupport.h"

#include "core/FileWriter.h"
#include "core/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A file that can't be opened gives a marker and not empty bytes, so a missing file can't pass for
// an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every name in a folder, hidden ones too: a temporary file left is a fault.
QStringList allNames(const QString &folder)
{
    // Hidden is needed because the writer's temporaries start with a dot, and System because Qt
    // lists pipes and broken links only with it. Sorting by name lets callers compare with a fixed
    // list.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace

class CoreWriterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void userFileTargets_data();
    void userFileTargets();
    void cacheFileReplacesLink();
    void keepExisting();
    void newCacheFileInPlace();
    void permissionsKept();
    void failurePartWayKeepsOld_data();
    void failurePartWayKeepsOld();
    void missingFolderNamed();
    void finishBeforeCommit();
    void readOnlyTargets();
    void goneWritersTemporariesRemoved();
    void systemPathsNamed_data();
    void systemPathsNamed();
};

// Each row names what is put at out.bin, and userFileTargets builds it from that word. The refusal
// is only the reason; the test wraps it in the full message with the path.
void CoreWriterTest::userFileTargets_data()
{
    QTest::addColumn<QString>("setup");   // what stands at out.bin before the write
    QTest::addColumn<QString>("refusal"); // "" when the write succeeds
    QTest::newRow("absent") << "absent"
                            << "";
    QTest::newRow("regular file") << "file"
                                  << "";
    QTest::newRow("link to a file") << "link"
                                    << "";
    QTest::newRow("link to a link to a file") << "link2"
                                              << "";
    QTest::newRow("link to nothing") << "dangling"
                                     << "";
    QTest::newRow("pipe") << "fifo"
                          << "it is a pipe, not a file";
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a file";
    QTest::newRow("link to a device") << "device"
                                      << "it is a device, not a file";
    // The kind that counts is that of the link's final target, so the message speaks of a pipe and
    // not of a link.
    QTest::newRow("link to a pipe") << "linkfifo"
                                    << "it is a pipe, not a file";
}

void CoreWriterTest::userFileTargets()
{
    QFETCH(QString, setup);
    QFETCH(QString, refusal);
    TempProgramDir dir;
    const QString out = dir.path("out.bin");
    const QString real = dir.path("real.bin");
    if (setup == "file") {
        QVERIFY(dir.writeFile("out.bin", "old"));
    } else if (setup == "link" || setup == "link2") {
        QVERIFY(dir.writeFile("real.bin", "old"));
        if (setup == "link2") {
            // The link texts are relative and resolve against the folder the links lie in, giving
            // out.bin to middle.bin to real.bin. Two hops show that the writer follows the chain
            // to its end and doesn't replace middle.bin.
            QVERIFY(QFile::link("real.bin", dir.path("middle.bin")));
            QVERIFY(QFile::link("middle.bin", out));
        } else {
            QVERIFY(QFile::link("real.bin", out));
        }
    } else if (setup == "dangling") {
        // real.bin is not made here, so the write has to create it through the link.
        QVERIFY(QFile::link("real.bin", out));
    } else if (setup == "fifo") {
        // A plain open of a pipe for writing waits for a reader, and none comes here: a writer
        // that didn't look at the kind first would hang the test and not fail it.
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
    } else if (setup == "linkfifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(real).constData(), 0600), 0);
        QVERIFY(QFile::link(real, out));
    } else if (setup == "folder") {
        QVERIFY(QDir().mkpath(out));
    } else if (setup == "device") {
        // The device takes any bytes and drops them, so writing through the link would report
        // success with nothing saved.
        QVERIFY(QFile::link("/dev/null", out));
    }
    // Taken after the setup, so a refused write can be shown to have added or removed no name.
    const QStringList before = allNames(dir.path("."));

    const Result r = writeWholeFile(out, "new bytes");
    if (!refusal.isEmpty()) {
        QVERIFY(!r.ok);
        QCOMPARE(
            r.error,
            QStringLiteral("Could not save '%1': %2.").arg(QDir::toNativeSeparators(out), refusal));
        QCOMPARE(allNames(dir.path(".")), before); // nothing beside it either
        return;
    }
    QVERIFY2(r.ok, qPrintable(r.error));
    // Only "link" and "link2" get here by the prefix; "linkfifo" has a refusal and returned above.
    if (setup.startsWith("link") || setup == "dangling") {
        // Followed: the link stays, the file it names holds the bytes.
        QVERIFY(QFileInfo(out).isSymLink());
        QCOMPARE(fileBytes(real), QByteArray("new bytes"));
    } else {
        QVERIFY(!QFileInfo(out).isSymLink());
        QCOMPARE(fileBytes(out), QByteArray("new bytes"));
    }
    QVERIFY(!allNames(dir.path(".")).join(' ').contains(FileWriter::temporaryPrefix()));
}

void CoreWriterTest::cacheFileReplacesLink()
{
    // A link in Units to a file elsewhere: the import's file replaces the
    // link and the file elsewhere stays as it was.
    TempProgramDir dir;
    QVERIFY(dir.writeFile("outside.txt", "keep me"));
    QVERIFY(QFile::link(dir.path("outside.txt"), dir.path("Units/ARMCOM.FBI")));
    // The default kind refuses a link to a device, but a cache file never looks through the link,
    // so this one is simply replaced by a regular file.
    QVERIFY(QFile::link("/dev/null", dir.path("Units/ARMCK.FBI")));
    for (const char *name : {"Units/ARMCOM.FBI", "Units/ARMCK.FBI"}) {
        const Result r = writeWholeFile(dir.path(name), "unit", FileWriter::Kind::CacheFile);
        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(!QFileInfo(dir.path(name)).isSymLink());
        QCOMPARE(fileBytes(dir.path(name)), QByteArray("unit"));
    }
    QCOMPARE(fileBytes(dir.path("outside.txt")), QByteArray("keep me"));
    QCOMPARE(allNames(dir.unitsDir()), (QStringList{"ARMCK.FBI", "ARMCOM.FBI"}));
}

// With Existing::Keep a commit that finds the name taken leaves that file alone and returns a
// result that is not ok. Callers must ask kept() to tell this from a real failure.
void CoreWriterTest::keepExisting()
{
    TempProgramDir dir;
    QVERIFY(dir.writeFile("Units/a.fbi", "old"));
    for (const char *name : {"Units/a.fbi", "Units/b.fbi"}) {
        FileWriter file(dir.path(name), FileWriter::Kind::CacheFile);
        file.setExisting(FileWriter::Existing::Keep);
        QVERIFY(file.open());
        QVERIFY(file.write("new"));
        const bool created = file.commit().ok;
        // For a.fbi commit is not ok and kept() is true; for b.fbi it is the other way round. The
        // two must never agree.
        QCOMPARE(created, !file.kept());
        QCOMPARE(created, QByteArray(name).endsWith("b.fbi"));
    }
    QCOMPARE(fileBytes(dir.path("Units/a.fbi")), QByteArray("old"));
    QCOMPARE(fileBytes(dir.path("Units/b.fbi")), QByteArray("new"));
    // The bytes written for a.fbi were not used, and their temporary must be gone as well.
    QCOMPARE(allNames(dir.unitsDir()), (QStringList{"a.fbi", "b.fbi"}));
}

void CoreWriterTest::newCacheFileInPlace()
{
    TempProgramDir dir;
    const QString path = dir.path("Units/ARMCOM.FBI");
    {
        FileWriter file(path, FileWriter::Kind::CacheFile);
        // The caller states that nothing has the name yet. The last part of this test shows that a
        // wrong statement still ends in a proper replacement.
        file.setExisting(FileWriter::Existing::NoneYet);
        QVERIFY(file.open());
        QVERIFY(file.write("unit"));
        QVERIFY(file.finish());
        // Not under its name until complete: no reader sees it part-written.
        QVERIFY(!allNames(dir.unitsDir()).contains("ARMCOM.FBI"));
        QVERIFY(file.commit());
    }
    QCOMPARE(fileBytes(path), QByteArray("unit"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    QCOMPARE(int(st.st_mode & 07777), 0644);

    // A failure part-way leaves nothing.
    {
        // Declared before the writer, so it is destroyed after it and the writer's own clean-up
        // still runs on the full disk.
        FullDisk disk(1000);
        FileWriter file(dir.path("Units/CORAK.FBI"), FileWriter::Kind::CacheFile);
        file.setExisting(FileWriter::Existing::NoneYet);
        QVERIFY(file.open());
        // The seam fails the write past the first buffer.
        QVERIFY(!file.write(QByteArray(300000, 'x')).ok);
        // A failed write has to stick: a caller that missed its result must not be able to commit
        // a part of the file.
        QVERIFY(!file.commit().ok);
    }
    QCOMPARE(allNames(dir.unitsDir()), QStringList{"ARMCOM.FBI"});

    // Something there after all is replaced as a cache file is, a link
    // never written through.
    QVERIFY(dir.writeFile("outside.txt", "keep me"));
    QVERIFY(QFile::link(dir.path("outside.txt"), dir.path("Units/ARMPW.FBI")));
    for (const char *name : {"Units/ARMCOM.FBI", "Units/ARMPW.FBI"}) {
        FileWriter file(dir.path(name), FileWriter::Kind::CacheFile);
        file.setExisting(FileWriter::Existing::NoneYet);
        QVERIFY(file.open());
        QVERIFY(file.write("new"));
        QVERIFY(file.commit());
        QVERIFY(!QFileInfo(dir.path(name)).isSymLink());
        QCOMPARE(fileBytes(dir.path(name)), QByteArray("new"));
    }
    QCOMPARE(fileBytes(dir.path("outside.txt")), QByteArray("keep me"));
    QCOMPARE(allNames(dir.unitsDir()), (QStringList{"ARMCOM.FBI", "ARMPW.FBI"}));
}

void CoreWriterTest::permissionsKept()
{
    TempProgramDir dir;
    QVERIFY(dir.writeFile("p.txt", "old"));
    // 0640 differs from the 0644 a new cache file gets above, so the final check can tell kept
    // permissions from fresh ones.
    QCOMPARE(::chmod(QFile::encodeName(dir.path("p.txt")).constData(), 0640), 0);
    QVERIFY(writeWholeFile(dir.path("p.txt"), "new"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(dir.path("p.txt")).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
}

// The test writes 300000 bytes in each row and every budget is below that, so each must fail. The
// cause is the system's text for the error number, which the message has to carry through.
void CoreWriterTest::failurePartWayKeepsOld_data()
{
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("cause");
    // A small file fails only at the final flush; a large one while writing.
    QTest::newRow("nothing fits") << qint64(0) << ENOSPC << "No space left on device";
    QTest::newRow("final flush") << qint64(1000) << ENOSPC << "No space left on device";
    QTest::newRow("past the first buffer") << qint64(200000) << ENOSPC << "No space left on device";
    QTest::newRow("quota") << qint64(10) << EDQUOT << "Disk quota exceeded";
}

void CoreWriterTest::failurePartWayKeepsOld()
{
    QFETCH(qint64, budget);
    QFETCH(int, error);
    QFETCH(QString, cause);
    TempProgramDir dir;
    QVERIFY(dir.writeFile("p.txt", "old profile"));
    const QString path = dir.path("p.txt");
    QByteArray big(300000, 'x');
    // A default Result counts as ok, which lets the loop start; it then stops at the first failed
    // write and r keeps that error.
    Result r;
    {
        // The scope ends both the writer and the simulated full disk before the checks, so the
        // listing below shows the folder after the writer's clean-up.
        FullDisk disk(budget, error);
        FileWriter file(path);
        QVERIFY(file.open());
        // Small writes, as the picture encoder and the archive reader do.
        for (qsizetype at = 0; r && at < big.size(); at += 1000)
            r = file.write(big.mid(at, 1000));
        // Commit runs only when all the writes went through. A failure may thus surface in write
        // or here, and the message must read the same from both.
        if (r)
            r = file.commit();
    }
    QVERIFY(!r.ok);
    QCOMPARE(r.error,
             QStringLiteral("Could not save '%1': %2.").arg(QDir::toNativeSeparators(path), cause));
    QCOMPARE(fileBytes(path), QByteArray("old profile"));
    QCOMPARE(allNames(dir.path(".")), (QStringList{"Units", "p.txt"}));
}

void CoreWriterTest::missingFolderNamed()
{
    TempProgramDir dir;
    // Two levels are missing: the writer must report this and not create the folders.
    const QString path = dir.path("no/such/p.txt");
    const Result r = writeWholeFile(path, "x");
    QVERIFY(!r.ok);
    QVERIFY2(r.error.startsWith(
                 QStringLiteral("Could not save '%1': ").arg(QDir::toNativeSeparators(path))),
             qPrintable(r.error));
    QVERIFY2(r.error.contains(QStringLiteral("does not exist")), qPrintable(r.error));
}

void CoreWriterTest::finishBeforeCommit()
{
    // Two files finished, then committed: the pair's old files stay until
    // both are complete.
    TempProgramDir dir;
    QVERIFY(dir.writeFile("a.txt", "old a"));
    FileWriter a(dir.path("a.txt"));
    QVERIFY(a.open());
    QVERIFY(a.write("new a"));
    // finish completes the new bytes but leaves the target alone. A caller with a pair of files
    // can finish both, learn of a full disk, and still have both old files.
    QVERIFY(a.finish());
    QCOMPARE(fileBytes(dir.path("a.txt")), QByteArray("old a"));
    QVERIFY(a.commit());
    QCOMPARE(fileBytes(dir.path("a.txt")), QByteArray("new a"));

    // Dropped without commit: nothing changes, nothing is left.
    {
        // The destructor of a finished but uncommitted writer must discard its temporary, so
        // leaving early is a way to cancel.
        FileWriter b(dir.path("a.txt"));
        QVERIFY(b.open());
        QVERIFY(b.write("never"));
        QVERIFY(b.finish());
    }
    QCOMPARE(fileBytes(dir.path("a.txt")), QByteArray("new a"));
    QCOMPARE(allNames(dir.path(".")), (QStringList{"Units", "a.txt"}));
}

void CoreWriterTest::readOnlyTargets()
{
    // The folder is made inside the lambda so that it belongs to whichever user runs the body;
    // made outside by root, nobody could not set it up. The checks return from the lambda when
    // they fail, so it has to return nothing.
    auto body = [] {
        TempProgramDir dir;
        QVERIFY(dir.writeFile("ro.txt", "old"));
        // Replacing a file by a rename needs rights on the folder only, so the system would allow
        // it here. The refusal has to come from the writer looking at the file's own permissions.
        QVERIFY(QFile::setPermissions(dir.path("ro.txt"), QFile::ReadOwner));
        const Result file = writeWholeFile(dir.path("ro.txt"), "new");
        QVERIFY(!file.ok);
        QVERIFY2(file.error.endsWith(QStringLiteral("the file is read-only.")),
                 qPrintable(file.error));
        QCOMPARE(fileBytes(dir.path("ro.txt")), QByteArray("old"));

        QVERIFY(QDir().mkpath(dir.path("ro")));
        QVERIFY(dir.writeFile("ro/x.txt", "old"));
        // Here x.txt itself stays writable and the folder is not, so no new file can be made
        // beside it.
        QVERIFY(QFile::setPermissions(dir.path("ro"), QFile::ReadOwner | QFile::ExeOwner));
        const Result folder = writeWholeFile(dir.path("ro/x.txt"), "new");
        // Write permission comes back before the checks, since a failing one returns at once and
        // the temporary folder could then not be emptied.
        QVERIFY(QFile::setPermissions(dir.path("ro"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(!folder.ok);
        QVERIFY2(folder.error.endsWith(QStringLiteral(": Permission denied.")),
                 qPrintable(folder.error));
        QCOMPARE(fileBytes(dir.path("ro/x.txt")), QByteArray("old"));
    };
    if (geteuid() != 0) {
        body();
        return;
    }
    // Root writes read-only files and folders: the case runs as nobody.
    const ChildRun run = runAsNobody(body);
    if (!run.started)
        QUARNEL_SKIP_OUTSIDE_CI(qPrintable(run.why));
    // Checks that fail in the child are not seen by this process; the exit code is what carries
    // them over.
    QCOMPARE(run.exitCode, 0);
}

void CoreWriterTest::goneWritersTemporariesRemoved()
{
    // A writer killed part-way leaves its temporary beside the file where
    // the system gives it a name: the next write to that folder removes it
    // once its writer is gone, never one whose writer still runs, nor a
    // name that is not the writer's.
    const pid_t gone = ::fork();
    // _exit leaves without running exit handlers or flushing the stdio buffers copied from the
    // parent, which could print the test's output twice.
    if (gone == 0)
        ::_exit(0);
    QVERIFY(gone > 0);
    int status = 0;
    // Until it is waited for, an ended child stays as a zombie and its process number still counts
    // as in use, so the writer would seem to be running.
    QCOMPARE(::waitpid(gone, &status, 0), gone);
    if (processRunning(gone))
        QSKIP("the system cannot tell which processes run");
    TempProgramDir dir;
    // The number after the prefix is the writer's process, by which the next write judges whether
    // the temporary is abandoned.
    const QString left = QStringLiteral(".quarnel-%1-Ab12Cd").arg(gone);
    // The parent process serves as a writer that still runs: it started this test and is expected
    // to outlive it.
    const QString running = QStringLiteral(".quarnel-%1-Ef34Gh").arg(::getppid());
    for (const QString &name : {left, running, QStringLiteral(".quarnel-notmine.txt")})
        QVERIFY(dir.writeFile(name, "half a file"));
    QVERIFY(writeWholeFile(dir.path("out.txt"), "new"));
    // Only the ended writer's file is gone. The third name has the prefix but no process number,
    // so it stays.
    QCOMPARE(allNames(dir.path(".")),
             (QStringList{running, ".quarnel-notmine.txt", "Units", "out.txt"}));
}

void CoreWriterTest::systemPathsNamed_data()
{
    QTest::addColumn<QString>("path");   // "fd" stands for /proc/self/fd/N of a pipe
    QTest::addColumn<QString>("reason"); // the cause the message gives
    const QString proc = "it is on the kernel's proc file system, which holds no files to save";
    QTest::newRow("process memory") << "/proc/self/mem" << proc;
    QTest::newRow("new file under /proc") << "/proc/self/out.txt" << proc;
    QTest::newRow("closed descriptor") << "/proc/self/fd/999" << proc;
    QTest::newRow("sysfs") << "/sys/kernel/out.txt"
                           << "it is on the kernel's sysfs file system, which holds no files "
                              "to save";
    // The pipe's number is known only once it is open, so this row and the next hold placeholders
    // that systemPathsNamed replaces.
    QTest::newRow("pipe through /proc") << "fd"
                                        << "it is a pipe, not a file";
    QTest::newRow("pipe through /dev/fd") << "/dev/fd"
                                          << "it is a pipe, not a file";
    QTest::newRow("device") << "/dev/null"
                            << "it is a device, not a file";
}

void CoreWriterTest::systemPathsNamed()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    int pipeFds[2];
    // Both ends stay open during the write. Were the pipe not refused, its one byte would fit in
    // the pipe's buffer and the save would seem to succeed.
    QCOMPARE(::pipe2(pipeFds, O_CLOEXEC), 0);
    if (path == "fd")
        path = QStringLiteral("/proc/self/fd/%1").arg(pipeFds[1]);
    else if (path == "/dev/fd")
        path = QStringLiteral("/dev/fd/%1").arg(pipeFds[1]);
    const QString folder = QFileInfo(path).absolutePath();
    // The folder may be absent, as where /proc or sysfs is not mounted. The pipe is closed first
    // because QSKIP returns from the test.
    if (fileStatus(folder, true).kind != FileKind::Folder) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        QSKIP("no such folder on this system");
    }
    const Result r = writeWholeFile(path, "x");
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    QVERIFY(!r.ok);
    // The message names the path as the caller gave it, not the place a link under /proc or
    // /dev/fd leads to.
    QCOMPARE(
        r.error,
        QStringLiteral("Could not save '%1': %2.").arg(QDir::toNativeSeparators(path), reason));
}

QTEST_GUILESS_MAIN(CoreWriterTest)
#include "core_writer_test.moc"
