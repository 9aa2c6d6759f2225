#pragma once

#include "core/Result.h"
#include "import/ImportSummary.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class ArchiveBudget;
class CaseBlindFolder;
class HpiArchive;
class QIODevice;
struct EntryVerdict;
struct HpiEntry;
struct zip;

// One entry of a package as Directory lists it.
struct UnzipEntry {
    QString fileName; // after the last "/" or "\"; empty for a folder entry
    QString folder;   // the part before it
    qint64 size = 0;
    qint64 packedSize = 0;
    int ratio = 0; // percent saved
    QDateTime dateTime;
    quint32 crc = 0;
    int method = 0;
    bool encrypted = false;
};

// Bounds of what one package may write. An entry larger than the cap (by
// its declared size or by the bytes it inflates to) is refused and its
// partial file removed; once a package has inflated its limit, the rest of
// it is skipped.
//
// No file the program takes from a package comes near 256 MiB, the largest
// file the archive reader decodes: unit files are read up to 16 MiB,
// pictures are small, unit archives a few MiB.
constexpr qint64 kMaxPackageEntry = qint64(256) * 1024 * 1024;
// Packages of unit files, pictures and archives shrink to between a third
// and a tenth; 100 times is the ratio past which zip-bomb guards commonly
// refuse. The floor keeps a small package of padded text readable.
constexpr qint64 kPackageInflateMultiple = 100;
constexpr qint64 kMinPackageInflateLimit = qint64(16) * 1024 * 1024;
// What one package of packageSize bytes may inflate to in all.
qint64 packageInflateLimit(qint64 packageSize);

// The ZIP package wrapper (on libzip). Packages are opened with libzip's
// consistency check, so entries whose data overlap are refused. Unzip puts the unit files and
// pictures of the package (by the archive passes' name rule, takesEntryName), without their
// folder, into UnzipFolder; its other files are left out, counted, with one note. It never
// replaces a file that is there already (under any case), skips encrypted entries (no password is
// asked for) and announces each file it writes with "  inflating: PATH". A game archive in the
// package (see isInnerArchiveName) is not put there: it is copied to innerCopyFolder and its
// "units" and "unitpics" files are unpacked instead, at the archive's place in the package's
// order, within the same bounds.
class ZipPackage {
public:
    void setZipFile(const QString &fileName); // also empties the entry list
    QString zipFile() const { return m_zipFile; }
    void setUnzipFolder(const QString &folder) { m_unzipFolder = folder; }

    // Lists the package into the entry list; a failure names the package
    // and the cause (the list stays empty).
    Result readDirectory();
    // Entries with a file name (folder entries do not count).
    int fileCount() const { return int(m_entries.size()); }
    const std::vector<UnzipEntry> &entries() const { return m_entries; }

    // Extracts the package; a failure (the last problem) when it cannot be
    // read or a file failed. A damaged game archive inside is one problem:
    // the rest still lands. unzipFolderListing is UnzipFolder as listed once
    // for several packages, and learns what this one writes; without it the
    // folder is listed afresh.
    Result extractAll(CaseBlindFolder *unzipFolderListing = nullptr);

    // Every problem of the last extraction, each naming the package and the
    // entry.
    const QStringList &problems() const { return m_problems; }
    // What the last extraction did with the package's files.
    const ImportSummary &summary() const { return m_summary; }

    // The Progress notification: a count (always 1) and a message.
    std::function<void(int, const QString &)> onProgress;
    // A game archive inside the package was opened; entries is the number
    // of entries in its "units" and "unitpics" folders.
    std::function<void(int entries)> onArchiveOpened;
    // Asked between files; true stops the extraction where it is.
    std::function<bool()> cancelled;

private:
    // A copy's result. A failed write has no message (the device has the
    // cause); packageSpent says the package's bound is spent, tooLarge that
    // the entry inflated past kMaxPackageEntry.
    struct CopyResult : Result {
        bool packageSpent = false;
        bool tooLarge = false;
    };
    CopyResult copyEntry(zip *z, quint64 index, const QString &entryPath, QIODevice &out,
                         qint64 &inflateLeft);
    // False (with a problem) when the copy failed; *spent when the package's
    // bound is spent.
    bool copyInnerArchive(zip *z, quint64 index, const QString &entryPath, const QString &shown,
                          const QString &copy, qint64 &inflateLeft, bool *spent);
    // False when the package's bound is spent or the extraction stopped.
    bool extractInnerArchive(zip *z, quint64 index, const QString &entryPath, const QString &name,
                             CaseBlindFolder &present, qint64 &inflateLeft);
    bool takeArchiveFiles(HpiArchive &archive, const QString &copy, const QString &shown,
                          const std::vector<HpiEntry> &entries, const QByteArray &extension,
                          ArchiveBudget &budget, CaseBlindFolder &present, qint64 &inflateLeft);
    bool takeLooseEntry(zip *z, quint64 index, const QString &entryName, const QString &name,
                        CaseBlindFolder &present, qint64 &inflateLeft);
    // Counts and notes a verdict; false when it stops the package.
    bool followVerdict(const EntryVerdict &verdict);
    void countWritten(const Result &written, bool kept);
    void countFailedCopy(const CopyResult &copied);
    bool stopRequested() const;
    void notify(const QString &message);
    void problem(const QString &message);
    // The package opened for extractEntries; null (with a problem) when it
    // cannot be read.
    zip *openForExtraction();
    // extractAll's walk; false when it stopped or a file failed.
    bool extractEntries(CaseBlindFolder *present);

    QString m_zipFile;
    QString m_unzipFolder;
    std::vector<UnzipEntry> m_entries;
    QStringList m_problems;
    ImportSummary m_summary;
};

// The entries of an open package as readDirectory lists them.
std::vector<UnzipEntry> listZipEntries(zip *z);

// True for a package entry read as a game archive: a name ending in ".ufo",
// ".hpi", ".ccx" or ".gp" and one more character, in any case.
bool isInnerArchiveName(const QString &name);

// The plain file name of a package entry's path: the text after the last "/"
// or "\"; empty for "", "." and "..", which are never written.
QString plainEntryName(const QString &path);
