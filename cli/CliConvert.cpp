#include "CliProfiles.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "profiles/AiProfileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

void addProfileOptions(QCommandLineParser &parser)
{
    parser.addOption(dataDirOption());
    for (const OptionSpec &o : optionSpecs)
        if (o.cliName)
            parser.addOption(QCommandLineOption(QString::fromLatin1(o.cliName),
                                                QStringLiteral("%1 (default %2).")
                                                    .arg(QLatin1String(o.cliHelp))
                                                    .arg(o.defaultValue),
                                                QStringLiteral("N")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("date"), QStringLiteral("The header date, MM-DD-YYYY (default today)."),
        QStringLiteral("MM-DD-YYYY")));
}

std::optional<int> applyProfileOptions(const CliContext &ctx, const QCommandLineParser &parser,
                                       Definitions &defs, QDate *date)
{
    for (const OptionSpec &o : optionSpecs) {
        if (!o.cliName)
            continue;
        const QString name = QString::fromLatin1(o.cliName);
        defs.OptionValues[o.index] = o.defaultValue;
        if (!parser.isSet(name))
            continue;
        // Digits only: toInt() would also take blanks, a sign and negative values.
        const QString text = parser.value(name);
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
        bool ok = digits.match(text).hasMatch();
        const int value = ok ? text.toInt(&ok) : 0;
        if (!ok || value > 999)
            return usageError(ctx, parser,
                              QStringLiteral("--%1 needs a whole number from 0 to 999, not '%2'")
                                  .arg(name, text));
        defs.OptionValues[o.index] = value;
    }
    *date = QDate::currentDate();
    if (parser.isSet(QStringLiteral("date"))) {
        const QString text = parser.value(QStringLiteral("date"));
        static const QRegularExpression shape(QStringLiteral("^[0-9]{2}-[0-9]{2}-[0-9]{4}$"));
        *date = shape.match(text).hasMatch() ? QDate::fromString(text, QStringLiteral("MM-dd-yyyy"))
                                             : QDate();
        if (!date->isValid())
            return usageError(
                ctx, parser,
                QStringLiteral("--date needs a date as MM-DD-YYYY, not '%1'").arg(text));
    }
    return std::nullopt;
}

std::optional<int> prepareProfileCommand(const CliContext &ctx, const QCommandLineParser &parser,
                                         Definitions &defs, QDate *date)
{
    if (std::optional<int> code = applyProfileOptions(ctx, parser, defs, date))
        return code;
    return loadCliCatalogue(ctx, parser, defs);
}

ProfileFormat formatOption(const QCommandLineParser &parser, const QCommandLineOption &tessary)
{
    return parser.isSet(tessary) ? ProfileFormat::Tessary : ProfileFormat::AiText;
}

std::optional<int> openProfile(const CliContext &ctx, Definitions &defs, const QString &path,
                               ProfileFormat format, bool merge)
{
    SilentProgress progress;
    const Result r = profileFormatRow(format).readFile(defs, QFileInfo(path).absoluteFilePath(),
                                                       merge, progress);
    if (r)
        return std::nullopt;
    ctx.err << "quarnel-cli " << ctx.arguments.value(0) << ": " << r.error << "\n";
    return cliFailed;
}

std::optional<int> saveProfile(const CliContext &ctx, const Definitions &defs, const QString &path,
                               const QDate &date)
{
    SilentProgress progress;
    const Result r = saveAiProfile(defs, QFileInfo(path).absoluteFilePath(), progress, date);
    if (r)
        return std::nullopt;
    ctx.err << "quarnel-cli " << ctx.arguments.value(0) << ": " << r.error << "\n";
    return cliFailed;
}

int cliConvert(const CliContext &ctx)
{
    QCommandLineParser parser;
    addProfileOptions(parser);
    const QCommandLineOption tessary(QStringLiteral("tessary"),
                                     QStringLiteral("Read IN as a Tessary 1.x profile."));
    parser.addOption(tessary);
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("The profile to read."));
    parser.addPositionalArgument(QStringLiteral("OUT"),
                                 QStringLiteral("The AI text file to write."));
    const std::optional<int> parsed = parseCommand(
        parser, ctx,
        QStringLiteral("Read a profile as File > Open does (with the build-set file beside it) "
                       "and write it as File > Save does, with its build-set file."));
    if (parsed)
        return *parsed;
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        return usageError(ctx, parser, QStringLiteral("needs IN and OUT"));
    Definitions defs;
    QDate date;
    std::optional<int> code = prepareProfileCommand(ctx, parser, defs, &date);
    if (code)
        return *code;
    code = openProfile(ctx, defs, args[0], formatOption(parser, tessary), false);
    if (code)
        return *code;
    code = printSaveLosses(ctx, defs, args[0], formatOption(parser, tessary));
    if (code)
        return *code;
    return saveProfile(ctx, defs, args[1], date).value_or(cliOk);
}
