/*
 * Prints the catalogue as text for other programs: one line per unit with its fields separated by
 * tabs, or with --sides one name per line. cliUnits checks the arguments, loads the catalogue and
 * walks its 1-based tables in order, passing each text field through escaped().
 */
#include "Cli.h"

#include "core/Definitions.h"
#include "core/TextRules.h"

namespace {
// The catalogue holds Windows-1252 bytes, so they are decoded first and escaped as text
// afterwards.
QString escaped(const QByteArray &value)
{
    return escapedField(fromCp1252(value));
}
} // namespace

int cliUnits(const CliContext &ctx)
{
    QCommandLineParser parser;
    parser.addOption(dataDirOption());
    const QCommandLineOption sides(QStringLiteral("sides"),
                                   QStringLiteral("Print the sides instead of the units."));
    parser.addOption(sides);
    const std::optional<int> parsed = parseCommand(
        parser, ctx,
        QStringLiteral("List the units of DIR/Units in catalogue order: index, UnitName, Name, "
                       "Side, TEDClass, Description, separated by tabs."));
    if (parsed)
        return *parsed;
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            ctx, parser,
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    Definitions defs;
    const std::optional<int> loaded = loadCliCatalogue(ctx, parser, defs);
    if (loaded)
        return *loaded;
    if (parser.isSet(sides)) {
        // Element 0 is the unused record, hence the start at 1 and the <=. With three sides Races
        // has four elements and i runs from 1 to 3; with none, nothing is printed and the exit
        // code is still cliOk.
        for (int i = 1; i <= defs.sideCount(); ++i)
            ctx.out << escaped(defs.Races[i].Name) << "\n";
        return cliOk;
    }
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[i];
        // The number printed is the unit's index in Units. The order of the fields must stay the
        // one the help text above promises.
        ctx.out << i << '\t' << escaped(u.UnitName) << '\t' << escaped(u.Name) << '\t'
                << escaped(u.Side) << '\t' << escaped(u.TEDClass) << '\t' << escaped(u.Description)
                << "\n";
    }
    return cliOk;
}
