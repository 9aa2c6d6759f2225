#pragma once

#include "import/OpenArchives.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct Definitions;
struct HpiEntry;
class CaseBlindFolder;
class HpiArchive;
class Progress;
class ZipPackage;
struct ImportSummary;

// Where the import passes report what they skipped (a damaged archive, a
// file that could not be written). The window ignores it; the CLI prints it.
using ImportNotes = std::function<void(const QString &)>;

// The files of folder matching pattern ("*.hpi", "*.gp?"; any case) in the
// file system's order (case-blind, ties by their bytes).
QStringList listMatching(const QString &folder, const QByteArray &pattern);

// Bounds of what an import takes from a game archive.
//
// The format's best compression is a zlib chunk, and deflate never beats
// 1032 to 1 (a 258-byte match costs at least two bits); each chunk's header
// and size-table slot only lower that. An archive whose files decode to
// more than this multiple of its size must share data between entries.
constexpr qint64 kArchiveDecodeMultiple = 1032;
// The loader reads no more than the first 16 MiB of a unit file.
constexpr qint64 kMaxImportedUnitFile = qint64(16) * 1024 * 1024;
// Unit pictures are 96 x 96; 8 MiB holds a 1024 x 1024 24-bit picture even
// at run-length coding's worst (two bytes for each).
constexpr qint64 kMaxImportedPicture = qint64(8) * 1024 * 1024;

// The decoded bytes each archive has left during one import, by its path.
class ArchiveBudget {
public:
    // Takes bytes from the archive's budget (kArchiveDecodeMultiple times
    // archiveSize at its first use); false, taking nothing, when they do not
    // fit.
    bool take(const QString &archive, qint64 archiveSize, qint64 bytes);
    // True the first time an archive that could not be read (or only in
    // part) is met, so it counts once across the folders' passes.
    bool firstFailure(const QString &archive);

private:
    QHash<QString, qint64> m_left;
    QHash<QString, bool> m_failed;
};

// The archive passes' name rule: an entry is taken when its lower-cased
// name holds extension (".fbi" for unit files, ".pcx" for pictures).
bool takesEntryName(const QByteArray &name, const QByteArray &extension);
// A unit file's or a picture's name by that rule; a package's other files
// stay out of Units.
bool isUnitFileOrPictureName(const QByteArray &name);

// Counting pass: raises the bar's maximum by every entry of the archive
// folder (any kind) in every archive matching pattern in TADirectory.
// archives, when given, keeps the archives and the folder's listing for the
// run's other passes.
void countArchiveFiles(const Definitions &defs, Progress &progress, const QByteArray &folder,
                       const QByteArray &pattern, const QByteArray &extension,
                       const QString &status, const ImportNotes &notes = {},
                       OpenArchives *archives = nullptr);

// Extraction pass: copies every entry of the archive folder whose lower-cased
// name holds extension into the Units folder under its own name, replacing
// a file there of the same name in any case. Names that could leave the
// folder are skipped, as are files past the cap of their kind (pictures for
// ".pcx", else unit files) and files the archive's budget cannot pay for
// (a fresh budget when none is given); see EntryRules. A file in Units that
// already holds exactly the entry's bytes is left untouched. unitsListing
// is the Units folder as listed once for the whole run (listed afresh when
// none is given). The bar advances per entry tried; summary, when given,
// learns what became of each file. Stops between files once the progress
// says it is cancelled.
void extractArchiveFiles(const Definitions &defs, Progress &progress, const QByteArray &folder,
                         const QByteArray &pattern, const QByteArray &extension,
                         const QString &status, const ImportNotes &notes = {},
                         ArchiveBudget *budget = nullptr, CaseBlindFolder *unitsListing = nullptr,
                         ImportSummary *summary = nullptr, OpenArchives *archives = nullptr);

// One extraction pass: the entries of the archive folder whose lower-cased
// names hold extension, from the game folder's archives matching pattern.
struct ArchivePass {
    QByteArray folder, pattern, extension;
};

// The extraction passes in their order, each as extractArchiveFiles takes
// it, with the same notes, bar, summary and files in the same order, but
// through one run of the worker pool, so it starts and drains once.
void extractArchivePasses(const Definitions &defs, Progress &progress,
                          const std::vector<ArchivePass> &passes, const QString &status,
                          const ImportNotes &notes, ArchiveBudget &budget,
                          CaseBlindFolder &unitsListing, ImportSummary &summary,
                          OpenArchives &archives);

// True when target is a regular file (not a link) whose bytes are exactly
// those of the archive entry: the size first, the bytes only when it agrees.
bool holdsEntry(HpiArchive &archive, const HpiEntry &entry, const QString &target);

// Package passes over the "*.zip" files of ProgramDir. The extraction pass
// also takes the units and pictures of the game archives inside a package
// and raises the bar's maximum by their entries when it opens one.
void countPackageFiles(const Definitions &defs, Progress &progress, ZipPackage &unzip,
                       const ImportNotes &notes = {});
// unitsListing, summary and the cancel query as for extractArchiveFiles.
void extractPackages(const Definitions &defs, Progress &progress, ZipPackage &unzip,
                     const ImportNotes &notes = {}, CaseBlindFolder *unitsListing = nullptr,
                     ImportSummary *summary = nullptr);

// The progress window's handler of the unzip object's Progress notification:
// every "inflating:" message shows "Unpacking 'Name' from 'package' ..." and
// raises the bar by one.
void unzipProgress(Progress &progress, const ZipPackage &unzip, int count, const QString &message);
