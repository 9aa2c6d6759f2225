#pragma once

#include "Cli.h"

#include "profiles/ProfileFindings.h"
#include "profiles/ProfileFormat.h"

#include <QDate>
#include <QTemporaryDir>
#include <array>
#include <memory>

struct Definitions;
struct ProfileRecord;

// The options of every command that reads profiles: the catalogue folder,
// the plan percentages and the slider maxima.
void addReadOptions(CliCommandLine &line);
// Those and the header date, which convert, merge and check share.
void addProfileOptions(CliCommandLine &line);
// --in-place of the commands that write a profile.
void addInPlaceOption(CliCommandLine &line);

// Puts the options into defs (defaults as the settings table's, never the
// user's settings) and the date into *date. The exit code of a usage error.
std::optional<int> applyProfileOptions(const CliContext &ctx, const QCommandLineParser &parser,
                                       Definitions &defs, QDate *date);

// The start of every profile command: the options as above, then the
// catalogue of --data-dir. The exit code of the first step that fails.
std::optional<int> prepareProfileCommand(const CliContext &ctx, const QCommandLineParser &parser,
                                         Definitions &defs, QDate *date);

// The format that a --tessary-like option names: the other tool's profile
// when set, else AI text.
ProfileFormat formatOption(const QCommandLineParser &parser, const QString &tessary);

// A profile named on the command line: a file, or standard input for "-".
// Standard input is read once into a file of its own, in a folder of its
// own, so the readers see one file and no build-set file beside it.
class CliProfileInput {
public:
    explicit CliProfileInput(const QString &given) : m_given(given) {}
    // Reads standard input for "-"; the exit code after printing why not.
    std::optional<int> prepare(const CliContext &ctx);
    bool isStandardInput() const { return m_given == QLatin1String("-"); }
    const QString &given() const { return m_given; }
    // The file the readers read.
    QString path() const;

private:
    QString m_given;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Refuses, as a usage error, an output (or the build-set file it would
// write) that is one of the inputs or their build-set files, unless
// --in-place is given; "-" is never one.
std::optional<int> refuseOverwrite(const CliContext &ctx, const QCommandLineParser &parser,
                                   const QStringList &inputs, const QString &output);

// Reads a profile as File > Open does. The exit code after printing the
// reader's message.
std::optional<int> openProfile(const CliContext &ctx, Definitions &defs,
                               const CliProfileInput &input, ProfileFormat format, bool merge);
// The same, not merging, keeping what the reader took for the findings.
std::optional<int> openProfile(const CliContext &ctx, Definitions &defs,
                               const CliProfileInput &input, ProfileFormat format,
                               ProfileRecord *record);
// The note on stderr for a profile that holds no Weight, Limit or header
// line (the read goes on).
void noteIfNotAProfile(const CliContext &ctx, const CliProfileInput &input,
                       const ProfileRecord &record);

// The line on stderr saying how many lines of a profile a save drops and
// changes and how many values were misread, when there are any. The exit
// code after printing why the file cannot be read.
std::optional<int> printSaveLosses(const CliContext &ctx, const Definitions &defs,
                                   const CliProfileInput &input, ProfileFormat format);
// The same from the counts of a profile's findings (recordedFindingCounts).
void printSaveLosses(const CliContext &ctx, const CliProfileInput &input,
                     const std::array<int, findingKindCount> &counts);

// Writes a profile and its build-set file as File > Save does, or the
// profile alone to standard output for "-". The exit code after printing
// the writer's message.
std::optional<int> saveProfile(const CliContext &ctx, const Definitions &defs, const QString &path,
                               const QDate &date);
