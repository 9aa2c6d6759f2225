// What a folder's files read by their bare names give: a listed file read to
// its end gives what a regular-file read gives, up to the same bound.
#include "core/SystemFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <vector>

// Writes a file of known bytes, reads it by its bare name through both readers of FolderFiles and
// checks that they agree on the count and that the listed read gives the file's first bytes. The
// rows vary the file's size, the bound and the size the caller's buffer has beforehand. The
// returned count, not the buffer's size, tells how much of the buffer is content. A second test
// makes sure that a listed read of a pipe comes back.
class FolderFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listedReadsAsRegular_data();
    void listedReadsAsRegular();
    void listedPipeDoesNotBlock();
};

namespace {
// The i / 251 term moves the pattern on by one letter every 251 bytes, so it repeats after 3263
// bytes instead of 26 and a block put in the wrong place shows. At i = 250 the letter is 1750 % 26
// = 8, 'i'; at 251 it is (1757 + 1) % 26 = 16, 'q'.
QByteArray bytesOf(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char('a' + (i * 7 + i / 251) % 26);
    return b;
}
} // namespace

void FolderFilesTest::listedReadsAsRegular_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<int>("bufferBefore"); // bytes the buffer already holds
    QTest::newRow("empty") << 0 << qint64(1 << 20) << 0;
    QTest::newRow("small") << 1500 << qint64(1 << 20) << 0;
    QTest::newRow("one byte past a first buffer") << 65537 << qint64(1 << 20) << 0;
    QTest::newRow("several growths") << 300000 << qint64(1 << 20) << 0;
    QTest::newRow("cut at the bound") << 300000 << qint64(100000) << 0;
    QTest::newRow("bound inside a first buffer") << 1500 << qint64(1000) << 0;
    QTest::newRow("bound of nothing") << 1500 << qint64(0) << 0;
    // The file fills the given buffer to the last byte, so a full buffer alone does not tell
    // whether the file has ended.
    QTest::newRow("exactly a full buffer") << 4096 << qint64(1 << 20) << 4096;
    // The buffer starts as 200000 times 'x' and only the first 10 bytes are compared, so old bytes
    // past the count do no harm.
    QTest::newRow("buffer larger than the file") << 10 << qint64(1 << 20) << 200000;
}

void FolderFilesTest::listedReadsAsRegular()
{
    QFETCH(int, size);
    QFETCH(qint64, maxBytes);
    QFETCH(int, bufferBefore);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray content = bytesOf(size);
    {
        // The inner scope closes the file, which flushes it, before either reader looks at it.
        QFile f(dir.filePath(QStringLiteral("u.fbi")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(content), qint64(size));
    }
    const FolderFiles folder(dir.path());
    std::vector<char> listedBuffer(std::size_t(bufferBefore), 'x'), regularBuffer;
    const qint64 listed = folder.readListedFile("u.fbi", maxBytes, listedBuffer);
    const qint64 regular = folder.readRegularFile("u.fbi", maxBytes, regularBuffer);
    QCOMPARE(listed, std::min<qint64>(size, maxBytes));
    QCOMPARE(listed, regular);
    QCOMPARE(QByteArray(listedBuffer.data(), qsizetype(listed)), content.left(qsizetype(listed)));
    // A missing file gives -1, which keeps it apart from an empty one, which gives 0.
    QCOMPARE(folder.readListedFile("missing.fbi", maxBytes, listedBuffer), qint64(-1));
}

void FolderFilesTest::listedPipeDoesNotBlock()
{
    // A pipe put where a listed file was: no writer, so nothing to read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("p.fbi"))).constData(), 0600),
             0);
    const FolderFiles folder(dir.path());
    std::vector<char> buffer;
    // Both an end of file (0) and an error (negative) pass; what matters is that the call returns
    // at all.
    QVERIFY(folder.readListedFile("p.fbi", 1 << 20, buffer) <= 0);
}

QTEST_GUILESS_MAIN(FolderFilesTest)
#include "core_folder_files_test.moc"
