#include "core/FileWriter.h"

#include "core/FileReader.h"
#include "core/SystemFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <atomic>
#include <cstring>

namespace {

// What the writers opened from now on write through; none, the system.
std::atomic<FileWrites *> g_writes{nullptr};

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString folderPart(const QString &path)
{
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    return cut <= 0 ? QStringLiteral("/") : path.left(cut);
}

} // namespace

FileWrites::Using::Using(FileWrites &writes) : m_before(g_writes.exchange(&writes)) {}

FileWrites::Using::~Using()
{
    g_writes = m_before;
}

// The temporary file, buffered here so that every failure carries the
// system's own cause and the last one is seen when the buffer is written.
class FileWriter::Device : public QIODevice {
public:
    Device(SystemFile file, FileWrites *writes) : m_file(std::move(file)), m_writes(writes)
    {
        m_buffer.reserve(kBufferSize);
    }
    ~Device() override { closeFile(); }

    bool isSequential() const override { return true; }
    SystemFile &file() { return m_file; }
    int error() const { return m_error; }

    // Writes what is buffered; false once any write failed.
    bool writeBuffer()
    {
        if (m_error)
            return false;
        const bool ok = rawWrite(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }

    bool closeFile()
    {
        int e = 0;
        if (!m_file.close(&e) && !m_error) {
            failWith(e);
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
            int e = 0;
            const qint64 n = m_writes ? m_writes->write(m_file, m_sent, data, len, &e)
                                      : m_file.write(data, len, &e);
            if (n < 0) {
                failWith(e);
                return false;
            }
            if (n == 0) {
                failWith(ENOSPC);
                return false;
            }
            data += n;
            len -= n;
            m_sent += n;
        }
        return true;
    }

    SystemFile m_file;
    FileWrites *m_writes;
    qint64 m_sent = 0;
    int m_error = 0;
    QByteArray m_buffer;
};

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

Result FileWriter::fail(const QString &reason)
{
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
    unsigned keepMode = 0;
    bool existing = false;
    if (m_kind == Kind::UserFile) {
        for (int hops = 0;; ++hops) {
            const FileStatus st = fileStatus(m_target, false);
            if (st.kind == FileKind::Missing) {
                if (st.error == ENOENT || st.error == ENOTDIR)
                    break; // a new file; a missing folder is reported below
                return failErrno(st.error);
            }
            if (st.kind == FileKind::Link) {
                if (hops >= 40)
                    return failErrno(ELOOP);
                QString to;
                int e = 0;
                if (!readLinkTarget(m_target, &to, &e))
                    return failErrno(e);
                m_target = to.startsWith(QLatin1Char('/'))
                               ? to
                               : folderPart(m_target) + QLatin1Char('/') + to;
                continue;
            }
            if (st.kind != FileKind::File)
                return fail(notAFileReason(st.kind));
            // A rename would replace a file the user protected.
            if (!mayWrite(m_target))
                return fail(QStringLiteral("the file is read-only"));
            existing = true;
            keepMode = st.permissions;
            break;
        }
    }

    const QString folder = folderPart(m_target);
    SystemFile file;
    m_direct = false;
    if (m_kind == Kind::CacheFile && m_existing == Existing::NoneYet) {
        // Exclusive, so nothing that is there (a link either) is written
        // through; any failure takes the temporary's way, which names it.
        int e = 0;
        file = SystemFile::createNew(m_target, 0644, &e);
        if (file.isOpen()) {
            m_temporary = m_target;
            m_direct = true;
        }
    }
    for (int attempt = 0; !file.isOpen(); ++attempt) {
        static const char kLetters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        QString name = folder + QLatin1Char('/') + temporaryPrefix();
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        int e = 0;
        file = SystemFile::createNew(name, 0666, &e);
        if (file.isOpen()) {
            m_temporary = name;
        } else if (e != EEXIST || attempt >= 100) {
            if (e == ENOENT || e == ENOTDIR)
                return fail(QStringLiteral("the folder '%1' does not exist")
                                .arg(QDir::toNativeSeparators(folder)));
            return failErrno(e);
        }
    }
    if (m_kind == Kind::CacheFile)
        file.setPermissions(0644);
    else if (existing)
        file.setPermissions(keepMode);
    m_device = std::make_unique<Device>(std::move(file), g_writes.load());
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
    if (m_device->write(data, len) != len)
        return failErrno(m_device->error() ? m_device->error() : EIO);
    return Result::success();
}

Result FileWriter::finish()
{
    if (!m_device)
        return fail(m_reason.isEmpty() ? QStringLiteral("the file is not open") : m_reason);
    if (m_finished)
        return Result::success();
    // The last buffer goes out only now: a full disk often shows here first.
    if (!m_device->writeBuffer())
        return failErrno(m_device->error());
    // A file that cannot be synced (EINVAL: some special file systems) is
    // written all the same.
    if (int e = 0; m_sync == Sync::ToDisk && !m_device->file().sync(&e) && e != EINVAL)
        return failErrno(e);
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
    int e = 0;
    if (m_direct) {
        // Already in its place.
    } else if (m_existing != Existing::Keep) {
        if (!renameFile(m_temporary, m_target, &e))
            return failErrno(e);
    } else {
        // A hard link never replaces what is there.
        if (linkFile(m_temporary, m_target, &e)) {
            removeFile(m_temporary);
        } else {
            if (e != EEXIST && fileStatus(m_target, false).kind != FileKind::Missing)
                e = EEXIST;
            if (e == EEXIST) {
                m_kept = true;
                return fail(QStringLiteral("the file exists"));
            }
            // No hard links on this file system, and nothing is there.
            if (!renameFile(m_temporary, m_target, &e))
                return failErrno(e);
        }
    }
    m_committed = true;
    m_temporary.clear();
    m_device.reset();
    if (m_sync == Sync::ToDisk)
        syncFolder(folderPart(m_target));
    return Result::success();
}

void FileWriter::cancel()
{
    m_device.reset();
    if (!m_temporary.isEmpty()) {
        removeFile(m_temporary);
        m_temporary.clear();
    }
}
