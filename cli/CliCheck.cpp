#include "CliProfiles.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "profiles/ProfileFindings.h"

#include <QFileInfo>

std::optional<int> printSaveLosses(const CliContext &ctx, const Definitions &defs,
                                   const QString &path, ProfileFormat format)
{
    std::vector<ProfileFinding> findings;
    const Result r = profileFindings(defs, QFileInfo(path).absoluteFilePath(), format, &findings);
    if (!r) {
        ctx.err << "quarnel-cli " << ctx.arguments.value(0) << ": " << r.error << "\n";
        return cliFailed;
    }
    const std::array<int, findingKindCount> counts = countFindings(findings);
    const int dropped = counts[size_t(FindingKind::NotKept)];
    const int changed = counts[size_t(FindingKind::Changed)];
    const int misread = counts[size_t(FindingKind::Misread)];
    if (dropped + changed + misread > 0)
        ctx.err << "quarnel-cli " << ctx.arguments.value(0) << ": '" << QFileInfo(path).fileName()
                << "': a save drops " << dropped << (dropped == 1 ? " line" : " lines")
                << " and changes " << changed << ", " << misread
                << (misread == 1 ? " value" : " values")
                << " misread (quarnel-cli check lists them)\n";
    return std::nullopt;
}

int cliCheck(const CliContext &ctx)
{
    QCommandLineParser parser;
    addProfileOptions(parser);
    const QCommandLineOption tessary(QStringLiteral("tessary"),
                                     QStringLiteral("Read PROFILE as a Tessary 1.x profile."));
    parser.addOption(tessary);
    parser.addPositionalArgument(QStringLiteral("PROFILE"),
                                 QStringLiteral("The profile to check."));
    const std::optional<int> parsed = parseCommand(
        parser, ctx,
        QStringLiteral(
            "Read a profile as File > Open does and list what File > Save would drop or "
            "change, one finding a line: kind, line number (0 for none) and text, separated by "
            "tabs, then a summary. Kinds: not-kept (a Weight or Limit line the save drops), "
            "changed (a line saved with another value), misread (a value read from another "
            "unit's line or from inside a line), absent (an included unit the profile does not "
            "name), clamped (a value cut to the maximum), duplicate (two units with one "
            "UnitName). Exit code 0 when nothing is found, 3 when something is, 1 when the "
            "profile cannot be read, 2 on a usage error."));
    if (parsed)
        return *parsed;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 1)
        return usageError(ctx, parser, QStringLiteral("needs one PROFILE"));
    Definitions defs;
    QDate date;
    if (const std::optional<int> code = prepareProfileCommand(ctx, parser, defs, &date))
        return *code;
    std::vector<ProfileFinding> findings;
    const Result r = profileFindings(defs, QFileInfo(args[0]).absoluteFilePath(),
                                     formatOption(parser, tessary), &findings);
    if (!r) {
        ctx.err << "quarnel-cli " << ctx.arguments.value(0) << ": " << r.error << "\n";
        return cliFailed;
    }
    for (const ProfileFinding &f : findings)
        ctx.out << findingKindName(f.kind) << '\t' << f.line << '\t' << escapedField(f.text)
                << "\n";
    ctx.out << findingsSummary(findings) << "\n";
    return findings.empty() ? cliOk : cliFound;
}
