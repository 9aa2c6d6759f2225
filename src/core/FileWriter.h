#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QIODevice;
class SystemFile;

// Where the bytes of the writers' files go: straight to the system, unless
// something stands in front of it (a test's disk that fills up part-way)
// while a FileWrites::Using lives; the writers opened then write through it.
class FileWrites {
public:
    virtual ~FileWrites() = default;
    // One write as the system makes it, at offset sent of the file: the
    // bytes taken, or -1 with *error set (an errno value).
    virtual qint64 write(SystemFile &file, qint64 sent, const char *data, qint64 len,
                         int *error) = 0;

    class Using {
    public:
        explicit Using(FileWrites &writes);
        ~Using(); // the ones before take over again
        Using(const Using &) = delete;
        Using &operator=(const Using &) = delete;

    private:
        FileWrites *m_before;
    };
};

// Writes one file whole through a temporary file in the target's folder that
// replaces the target only once every byte is written, so a failure at any
// point (a full disk, a dropped connection, a kill) keeps the old file and
// no reader ever sees a part-written one. Where the system allows it the
// temporary file has no name until it is complete (nothing is left after a
// kill); elsewhere it is named with temporaryPrefix(), and a user file's
// temporary with the writer's process id too, so that a later write to that
// folder removes the ones whose writer is gone. Every write of the program
// goes through it.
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
        // No file is there yet (a cache file): the complete file takes its
        // name without a rename where the system allows it; one found there
        // after all is replaced as with Replace.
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

    // The path as given.
    QString path() const { return m_path; }
    // The cause of the last failure without the file name ("No space left on
    // device"); the Result's message has both.
    QString reason() const { return m_reason; }
    // True after commit() failed because Existing::Keep found a file there.
    bool kept() const { return m_kept; }

    // Temporary files are named with this prefix, so a later run can find
    // the ones a killed run left: a cache file's as the prefix and six
    // letters or digits, a user file's as the prefix, the writer's process
    // id, "-" and six letters or digits.
    static QString temporaryPrefix();

    class Device;

private:
    Result fail(const QString &reason);
    Result failErrno(int error);
    QString temporaryName(const QString &folder) const;
    // A new named temporary file in folder into file; false with *error set.
    bool createTemporary(const QString &folder, SystemFile &file, int *error);
    // The unnamed file gets a temporary name (copied to one where the
    // system cannot name it) and is closed.
    Result nameUnnamed();
    Result committed();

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
    bool m_unnamed = false; // the file has no name until commit()
};
