#include "import/ImportRun.h"

#include "core/Definitions.h"
#include "core/FileWriter.h"
#include "core/FolderLookup.h"
#include "core/Progress.h"
#include "core/SystemFiles.h"
#include "core/WorkerPool.h"
#include "import/ImportSources.h"
#include "import/UnitsFolder.h"
#include "import/ZipPackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <memory>

namespace {

// Temporary files of the writer that a killed run left in the folder, of
// names (its listing); only the writer's own names, only plain files. The
// listing is returned without the files removed.
QStringList removeLeftTemporaries(const QString &folder, QStringList names)
{
    static const QRegularExpression name(QLatin1Char('^') +
                                         QRegularExpression::escape(FileWriter::temporaryPrefix()) +
                                         QStringLiteral("[A-Za-z0-9]{6}$"));
    const QString prefix = FileWriter::temporaryPrefix();
    const QDir dir(folder);
    names.removeIf([&](const QString &n) {
        return n.startsWith(prefix) && name.match(n).hasMatch() &&
               removeRegularFile(dir.filePath(n));
    });
    return names;
}

// Takes the lock, waiting (with a note and the status saying so) while
// another run holds it; false when there is no lock to be had.
bool takeImportLock(ProcessLock &lock, const Definitions &defs, Progress &progress,
                    const ImportNotes &notes)
{
    const ProcessLock::Outcome first = lock.tryLock();
    if (first != ProcessLock::Outcome::Busy)
        return first == ProcessLock::Outcome::Locked;
    const QString waiting = QCoreApplication::translate(
                                "ImportRun", "Waiting for another import into '%1' to finish...")
                                .arg(QDir::toNativeSeparators(defs.unitsDir()));
    progress.setStatus(waiting);
    progress.repaint();
    if (notes)
        notes(waiting);
    ProcessLock::Outcome outcome;
    do {
        QThread::msleep(100);
        progress.repaint();
        outcome = lock.tryLock();
    } while (outcome == ProcessLock::Outcome::Busy);
    return outcome == ProcessLock::Outcome::Locked;
}

// Why the lock file cannot be taken, naming it.
QString lockRefusal(const QString &path)
{
    const QFileInfo info(path);
    const QString what =
        info.isSymLink() ? QCoreApplication::translate("ImportRun", "it is a link")
        : info.isDir()   ? QCoreApplication::translate("ImportRun", "it is a folder")
        : info.exists() && !info.isFile()
            ? QCoreApplication::translate("ImportRun", "it is no regular file")
            : QCoreApplication::translate("ImportRun", "it cannot be made or locked");
    return QCoreApplication::translate(
               "ImportRun", "The import stopped: the lock file '%1' cannot be taken (%2)")
        .arg(QDir::toNativeSeparators(path), what);
}

// Units as the run finds it, under the lock: what a killed run left (its
// temporary files, its inner-archive copies) removed, the rest listed.
CaseBlindFolder listUnits(const QString &unitsDir)
{
    QStringList present =
        removeLeftTemporaries(unitsDir, folderEntryNames(unitsDir, FolderEntries::Any));
    removeInnerCopyFolder(unitsDir);
    const QString inner = QFileInfo(innerCopyFolder(unitsDir)).fileName();
    if (present.contains(inner) &&
        fileStatus(innerCopyFolder(unitsDir), false).kind == FileKind::Missing)
        present.removeOne(inner);
    return CaseBlindFolder(present, NameCase::CodePageOrUnicode);
}

} // namespace

QString archivePassStatus()
{
    return QCoreApplication::translate("ImportRun", "Reading Total Annihilation Directory...");
}

QString importLockPath(const Definitions &defs)
{
    return defs.unitsDir() + QStringLiteral("/.quarnel.lock");
}

ImportSummary runImport(Definitions &defs, Progress &progress, const ImportNotes &notes)
{
    // One import at a time writes into Units: a second one waits for the
    // first. Only a holder that is gone frees the lock, however long an
    // import takes.
    ProcessLock lock(importLockPath(defs));
    ImportSummary summary;
    // Without the lock two runs could write at once: none starts.
    if (!takeImportLock(lock, defs, progress, notes)) {
        summary.stoppedBy = lockRefusal(importLockPath(defs));
        if (notes)
            notes(summary.stoppedBy);
        return summary;
    }
    // Under the lock no other run is writing: what a temporary name holds
    // now is what a killed run left.
    // Units listed once for the run, beside the counting passes (which read
    // only the game's archives and the packages): what a killed run left
    // goes, the rest is looked up without regard to case, and every source
    // adds what it writes.
    const QString unitsDir = defs.unitsDir();
    std::unique_ptr<CaseBlindFolder> units;
    SideJob listing([&] { units = std::make_unique<CaseBlindFolder>(listUnits(unitsDir)); });
    const bool haveGame = !defs.TADirectory.isEmpty() && QFileInfo(defs.TADirectory).isDir();
    const std::vector<ImportSource> sources = importSources(haveGame);
    ZipPackage unzip;
    unzip.onProgress = [&](int count, const QString &message) {
        unzipProgress(progress, unzip, count, message);
    };
    ArchiveBudget budget;
    OpenArchives archives;
    ImportPass pass{defs, progress, notes, unzip, budget, nullptr, summary, &archives};
    for (const ImportSource &source : sources)
        source.count(pass);
    listing.wait();
    pass.units = units.get();
    // Consecutive game archive passes go through the pool as one.
    std::vector<ArchivePass> gamePasses;
    auto takeGamePasses = [&] {
        if (!gamePasses.empty())
            extractArchivePasses(defs, progress, gamePasses, archivePassStatus(), notes, budget,
                                 *units, summary, archives);
        gamePasses.clear();
    };
    for (const ImportSource &source : sources) {
        if (source.gamePass) {
            gamePasses.push_back(*source.gamePass);
            continue;
        }
        if (!source.take)
            continue;
        takeGamePasses();
        if (progress.cancelled())
            break;
        source.take(pass);
    }
    if (!progress.cancelled())
        takeGamePasses();
    return summary;
}
