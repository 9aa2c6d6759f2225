/*
 * Reads one profile, lists what a save would lose or alter, and turns the outcome into an exit
 * code. cliCheck settles the options and the catalogue first, then prepares the input, opens the
 * profile with a record of the reading, and derives the findings from that record and the filled
 * definitions. The two printSaveLosses overloads give a one-line message instead of the list: one
 * takes counts made beforehand, the other reads the profile itself to get them.
 */
#include "CliProfiles.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "profiles/AiProfileReader.h"
#include "profiles/ProfileFindings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The summary names every kind, also those counted 0, so a reader of the JSON need not test
// whether a key is there. QJsonObject sorts its keys, so the summary comes out by name and not in
// enum order.
QByteArray findingsJson(const std::vector<ProfileFinding> &findings)
{
    QJsonArray list;
    for (const ProfileFinding &f : findings)
        list.append(QJsonObject{{QStringLiteral("kind"), findingKindName(f.kind)},
                                {QStringLiteral("line"), f.line},
                                {QStringLiteral("text"), f.text}});
    const std::array<int, findingKindCount> counts = countFindings(findings);
    QJsonObject summary;
    // The same number is the enum value and the array index, so the kinds must run from 0 to
    // findingKindCount - 1 without gaps.
    for (int k = 0; k < findingKindCount; ++k)
        summary.insert(findingKindName(FindingKind(k)), counts[size_t(k)]);
    return QJsonDocument(QJsonObject{{QStringLiteral("findings"), list},
                                     {QStringLiteral("summary"), summary}})
        .toJson();
}

} // namespace

void printSaveLosses(const CliContext &ctx, const CliProfileInput &input,
                     const std::array<int, findingKindCount> &counts)
{
    const int dropped = counts[size_t(FindingKind::NotKept)];
    const int changed = counts[size_t(FindingKind::Changed)];
    const int misread = counts[size_t(FindingKind::Misread)];
    // Only these three kinds make the line appear; a profile with nothing but clamped or absent
    // findings prints nothing. Counts of 1, 0 and 2 give "a save drops 1 line and changes 0, 2
    // values misread".
    if (dropped + changed + misread > 0)
        cliMessage(ctx, input.given(),
                   QStringLiteral("a save drops %1 %2 and changes %3, %4 %5 misread (quarnel-cli "
                                  "check lists them)")
                       .arg(dropped)
                       .arg(dropped == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
                       .arg(changed)
                       .arg(misread)
                       .arg(misread == 1 ? QStringLiteral("value") : QStringLiteral("values")));
}

// The input must be prepared before this call, because path() leads to the copy of standard input
// only after that. Findings do not stop the caller: only a failed reading returns a code.
std::optional<int> printSaveLosses(const CliContext &ctx, const Definitions &defs,
                                   const CliProfileInput &input, ProfileFormat format)
{
    std::vector<ProfileFinding> findings;
    const Result r = profileFindings(defs, input.path(), format, &findings);
    if (!r) {
        cliMessage(ctx, input.given(), r.error);
        return cliFailed;
    }
    printSaveLosses(ctx, input, countFindings(findings));
    return std::nullopt;
}

void declareCheck(CliCommandLine &line)
{
    line.description = QStringLiteral(
        "Read a profile as File > Open does and list what File > Save would drop or "
        "change, one finding a line: kind, line number (0 for none) and text, separated by "
        "tabs, then a summary. Kinds: not-kept (a Weight or Limit line whose value the save "
        "does not use), changed (a line saved with another value), misread (a value read "
        "from another unit's line, from inside a line or by its digits), absent (an "
        "included unit the profile does not name), clamped (a value cut to the maximum), "
        "duplicate (two units with one UnitName), not-a-profile (no Weight or Limit key and "
        "no header field). \"-\" reads standard input. Exit code 0 when nothing is found, 3 "
        "when something is, 1 when the profile cannot be read, 2 on a usage error.");
    addProfileOptions(line);
    line.addOption(QCommandLineOption(QStringLiteral("tessary"),
                                      QStringLiteral("Read PROFILE as a Tessary 1.x profile.")));
    addOutputFormat(line);
    line.addArgument(QStringLiteral("PROFILE"), QStringLiteral("The profile to check."),
                     CliValue::Profile);
}

int cliCheck(const CliContext &ctx, const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return usageError(ctx, QStringLiteral("needs one PROFILE"));
    bool json = false;
    if (const std::optional<int> code = jsonFormat(ctx, parser, &json))
        return *code;
    Definitions defs;
    QDate date;
    if (const std::optional<int> code = prepareProfileCommand(ctx, parser, defs, &date))
        return *code;
    CliProfileInput input(args[0]);
    if (const std::optional<int> code = input.prepare(ctx))
        return *code;
    // The catalogue is this command's own: the profile is read into it.
    const ProfileFormat format = formatOption(parser, QStringLiteral("tessary"));
    ProfileRecord record;
    if (const std::optional<int> code = openProfile(ctx, defs, input, format, &record))
        return *code;
    // Must follow openProfile, which fills both defs and record.
    const std::vector<ProfileFinding> findings =
        recordedFindings(defs, format, record, input.path());
    if (json) {
        writeOut(ctx, findingsJson(findings));
    } else {
        QString text;
        // Only the text is escaped: it is free text, and a tab or line break in it would split the
        // row. The kind is a fixed name and the line a number.
        for (const ProfileFinding &f : findings)
            text += findingKindName(f.kind) + QLatin1Char('\t') + QString::number(f.line) +
                    QLatin1Char('\t') + escapedField(f.text) + QLatin1Char('\n');
        writeOut(ctx, (text + findingsSummary(findings) + QLatin1Char('\n')).toUtf8());
    }
    // Any finding of any kind gives cliFound, in both output formats.
    return findings.empty() ? cliOk : cliFound;
}
