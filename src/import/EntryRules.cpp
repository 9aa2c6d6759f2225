/*
 * Judges the entries that import sources offer to Units and words the notes for those it refuses.
 * A rule set comes from archiveEntryRules or packageEntryRules, judgeEntry applies it to one entry
 * at a time, and countVerdict adds the outcome to the run's summary. The rules point at allowances
 * that shrink during a run, so judging has side effects: judging an entry twice can charge it
 * twice, and the order of entries decides which ones still fit.
 */
#include "import/EntryRules.h"

#include "core/FolderLookup.h"
#include "core/TextRules.h"
#include "import/ArchivePasses.h"
#include "import/ZipPackage.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// Skip drops this entry alone; the package bound passes Stop instead, because it ends the whole
// package.
EntryVerdict skipped(SkipReason reason, const QString &note,
                     EntryVerdict::Step step = EntryVerdict::Step::Skip)
{
    return EntryVerdict{step, reason, note};
}

} // namespace

QString notPlainNameNote(const QString &entry, const QString &source)
{
    // Both names go in through one arg call, so a "%2" inside an entry's name is not taken for a
    // placeholder.
    return QCoreApplication::translate("EntryRules", "'%1' in '%2' is not a plain file name")
        .arg(entry, source);
}

QString tooLargeNote(const QString &entry, const QString &source, qint64 cap, const QString &kind)
{
    // The shift turns bytes into whole MiB, rounding down: the picture cap of 8388608 bytes reads
    // as 8.
    return QCoreApplication::translate("EntryRules",
                                       "'%1' in '%2' is larger than %3 MiB, the most %4 may be")
        .arg(entry, source)
        .arg(cap >> 20)
        .arg(kind);
}

QString packageBoundNote(const QString &entry, const QString &source)
{
    return QCoreApplication::translate(
               "EntryRules", "'%1' in '%2': the package inflates to more than %3 times its size; "
                             "the rest of it is skipped")
        .arg(entry, source)
        .arg(kPackageInflateMultiple);
}

QString decodeBudgetNote(const QString &entry, const QString &source)
{
    return QCoreApplication::translate(
               "EntryRules", "'%1' in '%2': the archive's files would decode to more than %3 times "
                             "its size")
        .arg(entry, source)
        .arg(kArchiveDecodeMultiple);
}

QString otherFilesNote(int count, const QString &package)
{
    if (count == 1)
        return QCoreApplication::translate("EntryRules",
                                           "'%1': a file that is neither a unit file nor a picture")
            .arg(package);
    return QCoreApplication::translate("EntryRules",
                                       "'%1': %2 files that are neither unit files nor pictures")
        .arg(package)
        .arg(count);
}

// The first rule that applies decides. The decode budget comes last because take() charges it, so
// an entry refused or left earlier costs the archive nothing.
EntryVerdict judgeEntry(const EntryRules &rules, const OfferedEntry &entry, const QString &source,
                        const CaseBlindFolder *present)
{
    if (!entry.plainName)
        return skipped(SkipReason::NotPlainName, rules.noteNotPlainName
                                                     ? notPlainNameNote(entry.shownName, source)
                                                     : QString());
    // An unknown size (-1) passes the cap and the package bound here, and a kept file of unknown
    // size is not charged.
    const bool sized = entry.size >= 0;
    if (sized && entry.size > rules.cap)
        return skipped(SkipReason::TooLarge,
                       tooLargeNote(entry.shownName, source, rules.cap, rules.kind));
    // An entry that fits exactly still passes: with 100 bytes left, 100 goes on and 101 stops the
    // package.
    if (sized && rules.packageLeft && entry.size > *rules.packageLeft)
        return skipped(SkipReason::PackageBound, packageBoundNote(entry.shownName, source),
                       EntryVerdict::Step::Stop);
    // Without a listing this check is skipped. The bound was tested above, so the charge cannot
    // take packageLeft below zero: 100 left and a kept file of 60 leave 40.
    if (present && rules.whenPresent == WhenPresent::Keep &&
        !present->existing(entry.fileName).isEmpty()) {
        // Charged as if written: by its declared size, never inflated to
        // compare.
        if (sized && rules.packageLeft)
            *rules.packageLeft -= entry.size;
        return EntryVerdict{EntryVerdict::Step::Leave, {}, {}};
    }
    // The reader yields exactly the declared size, so the claim is the cost.
    if (rules.budget && !rules.budget->take(rules.budgetKey, rules.archiveSize, entry.size))
        return skipped(SkipReason::DecodeBudget, decodeBudgetNote(entry.shownName, source));
    // The default verdict is Take; its reason field has no meaning then.
    return {};
}

// A Stop counts once, for the entry that met the bound; the entries after it are not counted here.
void countVerdict(ImportSummary &summary, const EntryVerdict &verdict)
{
    if (verdict.step == EntryVerdict::Step::Leave)
        ++summary.unchanged;
    else if (verdict.step != EntryVerdict::Step::Take)
        ++summary.skippedFor(verdict.reason);
}

EntryRules archiveEntryRules(const QByteArray &extension, ArchiveBudget &budget,
                             const QString &path)
{
    // Any extension other than ".pcx", in any case, gets the unit file's cap and wording.
    const bool pictures = lowerCase(extension) == ".pcx";
    EntryRules rules;
    rules.whenPresent = WhenPresent::Replace;
    rules.cap = pictures ? kMaxImportedPicture : kMaxImportedUnitFile;
    rules.kind = pictures ? QCoreApplication::translate("EntryRules", "a unit picture")
                          : QCoreApplication::translate("EntryRules", "a unit file");
    // Only the address is kept, so the budget must outlive the rules.
    rules.budget = &budget;
    rules.budgetKey = path;
    // This size sets the archive's whole budget at its first take: 1 MiB allows 1032 MiB of
    // decoded files.
    rules.archiveSize = QFileInfo(path).size();
    return rules;
}

// No decode budget is set, so judgeEntry skips that check. The pointer is shared with the caller
// and must stay valid while the rules are used.
EntryRules packageEntryRules(qint64 *packageLeft)
{
    EntryRules rules;
    rules.whenPresent = WhenPresent::Keep;
    rules.noteNotPlainName = false;
    rules.cap = kMaxPackageEntry;
    rules.kind = QCoreApplication::translate("EntryRules", "a package entry");
    rules.packageLeft = packageLeft;
    return rules;
}
