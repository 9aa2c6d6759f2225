/*
 * Lists a zip package and takes unit files and pictures out of it, both those lying loose and
 * those inside game archives in the package. extractAll runs extractEntries, which judges the
 * entries in turn and hands the accepted ones to takeLooseEntry or extractInnerArchive. Both draw
 * on one inflateLeft allowance and one listing of the target folder, and record into m_problems
 * and m_summary. A false from either ends the whole package, while an ordinary failure of one
 * entry lets the loop go on.
 */
#include "import/ZipPackage.h"

#include "core/FileReader.h"
#include "core/FileWriter.h"
#include "core/FolderLookup.h"
#include "core/TextRules.h"
#include "import/ArchivePasses.h"
#include "import/EntryRules.h"
#include "import/HpiArchive.h"
#include "import/UnitsFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <zip.h>

namespace {

struct ZipCloser {
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // The text belongs to the error object, so it is copied into a QString before zip_error_fini
    // frees it.
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// A declared size, any size past the entry cap read as just past it.
qint64 declaredSize(zip_uint64_t size)
{
    // The minimum is taken while still unsigned: a declared size of 2^64 - 1 cast directly would
    // become -1, which extractEntries uses for "no size declared".
    return qint64(std::min<zip_uint64_t>(size, zip_uint64_t(kMaxPackageEntry) + 1));
}

} // namespace

std::vector<UnzipEntry> listZipEntries(zip_t *z)
{
    std::vector<UnzipEntry> out;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !st.name)
            continue;
        const QString path = QString::fromUtf8(st.name);
        // For "units/a.fbi" cut is 6: the name is "a.fbi" and the folder "units", without its
        // slash. A path ending in a slash leaves an empty name, which marks a folder.
        const qsizetype cut = fileNameAt(path);
        UnzipEntry e;
        e.fileName = path.mid(cut);
        e.folder = cut > 0 ? path.left(cut - 1) : QString();
        if (e.fileName.isEmpty())
            continue; // a folder entry
        if (st.valid & ZIP_STAT_SIZE)
            e.size = qint64(st.size);
        if (st.valid & ZIP_STAT_COMP_SIZE)
            e.packedSize = qint64(st.comp_size);
        // The percentage saved: 1000 bytes packed to 333 give 100 - 33 = 67, as the division
        // rounds down. An empty entry would divide by zero and one that grew could come out
        // negative, so both keep the default.
        if (e.size > 0 && e.packedSize <= e.size)
            e.ratio = int(100 - (e.packedSize * 100) / e.size);
        if (st.valid & ZIP_STAT_MTIME)
            e.dateTime = QDateTime::fromSecsSinceEpoch(qint64(st.mtime));
        if (st.valid & ZIP_STAT_CRC)
            e.crc = st.crc;
        if (st.valid & ZIP_STAT_COMP_METHOD)
            e.method = int(st.comp_method);
        e.encrypted =
            (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        out.push_back(e);
    }
    return out;
}

bool isInnerArchiveName(const QString &name)
{
    const QByteArray raw = toCp1252(name);
    for (const char *pattern : {"*.ufo", "*.hpi", "*.ccx", "*.gp?"})
        if (wildcardMatch(pattern, raw))
            return true;
    return false;
}

qint64 packageInflateLimit(qint64 packageSize)
{
    return std::max(kMinPackageInflateLimit,
                    kPackageInflateMultiple * std::max<qint64>(packageSize, 0));
}

// Drops the folder part, so "../../a.fbi" becomes "a.fbi" and lands directly in the unzip folder.
// An empty result tells the caller to pass over the entry.
QString plainEntryName(const QString &path)
{
    const QString name = path.mid(fileNameAt(path));
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return QString();
    return name;
}

void ZipPackage::setZipFile(const QString &fileName)
{
    m_zipFile = fileName;
    m_entries.clear();
}

// Anything added here also turns extractAll's result into a failure, since success needs an empty
// list.
void ZipPackage::problem(const QString &message)
{
    m_problems.append(message);
}

void ZipPackage::notify(const QString &message)
{
    if (onProgress)
        onProgress(1, message);
}

Result ZipPackage::readDirectory()
{
    m_entries.clear();
    int code = 0;
    if (const ReadResult file = isRegularFile(m_zipFile); !file) {
        return Result::failure(QCoreApplication::translate("ZipPackage", "'%1' cannot be read: %2")
                                   .arg(QDir::toNativeSeparators(m_zipFile), file.reason));
    }
    ZipPtr z(zip_open(QFile::encodeName(m_zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!z) {
        return Result::failure(QCoreApplication::translate("ZipPackage", "'%1' cannot be read: %2")
                                   .arg(QDir::toNativeSeparators(m_zipFile), zipErrorText(code)));
    }
    m_entries = listZipEntries(z.get());
    return Result::success();
}

// Inflates one entry into out, up to the entry cap or what is left of the package's allowance,
// whichever is less. On failure packageSpent says that the allowance ran out and tooLarge that the
// entry alone passed its cap; neither is set when reading or writing failed.
ZipPackage::CopyResult ZipPackage::copyEntry(zip_t *z, quint64 index, const QString &entryPath,
                                             QIODevice &out, qint64 &inflateLeft)
{
    auto failed = [](const QString &message, bool packageSpent = false) {
        return CopyResult{{false, message}, packageSpent, !packageSpent};
    };
    const QString shown = QDir::toNativeSeparators(m_zipFile);
    ZipFilePtr f(zip_fopen_index(z, index, 0));
    if (!f)
        return CopyResult{
            {false, QCoreApplication::translate("ZipPackage", "'%1' in '%2' cannot be read: %3")
                        .arg(entryPath, shown, QString::fromLocal8Bit(zip_strerror(z)))}};
    // Inflating stops at the bound; the caller drops the partial file.
    const qint64 limit = std::min(kMaxPackageEntry, inflateLeft);
    qint64 written = 0;
    char buf[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
        if (n < 0)
            return CopyResult{
                {false,
                 QCoreApplication::translate("ZipPackage", "'%1' in '%2' is damaged: %3")
                     .arg(entryPath, shown, QString::fromLocal8Bit(zip_file_strerror(f.get())))}};
        if (n == 0)
            return {};
        // Checked before writing, so no byte past the limit reaches out. With 100000 bytes left
        // and a higher entry cap, a first chunk of 65536 passes and leaves 34464; a second of
        // 34465 is refused.
        if (n > limit - written) {
            // A limit below the entry cap can only come from inflateLeft, so the package as a
            // whole is spent; otherwise just this entry is too large.
            if (limit < kMaxPackageEntry)
                return failed(packageBoundNote(entryPath, shown), true);
            return failed(
                tooLargeNote(entryPath, shown, kMaxPackageEntry,
                             QCoreApplication::translate("ZipPackage", "a package entry")));
        }
        // The message stays empty so that the caller, which knows the file being written, can add
        // the cause.
        if (out.write(buf, n) != n)
            return CopyResult{{false, QString()}};
        written += n;
        // Charged chunk by chunk, so an entry that fails later has still used up what it inflated.
        inflateLeft -= n;
    }
}

// The two bounds have counters of their own; whatever else went wrong counts as a write failure,
// damaged zip data included.
void ZipPackage::countFailedCopy(const CopyResult &copied)
{
    if (copied.packageSpent)
        ++m_summary.skippedFor(SkipReason::PackageBound);
    else if (copied.tooLarge)
        ++m_summary.skippedFor(SkipReason::TooLarge);
    else
        ++m_summary.writeFailures;
}

bool ZipPackage::stopRequested() const
{
    return cancelled && cancelled();
}

bool ZipPackage::copyInnerArchive(zip_t *z, quint64 index, const QString &entryPath,
                                  const QString &shown, const QString &copy, qint64 &inflateLeft,
                                  bool *spent)
{
    FileWriter out(copy, FileWriter::Kind::CacheFile);
    out.setExisting(FileWriter::Existing::NoneYet); // its folder was just made
    // Starts out as a failure, so a file that cannot be opened takes the error path below without
    // a copy being tried.
    CopyResult copied{{false, QString()}};
    if (out.open())
        copied = copyEntry(z, index, entryPath, out.device(), inflateLeft);
    if (copied && !out.commit())
        copied = CopyResult{{false, QString()}};
    if (copied)
        return true;
    // The writer's cause once it failed, else the device's own.
    const QString why = out.reason().isEmpty() ? out.device().errorString() : out.reason();
    if (copied.error.isEmpty())
        copied.error =
            QCoreApplication::translate("ZipPackage", "'%1' cannot be copied to '%2': %3")
                .arg(shown, QDir::toNativeSeparators(copy), why);
    problem(copied.error);
    countFailedCopy(copied);
    *spent = copied.packageSpent;
    return false;
}

// Copies one game archive out of the zip, as HpiArchive opens it by path, then takes its units and
// pictures. True means go on with the package, even when this archive could not be copied or read;
// false comes from a spent allowance, a cancel or a Stop verdict.
bool ZipPackage::extractInnerArchive(zip_t *z, quint64 index, const QString &entryPath,
                                     const QString &name, CaseBlindFolder &present,
                                     qint64 &inflateLeft)
{
    // Messages read "'a.fbi' in 'X.ufo' in 'pack.zip' ...", never naming the
    // temporary copy.
    const QString shown =
        QStringLiteral("%1' in '%2").arg(entryPath, QDir::toNativeSeparators(m_zipFile));
    // Inside Units, under the import's lock: a killed import's copy is
    // removed by the next one.
    QString why;
    if (!makeInnerCopyFolder(m_unzipFolder, &why)) {
        problem(QCoreApplication::translate("ZipPackage",
                                            "'%1' cannot be read: no temporary folder: %2")
                    .arg(shown, why));
        ++m_summary.writeFailures; // the copy cannot be made
        return true;
    }
    // Removes the copy on each way out from here on. It is declared before the HpiArchive, so the
    // archive is destroyed first and the folder removed after it.
    struct Removed {
        const QString &units;
        ~Removed() { removeInnerCopyFolder(units); }
    } removed{m_unzipFolder};
    const QString copy = innerCopyFolder(m_unzipFolder) + QLatin1Char('/') + name;
    notify(QStringLiteral("  inflating: ") + QDir::toNativeSeparators(copy));
    bool spent = false;
    if (!copyInnerArchive(z, index, entryPath, shown, copy, inflateLeft, &spent))
        return !spent;
    HpiArchive archive;
    if (const Result opened = archive.open(copy, shown); !opened) {
        problem(opened.error);
        if (!archive.isOtherGame())
            ++m_summary.unreadable;
        return true;
    }
    for (const QString &note : archive.notes())
        problem(note);
    if (archive.damagedEntries() > 0)
        ++m_summary.unreadable;
    std::vector<HpiEntry> units, pictures;
    archive.list("units", &units);
    archive.list("unitpics", &pictures);
    if (onArchiveOpened)
        onArchiveOpened(int(units.size() + pictures.size()));
    // The bounds of the game folder's archives, and what it decodes counts
    // towards the package's own bound too.
    ArchiveBudget budget;
    // One budget serves both calls, and && leaves the pictures out once the units asked to stop.
    // The allowance has already paid for the copy of the archive itself and pays again for the
    // files decoded from it.
    return takeArchiveFiles(archive, copy, shown, units, ".fbi", budget, present, inflateLeft) &&
           takeArchiveFiles(archive, copy, shown, pictures, ".pcx", budget, present, inflateLeft);
}

bool ZipPackage::takeArchiveFiles(HpiArchive &archive, const QString &copy, const QString &shown,
                                  const std::vector<HpiEntry> &entries, const QByteArray &extension,
                                  ArchiveBudget &budget, CaseBlindFolder &present,
                                  qint64 &inflateLeft)
{
    EntryRules rules = archiveEntryRules(extension, budget, copy);
    rules.whenPresent = WhenPresent::Keep;
    rules.packageLeft = &inflateLeft;
    for (const HpiEntry &entry : entries) {
        const QByteArray entryName = stripAtNul(entry.name);
        if (entry.isDirectory || !takesEntryName(entryName, extension))
            continue;
        if (stopRequested())
            return false;
        const QString fileName = fromCp1252(entryName);
        const EntryVerdict verdict =
            judgeEntry(rules, {fileName, fileName, isSafeEntryName(entryName), qint64(entry.size)},
                       shown, &present);
        if (!followVerdict(verdict))
            return false;
        if (verdict.step != EntryVerdict::Step::Take)
            continue;
        const QString target = m_unzipFolder + QLatin1Char('/') + fileName;
        notify(QStringLiteral("  inflating: ") + QDir::toNativeSeparators(target));
        bool kept = false;
        // The reader yields exactly the declared size.
        inflateLeft -= qint64(entry.size);
        const Result extracted = archive.extract(entry, target, ExistingFile::Keep, &kept);
        countWritten(extracted, kept);
        // A kept file is listed too, as it is there although the listing may not have shown it.
        // Adding the name lets a later entry of the same name be judged against it.
        if (extracted || kept)
            present.add(fileName);
        else
            problem(extracted.error);
    }
    return true;
}

// Skipping an entry also returns true, so callers must still test for Take before writing
// anything.
bool ZipPackage::followVerdict(const EntryVerdict &verdict)
{
    countVerdict(m_summary, verdict);
    if (!verdict.note.isEmpty())
        problem(verdict.note);
    return verdict.step != EntryVerdict::Step::Stop;
}

void ZipPackage::countWritten(const Result &written, bool kept)
{
    if (written)
        ++m_summary.taken;
    else if (kept)
        ++m_summary.unchanged;
    else
        ++m_summary.writeFailures;
}

// Success needs an empty problem list, so even the note on other files gives a failure, whose
// error is the last message recorded. A cancelled run without problems fails with an empty error,
// as value() gives an empty string for index -1.
Result ZipPackage::extractAll(CaseBlindFolder *unzipFolderListing)
{
    m_problems.clear();
    m_summary = {};
    const bool extracted = extractEntries(unzipFolderListing);
    if (const int others = m_summary.skippedFor(SkipReason::NotUnitFile); others > 0)
        problem(otherFilesNote(others, QDir::toNativeSeparators(m_zipFile)));
    if (extracted && m_problems.isEmpty())
        return Result::success();
    return Result::failure(m_problems.value(m_problems.size() - 1));
}

// The caller owns the handle and must close it. On null the problem is already recorded and
// counted.
zip_t *ZipPackage::openForExtraction()
{
    const QString shown = QDir::toNativeSeparators(m_zipFile);
    int code = 0;
    if (const ReadResult file = isRegularFile(m_zipFile); !file) {
        problem(QCoreApplication::translate("ZipPackage", "'%1' cannot be read: %2")
                    .arg(shown, file.reason));
        ++m_summary.unreadable;
        return nullptr;
    }
    zip_t *z =
        zip_open(QFile::encodeName(m_zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        problem(QCoreApplication::translate("ZipPackage", "'%1' cannot be read: %2")
                    .arg(shown, zipErrorText(code)));
        ++m_summary.unreadable;
    }
    return z;
}

bool ZipPackage::extractEntries(CaseBlindFolder *listing)
{
    ZipPtr z(openForExtraction());
    if (!z)
        return false;
    const QString shown = QDir::toNativeSeparators(m_zipFile);
    // Declared before rules, which takes its address, and passed by reference to the helpers: one
    // allowance for the whole package, not one per entry.
    qint64 inflateLeft = packageInflateLimit(QFileInfo(m_zipFile).size());
    const EntryRules rules = packageEntryRules(&inflateLeft);
    std::unique_ptr<CaseBlindFolder> ownListing;
    // A caller's listing is updated in place with the names added here; without one the folder is
    // listed now, and ownListing keeps that list alive through the loop.
    if (!listing) {
        ownListing = std::make_unique<CaseBlindFolder>(m_unzipFolder, FolderEntries::Any,
                                                       NameCase::CodePageOrUnicode);
        listing = ownListing.get();
    }
    CaseBlindFolder &present = *listing;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (stopRequested())
            return false;
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !st.name)
            continue;
        const QString entryName = QString::fromUtf8(st.name);
        const QString name = plainEntryName(entryName);
        if (name.isEmpty())
            continue; // a folder entry
        // Only what the program reads reaches Units: unit files, pictures
        // and the game archives that hold them.
        const bool innerArchive = isInnerArchiveName(name);
        if (!innerArchive && !isUnitFileOrPictureName(toCp1252(name))) {
            // The count feeds the single note extractAll adds at the end, so other files do not
            // give a message each.
            ++m_summary.skippedFor(SkipReason::NotUnitFile);
            continue;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            ++m_summary.skippedFor(SkipReason::Encrypted); // no password is asked for
            continue;
        }
        // A game archive is not written under its own name. A declared size
        // past a bound is refused before anything is inflated.
        const qint64 size = (st.valid & ZIP_STAT_SIZE) ? declaredSize(st.size) : -1;
        // An archive gets no listing: it is not written under its own name, so a file of that name
        // in the folder must not matter. With a size of -1, copyEntry's running count is what
        // enforces the bounds.
        const EntryVerdict verdict =
            judgeEntry(rules, {entryName, name, isSafeEntryName(name.toUtf8()), size}, shown,
                       innerArchive ? nullptr : &present);
        if (!followVerdict(verdict))
            return false;
        if (verdict.step != EntryVerdict::Step::Take)
            continue;
        const bool more = innerArchive ? extractInnerArchive(z.get(), zip_uint64_t(i), entryName,
                                                             name, present, inflateLeft)
                                       : takeLooseEntry(z.get(), zip_uint64_t(i), entryName, name,
                                                        present, inflateLeft);
        if (!more)
            return false;
    }
    return m_problems.isEmpty();
}

// Returns false only when the package's allowance ran out; a damaged or unwritable entry is
// recorded and the next one gets its turn.
bool ZipPackage::takeLooseEntry(zip_t *z, quint64 index, const QString &entryName,
                                const QString &name, CaseBlindFolder &present, qint64 &inflateLeft)
{
    const QString target = m_unzipFolder + QLatin1Char('/') + name;
    notify(QStringLiteral("  inflating: ") + QDir::toNativeSeparators(target));
    bool kept = false;
    // Kept outside the callback because writeThroughTemporary hands back a plain Result, without
    // the packageSpent and tooLarge marks that countFailedCopy needs.
    CopyResult copied;
    const Result written = writeThroughTemporary(
        target, ExistingFile::Keep,
        [&](QIODevice &out) -> Result {
            copied = copyEntry(z, index, entryName, out, inflateLeft);
            return copied;
        },
        &kept);
    if (written || kept) {
        countWritten(written, kept);
        present.add(name);
        return true;
    }
    problem(written.error);
    countFailedCopy(copied);
    return !copied.packageSpent;
}
