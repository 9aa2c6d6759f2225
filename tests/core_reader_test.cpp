/*
 * Puts pipes, links to /dev/zero, folders, missing files and files past a maximum in front of
 * readRegularFile and of the readers for profiles, build sets, pictures, archives, unit files, the
 * registry and the library list. The first five must answer with an error that names the file, the
 * last three with an empty result. make creates the object a row names inside a TempProgramDir,
 * and the test then reads that path. For reads that would wait, WouldWait replaces the read call
 * itself, so this case needs no special file. A reader that does wait shows as a test that never
 * ends.
 */
#include "ProfileFixtures.h"
#include "ReferenceReaders.h"
#include "TestSupport.h"
#include "TextLookups.h"

#include "core/FileReader.h"
#include "core/SystemFiles.h"
#include "imaging/PcxDecoder.h"
#include "import/GameDirectory.h"
#include "import/HpiArchive.h"
#include "profiles/AiProfileReader.h"
#include "profiles/ProfileFiles.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Every reader takes regular files only, and reads no more than the bytes
// that are there: a pipe never hangs a read, /dev/zero never fills memory.
namespace {
// Makes what a case names at path: "fifo", "zero" (a link to /dev/zero),
// "folder", a "file" of content, or nothing.
bool make(const QString &what, const QString &path, const QByteArray &content = {})
{
    if (what == "fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (what == "zero")
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (what == "folder")
        return QDir().mkpath(path);
    if (what == "file") {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    }
    // Any other name, such as "none", makes nothing and still reports success, so a misspelled
    // name shows up later as a missing file.
    return true;
}
} // namespace

class CoreReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readRegularFile_data();
    void readRegularFile();
    void sizeReportedAsZero();
    void readThatWouldWait_data();
    void readThatWouldWait();
    void kernelMessagesRefused();
    void readersRefuseSpecialFiles_data();
    void readersRefuseSpecialFiles();
    void readersPastTheirMaximum_data();
    void readersPastTheirMaximum();
    void unitFileHeadOnly();
};

void CoreReaderTest::readRegularFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("past");       // PastMaximum
    QTest::addColumn<QString>("result"); // the bytes read, or the message's cause
    const int fail = int(PastMaximum::Fail), head = int(PastMaximum::KeepHead);
    QTest::newRow("file") << "file" << QByteArray("0123456789") << fail << "0123456789";
    QTest::newRow("empty file") << "file" << QByteArray() << fail << "";
    // The test reads with a maximum of 16: 16 bytes pass in full, and the 17 of the next row fail
    // as a whole instead of being cut.
    QTest::newRow("just at the maximum")
        << "file" << QByteArray(16, 'x') << fail << QString(16, 'x');
    QTest::newRow("past the maximum") << "file" << QByteArray(17, 'x') << fail
                                      << "Could not read '%1': it is larger than 16 bytes, the "
                                         "most that is read.";
    // 19 bytes under KeepHead give the first 16, and the "XYZ" is dropped without an error.
    QTest::newRow("head of a longer file")
        << "file" << QByteArray("0123456789abcdefXYZ") << head << "0123456789abcdef";
    QTest::newRow("pipe") << "fifo" << QByteArray() << fail
                          << "Could not open '%1': it is a pipe, not a file.";
    // Asking for the head only does not loosen the rule on kinds: a pipe is still refused.
    QTest::newRow("pipe, head only")
        << "fifo" << QByteArray() << head << "Could not open '%1': it is a pipe, not a file.";
    // Sixteen bytes could well be read from the device, so the refusal must rest on the kind of
    // the file and not on its length.
    QTest::newRow("link to /dev/zero")
        << "zero" << QByteArray() << head << "Could not open '%1': it is a device, not a file.";
    QTest::newRow("folder") << "folder" << QByteArray() << fail
                            << "Could not open '%1': it is a folder, not a file.";
    QTest::newRow("missing") << "none" << QByteArray() << fail
                             << "Could not open '%1': No such file or directory.";
}

void CoreReaderTest::readRegularFile()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, content);
    QFETCH(int, past);
    QFETCH(QString, result);
    TempProgramDir dir;
    const QString path = dir.path("in");
    QVERIFY(make(what, path, content));
    // A marker value: a failed read must leave the caller's bytes alone, and a successful one must
    // replace them, even with nothing for an empty file.
    QByteArray got("untouched");
    const Result r = ::readRegularFile(path, 16, &got, PastMaximum(past));
    // One column serves both outcomes. A result starting with "Could not" is an expected message
    // whose %1 becomes the path; anything else is the expected content.
    if (result.startsWith("Could not")) {
        QVERIFY(!r.ok);
        QCOMPARE(r.error, result.arg(QDir::toNativeSeparators(path)));
        QCOMPARE(got, QByteArray("untouched"));
    } else {
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(got, result.toLatin1());
    }
}

void CoreReaderTest::sizeReportedAsZero()
{
    // Files of /proc report a size of 0 and still have content.
    QByteArray status;
    // The read has to go on until the data ends instead of stopping at the reported size, which
    // would give no bytes here.
    QVERIFY(::readRegularFile(QStringLiteral("/proc/self/status"), 1 << 20, &status).ok);
    QVERIFY(status.contains("Pid:"));
}

namespace {
// A file with nothing to read yet: every read would wait.
class WouldWait : public FileReads {
public:
    // Runs in place of the real read while a FileReads::Using holds this object. It fails with
    // EAGAIN, the error a non-blocking descriptor gives when no data is ready.
    qint64 read(SystemFile &, char *, qint64, int *error) override
    {
        ++calls;
        *error = EAGAIN;
        return -1;
    }
    int calls = 0;
};
} // namespace

void CoreReaderTest::readThatWouldWait_data()
{
    QTest::addColumn<QByteArray>("content");
    // A size of 0 must not be taken as proof of an empty file, so the read is tried here too and
    // meets the same error as in the row with 10 bytes.
    QTest::newRow("size given as 0") << QByteArray();
    QTest::newRow("with a size") << QByteArray("0123456789");
}

void CoreReaderTest::readThatWouldWait()
{
    // A read that would wait is an error naming the file, never a retry.
    QFETCH(QByteArray, content);
    TempProgramDir dir;
    const QString path = dir.path("stream.txt");
    QVERIFY(make("file", path, content));
    WouldWait reads;
    // Declared after reads, so it is destroyed first and never outlives the object it refers to.
    const FileReads::Using using_(reads);
    QByteArray got("untouched");
    const ReadResult r = ::readRegularFile(path, 1 << 20, &got);
    QVERIFY(!r.ok);
    QCOMPARE(r.stage, ReadResult::Read);
    QCOMPARE(r.error, QStringLiteral("Could not read '%1': reading it would wait for data that "
                                     "may never come.")
                          .arg(QDir::toNativeSeparators(path)));
    // Exactly one call: none would mean that the size was trusted, more than one that the read was
    // tried again.
    QCOMPARE(reads.calls, 1);
    QCOMPARE(got, QByteArray("untouched"));
}

void CoreReaderTest::kernelMessagesRefused()
{
    // The kernel's message stream reports a size of 0 and waits for the
    // next message: refused, not waited on.
    const int fd = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Opening the message stream usually takes special rights, so an ordinary user's run ends here
    // as skipped.
    if (fd < 0)
        QSKIP("/proc/kmsg cannot be read here");
    ::close(fd);
    // Without reads that return at once the call below could hang on the stream, so the test is
    // skipped instead.
    if (!readsWithoutWaiting())
        QSKIP("this build's reads wait");
    const ReadResult r = ::readRegularFile(QStringLiteral("/proc/kmsg"), 1 << 20, nullptr);
    QVERIFY(!r.ok);
    // Only the start of the message is fixed; the cause after the colon is left open.
    QVERIFY2(r.error.startsWith(QStringLiteral("Could not read '/proc/kmsg': ")),
             qPrintable(r.error));
}

void CoreReaderTest::readersRefuseSpecialFiles_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("what");
    for (const char *reader :
         {"profile's build set", "profile", "other tool's profile", "picture", "archive"})
        for (const char *what : {"fifo", "zero"})
            QTest::addRow("%s: %s", reader, what) << reader << what;
}

void CoreReaderTest::readersRefuseSpecialFiles()
{
    QFETCH(QString, reader);
    QFETCH(QString, what);
    TempProgramDir dir;
    Definitions defs;
    exampleCatalogue(defs);
    SilentProgress progress;
    QString named, error;
    if (reader == "profile's build set") {
        // The profile itself is an ordinary file and the special one is the p.set beside it. The
        // loader is only given p.txt, so the error has to name the file it went on to read, not
        // the one it was called with.
        QVERIFY(make("file", dir.path("p.txt"), "Weight ARMCK 3\r\n"));
        named = dir.path("p.set");
        QVERIFY(make(what, named));
        error = loadAiProfile(defs, dir.path("p.txt"), false, progress).error;
    } else if (reader == "profile" || reader == "other tool's profile") {
        named = dir.path("p.txt");
        QVERIFY(make(what, named));
        // Both loaders get the same path and the same kind of file, so they have to refuse it in
        // the same words.
        error = reader == "profile" ? loadAiProfile(defs, named, false, progress).error
                                    : loadTessaryProfile(defs, named, false, progress).error;
    } else if (reader == "picture") {
        named = dir.path("p.pcx");
        QVERIFY(make(what, named));
        const PcxResult picture = readPcx(named);
        QCOMPARE(picture.status, PcxResult::Failed);
        error = picture.error;
    } else {
        named = dir.path("p.hpi");
        QVERIFY(make(what, named));
        HpiArchive archive;
        const Result opened = archive.open(named);
        QVERIFY(!opened);
        error = opened.error;
    }
    // The message must hold the path in the platform's own spelling, hence the conversion before
    // the search.
    QVERIFY2(error.contains(QDir::toNativeSeparators(named)), qPrintable(error));
    QVERIFY2(
        error.contains(what == "fifo" ? "it is a pipe, not a file" : "it is a device, not a file"),
        qPrintable(error));
}

void CoreReaderTest::readersPastTheirMaximum_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<qint64>("maximum");
    QTest::newRow("profile") << "profile" << kMaxProfileFileBytes;
    QTest::newRow("other tool's profile") << "other tool's profile" << kMaxProfileFileBytes;
    QTest::newRow("profile's build set") << "profile's build set" << kMaxProfileFileBytes;
    // 256 << 20 is 268435456 bytes; the qint64 keeps the shift out of int arithmetic.
    QTest::newRow("picture") << "picture" << (qint64(256) << 20);
}

void CoreReaderTest::readersPastTheirMaximum()
{
    // A file one byte past a reader's maximum (sparse: it takes no disk) is
    // refused with a message naming the file and the maximum.
    QFETCH(QString, reader);
    QFETCH(qint64, maximum);
    TempProgramDir dir;
    Definitions defs;
    exampleCatalogue(defs);
    SilentProgress progress;
    const QString named = dir.path(reader == "profile's build set" ? "p.set"
                                   : reader == "picture"           ? "p.pcx"
                                                                   : "p.txt");
    QFile big(named);
    // Growing the file by resize writes no data. For the picture it becomes 268435457 bytes long,
    // the smallest size that has to be refused.
    QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(maximum + 1));
    big.close();
    QString error;
    if (reader == "profile's build set") {
        // An ordinary profile beside the oversized p.set, so that loading p.txt leads to the set.
        QVERIFY(make("file", dir.path("p.txt"), "Weight ARMCK 3\r\n"));
        error = loadAiProfile(defs, dir.path("p.txt"), false, progress).error;
    } else if (reader == "profile") {
        error = loadAiProfile(defs, named, false, progress).error;
    } else if (reader == "other tool's profile") {
        error = loadTessaryProfile(defs, named, false, progress).error;
    } else {
        error = readPcx(named).error;
    }
    QVERIFY2(error.contains(QDir::toNativeSeparators(named)), qPrintable(error));
    // Shifting right by 20 turns bytes into MiB, so the picture's 268435456 must read "larger than
    // 256 MiB".
    QVERIFY2(error.contains(QStringLiteral("larger than %1 MiB").arg(maximum >> 20)),
             qPrintable(error));
    // In the build set's case p.txt is readable and holds a weight line of its own, yet the first
    // unit must still have the weight it had before the load.
    QCOMPARE(defs.Units[1].Weight, 2.5f); // nothing read
}

void CoreReaderTest::unitFileHeadOnly()
{
    // Unit files give their keys from the first 16 MiB; a pipe or a device
    // among them reads as empty.
    TempProgramDir dir;
    QByteArray big = "[UNITINFO]\r\n";
    // The heading and its line end take 12 bytes, so with these blanks the file is already past
    // the bound before "tail" is added.
    big += QByteArray(kMaxLookupFileBytes, ' ');
    big += "tail";
    QVERIFY(make("file", dir.path("big.fbi"), big));
    QVERIFY(make("fifo", dir.path("pipe.fbi")));
    QVERIFY(make("zero", dir.path("zero.fbi")));
    const QByteArray head = readFileHead(dir.path("big.fbi"), kMaxLookupFileBytes);
    // The head fills the bound exactly: the heading, then blanks, with the last 16 bytes of the
    // file cut off.
    QCOMPARE(head.size(), kMaxLookupFileBytes);
    QVERIFY(head.startsWith("[UNITINFO]"));
    // These reads give no error to look at, so a refused file and an empty one look alike to the
    // caller.
    QCOMPARE(readFileHead(dir.path("pipe.fbi"), kMaxLookupFileBytes), QByteArray());
    QCOMPARE(readFileHead(dir.path("zero.fbi"), kMaxLookupFileBytes), QByteArray());

    // So do Wine's registry and Steam's library list.
    QVERIFY(make("fifo", dir.path("system.reg")));
    QVERIFY(make("zero", dir.path("libraryfolders.vdf")));
    // This call takes the folder that holds system.reg, while steamLibraries takes the path of the
    // list itself.
    QCOMPARE(registryGameDirectory(dir.path(".")), QString());
    QCOMPARE(steamLibraries(dir.path("libraryfolders.vdf")), QStringList());
}

QTEST_GUILESS_MAIN(CoreReaderTest)
#include "core_reader_test.moc"
