/*
 * Makes a hybrid profile from two parents and writes it. cliMerge reads BASE and then OTHER into
 * the same Definitions, has mergeCheckedTraits take over the traits named with --trait, and saves
 * the result as OUT. The arguments, the output path and the trait names are checked before a
 * profile is opened, so a usage error leaves OUT untouched. The catalogue has to be loaded before
 * the trait names are checked, since the list of valid traits is derived from it.
 */
#include "CliProfiles.h"

#include "core/Definitions.h"
#include "core/MergeTraits.h"
#include "core/Progress.h"

void declareMerge(CliCommandLine &line)
{
    line.description = QStringLiteral(
        "Open BASE as File > Open does, merge the named traits of OTHER as the "
        "merge dialog's OK does, and save OUT as File > Save does. \"-\" as BASE or OTHER "
        "reads standard input, as OUT writes standard output (no build-set file either way).");
    addProfileOptions(line);
    line.addOption(QCommandLineOption(QStringLiteral("base-tessary"),
                                      QStringLiteral("Read BASE as a Tessary 1.x profile.")));
    line.addOption(QCommandLineOption(QStringLiteral("other-tessary"),
                                      QStringLiteral("Read OTHER as a Tessary 1.x profile.")));
    line.addOption(QCommandLineOption(QStringLiteral("trait"),
                                      QStringLiteral("A trait to take from OTHER, as the merge "
                                                     "dialog lists it (\"Arm Kbots\"); at least "
                                                     "one, repeatable."),
                                      QStringLiteral("SIDE CATEGORY")),
                   CliValue::Text);
    addInPlaceOption(line);
    line.addArgument(QStringLiteral("BASE"), QStringLiteral("The first parent."),
                     CliValue::Profile);
    line.addArgument(QStringLiteral("OTHER"), QStringLiteral("The second parent."),
                     CliValue::Profile);
    line.addArgument(QStringLiteral("OUT"), QStringLiteral("The hybrid to write."),
                     CliValue::Profile);
}

int cliMerge(const CliContext &ctx, const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        return usageError(ctx, QStringLiteral("needs BASE, OTHER and OUT"));
    const QStringList wantedTraits = parser.values(QStringLiteral("trait"));
    if (wantedTraits.isEmpty())
        return usageError(ctx, QStringLiteral("needs at least one --trait SIDE CATEGORY"));
    // Both parents cannot come from standard input, which can be read only once. OUT is not part
    // of this test, as "-" means standard output there.
    if (args[0] == QLatin1String("-") && args[1] == QLatin1String("-"))
        return usageError(ctx, QStringLiteral("only one of BASE and OTHER may be '-'"));
    if (std::optional<int> code = refuseOverwrite(ctx, parser, {args[0], args[1]}, args[2]))
        return *code;
    Definitions defs;
    QDate date;
    std::optional<int> code = prepareProfileCommand(ctx, parser, defs, &date);
    if (code)
        return *code;

    // The traits the dialog would list, checked as named (ignoring case).
    QList<QPair<QByteArray, bool>> traits;
    // Each trait starts unchecked; checkNamedTraits sets the flag of those the user named.
    for (const QByteArray &t : mergeTraits(defs))
        traits.append({t, false});
    // The result is an index into wantedTraits, negative when all names are known. If the second
    // of two names is unknown, it is 1 and the message quotes that name.
    if (const qsizetype unknown = checkNamedTraits(traits, wantedTraits); unknown >= 0)
        return usageError(
            ctx, QStringLiteral("no trait '%1' in this catalogue").arg(wantedTraits[unknown]));

    CliProfileInput base(args[0]);
    CliProfileInput other(args[1]);
    // The format depends on the option alone; a .tsy suffix is not looked at here, unlike in
    // cliDiff. It is kept because the read and the loss report must use the same one.
    const ProfileFormat baseFormat = formatOption(parser, QStringLiteral("base-tessary"));
    // The order matters: BASE is opened with merge off, its losses are reported, and only then is
    // OTHER opened with merge on, into the same defs. The first step that yields a code skips the
    // rest.
    if ((code = base.prepare(ctx)) || (code = openProfile(ctx, defs, base, baseFormat, false)) ||
        (code = printSaveLosses(ctx, defs, base, baseFormat)) || (code = other.prepare(ctx)) ||
        (code = openProfile(ctx, defs, other, formatOption(parser, QStringLiteral("other-tessary")),
                            true)))
        return *code;
    addParentAi(defs);
    SilentProgress progress;
    // The maximum is the full trait list, not just the checked ones.
    progress.setMaximum(int(traits.size()));
    mergeCheckedTraits(defs, traits, progress);
    // saveProfile returns a code only on failure, so an empty result becomes cliOk.
    return saveProfile(ctx, defs, args[2], date).value_or(cliOk);
}
