/*
 * Gives the rest of the program one set of file calls with two bodies: under QUARNEL_PORTABLE_IO
 * they go through Qt and std::filesystem and keep their file in m_file, otherwise they go through
 * POSIX descriptors kept in m_fd. A FolderFiles lists a folder and opens or reads files in it by
 * bare name, while a SystemFile owns a single open file from opening or creation to close() or
 * handTo(). Functions with an error pointer store an errno value there in both builds, so callers
 * need not know which body ran. The move operations near the end serve both builds and carry m_fd
 * and m_file alike.
 */
#include "core/SystemFiles.h"

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef QUARNEL_PORTABLE_IO

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

// Returns the number of bytes read, or -1 when path is not a regular file or cannot be opened. The
// buffer grows but never shrinks, so one buffer can serve many files; only the returned count
// tells how much of it is valid.
qint64 readRegularFile(const QByteArray &path, qint64 maxBytes, std::vector<char> &buffer)
{
    const QString name = QFile::decodeName(path);
    // isFile() looks through links, so a link to a regular file is accepted. The look comes before
    // the open because opening a pipe could wait for a writer.
    if (!QFileInfo(name).isFile())
        return -1;
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    // The smaller of size and limit: a file of 10 bytes with maxBytes 4 gives 4, and the rest is
    // left unread.
    const qint64 want = std::min(f.size(), maxBytes);
    if (want > 0 && buffer.size() < size_t(want))
        buffer.resize(size_t(want));
    qint64 got = 0;
    // A read may deliver less than was asked for, so it is repeated; the end or an error stops it
    // and the bytes had so far are returned.
    while (got < want) {
        const qint64 n = f.read(buffer.data() + got, want - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

FolderFiles::FolderFiles(const QString &folder) : m_folder(folder) {}

FolderFiles::~FolderFiles() = default;

// Each name goes to wanted first and to found only when accepted. Both get the file system's own
// bytes, ended by a NUL that the length does not count, and the pointer is good only during the
// call.
void FolderFiles::eachRegularFile(const std::function<bool(const char *, std::size_t)> &wanted,
                                  const std::function<void(const char *, std::size_t)> &found) const
{
    const QDir dir(m_folder);
    // Without QDir::System the listing leaves out pipes, sockets, devices and broken links.
    for (const QString &name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const QByteArray raw = QFile::encodeName(name);
        if (wanted(raw.constData(), std::size_t(raw.size())))
            found(raw.constData(), std::size_t(raw.size()));
    }
}

qint64 FolderFiles::readRegularFile(const char *name, qint64 maxBytes,
                                    std::vector<char> &buffer) const
{
    // The leading :: picks the free function; without it the name would resolve to this member.
    return ::readRegularFile(QFile::encodeName(m_folder) + '/' + name, maxBytes, buffer);
}

// Here it is the same as readRegularFile(); the POSIX body saves system calls by leaving out the
// type check.
qint64 FolderFiles::readListedFile(const char *name, qint64 maxBytes,
                                   std::vector<char> &buffer) const
{
    return readRegularFile(name, maxBytes, buffer);
}

// Any refusal gives back a File whose isOpen() is false, with no reason attached.
FolderFiles::File FolderFiles::open(const QByteArray &name) const
{
    File f;
    // A name has to be a single path component, so a slash cannot lead to another folder. The name
    // ".." holds no slash but is stopped by the isFile() test below.
    if (name.isEmpty() || name.contains('/'))
        return f;
    const QString path = QDir(m_folder).filePath(QFile::decodeName(name));
    if (!QFileInfo(path).isFile())
        return f;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return f;
    // The size is taken once, at the open; later growth of the file does not change it.
    f.m_size = file->size();
    f.m_file = std::move(file);
    return f;
}

// As open(), but a link is refused even when it points to a regular file.
FolderFiles::File FolderFiles::openPlain(const QByteArray &name) const
{
    if (name.isEmpty() || name.contains('/') ||
        QFileInfo(QDir(m_folder).filePath(QFile::decodeName(name))).isSymLink())
        return File();
    return open(name);
}

bool FolderFiles::File::isOpen() const
{
    return m_file != nullptr;
}

bool FolderFiles::File::readAt(qint64 pos, char *dst, qint64 len)
{
    return m_file && readFileAt(*m_file, pos, dst, len);
}

FolderFiles::File::~File() = default;

// With filesOnly off, QDir::System brings in special files and broken links as well. The order is
// whatever the folder yields.
QStringList listFolderNames(const QString &folder, bool filesOnly)
{
    return QDir(folder).entryList(filesOnly ? QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot
                                            : QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
}

// All or nothing: true means len bytes were read. After false, dst may hold a part of them.
bool readFileAt(QFile &file, qint64 pos, char *dst, qint64 len)
{
    // One reader at a time moves a file's position.
    static std::mutex mutex;
    // There is one mutex for the whole program, so reads of unrelated files also take turns.
    const std::lock_guard<std::mutex> lock(mutex);
    if (!file.seek(pos))
        return false;
    while (len > 0) {
        const qint64 n = file.read(dst, len);
        // The end of the file before len bytes counts as a failure, just as an error does.
        if (n <= 0)
            return false;
        dst += n;
        len -= n;
    }
    return true;
}

namespace {

// UTF-16 is converted by std::filesystem to the platform's own path form, so no narrow code page
// gets between the two.
std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

// The errno value of a file system error, EIO where it has none.
int errnoOf(const std::error_code &ec)
{
    // Maps a system's own code to the portable errno value where one exists. A code without such a
    // match keeps its own category and becomes EIO.
    const std::error_condition c = ec.default_error_condition();
    return c.category() == std::generic_category() ? c.value() : EIO;
}

// The cause of a Qt file call that just failed: errno where the call set it
// (Qt's file calls are the system's on POSIX), else fallback.
int causeOr(int fallback)
{
    return errno ? errno : fallback;
}

FileKind kindOf(std::filesystem::file_type type)
{
    using T = std::filesystem::file_type;
    switch (type) {
    case T::regular:
        return FileKind::File;
    case T::directory:
        return FileKind::Folder;
    case T::symlink:
        return FileKind::Link;
    case T::block:
    case T::character:
        return FileKind::Device;
    case T::fifo:
        return FileKind::Pipe;
    case T::socket:
        return FileKind::Socket;
    case T::not_found:
        return FileKind::Missing;
    // Also takes file_type::none, the type of a failed look-up, which fileStatus() then turns into
    // Missing.
    default:
        return FileKind::Other;
    }
}

} // namespace

// With followLinks a broken link reads as Missing; without it the link itself is described, so
// FileKind::Link comes only from that case.
FileStatus fileStatus(const QString &path, bool followLinks)
{
    std::error_code ec;
    const std::filesystem::file_status st = followLinks
                                                ? std::filesystem::status(fsPath(path), ec)
                                                : std::filesystem::symlink_status(fsPath(path), ec);
    FileStatus out;
    out.kind = kindOf(st.type());
    // A look-up that failed for another reason, such as a denied folder, is also reported as
    // Missing; error then tells it from a file that is really absent, which has ENOENT.
    if (out.kind == FileKind::Missing || (ec && st.type() == std::filesystem::file_type::none)) {
        out.kind = FileKind::Missing;
        out.error = ec ? errnoOf(ec) : ENOENT;
        return out;
    }
    // Keeps the twelve mode bits: read, write and execute for owner, group and others, plus
    // set-user-ID, set-group-ID and sticky.
    out.permissions = unsigned(st.permissions()) & 07777u;
    return out;
}

// The target comes back as the link stores it, so a relative one is relative to the link's folder.
// On failure *target is left as it was.
bool readLinkTarget(const QString &path, QString *target, int *error)
{
    std::error_code ec;
    const std::filesystem::path to = std::filesystem::read_symlink(fsPath(path), ec);
    if (ec) {
        *error = errnoOf(ec);
        return false;
    }
    *target = QString::fromStdU16String(to.u16string());
    return true;
}

bool mayWrite(const QString &path)
{
    return QFileInfo(path).isWritable();
}

// When the thing is there but not a regular file, *kind says what it is and *error is 0. *size is
// set only on success.
SystemFile SystemFile::openRegular(const QString &path, int *error, FileKind *kind, qint64 *size)
{
    SystemFile f;
    // Looked at first: opening a pipe through Qt would wait for a writer.
    const FileStatus st = fileStatus(path, true);
    *kind = st.kind;
    *error = st.error;
    if (st.kind != FileKind::File)
        return f;
    auto file = std::make_unique<QFile>(path);
    // Cleared first, since a value left by some earlier call would otherwise pass for the cause of
    // this failure.
    errno = 0;
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *error = causeOr(EACCES);
        return f;
    }
    *size = file->size();
    f.m_file = std::move(file);
    return f;
}

// NewOnly makes the open fail when the name is taken, so an existing file is never emptied. The
// permissions are not used in this build; the file gets the ones Qt creates it with.
SystemFile SystemFile::createNew(const QString &path, unsigned, int *error)
{
    SystemFile f;
    auto file = std::make_unique<QFile>(path);
    errno = 0;
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        // Used where the failed open left errno at 0 and the cause has to be found by looking. For
        // "a/b/c" cut is 3, and ENOENT is given when "a/b" is missing. A bare name (-1) or one
        // right under the root (0) has no folder to check.
        const int cut = path.lastIndexOf(QLatin1Char('/'));
        if (errno)
            *error = errno;
        else if (fileStatus(path, false).kind != FileKind::Missing)
            *error = EEXIST;
        else if (cut > 0 && fileStatus(path.left(cut), true).kind == FileKind::Missing)
            *error = ENOENT;
        else
            *error = EACCES;
        return f;
    }
    f.m_file = std::move(file);
    return f;
}

bool SystemFile::isOpen() const
{
    return m_file != nullptr;
}

// Returns 0 at the end of the file and -1 on failure. A SystemFile that is not open also gives -1,
// with EIO because errno is still 0.
qint64 SystemFile::read(char *dst, qint64 len, int *error)
{
    errno = 0;
    const qint64 n = m_file ? m_file->read(dst, len) : -1;
    if (n < 0)
        *error = causeOr(EIO);
    return n;
}

qint64 SystemFile::write(const char *data, qint64 len, int *error)
{
    errno = 0;
    const qint64 n = m_file ? m_file->write(data, len) : -1;
    // Qt reports a full disk as ResourceError, which stands in for the cause when errno was not
    // set.
    if (n < 0)
        *error = causeOr(m_file && m_file->error() == QFileDevice::ResourceError ? ENOSPC : EIO);
    return n;
}

// flush() passes Qt's buffered data to the system and does not wait for the disk.
bool SystemFile::sync(int *error)
{
    if (m_file && m_file->flush())
        return true;
    *error = EIO;
    return false;
}

// Goes by the name the file was opened under, so it has to be called before the file is renamed.
bool SystemFile::setPermissions(unsigned permissions)
{
    if (!m_file)
        return false;
    std::error_code ec;
    std::filesystem::permissions(fsPath(m_file->fileName()),
                                 std::filesystem::perms(permissions & 07777u), ec);
    return !ec;
}

// Closing what is already closed succeeds. After a failed flush the file is closed all the same,
// and the result tells of the lost data.
bool SystemFile::close(int *error)
{
    if (!m_file)
        return true;
    const bool ok = m_file->flush();
    m_file.reset();
    if (!ok)
        *error = EIO;
    return ok;
}

// The file is opened a second time by its name, so the name must still lead to it. This object is
// closed even when that second open fails.
bool SystemFile::handTo(QFile &file)
{
    if (!m_file)
        return false;
    file.setFileName(m_file->fileName());
    m_file.reset();
    return file.open(QIODevice::ReadOnly);
}

SystemFile::~SystemFile() = default;

// A file already at to is replaced. On failure both names stay as they were.
bool renameFile(const QString &from, const QString &to, int *error)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    if (ec)
        *error = errnoOf(ec);
    return !ec;
}

// Unlike renameFile(), this fails with EEXIST when to is taken, so it can give a file its name
// without replacing another.
bool linkFile(const QString &from, const QString &to, int *error)
{
    std::error_code ec;
    std::filesystem::create_hard_link(fsPath(from), fsPath(to), ec);
    if (ec)
        *error = errnoOf(ec);
    return !ec;
}

void removeFile(const QString &path)
{
    QFile::remove(path);
}

// Qt offers no call that syncs a folder, so there is nothing to do in this build.
void syncFolder(const QString &) {}

// Qt's lock file: its holder's process is checked, so a lock a killed
// holder left is taken over.
struct ProcessLock::Held {
    // A stale time of 0 means that age alone never makes a lock stale, so a program that runs for
    // days keeps its lock.
    explicit Held(const QString &path) : file(path) { file.setStaleLockTime(0); }
    QLockFile file;
};

ProcessLock::ProcessLock(const QString &path) : m_path(path) {}
ProcessLock::~ProcessLock()
{
    unlock();
}

// Busy means that another holder has the lock and a later try may succeed; Failed means that the
// lock file itself cannot be used. A repeated call while the lock is held returns Locked and
// changes nothing.
ProcessLock::Outcome ProcessLock::tryLock()
{
    if (m_held && m_held->file.isLocked())
        return Outcome::Locked;
    // Only a regular file (or none yet) can be a lock file.
    const QFileInfo named(m_path);
    if (named.isSymLink() || (named.exists() && !named.isFile()))
        return Outcome::Failed;
    m_held = std::make_unique<Held>(m_path);
    if (m_held->file.tryLock(0))
        return Outcome::Locked;
    // Read before the reset below, which destroys the object that holds the error.
    const bool busy = m_held->file.error() == QLockFile::LockFailedError;
    m_held.reset();
    return busy ? Outcome::Busy : Outcome::Failed;
}

bool ProcessLock::isLocked() const
{
    return m_held && m_held->file.isLocked();
}

void ProcessLock::unlock()
{
    m_held.reset();
}

// A missing file has an empty canonical name, so two missing files are not the same. Two hard
// links to one file have different names and compare as different here.
bool sameFile(const QString &a, const QString &b)
{
    // No identity without POSIX: the resolved names stand in for it.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

#else

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Non-blocking, so that opening a FIFO does not wait for a writer.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Reads into dst until len bytes, the end or an error; the bytes read.
qint64 readUpTo(int fd, char *dst, qint64 len)
{
    qint64 got = 0;
    while (got < len) {
        const ssize_t n = ::read(fd, dst + got, size_t(len - got));
        // A signal arrived before any byte was read; nothing is lost by asking again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

// Takes over fd and closes it on every path. A failed open may be passed straight in: -1 simply
// gives -1 back.
qint64 readOpened(int fd, qint64 maxBytes, std::vector<char> &buffer)
{
    if (fd < 0)
        return -1;
    struct stat st {};
    // The open descriptor is checked rather than the path, so the file that was checked is the
    // file that is read, even if the name changes hands in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // The size at this moment is the limit, so bytes appended later are not read. With 100 bytes
    // and maxBytes 64, want is 64; a file that reports size 0 gives 0 bytes.
    const qint64 want = std::min<qint64>(st.st_size, maxBytes);
    if (want > 0 && buffer.size() < size_t(want))
        buffer.resize(size_t(want));
    const qint64 got = readUpTo(fd, buffer.data(), want);
    ::close(fd);
    return got;
}

} // namespace

qint64 readRegularFile(const QByteArray &path, qint64 maxBytes, std::vector<char> &buffer)
{
    return readOpened(::open(path.constData(), kReadFlags), maxBytes, buffer);
}

// The descriptor stays with the folder even when it is renamed, and later look-ups start from it.
// If the open fails m_fd is -1, and the methods then act as if nothing were found.
FolderFiles::FolderFiles(const QString &folder)
    : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

FolderFiles::~FolderFiles()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FolderFiles::eachRegularFile(const std::function<bool(const char *, std::size_t)> &wanted,
                                  const std::function<void(const char *, std::size_t)> &found) const
{
    if (m_fd < 0)
        return;
    // A descriptor of its own, so that each listing starts afresh.
    const int listFd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    // On success dir owns listFd and closedir() closes it; only after a failure must it be closed
    // here.
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent *e = ::readdir(dir)) {
        const std::size_t length = std::strlen(e->d_name);
        // wanted is asked before the type is looked up, so a name nobody wants costs no further
        // system call.
        if ((length == 1 && e->d_name[0] == '.') ||
            (length == 2 && e->d_name[0] == '.' && e->d_name[1] == '.') ||
            !wanted(e->d_name, length))
            continue;
        bool regular = e->d_type == DT_REG;
        // The entry's own type says nothing of a link's target.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            // Flag 0 follows links, so a link to a regular file counts and a broken one does not.
            // Some file systems give DT_UNKNOWN for every entry and need this call as well.
            regular = ::fstatat(m_fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            found(e->d_name, length);
    }
    ::closedir(dir);
}

qint64 FolderFiles::readRegularFile(const char *name, qint64 maxBytes,
                                    std::vector<char> &buffer) const
{
    if (m_fd < 0)
        return -1;
    return readOpened(::openat(m_fd, name, kReadFlags), maxBytes, buffer);
}

// Unlike readRegularFile(), this does not check the type, so the caller has to know that name is a
// regular file. It returns -1 only when the open fails; a read error gives the bytes had so far.
qint64 FolderFiles::readListedFile(const char *name, qint64 maxBytes,
                                   std::vector<char> &buffer) const
{
    if (m_fd < 0)
        return -1;
    const int fd = ::openat(m_fd, name, kReadFlags);
    if (fd < 0)
        return -1;
    // One read that comes back empty costs less than asking for the size.
    constexpr qint64 kFirstBuffer = 64 * 1024;
    qint64 got = 0;
    while (got < maxBytes) {
        // Grows only when the buffer is full. From an empty buffer with a limit of 1 MiB it goes
        // to 64 KiB, then 128 KiB, and so on up to the limit; with a limit of 10 it is 10 bytes at
        // once. As got is below maxBytes here, the new size is always larger.
        if (got == qint64(buffer.size()))
            buffer.resize(
                size_t(std::min(maxBytes, std::max(kFirstBuffer, 2 * qint64(buffer.size())))));
        // A buffer kept from an earlier call may be larger than maxBytes, so the limit is applied
        // here too.
        const qint64 room = std::min(qint64(buffer.size()), maxBytes) - got;
        const qint64 n = readUpTo(fd, buffer.data() + got, room);
        got += n;
        // A short read means the end or an error. A file of exactly 64 KiB fills the first buffer
        // and needs one more round, which reads 0 bytes and ends here.
        if (n < room)
            break;
    }
    ::close(fd);
    return got;
}

namespace {

// pread() takes its own position and leaves that of the descriptor alone, so several threads can
// read one file without a lock. It returns true only when all len bytes arrived.
bool readAllAt(int fd, qint64 pos, char *dst, qint64 len)
{
    if (fd < 0 || pos < 0)
        return false;
    while (len > 0) {
        const ssize_t n = ::pread(fd, dst, size_t(len), off_t(pos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        dst += n;
        pos += n;
        len -= n;
    }
    return true;
}

// Lets listFolderNames() skip the round-trip check for plain ASCII names, which come through
// decoding and encoding unchanged.
bool isAscii(const char *name)
{
    for (; *name; ++name)
        if (uchar(*name) >= 0x80)
            return false;
    return true;
}

// What QDir's filter for files keeps: anything but folders, special files
// and broken links; a link counts as what it points to, but a link to a
// special file stays.
bool keptAsFile(int dirFd, const char *name, unsigned char type)
{
    struct stat st {};
    // The file system gave no type, so it is asked for without following links. A link goes on to
    // the check of its target below; anything else is settled here.
    if (type == DT_UNKNOWN) {
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (S_ISLNK(st.st_mode))
            type = DT_LNK;
        else
            return S_ISREG(st.st_mode);
    }
    if (type == DT_REG)
        return true;
    if (type != DT_LNK)
        return false;
    // The call fails for a broken link, which is how those are dropped.
    return ::fstatat(dirFd, name, &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

} // namespace

FolderFiles::File FolderFiles::open(const QByteArray &name) const
{
    return openRegular(0, name);
}

// extraFlags is 0 for open() and O_NOFOLLOW for openPlain(), which makes the open itself fail on a
// link. The type is then checked on the descriptor, so no one can swap the file between check and
// use.
FolderFiles::File FolderFiles::openRegular(int extraFlags, const QByteArray &name) const
{
    File f;
    if (m_fd < 0 || name.isEmpty() || name.contains('/'))
        return f;
    const int fd = ::openat(m_fd, name.constData(), kReadFlags | extraFlags);
    if (fd < 0)
        return f;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return f;
    }
    // From here the File owns the descriptor and its destructor closes it.
    f.m_fd = fd;
    f.m_size = st.st_size;
    return f;
}

FolderFiles::File FolderFiles::openPlain(const QByteArray &name) const
{
    return openRegular(O_NOFOLLOW, name);
}

bool FolderFiles::File::isOpen() const
{
    return m_fd >= 0;
}

bool FolderFiles::File::readAt(qint64 pos, char *dst, qint64 len)
{
    return readAllAt(m_fd, pos, dst, len);
}

FolderFiles::File::~File()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QStringList listFolderNames(const QString &folder, bool filesOnly)
{
    // One pass over the folder: the type of most entries comes with the
    // name, so only links cost a look at what they point to.
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened gives the same empty list as an empty folder.
    if (fd < 0)
        return QStringList();
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return QStringList();
    }
    QStringList names;
    while (const dirent *e = ::readdir(dir)) {
        const char *name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        // fd now belongs to dir, but it stays usable for look-ups until closedir().
        if (filesOnly && !keptAsFile(fd, name, e->d_type))
            continue;
        QString decoded = QFile::decodeName(name);
        // A name that does not survive the round trip names no file Qt can
        // open, and QDir leaves it out.
        if (!isAscii(name) && QFile::encodeName(decoded) != QByteArrayView(name))
            continue;
        names.append(std::move(decoded));
    }
    ::closedir(dir);
    return names;
}

// Reads past QFile, so its own position and buffer stay untouched. A file that is not open has the
// handle -1, which gives false.
bool readFileAt(QFile &file, qint64 pos, char *dst, qint64 len)
{
    return readAllAt(file.handle(), pos, dst, len);
}

namespace {

FileKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::File;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISLNK(mode))
        return FileKind::Link;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return FileKind::Device;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    return FileKind::Other;
}

} // namespace

FileStatus fileStatus(const QString &path, bool followLinks)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    FileStatus out;
    if ((followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0) {
        // Only error is set; kind and permissions keep the values a new FileStatus has.
        out.error = errno;
        return out;
    }
    out.kind = kindOf(st.st_mode);
    out.permissions = st.st_mode & 07777;
    return out;
}

bool readLinkTarget(const QString &path, QString *target, int *error)
{
    QByteArray link(4096, '\0');
    const ssize_t n =
        ::readlink(QFile::encodeName(path).constData(), link.data(), size_t(link.size()));
    // readlink() cuts a long target without saying so and adds no NUL. A result that fills all
    // 4096 bytes may have been cut and is refused, so 4095 bytes is the longest target accepted.
    if (n < 0 || n >= link.size()) {
        *error = n < 0 ? errno : ENAMETOOLONG;
        return false;
    }
    link.truncate(n);
    *target = QFile::decodeName(link);
    return true;
}

// Only a plain denial, EACCES, counts as no. Other failures, such as a missing file, give true and
// are left for the write itself to report.
bool mayWrite(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 || errno != EACCES;
}

SystemFile SystemFile::openRegular(const QString &path, int *error, FileKind *kind, qint64 *size)
{
    SystemFile f;
    *kind = FileKind::Missing;
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return f;
    }
    struct stat st {};
    // A folder opens for reading without an error and so gets this far; *kind becomes Folder and
    // *error 0.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = errno;
        *kind = kindOf(st.st_mode);
        *error = S_ISREG(st.st_mode) ? e : 0;
        ::close(fd);
        return f;
    }
    // A size of 0 may be a stream of the kernel's (/proc/kmsg) that a read
    // would wait on: such a file stays non-blocking, so that read fails
    // with EAGAIN instead.
    if (st.st_size > 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *kind = FileKind::File;
    *size = st.st_size;
    f.m_fd = fd;
    return f;
}

// O_CREAT with O_EXCL fails with EEXIST when the name is taken, even by a broken link. The
// process's umask takes bits away from permissions; setPermissions() can set them exactly.
SystemFile SystemFile::createNew(const QString &path, unsigned permissions, int *error)
{
    SystemFile f;
    f.m_fd = ::open(QFile::encodeName(path).constData(),
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode_t(permissions));
    if (f.m_fd < 0)
        *error = errno;
    return f;
}

bool SystemFile::isOpen() const
{
    return m_fd >= 0;
}

// Repeats a read broken off by a signal. The count may be less than len, and 0 means the end.
qint64 SystemFile::read(char *dst, qint64 len, int *error)
{
    for (;;) {
        const ssize_t n = ::read(m_fd, dst, size_t(len));
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            *error = errno;
            return -1;
        }
    }
}

// May write less than len, so the caller has to go on from the returned count, as copyTo() does.
qint64 SystemFile::write(const char *data, qint64 len, int *error)
{
    for (;;) {
        const ssize_t n = ::write(m_fd, data, size_t(len));
        if (n >= 0)
            return n;
        if (errno != EINTR) {
            *error = errno;
            return -1;
        }
    }
}

// fsync() returns once the system has passed the file's data to the device. It does not cover the
// file's entry in its folder; syncFolder() is for that.
bool SystemFile::sync(int *error)
{
    if (::fsync(m_fd) == 0)
        return true;
    *error = errno;
    return false;
}

// Works on the descriptor, so a rename does not matter, and the umask does not apply.
bool SystemFile::setPermissions(unsigned permissions)
{
    return ::fchmod(m_fd, mode_t(permissions)) == 0;
}

bool SystemFile::close(int *error)
{
    if (m_fd < 0)
        return true;
    // m_fd becomes -1 before the close, so the destructor cannot close the same number again,
    // which by then may belong to another file.
    const int rc = ::close(std::exchange(m_fd, -1));
    // After EINTR the descriptor is gone all the same.
    if (rc != 0 && errno != EINTR) {
        *error = errno;
        return false;
    }
    return true;
}

bool SystemFile::handTo(QFile &file)
{
    if (m_fd < 0)
        return false;
    // With AutoCloseHandle the QFile closes the descriptor from now on, so m_fd must be given up
    // below or it would be closed twice. If this open fails, the descriptor stays with this
    // object.
    if (!file.open(m_fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return false;
    m_fd = -1;
    return true;
}

SystemFile::~SystemFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Both names have to be on the same file system, else the call fails with EXDEV.
bool renameFile(const QString &from, const QString &to, int *error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = errno;
    return false;
}

bool linkFile(const QString &from, const QString &to, int *error)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = errno;
    return false;
}

void removeFile(const QString &path)
{
    ::unlink(QFile::encodeName(path).constData());
}

// Called after a file got its name: the entry belongs to the folder, and without a sync of the
// folder a power cut could lose the name although the data is on disk.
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

// An flock on the file: the kernel drops it with the holder's last
// descriptor.
struct ProcessLock::Held {
    int fd = -1;
};

ProcessLock::ProcessLock(const QString &path) : m_path(path) {}
ProcessLock::~ProcessLock()
{
    unlock();
}

ProcessLock::Outcome ProcessLock::tryLock()
{
    if (m_held)
        return Outcome::Locked;
    const QByteArray path = QFile::encodeName(m_path);
    // A further round is needed only when the lock file was replaced between the open and the
    // lock. The bound keeps a steady stream of other holders from trapping the caller here.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Non-blocking, so a FIFO there never waits for a writer; a link
        // or a folder is refused by the open itself.
        const int fd =
            ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        if (fd < 0)
            return Outcome::Failed;
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return Outcome::Failed;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Kept aside because close() may change errno.
            const int e = errno;
            ::close(fd);
            return e == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
        }
        // The holder before removes the file on release, perhaps after this
        // one opened it: only a lock on the file the path names counts.
        struct stat held {
        }, named{};
        // Say A holds inode 7 and B has just opened it. A unlinks the path and closes, so B gets
        // its lock on inode 7, while the path names nothing or a new inode 9 that C may lock. B
        // sees the difference, closes and tries again.
        if (::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            // The descriptor has to stay open for as long as the lock is wanted, since closing it
            // gives the lock up.
            m_held = std::make_unique<Held>();
            m_held->fd = fd;
            return Outcome::Locked;
        }
        ::close(fd);
    }
    return Outcome::Failed;
}

bool ProcessLock::isLocked() const
{
    return m_held != nullptr;
}

void ProcessLock::unlock()
{
    if (!m_held)
        return;
    // Removed while still held: a waiter that opened it before finds the
    // path naming another file once it holds this one, and locks that.
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_held->fd);
    m_held.reset();
}

// Device and inode together identify a file, so hard links and links to one file compare as the
// same. If either path cannot be looked up the answer is false.
bool sameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

#endif

// Appends to names without clearing it, each name followed by its NUL: "a.txt" and "b" add 6 and 2
// bytes. The + 1 takes in that NUL, so eachRegularFile() has to pass NUL-terminated names.
void FolderFiles::listRegularFiles(const std::function<bool(const char *, std::size_t)> &wanted,
                                   std::vector<char> &names) const
{
    eachRegularFile(wanted, [&names](const char *name, std::size_t length) {
        names.insert(names.end(), name, name + length + 1);
    });
}

// The source is left with -1 and no file, so its destructor closes nothing.
SystemFile::SystemFile(SystemFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_file(std::move(other.m_file))
{
}

SystemFile &SystemFile::operator=(SystemFile &&other) noexcept
{
    if (this != &other) {
        // gone takes the old file and closes it at the end of this block. The test for
        // self-assignment matters: without it, moving an object to itself would close its file.
        SystemFile gone(std::move(*this));
        m_fd = std::exchange(other.m_fd, -1);
        m_file = std::move(other.m_file);
    }
    return *this;
}

// The size moves along and becomes 0 in the source, which then looks like a File that was never
// opened.
FolderFiles::File::File(File &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_file(std::move(other.m_file)),
      m_size(std::exchange(other.m_size, 0))
{
}

FolderFiles::File &FolderFiles::File::operator=(File &&other) noexcept
{
    if (this != &other) {
        File gone(std::move(*this));
        m_fd = std::exchange(other.m_fd, -1);
        m_file = std::move(other.m_file);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

// ---- Import run ----

#ifdef QUARNEL_PORTABLE_IO

#include <QFileInfo>

// isFile() looks through links, so links are ruled out first. True means that a file was there and
// has been removed.
bool removeRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return !info.isSymLink() && info.isFile() && QFile::remove(path);
}

#else

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

// lstat() describes a link itself, so a link fails the S_ISREG test and stays in place.
bool removeRegularFile(const QString &path)
{
    const QByteArray raw = QFile::encodeName(path);
    struct stat st {};
    return ::lstat(raw.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::unlink(raw.constData()) == 0;
}

#endif

// ---- Unnamed files ----

#ifdef QUARNEL_PORTABLE_IO

bool readsWithoutWaiting()
{
    // Qt's open has no non-blocking mode, so a pipe or a similar file could hold up the caller.
    return false;
}

// Files without a name are not available in this build. All three calls for them fail with
// EOPNOTSUPP, which tells the caller to take another way.
SystemFile SystemFile::createUnnamed(const QString &, unsigned, int *error)
{
    *error = EOPNOTSUPP;
    return SystemFile();
}

bool SystemFile::linkUnnamed(const QString &, int *error)
{
    *error = EOPNOTSUPP;
    return false;
}

bool SystemFile::copyTo(SystemFile &, int *error)
{
    *error = EOPNOTSUPP;
    return false;
}

#else

#include <atomic>
#include <cstdio>

bool readsWithoutWaiting()
{
    return true;
}

// The file has no name and vanishes when its descriptor is closed, unless linkUnnamed() gives it
// one first, so an interrupted write leaves nothing behind. Where the system knows no O_TMPFILE,
// the result is not open and error is EOPNOTSUPP.
SystemFile SystemFile::createUnnamed(const QString &folder, unsigned permissions, int *error)
{
    SystemFile f;
#ifdef O_TMPFILE
    // Read back too, should the file have to be copied to a name.
    f.m_fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC,
                    mode_t(permissions));
    if (f.m_fd < 0)
        *error = errno;
#else
    (void)folder;
    (void)permissions;
    *error = EOPNOTSUPP;
#endif
    return f;
}

bool SystemFile::linkUnnamed(const QString &path, int *error)
{
    const QByteArray to = QFile::encodeName(path);
#ifdef AT_EMPTY_PATH
    // The descriptor itself needs CAP_DAC_READ_SEARCH; once refused, only
    // its name under /proc is tried.
    static std::atomic<bool> emptyPathRefused{false};
    // Relaxed order is enough, because the flag guards no other data; two threads that both find
    // it unset only make one needless call.
    if (!emptyPathRefused.load(std::memory_order_relaxed)) {
        if (::linkat(m_fd, "", AT_FDCWD, to.constData(), AT_EMPTY_PATH) == 0)
            return true;
        // Linux answers ENOENT when the capability is lacking. A missing target folder gives the
        // same code, but then the try through /proc fails with it too. Other errors, such as
        // EEXIST for a taken name, concern the target and end the call.
        if (errno != ENOENT && errno != EPERM) {
            *error = errno;
            return false;
        }
        emptyPathRefused = true;
    }
#endif
    // Large enough for any descriptor: the fixed text has 14 characters and an int at most 11,
    // plus the NUL.
    char proc[48];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", m_fd);
    // The /proc entry is itself a link; AT_SYMLINK_FOLLOW makes the new name refer to the open
    // file behind it.
    if (::linkat(AT_FDCWD, proc, AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    *error = errno;
    return false;
}

// Reads from offset 0 with pread(), wherever earlier writes left the position, so this file must
// be open for reading too. The data goes to the current position of to, and after a failure a part
// of it may already be there.
bool SystemFile::copyTo(SystemFile &to, int *error)
{
    char buf[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(m_fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errno;
            return false;
        }
        if (n == 0)
            return true;
        // Goes on after a short write: with n at 65536 and 40000 bytes taken, the next call offers
        // the remaining 25536.
        for (ssize_t sent = 0; sent < n;) {
            const qint64 w = to.write(buf + sent, n - sent, error);
            if (w < 0)
                return false;
            // No progress without an error would repeat forever, so it is treated as a full disk.
            if (w == 0) {
                *error = ENOSPC;
                return false;
            }
            sent += ssize_t(w);
        }
        at += n;
    }
}

#endif

// ---- Where files are written ----

#ifdef QUARNEL_PORTABLE_IO

#include <QCoreApplication>
#include <QStorageInfo>

// Returns the type's name for file systems whose files the kernel makes up, and an empty string
// for any other or when the path cannot be looked up.
QString kernelFileSystem(const QString &path)
{
    const QStorageInfo info(path);
    if (!info.isValid())
        return QString();
    const QString type = QString::fromLatin1(info.fileSystemType());
    for (const char *kernel :
         {"proc", "sysfs", "debugfs", "tracefs", "securityfs", "cgroup", "cgroup2"})
        if (type == QLatin1String(kernel))
            return type;
    return QString();
}

qint64 currentProcessId()
{
    return QCoreApplication::applicationPid();
}

bool processRunning(qint64 pid)
{
    // Where the system lists its processes under /proc; elsewhere no one can
    // tell, and the process counts as running.
    if (pid <= 0 || !QFileInfo(QStringLiteral("/proc/self")).exists())
        return true;
    return QFileInfo(QStringLiteral("/proc/%1").arg(pid)).exists();
}

#else

#include <csignal>
#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

QString kernelFileSystem(const QString &path)
{
#if defined(__linux__)
    struct statfs st {};
    if (::statfs(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    // The type of f_type differs between architectures, so it is brought to a common one before
    // the comparison.
    switch (static_cast<unsigned long>(st.f_type)) {
    case PROC_SUPER_MAGIC:
        return QStringLiteral("proc");
    case SYSFS_MAGIC:
        return QStringLiteral("sysfs");
    case DEBUGFS_MAGIC:
        return QStringLiteral("debugfs");
    case TRACEFS_MAGIC:
        return QStringLiteral("tracefs");
    case SECURITYFS_MAGIC:
        return QStringLiteral("securityfs");
    case CGROUP_SUPER_MAGIC:
        return QStringLiteral("cgroup");
    case CGROUP2_SUPER_MAGIC:
        return QStringLiteral("cgroup2");
    default:
        return QString();
    }
#else
    (void)path;
    return QString();
#endif
}

qint64 currentProcessId()
{
    return qint64(::getpid());
}

// In doubt the process counts as running; only ESRCH, no such process, gives false.
bool processRunning(qint64 pid)
{
    // kill() takes 0 and negative numbers as process groups, so they must not reach it. The second
    // test catches numbers too large for pid_t: with 32 bits, 4294967297 would turn into 1 and ask
    // about the wrong process.
    if (pid <= 0 || pid != qint64(pid_t(pid)))
        return true;
    // EPERM: it runs, as someone else.
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

#endif

// ---- Threads ----

#if !defined(QUARNEL_PORTABLE_IO) && defined(__linux__)

#include <sched.h>

// Gives the calling thread its own copy of the descriptor table. From then on, descriptors it
// opens mean nothing in the other threads, and closing one here leaves theirs open, so it should
// not hand descriptors to them or expect theirs.
bool takeOwnFileTable()
{
    return ::unshare(CLONE_FILES) == 0;
}

#else

// False tells the caller that the threads still share one table.
bool takeOwnFileTable()
{
    return false;
}

#endif
