#include "core/FileReader.h"

#include "core/SystemFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>

QString byteSizeText(qint64 bytes);

namespace {

// What the reads go through from now on; none, the system.
std::atomic<FileReads *> g_reads{nullptr};

QString errnoText(int error)
{
    // The system's words for it ("Resource temporarily unavailable") hide
    // why a read of a file came back empty-handed.
    if (error == EAGAIN)
        return QCoreApplication::translate("FileReader",
                                           "reading it would wait for data that may never come");
    return QString::fromLocal8Bit(std::strerror(error));
}

ReadResult openFailure(const QString &path, const QString &reason)
{
    return ReadResult::failure(ReadResult::Open, reason,
                               QCoreApplication::translate("FileReader", "Could not open '%1': %2.")
                                   .arg(QDir::toNativeSeparators(path), reason));
}

// A regular file open for reading, or a closed one with *result set.
SystemFile openRegular(const QString &path, ReadResult *result, qint64 *size)
{
    int error = 0;
    FileKind kind = FileKind::Missing;
    SystemFile file = SystemFile::openRegular(path, &error, &kind, size);
    if (!file.isOpen())
        *result = openFailure(path, error ? errnoText(error) : notAFileReason(kind));
    return file;
}

ReadResult tooLarge(const QString &path, qint64 maxBytes)
{
    return ReadResult::failure(
        ReadResult::TooLarge,
        QCoreApplication::translate("FileReader", "it is larger than %1")
            .arg(byteSizeText(maxBytes)),
        QCoreApplication::translate(
            "FileReader", "Could not read '%1': it is larger than %2, the most that is read.")
            .arg(QDir::toNativeSeparators(path), byteSizeText(maxBytes)));
}

} // namespace

FileReads::Using::Using(FileReads &reads) : m_before(g_reads.exchange(&reads)) {}

FileReads::Using::~Using()
{
    g_reads = m_before;
}

ReadResult ReadResult::failure(Stage stage, const QString &reason, const QString &message)
{
    ReadResult r;
    r.ok = false;
    r.error = message;
    r.stage = stage;
    r.reason = reason;
    return r;
}

QString notAFileReason(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder:
        return QCoreApplication::translate("FileReader", "it is a folder, not a file");
    case FileKind::Device:
        return QCoreApplication::translate("FileReader", "it is a device, not a file");
    case FileKind::Pipe:
        return QCoreApplication::translate("FileReader", "it is a pipe, not a file");
    case FileKind::Socket:
        return QCoreApplication::translate("FileReader", "it is a socket, not a file");
    default:
        return QCoreApplication::translate("FileReader", "it is not a regular file");
    }
}

QString byteSizeText(qint64 bytes)
{
    // A unit is used only when it divides the count exactly, so no limit is rounded: 67108864
    // gives "64 MiB", 3072 gives "3 KiB", but 1536 stays "1536 bytes".
    if (bytes >= (qint64(1) << 20) && bytes % (qint64(1) << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KiB").arg(bytes >> 10);
    return QStringLiteral("%1 bytes").arg(bytes);
}

ReadResult readRegularFile(const QString &path, qint64 maxBytes, QByteArray *content,
                           PastMaximum past)
{
    ReadResult opened;
    qint64 size = 0;
    SystemFile file = openRegular(path, &opened, &size);
    if (!file.isOpen())
        return opened;
    // A size past the maximum is refused before anything is read; otherwise
    // the reported size only sizes the first buffer, and one byte past the
    // maximum tells a file that grew from one that just fits.
    if (past == PastMaximum::Fail && size > maxBytes)
        return tooLarge(path, maxBytes);
    const qint64 want = past == PastMaximum::Fail ? maxBytes + 1 : maxBytes;
    QByteArray out;
    qint64 total = 0;
    // A reported size of 1000 gives room for 1001 bytes, so the read that finds the end needs no
    // larger buffer; a size of 0 starts with 64 KiB. Both are capped at want.
    qint64 capacity = std::min<qint64>(want, size > 0 ? size + 1 : 1 << 16);
    for (;;) {
        if (total == capacity) {
            if (capacity >= want)
                break;
            // The file was longer than reported: 1001 bytes of room become 65536, then 131072,
            // until want is reached.
            capacity = std::min<qint64>(want, std::max<qint64>(capacity * 2, 1 << 16));
        }
        if (out.size() < capacity)
            out.resize(qsizetype(capacity));
        int e = 0;
        FileReads *reads = g_reads.load();
        const qint64 n = reads ? reads->read(file, out.data() + total, capacity - total, &e)
                               : file.read(out.data() + total, capacity - total, &e);
        if (n < 0) {
            return ReadResult::failure(
                ReadResult::Read, errnoText(e),
                QCoreApplication::translate("FileReader", "Could not read '%1': %2.")
                    .arg(QDir::toNativeSeparators(path), errnoText(e)));
        }
        // Only a read of 0 bytes marks the end; a short read just goes round again.
        if (n == 0)
            break;
        total += n;
    }
    int closing = 0;
    file.close(&closing);
    // Can only hold under Fail, where want lets one extra byte in; KeepHead stops at maxBytes.
    if (total > maxBytes)
        return tooLarge(path, maxBytes);
    out.resize(qsizetype(total));
    // Set only on success, so the caller's buffer keeps its old value after a failure; a null
    // pointer just drops the bytes.
    if (content)
        *content = std::move(out);
    return {};
}

ReadResult openRegularFile(const QString &path, QFile &file)
{
    ReadResult opened;
    qint64 size = 0;
    SystemFile opening = openRegular(path, &opened, &size);
    if (!opening.isOpen())
        return opened;
    // QFile wants its name set before it is open, so file must come in closed. What was opened
    // above is then handed over instead of opening the path again, when something else might stand
    // there.
    file.setFileName(path);
    if (!opening.handTo(file))
        return openFailure(path, file.errorString());
    return {};
}

ReadResult isRegularFile(const QString &path)
{
    const FileStatus st = fileStatus(path, true);
    // Missing comes with an error number, which gives the reason; the other kinds are put into
    // words by notAFileReason.
    if (st.kind == FileKind::Missing)
        return openFailure(path, errnoText(st.error));
    if (st.kind == FileKind::File)
        return {};
    return openFailure(path, notAFileReason(st.kind));
}
