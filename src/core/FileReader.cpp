/*
 * Opens and reads regular files, turning what goes wrong into a ReadResult with a stage, a bare
 * cause and a full message. The whole-file read and the QFile variant both get their descriptor
 * from one helper, which opens first and then checks the type on the descriptor itself, so the
 * file checked is the file read. The check by path alone opens nothing and so tells only what
 * stood there at that moment. Whoever holds the descriptor must close it on each way out, until a
 * QFile takes it over.
 */
#include "core/FileReader.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString byteSizeText(qint64 bytes);

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

ReadResult openFailure(const QString &path, const QString &reason)
{
    return ReadResult::failure(
        ReadResult::Open, reason,
        QStringLiteral("Could not open '%1': %2.").arg(QDir::toNativeSeparators(path), reason));
}

// A descriptor of a regular file, or -1 with *result set.
int openRegular(const QString &path, ReadResult *result, qint64 *size)
{
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *result = openFailure(path, errnoText(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno;
        *result =
            openFailure(path, S_ISREG(st.st_mode) ? errnoText(e) : notAFileReason(st.st_mode));
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *size = st.st_size;
    return fd;
}

ReadResult tooLarge(const QString &path, qint64 maxBytes)
{
    return ReadResult::failure(
        ReadResult::TooLarge, QStringLiteral("it is larger than %1").arg(byteSizeText(maxBytes)),
        QStringLiteral("Could not read '%1': it is larger than %2, the most that is read.")
            .arg(QDir::toNativeSeparators(path), byteSizeText(maxBytes)));
}

} // namespace

ReadResult ReadResult::failure(Stage stage, const QString &reason, const QString &message)
{
    ReadResult r;
    r.ok = false;
    r.error = message;
    r.stage = stage;
    r.reason = reason;
    return r;
}

QString notAFileReason(unsigned mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    return QStringLiteral("it is not a regular file");
}

QString byteSizeText(qint64 bytes)
{
    // Only exact multiples take the larger unit, so no figure is rounded: 1048576 gives "1 MiB",
    // 2048 gives "2 KiB", but 1536 stays "1536 bytes".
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
    const int fd = openRegular(path, &opened, &size);
    if (fd < 0)
        return opened;
    // A size past the maximum is refused before anything is read; otherwise
    // the reported size only sizes the first buffer, and one byte past the
    // maximum tells a file that grew from one that just fits.
    if (past == PastMaximum::Fail && size > maxBytes) {
        ::close(fd);
        return tooLarge(path, maxBytes);
    }
    // With maxBytes 100, Fail lets the loop collect up to 101 bytes: a total of 101 proves the
    // file too long, exactly 100 passes. KeepHead stops at 100.
    const qint64 want = past == PastMaximum::Fail ? maxBytes + 1 : maxBytes;
    QByteArray out;
    qint64 total = 0;
    // The extra byte lets an unchanged file reach its end without another growth: a 10-byte file
    // gets capacity 11, reads 10, and the next read returns 0. A reported size of 0 tells nothing,
    // so up to 64 KiB are tried.
    qint64 capacity = std::min<qint64>(want, size > 0 ? size + 1 : 1 << 16);
    for (;;) {
        // A full buffer means that the limit is reached or that the file is longer than it
        // reported. With maxBytes 0 under KeepHead both sides are 0 and the loop ends before any
        // read.
        if (total == capacity) {
            if (capacity >= want)
                break;
            capacity = std::min<qint64>(want, std::max<qint64>(capacity * 2, 1 << 16));
        }
        if (out.size() < capacity)
            out.resize(qsizetype(capacity));
        const ssize_t n = ::read(fd, out.data() + total, size_t(capacity - total));
        if (n < 0) {
            // A signal came before any byte did, so nothing is lost by asking again.
            if (errno == EINTR)
                continue;
            // Saved first, because close() may overwrite errno.
            const int e = errno;
            ::close(fd);
            return ReadResult::failure(ReadResult::Read, errnoText(e),
                                       QStringLiteral("Could not read '%1': %2.")
                                           .arg(QDir::toNativeSeparators(path), errnoText(e)));
        }
        if (n == 0)
            break;
        total += n;
    }
    ::close(fd);
    if (total > maxBytes)
        return tooLarge(path, maxBytes);
    // Cuts off the part of the buffer that was never filled. The caller's content is touched only
    // after this point, so a failed read leaves it as it was.
    out.resize(qsizetype(total));
    if (content)
        *content = std::move(out);
    return {};
}

ReadResult openRegularFile(const QString &path, QFile &file)
{
    ReadResult opened;
    qint64 size = 0;
    const int fd = openRegular(path, &opened, &size);
    if (fd < 0)
        return opened;
    file.setFileName(path);
    // AutoCloseHandle hands the descriptor to file; when open() fails it stays with this function,
    // which has to close it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return openFailure(path, file.errorString());
    }
    return {};
}

ReadResult isRegularFile(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return openFailure(path, errnoText(errno));
    if (S_ISREG(st.st_mode))
        return {};
    return openFailure(path, notAFileReason(st.st_mode));
}
