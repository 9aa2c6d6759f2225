/*
 * Lists ZIP packages through libzip and unpacks them flat into one folder, never replacing a file
 * already there. extractAll walks the entries in order: plain ones are inflated straight to their
 * target, while inner archives are copied to a temporary folder, opened as HpiArchive and searched
 * for unit and picture files. One allowance, inflateLeft, is passed by reference through the whole
 * walk, so inner archives and their contents draw on it too, and running out ends the package.
 * Other failures are gathered in m_problems and the walk goes on. The package must be named with
 * setZipFile before readDirectory or extractAll.
 */
#include "import/ZipPackage.h"

#include "core/FileReader.h"
#include "core/FileWriter.h"
#include "core/FolderLookup.h"
#include "core/TextRules.h"
#include "import/ArchivePasses.h"
#include "import/HpiArchive.h"
#include "import/UnitsFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <zip.h>

namespace {

// Discarding closes the archive without writing anything back to it.
struct ZipCloser {
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

// The text is copied before zip_error_fini, since the pointer from zip_error_strerror belongs to
// the error object.
QString zipErrorText(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// Entries that cannot be queried, have no name or are folders are left out, so a position in the
// result is not the entry's index in the ZIP. Each remaining field is copied only when libzip
// flags it as valid and otherwise keeps its default.
std::vector<UnzipEntry> listEntries(zip_t *z)
{
    std::vector<UnzipEntry> out;
    const zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // With ZIP_FL_ENC_GUESS libzip hands names over as UTF-8 whatever their stored encoding,
        // hence fromUtf8 below.
        if (zip_stat_index(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !st.name)
            continue;
        const QString path = QString::fromUtf8(st.name);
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
        // Percentage saved: 200 bytes packed into 50 give 100 - 5000 / 200 = 75. The test for size
        // above zero prevents a division by zero, and an entry that grew in packing keeps the
        // default instead of a negative ratio.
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

} // namespace

// The patterns are matched on code page bytes. "?" stands for exactly one character, so "x.gp3"
// matches and "x.gp" does not.
bool isInnerArchiveName(const QString &name)
{
    const QByteArray raw = toCp1252(name);
    for (const char *pattern : {"*.ufo", "*.hpi", "*.ccx", "*.gp?"})
        if (wildcardMatch(pattern, raw))
            return true;
    return false;
}

// The allowance grows with the package but never falls below the minimum, so a tiny package can
// still inflate normally. A negative size counts as zero.
qint64 packageInflateLimit(qint64 packageSize)
{
    return std::max(kMinPackageInflateLimit,
                    kPackageInflateMultiple * std::max<qint64>(packageSize, 0));
}

// Drops the folders of an entry path: "units/a.fbi" gives "a.fbi". An empty result means there is
// no usable name, as for a path that ends in its separator.
QString plainEntryName(const QString &path)
{
    const QString name = path.mid(fileNameAt(path));
    if (name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0)))
        return QString();
    return name;
}

Result listZipData(const QByteArray &data, std::vector<UnzipEntry> *entries)
{
    entries->clear();
    zip_error_t err;
    zip_error_init(&err);
    // The zero tells libzip not to free the buffer. It is not copied either, so data has to
    // outlive the archive opened on it, which closes before this function returns.
    zip_source_t *src =
        zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &err);
    if (!src) {
        const QString error = QString::fromLocal8Bit(zip_error_strerror(&err));
        zip_error_fini(&err);
        return Result::failure(error);
    }
    // A successful open takes over src, which is why it is freed by hand only in the failure
    // branch. ZIP_CHECKCONS makes libzip refuse a package whose directory and entry headers
    // disagree.
    ZipPtr z(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!z) {
        zip_source_free(src);
        const QString error = QString::fromLocal8Bit(zip_error_strerror(&err));
        zip_error_fini(&err);
        return Result::failure(error);
    }
    zip_error_fini(&err);
    *entries = listEntries(z.get());
    return Result::success();
}

// The old entries go too, so a listing never belongs to a different package than the one named.
void ZipPackage::setZipFile(const QString &fileName)
{
    m_zipFile = fileName;
    m_entries.clear();
}

void ZipPackage::problem(const QString &message)
{
    m_problems.append(message);
}

void ZipPackage::notify(const QString &message)
{
    if (onProgress)
        onProgress(1, message);
}

// Clearing first leaves an empty listing after a failure. The archive is closed again on return;
// extraction opens it anew and does not depend on this listing.
Result ZipPackage::readDirectory()
{
    m_entries.clear();
    int code = 0;
    if (const ReadResult file = isRegularFile(m_zipFile); !file) {
        return Result::failure(QStringLiteral("'%1' cannot be read: %2")
                                   .arg(QDir::toNativeSeparators(m_zipFile), file.reason));
    }
    ZipPtr z(zip_open(QFile::encodeName(m_zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!z) {
        return Result::failure(QStringLiteral("'%1' cannot be read: %2")
                                   .arg(QDir::toNativeSeparators(m_zipFile), zipErrorText(code)));
    }
    m_entries = listEntries(z.get());
    return Result::success();
}

namespace {
QString tooLargeText(const QString &entry, const QString &package)
{
    // The shift by 20 turns bytes into whole MiB: 3145728 becomes 3.
    return QStringLiteral("'%1' in '%2' is larger than %3 MiB, the most a package entry may be")
        .arg(entry, package)
        .arg(kMaxPackageEntry >> 20);
}
QString overLimitText(const QString &entry, const QString &package)
{
    return QStringLiteral("'%1' in '%2': the package inflates to more than %3 times its size; "
                          "the rest of it is skipped")
        .arg(entry, package)
        .arg(kPackageInflateMultiple);
}
} // namespace

// Inflates one entry into out and charges every byte written to inflateLeft, even when the entry
// fails later. packageSpent tells the caller to give up the package rather than only this entry.
ZipPackage::CopyResult ZipPackage::copyEntry(zip_t *z, quint64 index, const QString &entryPath,
                                             QIODevice &out, qint64 &inflateLeft)
{
    auto failed = [](const QString &message, bool packageSpent = false) {
        return CopyResult{{false, message}, packageSpent};
    };
    const QString shown = QDir::toNativeSeparators(m_zipFile);
    ZipFilePtr f(zip_fopen_index(z, index, 0));
    if (!f)
        return failed(QStringLiteral("'%1' in '%2' cannot be read: %3")
                          .arg(entryPath, shown, QString::fromLocal8Bit(zip_strerror(z))));
    // Inflating stops at the bound; the caller drops the partial file.
    const qint64 limit = std::min(kMaxPackageEntry, inflateLeft);
    qint64 written = 0;
    char buf[65536];
    for (;;) {
        const zip_int64_t n = zip_fread(f.get(), buf, sizeof buf);
        if (n < 0)
            return failed(
                QStringLiteral("'%1' in '%2' is damaged: %3")
                    .arg(entryPath, shown, QString::fromLocal8Bit(zip_file_strerror(f.get()))));
        if (n == 0)
            return {};
        // The limit is fixed before the loop because inflateLeft shrinks with each block. With a
        // limit of 100000 and a first block of 65536, a next block of 34464 still fits and one of
        // 34465 is refused unwritten.
        if (n > limit - written) {
            // A limit below the entry maximum can only have come from inflateLeft, so the
            // package's allowance is what ran out.
            const bool spent = limit < kMaxPackageEntry;
            return failed(spent ? overLimitText(entryPath, shown) : tooLargeText(entryPath, shown),
                          spent);
        }
        // The empty message leaves the wording to the caller, which can ask the device or the
        // writer for the cause.
        if (out.write(buf, n) != n)
            return failed(QString());
        written += n;
        inflateLeft -= n;
    }
}

// Returns false only when the package's allowance is spent and the walk must stop. Any other
// failure is recorded as a problem and returns true, so the next entry is still tried.
bool ZipPackage::extractInnerArchive(zip_t *z, quint64 index, const QString &entryPath,
                                     const QString &name, CaseBlindFolder &present,
                                     qint64 &inflateLeft)
{
    // Messages read "'a.fbi' in 'X.ufo' in 'pack.zip' ...", never naming the
    // temporary copy.
    const QString shown =
        QStringLiteral("%1' in '%2").arg(entryPath, QDir::toNativeSeparators(m_zipFile));
    // The folder and the copy in it are deleted on return. The archive is declared later and so
    // destroyed earlier, before its file is removed.
    QTemporaryDir temp;
    if (!temp.isValid()) {
        problem(QStringLiteral("'%1' cannot be read: no temporary folder: %2")
                    .arg(shown, temp.errorString()));
        return true;
    }
    const QString copy = temp.filePath(name);
    notify(QStringLiteral("  inflating: ") + QDir::toNativeSeparators(copy));
    {
        FileWriter out(copy, FileWriter::Kind::CacheFile);
        // Starts as a failure, so a writer that does not open falls through to the message below.
        CopyResult copied{{false, QString()}};
        if (out.open())
            copied = copyEntry(z, index, entryPath, out.device(), inflateLeft);
        // The copy must be committed before the archive is opened from its final path.
        if (copied && !out.commit())
            copied = CopyResult{{false, QString()}};
        if (!copied) {
            // The writer's cause once it failed, else the device's own.
            const QString why = out.reason().isEmpty() ? out.device().errorString() : out.reason();
            if (copied.error.isEmpty())
                copied.error = QStringLiteral("'%1' cannot be copied to '%2': %3")
                                   .arg(shown, QDir::toNativeSeparators(copy), why);
            problem(copied.error);
            return !copied.packageSpent;
        }
    }
    HpiArchive archive;
    if (const Result opened = archive.open(copy, shown); !opened) {
        problem(opened.error);
        return true;
    }
    // Notes count as problems, so even one makes extractAll report a failure although the files
    // were taken out.
    for (const QString &note : archive.notes())
        problem(note);
    std::vector<HpiEntry> units, pictures;
    archive.list("units", &units);
    archive.list("unitpics", &pictures);
    // This is the number of listed entries, folders and files skipped below included.
    if (onArchiveOpened)
        onArchiveOpened(int(units.size() + pictures.size()));
    // The bounds of the game folder's archives, and what it decodes counts
    // towards the package's own bound too.
    ArchiveBudget budget;
    const qint64 archiveSize = QFileInfo(copy).size();
    struct Folder {
        const std::vector<HpiEntry> *entries;
        QByteArray extension;
        qint64 cap;
    };
    for (const Folder &folder : {Folder{&units, ".fbi", kMaxImportedUnitFile},
                                 Folder{&pictures, ".pcx", kMaxImportedPicture}}) {
        for (const HpiEntry &entry : *folder.entries) {
            const QByteArray entryName = stripAtNul(entry.name);
            // The extension may stand anywhere in the name, in upper or lower case.
            if (entry.isDirectory || !lowerCase(entryName).contains(folder.extension))
                continue;
            const QString fileName = fromCp1252(entryName);
            if (!isSafeEntryName(entryName)) {
                problem(
                    QStringLiteral("'%1' in '%2' is not a plain file name").arg(fileName, shown));
                continue;
            }
            // The listing also holds what earlier entries added, so the first file of a name wins.
            if (!present.existing(fileName).isEmpty())
                continue; // never replaced
            if (qint64(entry.size) > folder.cap) {
                problem(QStringLiteral("'%1' in '%2' is larger than %3 MiB")
                            .arg(fileName, shown)
                            .arg(folder.cap >> 20));
                continue;
            }
            if (qint64(entry.size) > inflateLeft) {
                problem(overLimitText(fileName, shown));
                return false;
            }
            // Unlike the package's allowance, a refusal by the archive's budget skips only this
            // file.
            if (!budget.take(copy, archiveSize, entry.size)) {
                problem(QStringLiteral("'%1' in '%2': the archive's files would decode to more "
                                       "than %3 times its size")
                            .arg(fileName, shown)
                            .arg(kArchiveDecodeMultiple));
                continue;
            }
            const QString target = m_unzipFolder + QLatin1Char('/') + fileName;
            notify(QStringLiteral("  inflating: ") + QDir::toNativeSeparators(target));
            bool kept = false;
            // The reader yields exactly the declared size.
            inflateLeft -= qint64(entry.size);
            const Result extracted = archive.extract(entry, target, ExistingFile::Keep, &kept);
            // A kept file is one the listing did not know of; adding it spares later entries of
            // that name the attempt.
            if (extracted || kept)
                present.add(fileName);
            else
                problem(extracted.error);
        }
    }
    return true;
}

// Fails when any problem was recorded, with the last one as the message; files extracted by then
// stay in the folder.
Result ZipPackage::extractAll(CaseBlindFolder *unzipFolderListing)
{
    m_problems.clear();
    if (extractEntries(unzipFolderListing))
        return Result::success();
    return Result::failure(m_problems.value(m_problems.size() - 1));
}

bool ZipPackage::extractEntries(CaseBlindFolder *listing)
{
    const QString shown = QDir::toNativeSeparators(m_zipFile);
    int code = 0;
    if (const ReadResult file = isRegularFile(m_zipFile); !file) {
        problem(QStringLiteral("'%1' cannot be read: %2").arg(shown, file.reason));
        return false;
    }
    ZipPtr z(zip_open(QFile::encodeName(m_zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!z) {
        problem(QStringLiteral("'%1' cannot be read: %2").arg(shown, zipErrorText(code)));
        return false;
    }
    qint64 inflateLeft = packageInflateLimit(QFileInfo(m_zipFile).size());
    // A listing from the caller is updated in place, so it can serve several packages in turn.
    // Without one the folder is listed here for this run alone.
    std::unique_ptr<CaseBlindFolder> ownListing;
    if (!listing) {
        ownListing = std::make_unique<CaseBlindFolder>(m_unzipFolder, FolderEntries::Any,
                                                       NameCase::CodePageOrUnicode);
        listing = ownListing.get();
    }
    CaseBlindFolder &present = *listing;
    const zip_int64_t count = zip_get_num_entries(z.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS, &st) != 0 ||
            !(st.valid & ZIP_STAT_NAME) || !st.name)
            continue;
        // Folders inside the package are ignored: "a/x.fbi" and "b/x.fbi" both aim at "x.fbi", and
        // the first one extracted is kept.
        const QString name = plainEntryName(QString::fromUtf8(st.name));
        if (!isSafeEntryName(name.toUtf8()))
            continue; // a folder entry, or a name that could leave the folder
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            continue; // no password is asked for
        // An inner archive is never written to the units folder itself, so a file of its name
        // there does not matter; its contents are checked one by one.
        const bool innerArchive = isInnerArchiveName(name);
        if (!innerArchive && !present.existing(name).isEmpty())
            continue; // never replaced
        const QString entryName = QString::fromUtf8(st.name);
        // A declared size past a bound is refused before anything is inflated.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaxPackageEntry)) {
            problem(tooLargeText(entryName, shown));
            continue;
        }
        // The cast relies on inflateLeft never going below zero, which holds because each charge
        // is compared with it first. A missing or false declared size is caught by copyEntry,
        // which counts the real bytes.
        if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(inflateLeft)) {
            problem(overLimitText(entryName, shown));
            return false;
        }
        if (innerArchive) {
            if (!extractInnerArchive(z.get(), zip_uint64_t(i), entryName, name, present,
                                     inflateLeft))
                return false;
            continue;
        }
        const QString target = m_unzipFolder + QLatin1Char('/') + name;
        notify(QStringLiteral("  inflating: ") + QDir::toNativeSeparators(target));
        bool kept = false;
        // Kept outside the callback because the Result that comes back through
        // writeThroughTemporary cannot carry packageSpent.
        CopyResult copied;
        const Result written = writeThroughTemporary(
            target, ExistingFile::Keep,
            [&](QIODevice &out) -> Result {
                copied = copyEntry(z.get(), zip_uint64_t(i), entryName, out, inflateLeft);
                return copied;
            },
            &kept);
        if (written || kept) {
            present.add(name);
        } else {
            problem(written.error);
            if (copied.packageSpent)
                return false;
        }
    }
    // Entries passed over silently, such as existing or encrypted ones, do not turn the run into a
    // failure.
    return m_problems.isEmpty();
}
