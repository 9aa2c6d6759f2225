#include "import/ArchivePasses.h"

#include "core/Definitions.h"
#include "core/FolderLookup.h"
#include "core/Progress.h"
#include "core/SystemFiles.h"
#include "core/TextRules.h"
#include "core/WorkerPool.h"
#include "import/EntryRules.h"
#include "import/HpiArchive.h"
#include "import/UnitsFolder.h"
#include "import/ZipPackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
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

// Lists one folder of an archive as its open went; an archive that could
// not be opened yields no entries (and a note, at every pass). *unreadable
// says it was damaged (in part or whole) rather than another game's.
std::vector<HpiEntry> listArchiveFolder(const OpenArchives::Archive &opening,
                                        const QByteArray &folder, const ImportNotes &notes,
                                        bool *unreadable = nullptr)
{
    std::vector<HpiEntry> entries;
    const HpiArchive &archive = opening.archive;
    const Result &opened = opening.opened;
    if (unreadable)
        *unreadable = opened ? archive.damagedEntries() > 0 : !archive.isOtherGame();
    if (!opened) {
        if (notes)
            notes(QCoreApplication::translate("ArchivePasses", "Skipped: %1").arg(opened.error));
        return entries;
    }
    if (notes)
        for (const QString &note : archive.notes())
            notes(QCoreApplication::translate("ArchivePasses", "Skipped: %1").arg(note));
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

bool ArchiveBudget::firstFailure(const QString &archive)
{
    if (m_failed.contains(archive))
        return false;
    m_failed.insert(archive, true);
    return true;
}

bool takesEntryName(const QByteArray &name, const QByteArray &extension)
{
    return lowerCase(stripAtNul(name)).contains(extension);
}

bool isUnitFileOrPictureName(const QByteArray &name)
{
    return takesEntryName(name, ".fbi") || takesEntryName(name, ".pcx");
}

QStringList listMatching(const QString &folder, const QByteArray &pattern)
{
    return folder.isEmpty() ? QStringList() : namesMatching(fileNamesIn(folder), pattern);
}

void countArchiveFiles(const Definitions &defs, Progress &progress, const QByteArray &folder,
                       const QByteArray &pattern, const QByteArray &, const QString &,
                       const ImportNotes &notes, OpenArchives *archives)
{
    OpenArchives ownArchives(0);
    OpenArchives &shelf = archives ? *archives : ownArchives;
    for (const QString &name : shelf.matching(defs.TADirectory, pattern)) {
        const QString path = inFolder(defs.TADirectory, name);
        const std::vector<HpiEntry> entries = listArchiveFolder(shelf.open(path), folder, notes);
        if (!entries.empty())
            progress.setMaximum(progress.maximum() + int(entries.size()));
        shelf.release(path);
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
// A file decoded on the pool is written there too, with no name yet, and
// takes its name in its turn; this many at most are open at once, the rest
// are written in their turn.
constexpr int kOpenOnPool = 64;
std::atomic<int> g_openOnPool{0};

// One of those files; its place among them is freed when it goes.
struct PoolWrite {
    PoolWrite(const QString &target, ExistingFile mode) : file(target, mode) {}
    ~PoolWrite() { --g_openOnPool; }
    PreparedWrite file;
};

// The bytes of target when it is a regular file (not a link) of size bytes.
bool readSameSize(const QString &target, qint64 size, std::vector<char> &old)
{
    const QFileInfo info(target);
    if (info.isSymLink() || !info.isFile() || info.size() != size)
        return false;
    return readRegularFile(QFile::encodeName(target), size + 1, old) == size;
}

// The bytes of the file name in folder when it is a regular file (not a
// link) of size bytes: the open file's own size, so no look-up by path.
bool readSameSize(const FolderFiles &folder, const QByteArray &name, qint64 size,
                  std::vector<char> &old)
{
    FolderFiles::File file = folder.openPlain(name);
    if (!file.isOpen() || file.size() != size)
        return false;
    if (old.size() < std::size_t(size))
        old.resize(std::size_t(size));
    return file.readAt(0, old.data(), size);
}

// True when the n bytes of old are exactly the entry's, as read decodes them.
template <typename Read> bool sameBytes(const std::vector<char> &old, qint64 n, Read &&read)
{
    qint64 at = 0;
    const bool same = read([&](const char *data, qint64 len) {
                          if (at + len > n || std::memcmp(old.data() + at, data, size_t(len)) != 0)
                              return false;
                          at += len;
                          return true;
                      }).ok;
    return same && at == n;
}

// True when target holds exactly the entry's bytes, as read decodes them;
// the size first, the bytes only when it agrees.
template <typename Read> bool holdsBytes(const QString &target, const HpiEntry &entry, Read &&read)
{
    thread_local std::vector<char> old;
    const qint64 n = qint64(entry.size);
    return readSameSize(target, n, old) && sameBytes(old, n, read);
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
    const FolderFiles *units = nullptr;
    QByteArray existingName; // of the file in units, when it existed
    bool existed = false;
    bool current = false;
    SkipReason reason = SkipReason::NotPlainName; // of a Note
    std::vector<char> bytes;                      // decoded, up to any damage
    Result decoded;
    Result written;
    std::unique_ptr<PoolWrite> prepared; // written on the pool, not yet named
    Result preparing;

    // Writes the decoded bytes, as extracting the entry would write them:
    // the same pieces, then the same failure.
    Result writeBytes(const HpiArchive &archive, QIODevice &out) const
    {
        for (std::size_t at = 0; at < bytes.size(); at += HpiArchive::kPieceSize) {
            const qint64 len =
                qint64(std::min<std::size_t>(bytes.size() - at, HpiArchive::kPieceSize));
            if (out.write(bytes.data() + at, len) != len)
                return archive.refused(*entry);
        }
        return decoded;
    }

    void work(const HpiArchive &archive)
    {
        if (step != Step::OnPool)
            return;
        using Sink = std::function<bool(const char *, qint64)>;
        auto read = [&](const Sink &sink) { return archive.readHere(*entry, sink); };
        // An unchanged file keeps its bytes and its date.
        thread_local std::vector<char> old;
        const qint64 n = qint64(entry->size);
        current = existed && readSameSize(*units, existingName, n, old) && sameBytes(old, n, read);
        if (current)
            return;
        bytes.clear();
        decoded = read([&](const char *data, qint64 len) {
            bytes.insert(bytes.end(), data, data + len);
            return true;
        });
        if (g_openOnPool.fetch_add(1) >= kOpenOnPool) {
            --g_openOnPool;
            return;
        }
        prepared = std::make_unique<PoolWrite>(target, existed ? ExistingFile::Replace
                                                               : ExistingFile::NoneYet);
        preparing =
            prepared->file.prepare([&](QIODevice &out) { return writeBytes(archive, out); });
    }

    // The file written from what work() decoded, as extracting it would
    // write it: the same pieces, then the same failure.
    void write(const HpiArchive &archive)
    {
        if (current) {
            written = Result::success();
            return;
        }
        if (prepared) {
            written = preparing ? prepared->file.commit() : preparing;
            prepared.reset();
            return;
        }
        written =
            writeThroughTemporary(target, existed ? ExistingFile::Replace : ExistingFile::NoneYet,
                                  [&](QIODevice &out) { return writeBytes(archive, out); });
    }
};

// One folder of one archive during the extraction passes.
struct ArchiveFolder {
    QString name; // the archive as notes name it
    QString path;
    OpenArchives::Archive *opened = nullptr;
    QStringList notes; // of its listing, shown when its turn comes
    bool unreadable = false;
    std::vector<HpiEntry> entries;
    std::vector<const HpiEntry *> tried;
    EntryRules rules;
    std::unique_ptr<FolderFiles> unitFiles; // Units, its files opened by name
    std::size_t perBatch = 1;
};

// A few entries of a folder, handed to one worker together: waking a worker
// costs about as much as one small file. A batch may also start a pass or
// a folder, whose effects come before its entries'.
struct EntryBatch {
    enum class Starts { Nothing, Pass, Folder };
    Starts starts = Starts::Nothing;
    ArchiveFolder *folder = nullptr;
    bool ends = false; // the folder's last: its archive is released after
    std::vector<EntryJob> jobs;
    std::size_t first = 0, count = 0;
};

// As many batches on their way as keep every worker busy.
std::size_t batchWindow()
{
    return std::size_t(std::clamp(2 * fileJobThreads(), 2, 32));
}

// Entries per batch: enough batches that every worker gets some.
std::size_t batchSize(std::size_t entries)
{
    const std::size_t threads = std::size_t(std::max(1, fileJobThreads()));
    return std::clamp<std::size_t>(entries / (2 * threads), 1, 16);
}

// The extraction passes taken into Units, every folder of every archive
// through one ordered run of the pool, so the workers start once and wait
// once at the end rather than at every folder. Every decision that depends
// on the order (the rules' caps and budget, which name a file takes) is
// made in prepareOne in order, and every effect (notes, the bar, the
// listing, the summary) comes in finishOne in order, each folder's listing
// notes before its entries', as one pass after another would make them;
// only the bytes go to the pool. A name alike but for case to one still on
// its way waits for its turn, so the earlier file is in the listing first.
class ArchiveTake {
public:
    struct Context {
        const Definitions &defs;
        const std::vector<ArchivePass> &passes;
        QString status;
        QString units;
        CaseBlindFolder &present;
        Progress &progress;
        const ImportNotes &notes;
        ArchiveBudget &budget;
        ImportSummary &summary;
        OpenArchives &shelf;
    };
    explicit ArchiveTake(Context context) : m_c(std::move(context)) {}

    void run()
    {
        std::vector<EntryBatch> window(batchWindow());
        auto prepare = [&](EntryBatch &batch, std::size_t) { return prepareBatch(batch); };
        auto work = [](EntryBatch &batch) {
            for (std::size_t k = 0; k < batch.count; ++k)
                batch.jobs[k].work(batch.folder->opened->archive);
        };
        auto finish = [&](EntryBatch &batch, std::size_t) {
            finishBatch(batch);
            return true;
        };
        // How many batches there are shows only as the folders open: the
        // last prepare ends the run.
        runInOrder(std::numeric_limits<std::size_t>::max(), window, prepare, work, finish,
                   fileJobThreads());
    }

private:
    // The next batch in order; false once every pass is prepared, or when
    // the progress says it is cancelled (between files: what is on its way
    // still lands).
    bool prepareBatch(EntryBatch &batch)
    {
        batch.starts = EntryBatch::Starts::Nothing;
        batch.folder = nullptr;
        batch.ends = false;
        batch.count = 0;
        if (m_c.progress.cancelled())
            return false;
        if (!m_folder) {
            if (!m_passStarted) {
                if (m_pass == m_c.passes.size())
                    return false;
                m_archives = m_c.shelf.matching(m_c.defs.TADirectory, m_c.passes[m_pass].pattern);
                m_nextArchive = 0;
                m_passStarted = true;
                batch.starts = EntryBatch::Starts::Pass;
                return true;
            }
            if (m_nextArchive == m_archives.size()) {
                ++m_pass;
                m_passStarted = false;
                return prepareBatch(batch);
            }
            m_folder = openFolder(m_archives[m_nextArchive++]);
            m_nextEntry = 0;
            batch.starts = EntryBatch::Starts::Folder;
        }
        ArchiveFolder &folder = *m_folder;
        batch.folder = &folder;
        batch.first = m_nextEntry;
        batch.count = std::min(folder.perBatch, folder.tried.size() - m_nextEntry);
        if (batch.jobs.size() < batch.count)
            batch.jobs.resize(batch.count);
        for (std::size_t k = 0; k < batch.count; ++k)
            prepareOne(folder, batch.jobs[k], batch.first + k);
        m_nextEntry += batch.count;
        if (m_nextEntry == folder.tried.size()) {
            batch.ends = true;
            m_folder = nullptr;
        }
        return true;
    }

    ArchiveFolder *openFolder(const QString &name)
    {
        const ArchivePass &pass = m_c.passes[m_pass];
        auto folder = std::make_unique<ArchiveFolder>();
        folder->name = name;
        folder->path = inFolder(m_c.defs.TADirectory, name);
        folder->opened = &m_c.shelf.open(folder->path);
        folder->entries = listArchiveFolder(
            *folder->opened, pass.folder, [&](const QString &note) { folder->notes.append(note); },
            &folder->unreadable);
        for (const HpiEntry &entry : folder->entries)
            if (takesEntryName(entry.name, pass.extension))
                folder->tried.push_back(&entry);
        folder->rules = archiveEntryRules(pass.extension, m_c.budget, folder->path);
        // Opened for each archive: an earlier one may have made the folder.
        folder->unitFiles = std::make_unique<FolderFiles>(m_c.units);
        folder->perBatch = batchSize(folder->tried.size());
        m_folders.push_back(std::move(folder));
        return m_folders.back().get();
    }

    void finishBatch(EntryBatch &batch)
    {
        if (batch.starts == EntryBatch::Starts::Pass) {
            m_c.progress.show();
            m_c.progress.setStatus(m_c.status);
            m_c.progress.repaint();
        }
        ArchiveFolder *folder = batch.folder;
        if (!folder)
            return;
        if (batch.starts == EntryBatch::Starts::Folder) {
            m_c.progress.repaint();
            m_c.progress.setStatus(m_c.status);
            if (m_c.notes)
                for (const QString &note : folder->notes)
                    m_c.notes(note);
            if (folder->unreadable && m_c.budget.firstFailure(folder->path))
                ++m_c.summary.unreadable;
        }
        for (std::size_t k = 0; k < batch.count; ++k)
            finishOne(*folder, batch.jobs[k]);
        if (batch.ends) {
            m_c.shelf.release(folder->path);
            const auto it = std::find_if(m_folders.begin(), m_folders.end(),
                                         [&](const auto &f) { return f.get() == folder; });
            m_folders.erase(it);
        }
    }

    QString targetFor(const QString &existing, const QString &fileName) const
    {
        return m_c.units + QLatin1Char('/') + (existing.isEmpty() ? fileName : existing);
    }

    void prepareOne(ArchiveFolder &folder, EntryJob &job, std::size_t i)
    {
        const HpiEntry &entry = *folder.tried[i];
        job.entry = &entry;
        job.step = EntryJob::Step::Advance;
        job.key.clear();
        if (entry.isDirectory)
            return;
        const QByteArray entryName = stripAtNul(entry.name);
        const QString fileName = fromCp1252(entryName);
        const EntryVerdict verdict =
            judgeEntry(folder.rules, {fileName, fileName, isSafeEntryName(entryName), entry.size},
                       folder.name, &m_c.present);
        if (verdict.step != EntryVerdict::Step::Take) {
            job.step = EntryJob::Step::Note;
            job.reason = verdict.reason;
            job.note =
                QCoreApplication::translate("ArchivePasses", "Skipped: %1").arg(verdict.note);
            return;
        }
        job.fileName = fileName;
        job.key = m_c.present.keyOf(fileName);
        int &waiting = m_onTheirWay[job.key];
        const bool inTurn =
            waiting > 0 || entry.size > kWholeOnPool || m_buffered + entry.size > kBufferedOnPool;
        ++waiting;
        job.step = inTurn ? EntryJob::Step::InTurn : EntryJob::Step::OnPool;
        if (inTurn)
            return;
        m_buffered += entry.size;
        const QString existing = m_c.present.existingAt(job.key);
        job.existed = !existing.isEmpty();
        job.target = targetFor(existing, fileName);
        job.units = folder.unitFiles.get();
        job.existingName = job.existed ? QFile::encodeName(existing) : QByteArray();
    }

    // Takes a file whole when its turn comes, the listing up to date.
    void takeInTurn(HpiArchive &archive, EntryJob &job)
    {
        const HpiEntry &entry = *job.entry;
        const QString existing = m_c.present.existing(job.fileName);
        const QString target = targetFor(existing, job.fileName);
        job.existed = !existing.isEmpty();
        job.current = job.existed && holdsEntry(archive, entry, target);
        job.written = job.current ? Result::success()
                                  : archive.extract(entry, target,
                                                    job.existed ? ExistingFile::Replace
                                                                : ExistingFile::NoneYet,
                                                    nullptr);
    }

    void finishOne(ArchiveFolder &folder, EntryJob &job)
    {
        HpiArchive &archive = folder.opened->archive;
        if (job.step == EntryJob::Step::Note) {
            ++m_c.summary.skippedFor(job.reason);
            if (m_c.notes)
                m_c.notes(job.note);
        }
        if (job.step == EntryJob::Step::OnPool) {
            job.write(archive);
            m_buffered -= job.entry->size;
        }
        if (job.step == EntryJob::Step::InTurn)
            takeInTurn(archive, job);
        if (job.step == EntryJob::Step::OnPool || job.step == EntryJob::Step::InTurn) {
            ImportSummary &s = m_c.summary;
            if (job.written) {
                m_c.present.addAt(job.key, job.fileName);
                ++(job.current ? s.unchanged : job.existed ? s.replaced : s.taken);
            } else {
                ++s.writeFailures;
                if (m_c.notes)
                    m_c.notes(QCoreApplication::translate("ArchivePasses", "Skipped: %1")
                                  .arg(job.written.error));
            }
            if (--m_onTheirWay[job.key] == 0)
                m_onTheirWay.remove(job.key);
        }
        // The bar advances whether or not the copy succeeded.
        m_c.progress.setValue(m_c.progress.value() + 1);
        m_c.progress.repaint();
    }

    Context m_c;
    // Where prepare is: the pass, its archives, the folder being batched.
    std::size_t m_pass = 0;
    bool m_passStarted = false;
    QStringList m_archives;
    int m_nextArchive = 0;
    ArchiveFolder *m_folder = nullptr;
    std::size_t m_nextEntry = 0;
    // The folders with batches on their way, oldest first.
    std::vector<std::unique_ptr<ArchiveFolder>> m_folders;
    QHash<QByteArray, int> m_onTheirWay;
    qint64 m_buffered = 0; // decoded bytes waiting to be written
};

} // namespace

void extractArchivePasses(const Definitions &defs, Progress &progress,
                          const std::vector<ArchivePass> &passes, const QString &status,
                          const ImportNotes &notes, ArchiveBudget &budget,
                          CaseBlindFolder &unitsListing, ImportSummary &summary,
                          OpenArchives &archives)
{
    ArchiveTake({defs, passes, status, defs.unitsDir(), unitsListing, progress, notes, budget,
                 summary, archives})
        .run();
}

void extractArchiveFiles(const Definitions &defs, Progress &progress, const QByteArray &folder,
                         const QByteArray &pattern, const QByteArray &extension,
                         const QString &status, const ImportNotes &notes, ArchiveBudget *budget,
                         CaseBlindFolder *unitsListing, ImportSummary *summary,
                         OpenArchives *archives)
{
    OpenArchives ownArchives(0);
    ArchiveBudget ownBudget;
    ImportSummary ownSummary;
    std::unique_ptr<CaseBlindFolder> ownListing;
    if (!unitsListing) {
        ownListing = std::make_unique<CaseBlindFolder>(defs.unitsDir(), FolderEntries::Any,
                                                       NameCase::CodePageOrUnicode);
        unitsListing = ownListing.get();
    }
    extractArchivePasses(defs, progress, {{folder, pattern, extension}}, status, notes,
                         budget ? *budget : ownBudget, *unitsListing,
                         summary ? *summary : ownSummary, archives ? *archives : ownArchives);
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
            notes(QCoreApplication::translate("ArchivePasses", "Skipped: %1").arg(listed.error));
        progress.setMaximum(progress.maximum() + unzip.fileCount());
        progress.processEvents();
    }
}

void extractPackages(const Definitions &defs, Progress &progress, ZipPackage &unzip,
                     const ImportNotes &notes, CaseBlindFolder *unitsListing,
                     ImportSummary *summary)
{
    progress.show();
    progress.repaint();
    unzip.onArchiveOpened = [&](int entries) {
        if (entries > 0)
            progress.setMaximum(progress.maximum() + entries);
    };
    unzip.cancelled = [&] { return progress.cancelled(); };
    for (const QString &name : listMatching(defs.ProgramDir, "*.zip")) {
        if (progress.cancelled())
            break;
        unzip.setUnzipFolder(defs.unitsDir());
        unzip.setZipFile(inFolder(defs.ProgramDir, name));
        if (!unzip.extractAll(unitsListing) && notes)
            for (const QString &problem : unzip.problems())
                notes(QCoreApplication::translate("ArchivePasses", "Skipped: %1").arg(problem));
        if (summary)
            *summary += unzip.summary();
    }
    unzip.onArchiveOpened = nullptr;
    unzip.cancelled = nullptr;
    progress.setStatus(QCoreApplication::translate("ArchivePasses", "Processing units..."));
}

void unzipProgress(Progress &progress, const ZipPackage &unzip, int, const QString &message)
{
    if (!message.contains(QLatin1String("inflating:")))
        return;
    // Blanks only: a tab or line break at either end belongs to the name.
    const QString name = fromCp1252(properCase(toCp1252(trimBlanks(fileNameOf(message)))));
    progress.setStatus(QCoreApplication::translate("ArchivePasses", "Unpacking '%1' from '%2' ...")
                           .arg(name, unzip.zipFile()));
    progress.setValue(progress.value() + 1);
    progress.repaint();
}
