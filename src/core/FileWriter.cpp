#include "core/FileWriter.h"

#include "core/FileReader.h"
#include "core/SystemFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// What the writers opened from now on write through; none, the system.
std::atomic<FileWrites *> g_writes{nullptr};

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

// Whether a file may be created with no name until it is complete; false
// once the kernel or this process was found to have no way to.
std::atomic<bool> g_unnamed{true};

// The user-file temporaries in folder whose writer is gone (killed part-way),
// removed once per folder and process: a writer that runs may still be
// writing its own. Names are matched before anything is looked up.
void removeGoneWritersTemporaries(const QString &folder)
{
    static std::mutex mutex;
    static QSet<QString> swept;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (swept.contains(folder))
            return;
        swept.insert(folder);
    }
    static const QRegularExpression name(QLatin1Char('^') +
                                         QRegularExpression::escape(FileWriter::temporaryPrefix()) +
                                         QStringLiteral("([0-9]{1,18})-[A-Za-z0-9]{6}$"));
    const QByteArray prefix = QFile::encodeName(FileWriter::temporaryPrefix());
    std::vector<char> found;
    FolderFiles(folder).listRegularFiles(
        [&](const char *n, std::size_t len) {
            return QByteArray::fromRawData(n, qsizetype(len)).startsWith(prefix);
        },
        found);
    const qint64 self = currentProcessId();
    for (std::size_t at = 0; at < found.size(); at += std::strlen(found.data() + at) + 1) {
        const QString file = QFile::decodeName(found.data() + at);
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch())
            continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid != self && !processRunning(pid))
            removeRegularFile(folder + QLatin1Char('/') + file);
    }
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

Result FileWriter::fail(const QString &reason)
{
    m_reason = reason;
    cancel();
    return Result::failure(QCoreApplication::translate("FileWriter", "Could not save '%1': %2.")
                               .arg(QDir::toNativeSeparators(m_path), reason));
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
                // A link of the kernel's (/dev/stdout on a pipe) names no
                // path, but what it stands for is there.
                if (hops > 0) {
                    const FileStatus named = fileStatus(m_path, true);
                    if (named.kind != FileKind::Missing && named.kind != FileKind::File)
                        return fail(notAFileReason(named.kind));
                }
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
                return fail(QCoreApplication::translate("FileWriter", "the file is read-only"));
            existing = true;
            keepMode = st.permissions;
            break;
        }
    }

    const QString folder = folderPart(m_target);
    if (m_kind == Kind::UserFile) {
        // Its files look like files, but writing one changes the running
        // system or fails, never saves anything.
        if (const QString fs = kernelFileSystem(folder); !fs.isEmpty())
            return fail(QCoreApplication::translate(
                            "FileWriter", "it is on the kernel's %1 file system, which holds no "
                                          "files to save")
                            .arg(fs));
        removeGoneWritersTemporaries(folder);
    }
    SystemFile file;
    m_temporary.clear();
    m_unnamed = false;
    int e = 0;
    if (g_unnamed.load(std::memory_order_relaxed)) {
        file = SystemFile::createUnnamed(folder, 0666, &e);
        m_unnamed = file.isOpen();
        // EISDIR: the kernel has none at all (older than 3.11), not asked
        // again; a file system without them (EOPNOTSUPP) only for this file.
        if (!m_unnamed && e == EISDIR)
            g_unnamed = false;
    }
    if (!m_unnamed && !createTemporary(folder, file, &e)) {
        if (e == ENOENT || e == ENOTDIR)
            return fail(QCoreApplication::translate("FileWriter", "the folder '%1' does not exist")
                            .arg(QDir::toNativeSeparators(folder)));
        return failErrno(e);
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
        return fail(QCoreApplication::translate("FileWriter", "the file is not open"));
    if (m_device->write(data, len) != len)
        return failErrno(m_device->error() ? m_device->error() : EIO);
    return Result::success();
}

Result FileWriter::finish()
{
    if (!m_device)
        return fail(m_reason.isEmpty()
                        ? QCoreApplication::translate("FileWriter", "the file is not open")
                        : m_reason);
    if (m_finished)
        return Result::success();
    // The last buffer goes out only now: a full disk often shows here first.
    if (!m_device->writeBuffer())
        return failErrno(m_device->error());
    // A file that cannot be synced (EINVAL: some special file systems) is
    // written all the same.
    if (int e = 0; m_sync == Sync::ToDisk && !m_device->file().sync(&e) && e != EINVAL)
        return failErrno(e);
    // An unnamed file is lost when closed: it stays open until it has a name.
    if (!m_unnamed && !m_device->closeFile())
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
    if (m_unnamed && m_existing != Existing::Replace) {
        // Named in its place at once, never replacing what is there.
        if (m_device->file().linkUnnamed(m_target, &e)) {
            m_unnamed = false;
            if (!m_device->closeFile()) {
                removeFile(m_target);
                return failErrno(m_device->error());
            }
            return committed();
        }
        if (e == EEXIST && m_existing == Existing::Keep) {
            m_kept = true;
            return fail(QCoreApplication::translate("FileWriter", "the file exists"));
        }
        // NoneYet found a file after all, or no name can be linked.
    }
    if (m_unnamed) {
        if (const Result named = nameUnnamed(); !named)
            return named;
    }
    if (m_existing != Existing::Keep) {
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
                return fail(QCoreApplication::translate("FileWriter", "the file exists"));
            }
            // No hard links on this file system, and nothing is there.
            if (!renameFile(m_temporary, m_target, &e))
                return failErrno(e);
        }
    }
    return committed();
}

Result FileWriter::committed()
{
    m_committed = true;
    m_temporary.clear();
    m_device.reset();
    if (m_sync == Sync::ToDisk)
        syncFolder(folderPart(m_target));
    return Result::success();
}

QString FileWriter::temporaryName(const QString &folder) const
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = folder + QLatin1Char('/') + temporaryPrefix();
    // A user file's names its writer; a cache file's are all removed under
    // the import's lock.
    if (m_kind == Kind::UserFile)
        name += QString::number(currentProcessId()) + QLatin1Char('-');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
    return name;
}

bool FileWriter::createTemporary(const QString &folder, SystemFile &file, int *error)
{
    for (int attempt = 0;; ++attempt) {
        const QString name = temporaryName(folder);
        file = SystemFile::createNew(name, 0666, error);
        if (file.isOpen()) {
            m_temporary = name;
            return true;
        }
        if (*error != EEXIST || attempt >= 100)
            return false;
    }
}

Result FileWriter::nameUnnamed()
{
    SystemFile &file = m_device->file();
    const QString folder = folderPart(m_target);
    int e = 0;
    for (int attempt = 0; m_temporary.isEmpty(); ++attempt) {
        const QString name = temporaryName(folder);
        if (file.linkUnnamed(name, &e)) {
            m_temporary = name;
        } else if (e != EEXIST || attempt >= 100) {
            // Linking is refused here (no /proc, no right to link a
            // descriptor): the bytes go to a named file, and later files
            // are named from the start.
            g_unnamed = false;
            SystemFile named;
            if (!createTemporary(folder, named, &e))
                return failErrno(e);
            if (!file.copyTo(named, &e) ||
                (m_sync == Sync::ToDisk && !named.sync(&e) && e != EINVAL) || !named.close(&e))
                return failErrno(e);
            if (m_kind == Kind::CacheFile)
                named.setPermissions(0644);
        }
    }
    m_unnamed = false;
    if (!m_device->closeFile())
        return failErrno(m_device->error());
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
