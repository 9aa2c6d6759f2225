#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <utility>
#include <vector>

struct Definitions;
struct ProfileRecord;
enum class ProfileFormat;

// What a save of a profile would drop or change, worked out from what the
// reader recorded as it read the profile.
enum class FindingKind {
    NotKept,     // a Weight or Limit line whose value the save does not use
    Changed,     // a line the save writes with another value
    Misread,     // a value taken from another unit's line, from mid-line, or no number
    Absent,      // an included unit the profile does not name: saved as 0 and 0
    Clamped,     // a value cut to WeightMax or LimitMax
    Duplicate,   // two catalogue units with the same UnitName
    NotAProfile, // a file with no Weight or Limit key and no header field
};
constexpr int findingKindCount = 7;

// "not-kept", "changed", "misread", "absent", "clamped", "duplicate",
// "not-a-profile".
QString findingKindName(FindingKind kind);

struct ProfileFinding {
    ProfileFinding() = default;
    ProfileFinding(FindingKind kind, int line, QString text, QByteArray saved = {})
        : kind(kind), line(line), text(std::move(text)), saved(std::move(saved))
    {
    }

    FindingKind kind = FindingKind::NotKept;
    int line = 0; // counted by LF from 1; 0 when the finding has no line
    QString text;
    // The value the save writes for the line (changed, misread, clamped),
    // as the file gets it; empty for the other kinds.
    QByteArray saved;
};

// The findings of the profile at path, read in format, against the
// catalogue and options of defs (read into a copy, so nothing of the
// caller's state changes): by line (0 first), then by kind. Fails, naming
// the file and the cause, only when the file cannot be read.
Result profileFindings(const Definitions &defs, const QString &path, ProfileFormat format,
                       std::vector<ProfileFinding> *findings);

// The same of a profile just read (not merged) into read in format, from
// the reader's record; path names the file.
std::vector<ProfileFinding> recordedFindings(const Definitions &read, ProfileFormat format,
                                             const ProfileRecord &record, const QString &path);

// How many findings of each kind recordedFindings gives, without their
// texts.
std::array<int, findingKindCount>
recordedFindingCounts(const Definitions &read, ProfileFormat format, const ProfileRecord &record);

// The findings of each format (its row's findings): of the recorded text,
// already read into read, in the order they were found.
std::vector<ProfileFinding> aiTextFindings(const Definitions &read, const ProfileRecord &record);
std::vector<ProfileFinding> tessaryFindings(const Definitions &read, const ProfileRecord &record);

// How many findings of each kind (indexed by FindingKind).
std::array<int, findingKindCount> countFindings(const std::vector<ProfileFinding> &findings);

// "N findings: N not-kept, N changed, N misread, N absent, N clamped, N duplicate,
// N not-a-profile".
QString findingsSummary(const std::vector<ProfileFinding> &findings);

// The note after opening a profile when a save would drop, change or
// misread some of it; empty when it would not.
QString openFindingsMessage(const std::vector<ProfileFinding> &findings, const QString &fileName);
