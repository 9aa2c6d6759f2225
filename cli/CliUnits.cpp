/*
 * Lists the units or the sides of the catalogue as plain text or as JSON. cliUnits checks the
 * arguments and the format before it loads the catalogue, so a usage error costs no loading. One
 * builder then makes the whole listing in memory for a single writeOut. Units and Races are read
 * from 1 up to and including their count, and the names in them are code page 1252 bytes that
 * leave as UTF-8.
 */
#include "Cli.h"

#include "core/Definitions.h"
#include "core/TextRules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// escapedField's result as UTF-8, without a string per field for the
// common plain-ASCII value.
void appendField(QByteArray &line, const QByteArray &value)
{
    // ASCII bytes are the same in code page 1252 and UTF-8, so a plain value can be copied as it
    // is. A value with the byte E9 (é) takes the slow path and gets the two bytes C3 A9 instead.
    bool plain = true;
    for (const char c : value) {
        // The cast is needed where char is signed: E9 would be negative there and never reach
        // 0x80. The test must cover each character that escapedField changes, or the fast path
        // would let it through raw.
        if (uchar(c) >= 0x80 || c == '\\' || c == '\t' || c == '\r' || c == '\n') {
            plain = false;
            break;
        }
    }
    if (plain)
        line += value;
    else
        line += escapedField(fromCp1252(value)).toUtf8();
}

// The whole listing is built first and written once: a stream per field
// cost more than loading the catalogue.
QByteArray unitsText(const Definitions &defs)
{
    QByteArray text;
    // An estimate to save reallocations, not a limit: 500 units reserve 48,000 bytes, and longer
    // text still grows.
    text.reserve(defs.unitCount() * 96);
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[i];
        text += QByteArray::number(i);
        // The order of this list is the order of the columns, which the description in
        // declareUnits promises to users.
        for (const QByteArray *field :
             {&u.UnitName, &u.Name, &u.Side, &u.TEDClass, &u.Description}) {
            text += '\t';
            appendField(text, *field);
        }
        text += '\n';
    }
    return text;
}

QByteArray unitsJson(const Definitions &defs)
{
    QJsonArray units;
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[i];
        units.append(QJsonObject{{QStringLiteral("index"), i},
                                 {QStringLiteral("UnitName"), fromCp1252(u.UnitName)},
                                 {QStringLiteral("Name"), fromCp1252(u.Name)},
                                 {QStringLiteral("Side"), fromCp1252(u.Side)},
                                 {QStringLiteral("TEDClass"), fromCp1252(u.TEDClass)},
                                 {QStringLiteral("Description"), fromCp1252(u.Description)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("units"), units}}).toJson();
}

// Only one of the two containers is filled, as json decides both in the loop and at the return.
// Without sides the result is an empty "sides" array or empty text.
QByteArray sidesListing(const Definitions &defs, bool json)
{
    QJsonArray sides;
    QByteArray text;
    for (int i = 1; i <= defs.sideCount(); ++i) {
        if (json) {
            sides.append(fromCp1252(defs.Races[i].Name));
        } else {
            appendField(text, defs.Races[i].Name);
            text += '\n';
        }
    }
    return json ? QJsonDocument(QJsonObject{{QStringLiteral("sides"), sides}}).toJson() : text;
}

} // namespace

void declareUnits(CliCommandLine &line)
{
    line.description =
        QStringLiteral("List the units of DIR/Units in catalogue order: index, UnitName, Name, "
                       "Side, TEDClass, Description, separated by tabs.");
    line.addOption(dataDirOption(), CliValue::Folder);
    line.addOption(QCommandLineOption(QStringLiteral("sides"),
                                      QStringLiteral("Print the sides instead of the units.")));
    addOutputFormat(line);
}

int cliUnits(const CliContext &ctx, const QCommandLineParser &parser)
{
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            ctx,
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    bool json = false;
    if (const std::optional<int> code = jsonFormat(ctx, parser, &json))
        return *code;
    Definitions defs;
    // A value here means that the load failed: it is the exit code to return.
    if (const std::optional<int> loaded = loadCliCatalogue(ctx, parser, defs))
        return *loaded;
    if (parser.isSet(QStringLiteral("sides")))
        writeOut(ctx, sidesListing(defs, json));
    else
        writeOut(ctx, json ? unitsJson(defs) : unitsText(defs));
    return cliOk;
}
