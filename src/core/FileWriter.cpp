/*
 * Saves a file by way of a temporary one beside it. open() settles the real target and creates the
 * file to write, the content passes through a buffering device, finish() empties that buffer and
 * closes the descriptor, and commit() puts the result in the target's place, calling finish()
 * itself if needed. Failures run through fail(), which destroys the device and unlinks what was
 * written, so a writer must be opened again after an error. The simulated failure set for tests is
 * shared by the whole process and picked up in open().
 */
#include "core/FileWriter.h"

#include "core/FileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<qint64> g_failAfter{-1};
std::atomic<int> g_failError{ENOSPC};

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString folderPart(const QString &path)
{
    // A path whose only slash is the first character belongs to the root: "/a" gives "/", while
    // "/tmp/a" gives "/tmp".
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    return cut <= 0 ? QStringLiteral("/") : path.left(cut);
}

void syncFolder(const QString &folder)
{
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // The file itself is already in place; a folder that cannot be synced
    // (some network file systems) does not undo that.
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// The temporary file, buffered here so that every failure carries the
// system's own cause and the last one is seen when the buffer is written.
class FileWriter::Device : public QIODevice {
public:
    Device(int fd, qint64 budget, int budgetError)
        : m_fd(fd), m_budget(budget), m_budgetError(budgetError)
    {
        m_buffer.reserve(kBufferSize);
    }
    ~Device() override { closeFile(); }

    bool isSequential() const override { return true; }
    int fd() const { return m_fd; }
    int error() const { return m_error; }

    // Writes what is buffered; false once any write failed.
    bool writeBuffer()
    {
        // The first failure is final: later calls stop here and its cause is kept.
        if (m_error)
            return false;
        const bool ok = rawWrite(m_buffer.constData(), m_buffer.size());
        // Emptied after a failure too, since part of it may already be in the file and must not be
        // sent twice.
        m_buffer.clear();
        return ok;
    }

    bool closeFile()
    {
        if (m_fd < 0)
            return true;
        const int rc = ::close(m_fd);
        // Forgotten whatever close() returned: Linux releases the number even on an error, and
        // closing it again could hit a file opened since. EINTR is ignored below for the same
        // reason.
        m_fd = -1;
        if (rc != 0 && errno != EINTR && !m_error) {
            failWith(errno);
            return false;
        }
        return !m_error;
    }

    void failWith(int error)
    {
        m_error = error;
        setErrorString(errnoText(error));
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_error)
            return -1;
        // With 60000 bytes buffered and 10000 arriving, the sum passes 65536, so the 60000 go out
        // first and the 10000 start the empty buffer. A block larger than the buffer goes straight
        // to the file after it, which keeps the bytes in order.
        if (m_buffer.size() + len > kBufferSize) {
            if (!writeBuffer())
                return -1;
            if (len >= kBufferSize)
                return rawWrite(data, len) ? len : -1;
        }
        m_buffer.append(data, qsizetype(len));
        return len;
    }

private:
    static constexpr qsizetype kBufferSize = 1 << 16;

    bool rawWrite(const char *data, qint64 len)
    {
        while (len > 0) {
            qint64 chunk = len;
            if (m_budget >= 0) {
                // The budget shortens a write before it refuses one: with a budget of 10 and 7
                // bytes sent, a 5-byte write puts out 3, and the next round finds 0 left and
                // fails.
                chunk = std::min(chunk, m_budget - m_sent);
                if (chunk <= 0) {
                    failWith(m_budgetError);
                    return false;
                }
            }
            const ssize_t n = ::write(m_fd, data, size_t(chunk));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                failWith(errno);
                return false;
            }
            if (n == 0) {
                // Without this a write that takes nothing would be repeated forever.
                failWith(ENOSPC);
                return false;
            }
            // The system may take fewer bytes than offered, so the next round goes on from where
            // it stopped.
            data += n;
            len -= n;
            m_sent += n;
        }
        return true;
    }

    int m_fd;
    qint64 m_budget;
    int m_budgetError;
    qint64 m_sent = 0;
    int m_error = 0;
    QByteArray m_buffer;
};

// The kind only picks the default; setSync() can still change it, as writeFile() does, until
// finish() first looks at it.
FileWriter::FileWriter(const QString &path, Kind kind)
    : m_path(path), m_kind(kind), m_sync(kind == Kind::UserFile ? Sync::ToDisk : Sync::None)
{
}

FileWriter::~FileWriter()
{
    cancel();
}

QString FileWriter::temporaryPrefix()
{
    return QStringLiteral(".quarnel-");
}

void FileWriter::failWritesAfter(qint64 bytes, int error)
{
    g_failError = error;
    g_failAfter = bytes;
}

Result FileWriter::fail(const QString &reason)
{
    // Kept apart from the message because finish() reports it again when it is called after a
    // failed write.
    m_reason = reason;
    cancel();
    return Result::failure(
        QStringLiteral("Could not save '%1': %2.").arg(QDir::toNativeSeparators(m_path), reason));
}

Result FileWriter::failErrno(int error)
{
    return fail(errnoText(error));
}

Result FileWriter::open()
{
    m_target = QFileInfo(m_path).absoluteFilePath();
    mode_t keepMode = 0;
    bool existing = false;
    if (m_kind == Kind::UserFile) {
        // Links are followed by hand so that m_target ends as the real file; a rename onto the
        // link would replace the link. A link /a/x holding "../b/y" makes the target "/a/../b/y",
        // which is then examined in turn. A forty-first link counts as a loop.
        for (int hops = 0;; ++hops) {
            const QByteArray name = QFile::encodeName(m_target);
            struct stat st {};
            if (::lstat(name.constData(), &st) != 0) {
                if (errno == ENOENT || errno == ENOTDIR)
                    break; // a new file; a missing folder is reported below
                return failErrno(errno);
            }
            if (S_ISLNK(st.st_mode)) {
                if (hops >= 40)
                    return failErrno(ELOOP);
                QByteArray link(4096, '\0');
                const ssize_t n = ::readlink(name.constData(), link.data(), size_t(link.size()));
                // readlink() cuts a long link without saying so, so one that fills all 4096 bytes
                // may be incomplete and is refused.
                if (n < 0 || n >= link.size())
                    return failErrno(n < 0 ? errno : ENAMETOOLONG);
                link.truncate(n);
                const QString to = QFile::decodeName(link);
                m_target = to.startsWith(QLatin1Char('/'))
                               ? to
                               : folderPart(m_target) + QLatin1Char('/') + to;
                continue;
            }
            if (!S_ISREG(st.st_mode))
                return fail(notAFileReason(st.st_mode));
            // A rename would replace a file the user protected.
            if (::access(name.constData(), W_OK) != 0 && errno == EACCES)
                return fail(QStringLiteral("the file is read-only"));
            existing = true;
            // The rename puts a new file in the old one's place, so the mode is carried over
            // below: a file at 0600 does not come back readable to others.
            keepMode = st.st_mode & 07777;
            break;
        }
    }

    // The temporary has to be in the target's own folder, because rename() and link() do not work
    // across file systems.
    const QString folder = folderPart(m_target);
    int fd = -1;
    m_direct = false;
    if (m_kind == Kind::CacheFile && m_existing == Existing::NoneYet) {
        // Exclusive, so nothing that is there (a link either) is written
        // through; any failure takes the temporary's way, which names it.
        fd = ::open(QFile::encodeName(m_target).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            // Under this name cancel() also removes a half-written file that has no temporary.
            m_temporary = m_target;
            m_direct = true;
        }
    }
    // Skipped when the direct creation above gave a descriptor. A name already taken is answered
    // with six new random characters; any other error, or a name still taken at the 101st try,
    // ends the attempt.
    for (int attempt = 0; fd < 0; ++attempt) {
        static const char kLetters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QString name = folder + QLatin1Char('/') + temporaryPrefix();
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        fd = ::open(QFile::encodeName(name).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            m_temporary = name;
        } else if (errno != EEXIST || attempt >= 100) {
            const int e = errno;
            if (e == ENOENT || e == ENOTDIR)
                return fail(QStringLiteral("the folder '%1' does not exist")
                                .arg(QDir::toNativeSeparators(folder)));
            return failErrno(e);
        }
    }
    // fchmod() disregards the umask, so a cache file gets exactly 0644, while a new user file
    // keeps what it was created with, 0666 less the umask.
    if (m_kind == Kind::CacheFile)
        ::fchmod(fd, 0644);
    else if (existing)
        ::fchmod(fd, keepMode);
    m_device = std::make_unique<Device>(fd, g_failAfter.load(), g_failError.load());
    // Unbuffered, because Device does its own buffering and has to see each error itself.
    m_device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_finished = m_committed = m_kept = false;
    m_reason.clear();
    return Result::success();
}

QIODevice &FileWriter::device()
{
    Q_ASSERT(m_device);
    return *m_device;
}

Result FileWriter::write(const QByteArray &bytes)
{
    return write(bytes.constData(), bytes.size());
}

Result FileWriter::write(const char *data, qint64 len)
{
    if (!m_device)
        return fail(QStringLiteral("the file is not open"));
    // A short count is a failure whose cause the device holds; EIO fills in when it holds none.
    if (m_device->write(data, len) != len)
        return failErrno(m_device->error() ? m_device->error() : EIO);
    return Result::success();
}

Result FileWriter::finish()
{
    // A failed write has already dropped the device, so a caller that ignored its result still
    // gets the true cause here.
    if (!m_device)
        return fail(m_reason.isEmpty() ? QStringLiteral("the file is not open") : m_reason);
    if (m_finished)
        return Result::success();
    // The last buffer goes out only now: a full disk often shows here first.
    if (!m_device->writeBuffer())
        return failErrno(m_device->error());
    // Has to come after the buffer is written and before the descriptor is closed. EINVAL means
    // that this descriptor cannot be synced at all, not that data was lost.
    if (m_sync == Sync::ToDisk && ::fsync(m_device->fd()) != 0 && errno != EINVAL) {
        const int e = errno;
        return failErrno(e);
    }
    if (!m_device->closeFile())
        return failErrno(m_device->error());
    m_finished = true;
    return Result::success();
}

Result FileWriter::commit()
{
    if (m_committed)
        return Result::success();
    if (!m_finished) {
        const Result finished = finish();
        if (!finished)
            return finished;
    }
    const QByteArray from = QFile::encodeName(m_temporary);
    const QByteArray to = QFile::encodeName(m_target);
    if (m_direct) {
        // Already in its place.
    } else if (m_existing != Existing::Keep) {
        // rename() changes the name in one step, so whoever opens the target gets the old file or
        // the new one, never a part.
        if (std::rename(from.constData(), to.constData()) != 0)
            return failErrno(errno);
    } else {
        // A hard link never replaces what is there.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
        } else {
            int e = errno;
            struct stat st {};
            // Whatever link() complained of, lstat() settles whether the name is taken; a dangling
            // link counts as taken too.
            if (e != EEXIST && ::lstat(to.constData(), &st) == 0)
                e = EEXIST;
            if (e == EEXIST) {
                // fail() cancels the writer but leaves this flag, so kept() can be asked
                // afterwards.
                m_kept = true;
                return fail(QStringLiteral("the file exists"));
            }
            // No hard links on this file system, and nothing is there.
            if (std::rename(from.constData(), to.constData()) != 0)
                return failErrno(errno);
        }
    }
    m_committed = true;
    // Emptied so that cancel(), which the destructor calls, finds nothing to unlink; for a file
    // written directly this name is the target itself.
    m_temporary.clear();
    m_device.reset();
    // The new name is recorded in the folder, not in the file, so the folder needs a sync of its
    // own to survive a power cut.
    if (m_sync == Sync::ToDisk)
        syncFolder(folderPart(m_target));
    return Result::success();
}

void FileWriter::cancel()
{
    // Destroying the device closes the descriptor and drops what is still buffered, without
    // writing it.
    m_device.reset();
    if (!m_temporary.isEmpty()) {
        ::unlink(QFile::encodeName(m_temporary).constData());
        m_temporary.clear();
    }
}

Result FileWriter::writeFile(const QString &path, const QByteArray &bytes, Kind kind, Sync sync)
{
    FileWriter file(path, kind);
    file.setSync(sync);
    Result r = file.open();
    if (r)
        r = file.write(bytes);
    if (r)
        r = file.commit();
    return r;
}
