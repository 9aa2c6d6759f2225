#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct Definitions;

// What two profiles, read against one catalogue, would save differently.
// Every value is the text the save writes for it, so values that print
// alike (0.50 and .5) are equal.

enum class DiffField {
    Name,    // the header's "Name:"
    Author,  // the header's "Auth:"
    Parents, // the header's " Parent AIs:"
    Include, // the build-set file's Set=
    Weight,
    LimitEasy,
    LimitMedium,
    LimitHard,
};
constexpr int diffFieldCount = 8;

struct ProfileDifference {
    DiffField field = DiffField::Name;
    int unit = 0; // index into Units; 0 for a header field
    QByteArray unitName;
    int section = -1; // the section the save writes the unit in, -1 for none
    QByteArray a, b;  // as the save would write them
    bool isHeader() const { return unit == 0; }
};

// The header fields first, then per unit in catalogue order: Include when
// it differs, and Weight and each plan's Limit when either save writes the
// unit (a side that leaves it out shows the value its record holds, which
// Include would bring back). The plans' percentages are a's; both tables
// must hold the same catalogue.
std::vector<ProfileDifference> profileDifferences(const Definitions &a, const Definitions &b);

// "header" or "unit".
QString diffKindName(const ProfileDifference &d);
// "Name", "Author", "Parent AIs", "Include", "Weight", "Limit easy", ...
QString diffFieldName(DiffField field);
// The section's heading without its slashes ("Workers"); "" for -1.
QString diffSectionName(int section);
// "5 differences: 1 header field, 4 values of 3 units".
QString differencesSummary(const std::vector<ProfileDifference> &diffs);
// The number of distinct units among the differences.
int differingUnitCount(const std::vector<ProfileDifference> &diffs);

// Gives the units of to the values from holds for the given differences:
// Include, Weight, or Limit (one record value for all three plans). Header
// fields are not taken. True when any unit's value changed.
bool takeDifferences(Definitions &to, const Definitions &from,
                     const std::vector<ProfileDifference> &diffs);
