#include "CliProfiles.h"

#include "core/Definitions.h"
#include "core/MergeTraits.h"
#include "core/Progress.h"
#include "core/TextRules.h"

int cliMerge(const CliContext &ctx)
{
    QCommandLineParser parser;
    addProfileOptions(parser);
    const QCommandLineOption baseTessary(QStringLiteral("base-tessary"),
                                         QStringLiteral("Read BASE as a Tessary 1.x profile."));
    const QCommandLineOption otherTessary(QStringLiteral("other-tessary"),
                                          QStringLiteral("Read OTHER as a Tessary 1.x profile."));
    const QCommandLineOption trait(QStringLiteral("trait"),
                                   QStringLiteral("A trait to take from OTHER, as the merge "
                                                  "dialog lists it (\"Arm Kbots\"); repeatable."),
                                   QStringLiteral("SIDE CATEGORY"));
    parser.addOptions({baseTessary, otherTessary, trait});
    parser.addPositionalArgument(QStringLiteral("BASE"), QStringLiteral("The first parent."));
    parser.addPositionalArgument(QStringLiteral("OTHER"), QStringLiteral("The second parent."));
    parser.addPositionalArgument(QStringLiteral("OUT"), QStringLiteral("The hybrid to write."));
    const std::optional<int> parsed = parseCommand(
        parser, ctx,
        QStringLiteral("Open BASE as File > Open does, merge the named traits of OTHER as the "
                       "merge dialog's OK does, and save OUT as File > Save does."));
    if (parsed)
        return *parsed;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        return usageError(ctx, parser, QStringLiteral("needs BASE, OTHER and OUT"));
    Definitions defs;
    QDate date;
    std::optional<int> code = prepareProfileCommand(ctx, parser, defs, &date);
    if (code)
        return *code;

    // The traits the dialog would list, checked as named (ignoring case).
    QList<QPair<QByteArray, bool>> traits;
    for (const QByteArray &t : mergeTraits(defs))
        traits.append({t, false});
    for (const QString &wanted : parser.values(trait)) {
        bool known = false;
        for (auto &t : traits) {
            if (fromCp1252(t.first).compare(wanted.trimmed(), Qt::CaseInsensitive) == 0) {
                t.second = true;
                known = true;
            }
        }
        if (!known)
            return usageError(ctx, parser,
                              QStringLiteral("no trait '%1' in this catalogue").arg(wanted));
    }

    code = openProfile(ctx, defs, args[0], formatOption(parser, baseTessary), false);
    if (code)
        return *code;
    code = printSaveLosses(ctx, defs, args[0], formatOption(parser, baseTessary));
    if (code)
        return *code;
    code = openProfile(ctx, defs, args[1], formatOption(parser, otherTessary), true);
    if (code)
        return *code;
    addParentAi(defs);
    SilentProgress progress;
    progress.setMaximum(int(traits.size()));
    mergeCheckedTraits(defs, traits, progress);
    return saveProfile(ctx, defs, args[2], date).value_or(cliOk);
}
