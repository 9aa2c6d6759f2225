#include "core/SystemFiles.h"

#include <algorithm>
#include <cstring>

#ifdef QUARNEL_PORTABLE_IO

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

qint64 readRegularFile(const QByteArray &path, qint64 maxBytes, std::vector<char> &buffer)
{
    const QString name = QFile::decodeName(path);
    if (!QFileInfo(name).isFile())
        return -1;
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    const qint64 want = std::min(f.size(), maxBytes);
    if (want > 0 && buffer.size() < size_t(want))
        buffer.resize(size_t(want));
    qint64 got = 0;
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

void FolderFiles::listRegularFiles(const std::function<bool(const char *, std::size_t)> &wanted,
                                   std::vector<char> &names) const
{
    const QDir dir(m_folder);
    for (const QString &name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const QByteArray raw = QFile::encodeName(name);
        if (wanted(raw.constData(), std::size_t(raw.size())))
            names.insert(names.end(), raw.constData(), raw.constData() + raw.size() + 1);
    }
}

qint64 FolderFiles::readRegularFile(const char *name, qint64 maxBytes,
                                    std::vector<char> &buffer) const
{
    return ::readRegularFile(QFile::encodeName(m_folder) + '/' + name, maxBytes, buffer);
}

bool readFileAt(QFile &file, qint64 pos, char *dst, qint64 len)
{
    // One reader at a time moves a file's position.
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!file.seek(pos))
        return false;
    while (len > 0) {
        const qint64 n = file.read(dst, len);
        if (n <= 0)
            return false;
        dst += n;
        len -= n;
    }
    return true;
}

#else

#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Non-blocking, so that opening a FIFO does not wait for a writer.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

qint64 readOpened(int fd, qint64 maxBytes, std::vector<char> &buffer)
{
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const qint64 want = std::min<qint64>(st.st_size, maxBytes);
    if (want > 0 && buffer.size() < size_t(want))
        buffer.resize(size_t(want));
    qint64 got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, buffer.data() + got, size_t(want - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    return got;
}

} // namespace

qint64 readRegularFile(const QByteArray &path, qint64 maxBytes, std::vector<char> &buffer)
{
    return readOpened(::open(path.constData(), kReadFlags), maxBytes, buffer);
}

FolderFiles::FolderFiles(const QString &folder)
    : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

FolderFiles::~FolderFiles()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FolderFiles::listRegularFiles(const std::function<bool(const char *, std::size_t)> &wanted,
                                   std::vector<char> &names) const
{
    if (m_fd < 0)
        return;
    // A descriptor of its own, so that each listing starts afresh.
    const int listFd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent *e = ::readdir(dir)) {
        const std::size_t length = std::strlen(e->d_name);
        if ((length == 1 && e->d_name[0] == '.') ||
            (length == 2 && e->d_name[0] == '.' && e->d_name[1] == '.') ||
            !wanted(e->d_name, length))
            continue;
        bool regular = e->d_type == DT_REG;
        // The entry's own type says nothing of a link's target.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::fstatat(m_fd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            names.insert(names.end(), e->d_name, e->d_name + length + 1);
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

bool readFileAt(QFile &file, qint64 pos, char *dst, qint64 len)
{
    const int fd = file.handle();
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

#endif
