#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class QFile;

// The file calls that differ between systems, in one place: the POSIX form
// on Linux and the like, a portable Qt form where QUARNEL_PORTABLE_IO is
// set at build time (and in the test run that checks it).

// Reads at most maxBytes of a regular file into the start of buffer, which
// only ever grows, so one buffer serves many files. A pipe, device or folder
// of that name is never read, so it cannot block the caller. Returns the
// bytes read, or -1 when the file cannot be read or is not a regular file.
qint64 readRegularFile(const QByteArray &path, qint64 maxBytes, std::vector<char> &buffer);

// One folder whose files are listed and read by their bare names. On POSIX
// the folder is opened once and its files are opened relative to it, so no
// path is walked again for each file. Reading is safe from many threads.
class FolderFiles {
public:
    explicit FolderFiles(const QString &folder);
    ~FolderFiles();
    FolderFiles(const FolderFiles &) = delete;
    FolderFiles &operator=(const FolderFiles &) = delete;

    // The names (as the file system holds them) of the regular files, links
    // to regular files included, for which wanted(name, length) is true,
    // appended to names, each ended by a NUL; wanted is asked first, so
    // names it refuses cost no look-up. Unsorted; nothing for a folder that
    // cannot be opened.
    void listRegularFiles(const std::function<bool(const char *, std::size_t)> &wanted,
                          std::vector<char> &names) const;
    // The same names handed to found(name, length) as the listing meets
    // them, so that work on the first can start before the last is known;
    // the name lives only for the call.
    void eachRegularFile(const std::function<bool(const char *, std::size_t)> &wanted,
                         const std::function<void(const char *, std::size_t)> &found) const;

    // readRegularFile for the file of that name in the folder.
    qint64 readRegularFile(const char *name, qint64 maxBytes, std::vector<char> &buffer) const;
    // The same for a name the listing above gave: its kind was looked at
    // there, so it is read to its end without a second look (the size is
    // not asked either). Still never blocks on a pipe put in its place since.
    qint64 readListedFile(const char *name, qint64 maxBytes, std::vector<char> &buffer) const;

    // One regular file of the folder, open for reads at positions.
    class File {
    public:
        File() = default;
        File(File &&other) noexcept;
        File &operator=(File &&other) noexcept;
        ~File();
        bool isOpen() const;
        qint64 size() const { return m_size; }
        // Exactly len bytes at pos; false on a short read or an error.
        bool readAt(qint64 pos, char *dst, qint64 len);

    private:
        friend class FolderFiles;
        [[maybe_unused]] int m_fd = -1;
        std::unique_ptr<QFile> m_file;
        qint64 m_size = 0;
    };

    // The file of that name (as the file system holds it); not open when it
    // is missing, unreadable or no regular file (a pipe, device or folder is
    // never opened for reading, so nothing blocks).
    File open(const QByteArray &name) const;
    // As open, but a link is not followed: nothing is open for one.
    File openPlain(const QByteArray &name) const;

private:
    // open and openPlain in the POSIX form: flags added to the read flags.
    File openRegular(int extraFlags, const QByteArray &name) const;

    // Both forms' members in every build: the switch is seen by the core
    // only, not by the code that includes this.
    QString m_folder;               // portable form
    [[maybe_unused]] int m_fd = -1; // POSIX form
};

// The names in folder as QDir lists them with QDir::Hidden and
// QDir::NoDotAndDotDot, and QDir::Files (filesOnly) or QDir::AllEntries and
// QDir::System; unsorted. None when the folder cannot be read.
QStringList listFolderNames(const QString &folder, bool filesOnly);

// Reads exactly len bytes at pos of an open file without using its position,
// so several threads may read one file at once. False on a short read or an
// error.
bool readFileAt(QFile &file, qint64 pos, char *dst, qint64 len);

// What stands at a path.
enum class FileKind { Missing, File, Folder, Link, Pipe, Device, Socket, Other };

// A look at a path without opening it: what is there, its permission bits
// (as POSIX numbers them) and, for Missing, the cause (an errno value).
struct FileStatus {
    FileKind kind = FileKind::Missing;
    unsigned permissions = 0;
    int error = 0;
};
// Links followed, or (followLinks false) the link itself.
FileStatus fileStatus(const QString &path, bool followLinks);

// The path a link holds, as written; false with *error set when it cannot
// be read.
bool readLinkTarget(const QString &path, QString *target, int *error);

// False when the file's own permissions refuse this process writes.
bool mayWrite(const QString &path);

// A file opened by the calls below, closed when it goes. Failures give an
// errno value (the nearest one in the portable form).
class SystemFile {
public:
    SystemFile() = default;
    SystemFile(SystemFile &&other) noexcept;
    SystemFile &operator=(SystemFile &&other) noexcept;
    ~SystemFile();

    // A regular file (links followed) for reading, with its size. Nothing
    // else is opened, so a pipe never blocks; *kind says what is there
    // instead, with *error 0 when the cause is what it is.
    static SystemFile openRegular(const QString &path, int *error, FileKind *kind, qint64 *size);
    // A new file, never one that is there (a link either), with those
    // permission bits less the user's mask.
    static SystemFile createNew(const QString &path, unsigned permissions, int *error);
    // A new file in folder with no name yet (O_TMPFILE), for linkUnnamed to
    // name once it is complete: no reader sees it part-written and a killed
    // writer leaves nothing. Not open, with *error set, where the system or
    // the file system has none (EOPNOTSUPP, EISDIR, EINVAL, ...; always in
    // the portable form).
    static SystemFile createUnnamed(const QString &folder, unsigned permissions, int *error);

    bool isOpen() const;
    // Reads or writes at most len bytes, as the system takes them: the
    // count, or -1 with *error set. An interrupted call is made again.
    qint64 read(char *dst, qint64 len, int *error);
    qint64 write(const char *data, qint64 len, int *error);
    // The written bytes on the disk (the portable form only hands them on
    // to the system).
    bool sync(int *error);
    bool setPermissions(unsigned permissions);
    // False with *error set when the last writes failed at close.
    bool close(int *error);
    // The file becomes file's to read (false when Qt refuses it, *this then
    // closed).
    bool handTo(QFile &file);
    // Gives a file from createUnnamed the name path, never replacing what
    // is there (EEXIST). Any other failure: the system cannot name it.
    bool linkUnnamed(const QString &path, int *error);
    // Appends this file's bytes, from its start, to to.
    bool copyTo(SystemFile &to, int *error);

private:
    // Both forms' members in every build, as in FolderFiles.
    [[maybe_unused]] int m_fd = -1; // POSIX form
    std::unique_ptr<QFile> m_file;  // portable form
};

bool renameFile(const QString &from, const QString &to, int *error);
// A second name of one file; fails with EEXIST when to is taken.
bool linkFile(const QString &from, const QString &to, int *error);
void removeFile(const QString &path);
// The folder's entries on the disk (nothing in the portable form).
void syncFolder(const QString &folder);

// Whether two paths name one existing file: the same file by identity, so
// links and other names of it count (links followed).
bool sameFile(const QString &a, const QString &b);

// A lock that one process at a time holds, kept on a file at path that
// exists while it is held and is removed on release. The system frees it
// when its holder ends, however that ends, so a killed holder never blocks
// the next one; taking it waits for no disk.
class ProcessLock {
public:
    enum class Outcome {
        Locked,
        Busy,   // another process holds it
        Failed, // the file cannot be made or locked, or is no regular file
    };
    explicit ProcessLock(const QString &path);
    ~ProcessLock(); // releases
    ProcessLock(const ProcessLock &) = delete;
    ProcessLock &operator=(const ProcessLock &) = delete;

    // Without waiting.
    Outcome tryLock();
    bool isLocked() const;
    void unlock();

private:
    struct Held;
    QString m_path;
    std::unique_ptr<Held> m_held;
};

// ---- Import run ----

// Removes path when it is a regular file itself, never a link, folder or
// other kind of entry; false when it is none or cannot be removed.
bool removeRegularFile(const QString &path);

// Whether a file whose size is given as 0 is read without waiting, so that
// a read that would wait fails with EAGAIN (openRegular). False in the
// portable form: Qt's reads wait.
bool readsWithoutWaiting();

// ---- Where files are written ----

// The name of the kernel's own file system (proc, sysfs, ...) that path
// lies on: it holds views of the running system, never saved files. Empty
// for any other, or when path cannot be looked at.
QString kernelFileSystem(const QString &path);

// This process's id.
qint64 currentProcessId();
// False once no process of that id runs; true where the system cannot tell.
bool processRunning(qint64 pid);

// ---- Threads ----

// Gives the calling thread a copy of the process's file table of its own,
// so that its opens and closes take no lock that other threads share. What
// it opens from then on is unknown to every other thread, and what was open
// when it was called stays open until the thread ends: only for threads
// made for one job that opens, reads and closes files. False where the
// system has none (or refuses it); the thread then shares the table.
bool takeOwnFileTable();
