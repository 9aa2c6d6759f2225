/*
 * Checks what the picture, archive, convert and merge commands do to the place they write to.
 * Inputs makes the source files, and its command() turns a command name and an output path into a
 * full command line, so that one table can put the same check to all four. The runs go through
 * runCli inside the test process, except in fullDiskKeepsOld, which starts the built program as a
 * child under a file size limit. Folder listings taken before and after a run show whether it left
 * anything behind.
 */
#include "ChildProcess.h"
#include "HpiWriter.h"
#include "ProfileFixtures.h"
#include "TestSupport.h"

#include "Cli.h"
#include "imaging/PcxDecoder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>
#include <sys/stat.h>

// Every file the command-line tool writes: refused where it is no file,
// replaced whole or not at all, "-" for standard output where it makes sense.
namespace {
struct Run {
    int code;
    QByteArray out;
    QString err;
};
Run cli(const QStringList &args)
{
    QBuffer outBuffer;
    outBuffer.open(QIODevice::WriteOnly);
    QString err;
    QTextStream o(&outBuffer), e(&err);
    const int code = runCli(QStringList{QStringLiteral("quarnel-cli")} + args, o, e);
    // The stream buffers its text, so it has to be flushed before outBuffer is read for the
    // result.
    o.flush();
    return {code, outBuffer.data(), err};
}
// A file that cannot be opened gives "<missing>" and so does not pass for an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
QStringList allNames(const QString &folder)
{
    // Hidden and System widen the listing to names that start with a dot, to pipes and to broken
    // links, so a leftover of that kind shows up as well. Sorting by name makes two listings
    // comparable.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A program folder with two units, a profile, a picture and an archive: the
// inputs of every command that writes a file.
struct Inputs {
    TempProgramDir dir;
    // Kept as a member because the same bytes go into the archive, and the extraction tests
    // compare their result with them.
    QByteArray fbi = fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "d"});
    Inputs()
    {
        dir.writeFile("Units/a.fbi", fbi);
        dir.writeFile("Units/b.fbi", fbiText({"CORAK", "AK", "CORE", "KBOT", "d"}));
        dir.writeFile("in.txt", "Weight CORAK 4\r\nLimit CORAK 7\r\n");
        // Large enough that a cut shows: a 200 x 200 picture of noise.
        dir.writeFile("in.pcx", pcx256(200, 200, [](int x, int y) {
                          // Unsigned arithmetic wraps on overflow instead of being undefined, and
                          // & 255 keeps the value within a byte. For x = 1, y = 0 the shift gives
                          // 20737779, which leaves 243.
                          return int((unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 7) & 255;
                      }));
        HpiWriter w(0x7D);
        w.addFile("Units/ARMCOM.FBI", fbi, HpiWriter::Lz77);
        dir.writeFile("in.ufo", w.build());
    }
    // The command line that writes out with each command.
    QStringList command(const QString &name, const QString &out) const
    {
        const QString d = dir.programDir();
        if (name == "picture")
            return {"picture", dir.path("in.pcx"), out};
        // The archive stores Units/ARMCOM.FBI and the command asks for it in lower case, so
        // extraction has to find the entry whatever its case.
        if (name == "archive")
            return {"archive", "extract", dir.path("in.ufo"), "units/armcom.fbi", out};
        if (name == "convert")
            return {"convert", "--data-dir", d, dir.path("in.txt"), out};
        // Any name not handled above ends up here as merge, with in.txt as both parents.
        return {"merge",
                "--data-dir",
                d,
                "--trait",
                "Core Kbots",
                dir.path("in.txt"),
                dir.path("in.txt"),
                out};
    }
};
} // namespace

class CliOutputsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedTargets_data();
    void refusedTargets();
    void throughLink();
    void standardOutput();
    void fullDiskKeepsOld_data();
    void fullDiskKeepsOld();
};

void CliOutputsTest::refusedTargets_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // "fifo", "device" (a link to /dev/null), "folder"
    QTest::addColumn<QString>("cause");
    // Each command meets each kind of target, and the error has to name the kind.
    for (const char *c : {"picture", "archive", "convert", "merge"}) {
        QTest::addRow("%s onto a pipe", c) << c << "fifo"
                                           << "it is a pipe, not a file";
        QTest::addRow("%s onto a device", c) << c << "device"
                                             << "it is a device, not a file";
        QTest::addRow("%s onto a folder", c) << c << "folder"
                                             << "it is a folder, not a file";
    }
}

void CliOutputsTest::refusedTargets()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, cause);
    Inputs in;
    const QString out = in.dir.path("out.txt");
    // Nothing reads from the pipe. An ordinary open for writing would wait for a reader and hang
    // the test, so the tool has to recognise the pipe beforehand.
    if (target == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
    else if (target == "device")
        QVERIFY(QFile::link("/dev/null", out));
    else
        QVERIFY(QDir().mkpath(out));
    // Listed after the target was made, so out.txt belongs to the expected names.
    const QStringList before = allNames(in.dir.path("."));
    const Run r = cli(in.command(command, out));
    // Code 1 and not 2: the command line is in order, and it is the target that cannot be written.
    QCOMPARE(r.code, 1);
    QVERIFY2(
        r.err.contains(
            QStringLiteral("Could not save '%1': %2.").arg(QDir::toNativeSeparators(out), cause)),
        qPrintable(r.err));
    QCOMPARE(allNames(in.dir.path(".")), before); // no .set beside it, no temporary
    // The listing compares names only, so it would not notice a link replaced by an ordinary file.
    if (target == "device")
        QVERIFY(QFileInfo(out).isSymLink());
}

void CliOutputsTest::throughLink()
{
    // A link to a file is followed, as editors do: the link stays.
    Inputs in;
    QVERIFY(in.dir.writeFile("real.fbi", "old"));
    QVERIFY(QFile::link(in.dir.path("real.fbi"), in.dir.path("out.fbi")));
    const Run r = cli(in.command("archive", in.dir.path("out.fbi")));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Putting a new file in the place of out.fbi would lose the link and leave "old" in real.fbi;
    // this line and the next rule out both.
    QVERIFY(QFileInfo(in.dir.path("out.fbi")).isSymLink());
    QCOMPARE(fileBytes(in.dir.path("real.fbi")), in.fbi);
}

void CliOutputsTest::standardOutput()
{
    Inputs in;
    const Run extracted = cli(in.command("archive", "-"));
    QVERIFY2(extracted.code == 0, qPrintable(extracted.err));
    // Compared byte for byte, so no note or newline may be mixed into the extracted file.
    QCOMPARE(extracted.out, in.fbi);

    const Run picture = cli(in.command("picture", "-"));
    QVERIFY2(picture.code == 0, qPrintable(picture.err));
    QImage png;
    QVERIFY(png.loadFromData(picture.out, "png"));
    const PcxResult expected = decodePcx(fileBytes(in.dir.path("in.pcx")), QString());
    // Images in different formats can compare unequal even with the same pixels, so both are
    // brought to one format first.
    QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
             expected.image.convertToFormat(QImage::Format_RGB32));
    QVERIFY(!QFileInfo::exists(in.dir.path("-")));
}

void CliOutputsTest::fullDiskKeepsOld_data()
{
    QTest::addColumn<QString>("command");
    // The largest size in bytes that a file may reach in the child process. It has to stay below
    // the size of the command's output, or the run succeeds and the row fails.
    QTest::addColumn<qint64>("limit");
    // Each limit cuts the output part-way.
    QTest::newRow("picture") << "picture" << qint64(4000);
    QTest::newRow("archive extract") << "archive" << qint64(100);
    QTest::newRow("convert, profile cut") << "convert" << qint64(300);
    QTest::newRow("merge, profile cut") << "merge" << qint64(300);
}

void CliOutputsTest::fullDiskKeepsOld()
{
    // The real tool in a child process whose file size limit makes writes
    // fail with "File too large" as a full disk fails them.
    QFETCH(QString, command);
    QFETCH(qint64, limit);
    // The child needs the tool as a built program; the in-process runCli of the other tests would
    // put the limit on the test itself.
    if (!QFileInfo(cliProgram()).isExecutable())
        QUARNEL_SKIP_OUTSIDE_CI("the command-line tool is not built");
    Inputs in;
    const QString out = in.dir.path("out.txt");
    // An old profile and an old build-set file are both in place, so a run that replaced just one
    // of the pair would show.
    QVERIFY(in.dir.writeFile("out.txt", "old output"));
    QVERIFY(in.dir.writeFile("out.set", "old set"));
    const QStringList before = allNames(in.dir.path("."));
    const ChildRun run = runWithFileSizeLimit(cliProgram(), in.command(command, out), limit);
    QVERIFY2(run.started, qPrintable(run.why));
    const QString err = QString::fromLocal8Bit(run.err);
    QVERIFY2(run.exitCode == 1, qPrintable(run.why + QLatin1Char('\n') + err));
    QVERIFY2(err.contains(QStringLiteral("Could not save '")) &&
                 err.contains(QStringLiteral("': File too large.")),
             qPrintable(err));
    // Either file of the pair may be the one that hits the limit, so both names are accepted.
    QVERIFY2(err.contains(QDir::toNativeSeparators(out)) ||
                 err.contains(QDir::toNativeSeparators(in.dir.path("out.set"))),
             qPrintable(err));
    QCOMPARE(fileBytes(out), QByteArray("old output"));
    QCOMPARE(fileBytes(in.dir.path("out.set")), QByteArray("old set"));
    // The same names as before mean that the failed run also left no temporary file.
    QCOMPARE(allNames(in.dir.path(".")), before);

    // With room the same command succeeds.
    const ChildRun roomy = runWithFileSizeLimit(cliProgram(), in.command(command, out), 1 << 24);
    // The limit is now 1 << 24 bytes, or 16 MiB, with all else unchanged. Success here shows that
    // the failure above came from the limit and not from the setup or the child process.
    QVERIFY2(roomy.exitCode == 0, roomy.err.constData());
    QVERIFY(fileBytes(out) != QByteArray("old output"));
}

// No window system is needed even for the picture test, as QImage works without a QGuiApplication.
QTEST_GUILESS_MAIN(CliOutputsTest)
#include "cli_outputs_test.moc"
