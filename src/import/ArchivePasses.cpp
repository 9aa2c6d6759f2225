#include "import/ArchivePasses.h"

#include "core/Definitions.h"
#include "core/FolderLookup.h"
#include "core/Progress.h"
#include "core/SystemFiles.h"
#include "core/TextRules.h"
#include "core/WorkerPool.h"
#include "import/HpiArchive.h"
#include "import/UnitsFolder.h"
#include "import/ZipPackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

QString inFolder(const QString &folder, const QString &name)
{
    QString f = folder;
    if (!f.endsWith(QLatin1Char('/')) && !f.endsWith(QDir::separator()))
        f += QDir::separator();
    return f + name;
}

// Opens an archive and lists one folder; an archive that cannot be opened
// yields no entries (and a note).
std::vector<HpiEntry> listArchiveFolder(HpiArchive &archive, const QString &path,
                                        const QByteArray &folder, const ImportNotes &notes)
{
    std::vector<HpiEntry> entries;
    const Result opened = archive.open(path);
    if (!opened) {
        if (notes)
            notes(QStringLiteral("Skipped: %1").arg(opened.error));
        return entries;
    }
    if (notes)
        for (const QString &note : archive.notes())
            notes(QStringLiteral("Skipped: %1").arg(note));
    archive.list(folder, &entries);
    return entries;
}

} // namespace

bool ArchiveBudget::take(const QString &archive, qint64 archiveSize, qint64 bytes)
{
    auto it = m_left.find(archive);
    if (it == m_left.end())
        it = m_left.insert(archive, kArchiveDecodeMultiple * std::max<qint64>(archiveSize, 0));
    if (bytes > it.value())
        return false;
    it.value() -= bytes;
    return true;
}

QStringList listMatching(const QString &folder, const QByteArray &pattern)
{
    if (folder.isEmpty())
        return {};
    QList<QByteArray> names;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        const QByteArray raw = QFile::encodeName(name);
        if (wildcardMatch(pattern, raw))
            names.append(raw);
    }
    std::sort(names.begin(), names.end(), fileNameLess);
    QStringList out;
    for (const QByteArray &raw : names)
        out.append(QFile::decodeName(raw));
    return out;
}

void countArchiveFiles(const Definitions &defs, Progress &progress, const QByteArray &folder,
                       const QByteArray &pattern, const QByteArray &, const QString &,
                       const ImportNotes &notes)
{
    for (const QString &name : listMatching(defs.TADirectory, pattern)) {
        HpiArchive archive;
        const std::vector<HpiEntry> entries =
            listArchiveFolder(archive, inFolder(defs.TADirectory, name), folder, notes);
        if (!entries.empty())
            progress.setMaximum(progress.maximum() + int(entries.size()));
        archive.close();
    }
}

namespace {

// Files up to this size are compared and decoded on the pool, one on each
// worker, and written in their turn; larger ones take their turn whole,
// their chunks on the pool. Files are created one after another: threads
// that change one folder at once only queue for it in the kernel.
constexpr std::uint32_t kWholeOnPool = 256 * 1024;
// What they may hold decoded at once.
constexpr qint64 kBufferedOnPool = 8 * 1024 * 1024;

// The bytes of target when it is a regular file (not a link) of size bytes.
bool readSameSize(const QString &target, qint64 size, std::vector<char> &old)
{
    const QFileInfo info(target);
    if (info.isSymLink() || !info.isFile() || info.size() != size)
        return false;
    return readRegularFile(QFile::encodeName(target), size + 1, old) == size;
}

// True when target holds exactly the entry's bytes, as read decodes them;
// the size first, the bytes only when it agrees.
template <typename Read> bool holdsBytes(const QString &target, const HpiEntry &entry, Read &&read)
{
    thread_local std::vector<char> old;
    const qint64 n = qint64(entry.size);
    if (!readSameSize(target, n, old))
        return false;
    qint64 at = 0;
    const bool same = read([&](const char *data, qint64 len) {
                          if (at + len > n || std::memcmp(old.data() + at, data, size_t(len)) != 0)
                              return false;
                          at += len;
                          return true;
                      }).ok;
    return same && at == n;
}

// One tried entry of an extraction pass.
struct EntryJob {
    enum class Step {
        Advance, // only the bar moves
        Note,    // refused: note shows it
        OnPool,  // compared and decoded by work(), written in its turn
        InTurn,  // taken whole when its turn comes
    };
    Step step = Step::Advance;
    const HpiEntry *entry = nullptr;
    QString note;
    QString fileName;
    QByteArray key;
    QString target;
    bool existed = false;
    bool current = false;
    std::vector<char> bytes; // decoded, up to any damage
    Result decoded;
    Result written;

    void work(const HpiArchive &archive)
    {
        if (step != Step::OnPool)
            return;
        using Sink = std::function<bool(const char *, qint64)>;
        auto read = [&](const Sink &sink) { return archive.readHere(*entry, sink); };
        // An unchanged file keeps its bytes and its date.
        current = existed && holdsBytes(target, *entry, read);
        if (current)
            return;
        bytes.clear();
        decoded = read([&](const char *data, qint64 len) {
            bytes.insert(bytes.end(), data, data + len);
            return true;
        });
    }

    // The file written from what work() decoded, as extracting it would
    // write it: the same pieces, then the same failure.
    void write(const HpiArchive &archive)
    {
        if (current) {
            written = Result::success();
            return;
        }
        written = writeThroughTemporary(
            target, existed ? ExistingFile::Replace : ExistingFile::NoneYet, [&](QIODevice &out) {
                for (std::size_t at = 0; at < bytes.size(); at += HpiArchive::kPieceSize) {
                    const qint64 len =
                        qint64(std::min<std::size_t>(bytes.size() - at, HpiArchive::kPieceSize));
                    if (out.write(bytes.data() + at, len) != len)
                        return archive.refused(*entry);
                }
                return decoded;
            });
    }
};

// A few entries of a folder, handed to one worker together: waking a worker
// costs about as much as one small file.
struct EntryBatch {
    std::vector<EntryJob> jobs;
    std::size_t first = 0, count = 0;
};

// As many batches on their way as keep every worker busy.
std::size_t batchWindow()
{
    return std::size_t(std::clamp(2 * workerPool().maxThreadCount(), 2, 32));
}

// Entries per batch: enough batches that every worker gets some.
std::size_t batchSize(std::size_t entries)
{
    const std::size_t threads = std::size_t(std::max(1, workerPool().maxThreadCount()));
    return std::clamp<std::size_t>(entries / (2 * threads), 1, 16);
}

} // namespace

void extractArchiveFiles(const Definitions &defs, Progress &progress, const QByteArray &folder,
                         const QByteArray &pattern, const QByteArray &extension,
                         const QString &status, const ImportNotes &notes, ArchiveBudget *budget,
                         CaseBlindFolder *unitsListing)
{
    ArchiveBudget ownBudget;
    if (!budget)
        budget = &ownBudget;
    std::unique_ptr<CaseBlindFolder> ownListing;
    const bool pictures = lowerCase(extension) == ".pcx";
    const qint64 cap = pictures ? kMaxImportedPicture : kMaxImportedUnitFile;
    progress.show();
    progress.setStatus(status);
    progress.repaint();
    const QString units = defs.unitsDir();
    std::vector<EntryBatch> window(batchWindow());
    for (const QString &name : listMatching(defs.TADirectory, pattern)) {
        progress.repaint();
        progress.setStatus(status);
        HpiArchive archive;
        const QString path = inFolder(defs.TADirectory, name);
        const std::vector<HpiEntry> entries = listArchiveFolder(archive, path, folder, notes);
        const qint64 archiveSize = QFileInfo(path).size();
        if (!unitsListing) {
            ownListing = std::make_unique<CaseBlindFolder>(units, FolderEntries::Any,
                                                           NameCase::CodePageOrUnicode);
            unitsListing = ownListing.get();
        }
        CaseBlindFolder &present = *unitsListing;
        std::vector<const HpiEntry *> tried;
        for (const HpiEntry &entry : entries)
            if (lowerCase(stripAtNul(entry.name)).contains(extension))
                tried.push_back(&entry);

        // Every decision that depends on the order (caps, the budget, which
        // name a file takes) is made here in order, and every effect (notes,
        // the bar, the listing) comes in order; only the bytes go to the
        // pool. A name alike but for case to one still on its way waits for
        // its turn, so the earlier file is in the listing first.
        QHash<QByteArray, int> onTheirWay;
        qint64 buffered = 0; // decoded bytes waiting to be written
        auto prepareOne = [&](EntryJob &job, std::size_t i) {
            const HpiEntry &entry = *tried[i];
            const QByteArray entryName = stripAtNul(entry.name);
            job.entry = &entry;
            job.step = EntryJob::Step::Advance;
            job.key.clear();
            if (isSafeEntryName(entryName) && !entry.isDirectory && qint64(entry.size) > cap) {
                job.step = EntryJob::Step::Note;
                job.note = QStringLiteral("Skipped: '%1' in '%2' is larger than %3 MiB, the most "
                                          "%4 may be")
                               .arg(fromCp1252(entryName), name)
                               .arg(cap >> 20)
                               .arg(pictures ? QStringLiteral("a unit picture")
                                             : QStringLiteral("a unit file"));
            } else if (isSafeEntryName(entryName) && !entry.isDirectory &&
                       !budget->take(path, archiveSize, entry.size)) {
                // The reader yields exactly the declared size, so the claim is the cost.
                job.step = EntryJob::Step::Note;
                job.note = QStringLiteral("Skipped: '%1' in '%2': the archive's files would "
                                          "decode to more than %3 times its size")
                               .arg(fromCp1252(entryName), name)
                               .arg(kArchiveDecodeMultiple);
            } else if (isSafeEntryName(entryName) && !entry.isDirectory) {
                job.fileName = fromCp1252(entryName);
                job.key = present.keyOf(job.fileName);
                int &waiting = onTheirWay[job.key];
                job.step = waiting > 0 || entry.size > kWholeOnPool ||
                                   buffered + entry.size > kBufferedOnPool
                               ? EntryJob::Step::InTurn
                               : EntryJob::Step::OnPool;
                ++waiting;
                if (job.step == EntryJob::Step::OnPool)
                    buffered += entry.size;
                if (job.step == EntryJob::Step::OnPool) {
                    const QString existing = present.existingAt(job.key);
                    job.existed = !existing.isEmpty();
                    job.target =
                        units + QLatin1Char('/') + (existing.isEmpty() ? job.fileName : existing);
                }
            } else if (!entry.isDirectory) {
                job.step = EntryJob::Step::Note;
                job.note = QStringLiteral("Skipped: '%1' in '%2' is not a plain file name")
                               .arg(fromCp1252(entryName), name);
            }
        };
        auto finishOne = [&](EntryJob &job) {
            if (job.step == EntryJob::Step::Note && notes)
                notes(job.note);
            if (job.step == EntryJob::Step::OnPool) {
                job.write(archive);
                buffered -= job.entry->size;
            }
            if (job.step == EntryJob::Step::InTurn) {
                const HpiEntry &entry = *job.entry;
                const QString existing = present.existing(job.fileName);
                const QString target =
                    units + QLatin1Char('/') + (existing.isEmpty() ? job.fileName : existing);
                const bool current = !existing.isEmpty() && holdsEntry(archive, entry, target);
                job.written = current ? Result::success()
                                      : archive.extract(entry, target,
                                                        existing.isEmpty() ? ExistingFile::NoneYet
                                                                           : ExistingFile::Replace,
                                                        nullptr);
            }
            if (job.step == EntryJob::Step::OnPool || job.step == EntryJob::Step::InTurn) {
                if (job.written)
                    present.addAt(job.key, job.fileName);
                else if (notes)
                    notes(QStringLiteral("Skipped: %1").arg(job.written.error));
                if (--onTheirWay[job.key] == 0)
                    onTheirWay.remove(job.key);
            }
            // The bar advances whether or not the copy succeeded.
            progress.setValue(progress.value() + 1);
            progress.repaint();
        };
        const std::size_t perBatch = batchSize(tried.size());
        auto prepare = [&](EntryBatch &batch, std::size_t b) {
            batch.first = b * perBatch;
            batch.count = std::min(perBatch, tried.size() - batch.first);
            if (batch.jobs.size() < batch.count)
                batch.jobs.resize(batch.count);
            for (std::size_t k = 0; k < batch.count; ++k)
                prepareOne(batch.jobs[k], batch.first + k);
            return true;
        };
        auto work = [&archive](EntryBatch &batch) {
            for (std::size_t k = 0; k < batch.count; ++k)
                batch.jobs[k].work(archive);
        };
        auto finish = [&](EntryBatch &batch, std::size_t) {
            for (std::size_t k = 0; k < batch.count; ++k)
                finishOne(batch.jobs[k]);
            return true;
        };
        runInOrder((tried.size() + perBatch - 1) / perBatch, window, prepare, work, finish);
        archive.close();
    }
}

bool holdsEntry(HpiArchive &archive, const HpiEntry &entry, const QString &target)
{
    return holdsBytes(target, entry, [&](const std::function<bool(const char *, qint64)> &sink) {
        return archive.read(entry, sink);
    });
}

void countPackageFiles(const Definitions &defs, Progress &progress, ZipPackage &unzip,
                       const ImportNotes &notes)
{
    for (const QString &name : listMatching(defs.ProgramDir, "*.zip")) {
        progress.repaint();
        unzip.setZipFile(inFolder(defs.ProgramDir, name));
        const Result listed = unzip.readDirectory();
        if (!listed && notes)
            notes(QStringLiteral("Skipped: %1").arg(listed.error));
        progress.setMaximum(progress.maximum() + unzip.fileCount());
        progress.processEvents();
    }
}

void extractPackages(const Definitions &defs, Progress &progress, ZipPackage &unzip,
                     const ImportNotes &notes, CaseBlindFolder *unitsListing)
{
    progress.show();
    progress.repaint();
    unzip.onArchiveOpened = [&](int entries) {
        if (entries > 0)
            progress.setMaximum(progress.maximum() + entries);
    };
    for (const QString &name : listMatching(defs.ProgramDir, "*.zip")) {
        unzip.setUnzipFolder(defs.unitsDir());
        unzip.setZipFile(inFolder(defs.ProgramDir, name));
        if (!unzip.extractAll(unitsListing) && notes)
            for (const QString &problem : unzip.problems())
                notes(QStringLiteral("Skipped: %1").arg(problem));
    }
    unzip.onArchiveOpened = nullptr;
    progress.setStatus(QStringLiteral("Processing units..."));
}

void unzipProgress(Progress &progress, const ZipPackage &unzip, int, const QString &message)
{
    if (!message.contains(QLatin1String("inflating:")))
        return;
    // Blanks only: a tab or line break at either end belongs to the name.
    const QString name = fromCp1252(properCase(toCp1252(trimBlanks(fileNameOf(message)))));
    progress.setStatus(QStringLiteral("Unpacking '") + name + QStringLiteral("' from '") +
                       unzip.zipFile() + QStringLiteral("' ..."));
    progress.setValue(progress.value() + 1);
    progress.repaint();
}
