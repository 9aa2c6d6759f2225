#pragma once

#include <QString>
#include <array>
#include <cstddef>

// Why an entry of an import source was not taken.
enum class SkipReason {
    NotPlainName, // a name that could leave the folder
    TooLarge,     // past the cap of its kind
    PackageBound, // its package has inflated its limit
    DecodeBudget, // its archive's files would decode to too much
    Encrypted,    // no password is asked for
    NotUnitFile,  // a package's file that is neither a unit file nor a picture
};
constexpr std::size_t kSkipReasons = 6;

// What one import did with the files its sources offered. Every file tried
// lands in exactly one count.
struct ImportSummary {
    int taken = 0;     // new in Units
    int replaced = 0;  // in Units before, now with the entry's bytes
    int unchanged = 0; // in Units already and left as it was
    int writeFailures = 0;
    std::array<int, kSkipReasons> skipped{};
    // Archives and packages that could not be read, or only in part
    // (damaged entries); another game's archive is no such source.
    int unreadable = 0;
    // Why the run took nothing at all (the lock could not be taken); empty
    // when it ran.
    QString stoppedBy;

    int &skippedFor(SkipReason reason) { return skipped[std::size_t(reason)]; }
    int skippedFor(SkipReason reason) const { return skipped[std::size_t(reason)]; }
    int skippedInAll() const;
    ImportSummary &operator+=(const ImportSummary &other);
    // True when a file could not be written, a source could not be read or
    // the run stopped; files left out by a rule are no failure.
    bool failed() const;
};

// The counts on one short line: "Import: 3 new, 1 replaced, 40 unchanged,
// 2 left out, 0 not written, 0 unreadable".
QString importCountsLine(const ImportSummary &summary);
