#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

struct Definitions;
struct ProfileFinding;
struct ProfileRecord;
class Progress;
class QIODevice;

// The formats a profile is read from; a save always writes the game's AI
// text.
enum class ProfileFormat {
    AiText,  // the game's AI text file
    Tessary, // the other tool's profile: one section per unit
};
constexpr int profileFormatCount = 2;

// Everything that differs by format, so a new format is one new row.
struct ProfileFormatRow {
    ProfileFormat format;
    const char *filter; // its filter in the Open and Merge dialogs
    const char *suffix; // a command-line PROFILE ending so (any case) is read in it
    Result (*readFile)(Definitions &defs, const QString &path, bool merge, Progress &progress);
    Result (*readDevice)(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                         Progress &progress);
    bool readsBuildSet; // unless merging, the build-set file beside it sets the include flags
    // What a save would drop or change of the recorded text, already read
    // into read; unsorted.
    std::vector<ProfileFinding> (*findings)(const Definitions &read, const ProfileRecord &record);
};

// The rows in the dialogs' order, row i for the format of value i.
const std::array<ProfileFormatRow, profileFormatCount> &profileFormats();
const ProfileFormatRow &profileFormatRow(ProfileFormat format);

// The Open and Merge dialogs' filters, in the rows' order.
QStringList profileFormatFilters();

// The format of the dialog filter at index; fails for an index that names
// no format.
Result formatForFilter(int index, ProfileFormat *format);

// The format of the row whose suffix ends path, in any case; the first
// row's for any other path.
ProfileFormat formatForPath(const QString &path);
