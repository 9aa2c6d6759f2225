#pragma once

#include "import/ImportSummary.h"

#include <QString>

class ArchiveBudget;
class CaseBlindFolder;

// The rules every import source's entries are taken under, and their notes,
// in one place.

// Which file stays when Units holds one of an entry's name (in any case).
enum class WhenPresent {
    Replace, // the entry's bytes replace it: the later source wins
    Keep,    // it stays: what is there wins
};

// How one source's entries are judged.
struct EntryRules {
    WhenPresent whenPresent = WhenPresent::Replace;
    // A package's own entries with such a name are skipped without a note.
    bool noteNotPlainName = true;
    qint64 cap = 0;
    QString kind; // what the cap's note calls the entry: "a unit file"
    // What the package may still inflate; none for the game folder. The
    // source takes what it inflates from it; an entry left as it is (Keep)
    // is charged its declared size here, so every run of one package meets
    // its bound at the same entry.
    qint64 *packageLeft = nullptr;
    // The decode budget of the entry's archive; none for a package's own.
    ArchiveBudget *budget = nullptr;
    QString budgetKey;
    qint64 archiveSize = 0;
};

// One entry as its source offers it.
struct OfferedEntry {
    QString shownName; // as notes name it (a package entry's whole path)
    QString fileName;  // the name it takes in Units
    bool plainName = false;
    qint64 size = -1; // -1: not known before it is read
};

struct EntryVerdict {
    enum class Step {
        Take,
        Leave, // what is there stays
        Skip,  // with a note, unless the rules keep it silent
        Stop,  // with a note: the rest of the package is skipped too
    };
    Step step = Step::Take;
    SkipReason reason = SkipReason::NotPlainName;
    QString note; // without the "Skipped: " a run's notes start with
};

// Judges an entry of the source shown as source (as notes name it: an
// archive's name, "X.ufo' in 'pack.zip" for one inside a package). present
// is Units as listed, or null for an entry that is not written under its
// own name. A taken entry's size is taken from the budget. The caps and
// the package's bound come before what is there, so an entry past them is
// left out with a note in every run.
EntryVerdict judgeEntry(const EntryRules &rules, const OfferedEntry &entry, const QString &source,
                        const CaseBlindFolder *present);

// The notes of the rules, for the sources that meet a bound while reading.
QString notPlainNameNote(const QString &entry, const QString &source);
QString tooLargeNote(const QString &entry, const QString &source, qint64 cap, const QString &kind);
QString packageBoundNote(const QString &entry, const QString &source);
QString decodeBudgetNote(const QString &entry, const QString &source);
QString otherFilesNote(int count, const QString &package);

// Counts a verdict that is no Take in summary.
void countVerdict(ImportSummary &summary, const EntryVerdict &verdict);

// The rules of a game archive's files of extension (".fbi", ".pcx"): the
// cap of their kind and the archive's decode budget, the archive at path.
// The later source wins; callers in a package make it Keep.
EntryRules archiveEntryRules(const QByteArray &extension, ArchiveBudget &budget,
                             const QString &path);
// The rules of a package's own entries: what is there stays, an entry past
// kMaxPackageEntry or past packageLeft is refused, a name that is not plain
// is skipped without a note.
EntryRules packageEntryRules(qint64 *packageLeft);
