/*
 * Compares two profiles against one catalogue and prints their differences as tab-separated text
 * or as JSON. cliDiff checks the arguments, loads the catalogue into one Definitions, copies it,
 * and has readSide read A into the first and B into the copy. profileDifferences then compares the
 * two, and one of the two formatters builds the whole listing before it is written. A step that
 * fails hands back its exit code, which ends the run before anything is listed.
 */
#include "CliProfiles.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "profiles/AiProfileReader.h"
#include "profiles/ProfileDiff.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The unit name and both values go through escapedField, so that a tab or line break inside one of
// them does not break the row into extra columns or lines.
QByteArray differencesText(const std::vector<ProfileDifference> &diffs)
{
    QString text;
    for (const ProfileDifference &d : diffs)
        text += diffKindName(d) + QLatin1Char('\t') + escapedField(fromCp1252(d.unitName)) +
                QLatin1Char('\t') + diffFieldName(d.field) + QLatin1Char('\t') +
                escapedField(fromCp1252(d.a)) + QLatin1Char('\t') + escapedField(fromCp1252(d.b)) +
                QLatin1Char('\n');
    // The summary is added outside the loop, so it also appears when the two profiles are equal
    // and there are no rows.
    return (text + differencesSummary(diffs) + QLatin1Char('\n')).toUtf8();
}

// The values are converted from code page 1252 but not passed through escapedField: QJsonDocument
// does its own escaping, and doing both would show up as doubled backslashes.
QByteArray differencesJson(const std::vector<ProfileDifference> &diffs)
{
    QJsonArray list;
    int header = 0;
    for (const ProfileDifference &d : diffs) {
        header += d.isHeader() ? 1 : 0;
        list.append(QJsonObject{{QStringLiteral("kind"), diffKindName(d)},
                                {QStringLiteral("UnitName"), fromCp1252(d.unitName)},
                                {QStringLiteral("field"), diffFieldName(d.field)},
                                {QStringLiteral("a"), fromCp1252(d.a)},
                                {QStringLiteral("b"), fromCp1252(d.b)}});
    }
    // Header and unit differences add up to the total: with 5 differences of which 2 are header
    // fields, "header" is 2 and "values" is 3. The units are counted apart, as one unit can differ
    // in several fields.
    const QJsonObject summary{{QStringLiteral("differences"), int(diffs.size())},
                              {QStringLiteral("header"), header},
                              {QStringLiteral("values"), int(diffs.size()) - header},
                              {QStringLiteral("units"), differingUnitCount(diffs)}};
    return QJsonDocument(QJsonObject{{QStringLiteral("differences"), list},
                                     {QStringLiteral("summary"), summary}})
        .toJson();
}

// The format of a profile: the option's when set, else the one its suffix
// names, as for the window's command line; standard input is AI text.
ProfileFormat diffFormat(const QCommandLineParser &parser, const QString &option,
                         const CliProfileInput &input)
{
    // Standard input has no suffix to judge by, so it goes to formatOption too. The option still
    // counts there: "-" with --a-tessary is read as a Tessary profile.
    if (parser.isSet(option) || input.isStandardInput())
        return formatOption(parser, option);
    return formatForPath(input.given());
}

// Returns nothing on success, else the exit code of the step that failed. prepare must come before
// openProfile, because it puts standard input into the file that the readers open. The chain tests
// whether the optional holds a value, not what the value is, so even a code of 0 would stop it.
std::optional<int> readSide(const CliContext &ctx, const QCommandLineParser &parser,
                            const QString &option, CliProfileInput &input, Definitions &defs)
{
    std::optional<int> code;
    ProfileRecord record;
    if ((code = input.prepare(ctx)) ||
        (code = openProfile(ctx, defs, input, diffFormat(parser, option, input), &record)))
        return code;
    noteIfNotAProfile(ctx, input, record);
    return std::nullopt;
}

} // namespace

void declareDiff(CliCommandLine &line)
{
    line.description = QStringLiteral(
        "Read A and B as File > Open does (each with the build-set file beside it, against "
        "one catalogue) and list what their saves would write differently, one difference a "
        "line: kind (header or unit), UnitName (empty for a header field), field (Name, "
        "Author, Parent AIs, Include, Weight, Limit easy, Limit medium, Limit hard), A's value "
        "and B's, separated by tabs, then a summary. Values are compared as the save writes "
        "them. A file ending in .tsy is read as a Tessary 1.x profile; \"-\" reads standard "
        "input (as AI text). Exit code 0 when the saves would be equal, 3 when they differ, 1 "
        "when a profile cannot be read, 2 on a usage error.");
    addReadOptions(line);
    line.addOption(QCommandLineOption(QStringLiteral("a-tessary"),
                                      QStringLiteral("Read A as a Tessary 1.x profile.")));
    line.addOption(QCommandLineOption(QStringLiteral("b-tessary"),
                                      QStringLiteral("Read B as a Tessary 1.x profile.")));
    addOutputFormat(line);
    line.addArgument(QStringLiteral("A"), QStringLiteral("The first profile."), CliValue::Profile);
    line.addArgument(QStringLiteral("B"), QStringLiteral("The second profile."), CliValue::Profile);
}

int cliDiff(const CliContext &ctx, const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return usageError(ctx, QStringLiteral("needs A and B"));
    // Standard input can be read only once, so it cannot supply both sides.
    if (args[0] == QLatin1String("-") && args[1] == QLatin1String("-"))
        return usageError(ctx, QStringLiteral("only one of A and B may be '-'"));
    bool json = false;
    if (const std::optional<int> code = jsonFormat(ctx, parser, &json))
        return *code;
    Definitions a;
    QDate date; // no --date: nothing is written
    if (const std::optional<int> code = prepareProfileCommand(ctx, parser, a, &date))
        return *code;
    // The copy must be made before either profile is read. Made later, B would start from A's
    // values instead of from the bare catalogue and options.
    Definitions b = a; // one catalogue, read once
    CliProfileInput inputA(args[0]);
    CliProfileInput inputB(args[1]);
    std::optional<int> code;
    // A is read completely before B is touched, so when A fails its message is the only one and B
    // is never opened.
    if ((code = readSide(ctx, parser, QStringLiteral("a-tessary"), inputA, a)) ||
        (code = readSide(ctx, parser, QStringLiteral("b-tessary"), inputB, b)))
        return *code;
    const std::vector<ProfileDifference> diffs = profileDifferences(a, b);
    writeOut(ctx, json ? differencesJson(diffs) : differencesText(diffs));
    // Differences are a result, not a failure, and have an exit code of their own, so a script can
    // tell them from an unreadable profile.
    return diffs.empty() ? cliOk : cliFound;
}
