#include "core/SystemFiles.h"

#include <algorithm>

#ifdef QUARNEL_PORTABLE_IO

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

QList<QByteArray> listRegularFiles(const QString &folder,
                                   const std::function<bool(const QByteArray &)> &wanted)
{
    QList<QByteArray> out;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        QByteArray raw = QFile::encodeName(name);
        if (wanted(raw))
            out.append(std::move(raw));
    }
    return out;
}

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
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

qint64 readRegularFile(const QByteArray &path, qint64 maxBytes, std::vector<char> &buffer)
{
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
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

QList<QByteArray> listRegularFiles(const QString &folder,
                                   const std::function<bool(const QByteArray &)> &wanted)
{
    QList<QByteArray> out;
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return out;
    const int dirFd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name =
            QByteArray::fromRawData(e->d_name, qsizetype(std::strlen(e->d_name)));
        if (name == "." || name == ".." || !wanted(name))
            continue;
        bool regular = e->d_type == DT_REG;
        // The entry's own type says nothing of a link's target.
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (regular)
            out.append(QByteArray(name.constData(), name.size()));
    }
    ::closedir(dir);
    return out;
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
