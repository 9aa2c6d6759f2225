// What fileStatus tells of a path, found without opening it, so a pipe with
// no writer is named at once instead of waited on.
#include "core/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Makes one file system object of a named sort in a fresh temporary folder, asks fileStatus about
// its path and checks the kind and the error it gives. The data function pairs each sort's name
// with the kinds accepted for it, and the test function turns the same name into calls, so a name
// must be spelled alike in both. A name without a branch makes nothing and leaves the path
// missing, which is what the empty name relies on. The pipe never gets a writer, so opening it for
// a blocking read would hang the test.
class FileKindTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kinds_data();
    void kinds();
};

void FileKindTest::kinds_data()
{
    // The kinds a path may be told as: the system calls' answer first, then
    // what the portable form (Qt's file information) can tell.
    QTest::addColumn<QString>("make");
    QTest::addColumn<QList<int>>("kinds");
    const int missing = int(FileKind::Missing), regular = int(FileKind::File),
              folder = int(FileKind::Folder), other = int(FileKind::Other);
    QTest::newRow("nothing") << "" << QList<int>{missing};
    // The path runs through a regular file as if it were a folder (x/y with x a file). The system
    // reports that as ENOTDIR, not ENOENT, and it still has to count as missing.
    QTest::newRow("under a file") << "under-file" << QList<int>{missing};
    QTest::newRow("regular file") << "file" << QList<int>{regular};
    QTest::newRow("empty file") << "empty" << QList<int>{regular};
    // Links are followed, so the kind is the target's and the link itself never shows.
    QTest::newRow("link to a file") << "link" << QList<int>{regular};
    QTest::newRow("dangling link") << "dangling" << QList<int>{missing};
    QTest::newRow("folder") << "folder" << QList<int>{folder};
    QTest::newRow("link to a folder") << "folder-link" << QList<int>{folder};
    QTest::newRow("pipe") << "pipe" << QList<int>{int(FileKind::Pipe), other};
    QTest::newRow("socket") << "socket" << QList<int>{int(FileKind::Socket), other};
    QTest::newRow("device") << "device" << QList<int>{int(FileKind::Device), other};
    QTest::newRow("link loop") << "loop" << QList<int>{missing};
}

void FileKindTest::kinds()
{
    QFETCH(QString, make);
    QFETCH(QList<int>, kinds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(QStringLiteral("x"));
    // Taken before the under-file branch extends path, so raw is the entry x itself, in the bytes
    // the system calls need.
    const QByteArray raw = QFile::encodeName(path);
    auto writeFile = [](const QString &name, const QByteArray &bytes) {
        QFile f(name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    if (make == QLatin1String("under-file")) {
        QVERIFY(writeFile(path, "x"));
        path += QStringLiteral("/y");
    } else if (make == QLatin1String("file")) {
        QVERIFY(writeFile(path, "[Options]\n"));
    } else if (make == QLatin1String("empty")) {
        QVERIFY(writeFile(path, ""));
    } else if (make == QLatin1String("link")) {
        QVERIFY(writeFile(dir.filePath(QStringLiteral("t")), "x"));
        // A relative target is resolved from the link's own folder, so "t" is the file just
        // written beside x, whatever the working directory.
        QCOMPARE(::symlink("t", raw.constData()), 0);
    } else if (make == QLatin1String("dangling")) {
        QCOMPARE(::symlink("gone", raw.constData()), 0);
    } else if (make == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (make == QLatin1String("folder-link")) {
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("t"))));
        QCOMPARE(::symlink("t", raw.constData()), 0);
    } else if (make == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(raw.constData(), 0600), 0);
    } else if (make == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Strictly less keeps a byte for the ending zero, which the zeroed addr already holds. A
        // temporary folder with a very long path fails here instead of overrunning sun_path.
        QVERIFY(std::size_t(raw.size()) < sizeof addr.sun_path);
        std::memcpy(addr.sun_path, raw.constData(), std::size_t(raw.size()));
        // It is bind that creates the entry at the path. The entry outlives the descriptor, so
        // fileStatus still finds a socket after the close.
        const int bound = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::close(fd);
        QCOMPARE(bound, 0);
    } else if (make == QLatin1String("device")) {
        path = QStringLiteral("/dev/null");
    } else if (make == QLatin1String("loop")) {
        // x points at itself, so following it never reaches a file and the system gives up with
        // ELOOP.
        QCOMPARE(::symlink("x", raw.constData()), 0);
    }
    const FileStatus st = fileStatus(path, true);
    QVERIFY2(kinds.contains(int(st.kind)), qPrintable(QString::number(int(st.kind))));
    // Only a missing file has a cause; a loop is told by it, not by a kind.
    QCOMPARE(st.error != 0, st.kind == FileKind::Missing);
    if (make == QLatin1String("loop"))
        QCOMPARE(st.error, ELOOP);
}

QTEST_GUILESS_MAIN(FileKindTest)
#include "core_file_kind_test.moc"
