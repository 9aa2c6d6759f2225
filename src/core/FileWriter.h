#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <memory>

class QIODevice;

// Writes one file whole through a temporary file in the target's folder that
// replaces the target only once every byte is written, so a failure at any
// point (a full disk, a dropped connection) keeps the old file. Every write
// of the program goes through it.
class FileWriter {
public:
    enum class Kind {
        // A file the user named (profiles, build-set files, CLI outputs): it
        // must be a regular file, a link to one (followed, as editors do) or
        // absent; a device, pipe or folder is refused. Synced by default.
        UserFile,
        // A file the program keeps for itself (what the import writes into
        // Units): a link in the way is replaced, never written through; no sync.
        CacheFile,
    };
    enum class Sync {
        ToDisk, // the data and the rename are on the disk when commit() returns
        None,   // still replaced whole, but left to the system's own timing
    };
    enum class Existing {
        Replace, // the new file replaces the old one
        Keep,    // an existing target stays; commit() fails with kept() set
        // No file is there yet (a cache file): it is created under its own
        // name at once, without a temporary or a rename; one found there
        // after all is replaced as with Replace. A failure removes what was
        // written, but a killed process leaves the file short, so this is
        // only for files whose next writer compares their bytes.
        NoneYet,
    };

    explicit FileWriter(const QString &path, Kind kind = Kind::UserFile);
    ~FileWriter(); // removes the temporary file unless committed
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    void setSync(Sync sync) { m_sync = sync; }
    void setExisting(Existing existing) { m_existing = existing; }

    // Checks the target and creates the temporary file.
    Result open();
    // Where the content goes once open() succeeded. A failing write is seen
    // at the latest by finish().
    QIODevice &device();
    Result write(const QByteArray &bytes);
    Result write(const char *data, qint64 len);
    // Every byte written (and with Sync::ToDisk on the disk); nothing is
    // replaced yet, so several files can be finished before any is committed.
    Result finish();
    // finish() when not yet done, then the temporary file takes the target's
    // place.
    Result commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    // The path as given, and the file that is replaced (links followed for a
    // user file).
    QString path() const { return m_path; }
    QString targetPath() const { return m_target; }
    // The cause of the last failure without the file name ("No space left on
    // device"); the Result's message has both.
    QString reason() const { return m_reason; }
    // True after commit() failed because Existing::Keep found a file there.
    bool kept() const { return m_kept; }

    // The whole file in one call.
    static Result writeFile(const QString &path, const QByteArray &bytes,
                            Kind kind = Kind::UserFile, Sync sync = Sync::ToDisk);

    // Test seam: writers opened from now on fail with error (errno) once
    // bytes bytes have gone to their file, as a full disk does part-way.
    // A negative count turns it off.
    static void failWritesAfter(qint64 bytes, int error = ENOSPC);

    // Temporary files are named with this prefix, so a later run can find
    // the ones a killed run left.
    static QString temporaryPrefix();

    class Device;

private:
    Result fail(const QString &reason);
    Result failErrno(int error);

    QString m_path;
    QString m_target;
    QString m_temporary;
    Kind m_kind;
    Sync m_sync;
    Existing m_existing = Existing::Replace;
    std::unique_ptr<Device> m_device;
    QString m_reason;
    bool m_finished = false;
    bool m_committed = false;
    bool m_kept = false;
    bool m_direct = false; // the file is written under its own name
};
