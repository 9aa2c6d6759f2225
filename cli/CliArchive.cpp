/*
 * Lists the entries of a game archive as text or JSON, or copies one file out of it. cliArchive
 * checks the action and the number of arguments before it opens the archive, then passes it to
 * listArchive or extractFromArchive, which print their own errors and return the exit code. Names
 * typed by the user are turned into Windows-1252 bytes for the lookup, and entry names are turned
 * back for display. A listing is gathered whole and written once, while an extracted file goes
 * through CliOutput piece by piece and is committed after a complete read.
 */
#include "Cli.h"

#include "core/TextRules.h"
#include "import/HpiArchive.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Every entry below entries, a folder before its contents, as paths.
void collectTree(HpiArchive &archive, const std::vector<HpiEntry> &entries, const QString &prefix,
                 QList<QPair<QString, bool>> &paths)
{
    for (const HpiEntry &e : entries) {
        const QString path = prefix + fromCp1252(e.name);
        paths.append({path, e.isDirectory});
        if (e.isDirectory)
            collectTree(archive, archive.children(e), path + QLatin1Char('/'), paths);
    }
}

int listArchive(const CliContext &ctx, HpiArchive &archive, const QString &given,
                const QString &folder, bool json)
{
    const QByteArray wanted = toCp1252(folder);
    HpiEntry entry;
    // An empty folder name means the root, which needs no lookup. A name that belongs to a file is
    // refused like a missing one. A folder without entries is no error and gives an empty list.
    if (!folder.isEmpty() && (!archive.find(wanted, &entry) || !entry.isDirectory)) {
        cliMessage(ctx, given, QStringLiteral("No folder '%1' in the archive").arg(folder));
        return cliFailed;
    }
    std::vector<HpiEntry> entries;
    archive.list(wanted, &entries);
    QList<QPair<QString, bool>> paths;
    // The empty prefix makes paths relative to FOLDER: a file a.txt in docs is listed as "a.txt"
    // when docs is asked for, and as "docs/a.txt" from the root.
    collectTree(archive, entries, QString(), paths);
    if (json) {
        QJsonArray list;
        for (const auto &p : paths)
            list.append(QJsonObject{{QStringLiteral("path"), p.first},
                                    {QStringLiteral("folder"), p.second}});
        writeOut(ctx, QJsonDocument(QJsonObject{{QStringLiteral("entries"), list}}).toJson());
        return cliOk;
    }
    // Text marks a folder by a trailing "/", where the JSON keeps the path bare and has a "folder"
    // flag.
    QString text;
    for (const auto &p : paths)
        text += p.first + (p.second ? QStringLiteral("/\n") : QStringLiteral("\n"));
    writeOut(ctx, text.toUtf8());
    return cliOk;
}

int extractFromArchive(const CliContext &ctx, HpiArchive &archive, const QString &given,
                       const QString &path, const QString &dest)
{
    HpiEntry entry;
    // The lookup comes before the output is opened, so a wrong path leaves DEST-FILE alone.
    if (!archive.find(toCp1252(path), &entry) || entry.isDirectory) {
        cliMessage(ctx, given, QStringLiteral("No file '%1' in the archive").arg(path));
        return cliFailed;
    }
    CliOutput out(ctx, dest);
    if (!out.open())
        return cliFailed;
    QIODevice &device = out.device();
    // It starts as true so that a file for which no data arrives isn't taken for a failed write.
    bool written = true;
    const Result read = archive.read(entry, [&](const char *data, qint64 len) {
        // A short write counts as a failure, and returning false tells the read to stop.
        written = device.write(data, len) == len;
        return written;
    });
    // The write is tested before the read's result, so a full disk is reported as a failed save
    // with the device's reason and not as a fault in the archive.
    if (!written) {
        out.fail(QStringLiteral("Could not save '%1': %2.")
                     .arg(QDir::toNativeSeparators(dest), device.errorString()));
        return cliFailed;
    }
    if (!read) {
        out.fail(read.error);
        return cliFailed;
    }
    return out.commit() ? cliOk : cliFailed;
}

} // namespace

void declareArchive(CliCommandLine &line)
{
    line.description =
        QStringLiteral("Read the game's archives (.hpi, .ufo, .ccx, .gp?). Names are found "
                       "without regard to case, with \"/\" or \"\\\" between them.");
    addOutputFormat(line);
    line.addArgument(QStringLiteral("list"),
                     QStringLiteral("list ARCHIVE [FOLDER]: every entry below FOLDER "
                                    "(the root when omitted), one per line."),
                     CliValue::Word, QStringLiteral("list|extract"),
                     {QStringLiteral("list"), QStringLiteral("extract")});
    // These two entries describe the two actions, not the first and second argument: the words
    // after the action are counted in cliArchive.
    line.addArgument(QStringLiteral("extract"),
                     QStringLiteral("extract ARCHIVE PATH-IN-ARCHIVE DEST-FILE: writes "
                                    "one file (replacing DEST-FILE; \"-\" for "
                                    "standard output)."),
                     CliValue::Archive, QStringLiteral("ARGUMENTS"));
}

int cliArchive(const CliContext &ctx, const QCommandLineParser &parser)
{
    // The command's own name isn't among these, so args[0] is the action and args[1] the archive.
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usageError(ctx, QStringLiteral("list or extract is required"));
    const QString action = args.first();
    if (action == QLatin1String("list")) {
        if (args.size() < 2 || args.size() > 3)
            return usageError(ctx, QStringLiteral("list takes ARCHIVE [FOLDER]"));
    } else if (action == QLatin1String("extract")) {
        if (args.size() != 4)
            return usageError(ctx, QStringLiteral("extract takes ARCHIVE PATH-IN-ARCHIVE "
                                                  "DEST-FILE"));
        // Even "--format tsv" is refused with extract, so this asks whether the option was given
        // and not what it holds.
        if (parser.isSet(QStringLiteral("format")))
            return usageError(ctx, QStringLiteral("--format is for list"));
    } else {
        return usageError(ctx, QStringLiteral("unknown action '%1'").arg(action));
    }
    bool json = false;
    if (const std::optional<int> code = jsonFormat(ctx, parser, &json))
        return *code;
    HpiArchive archive;
    if (const Result opened = archive.open(args[1]); !opened) {
        cliMessage(ctx, args[1], opened.error);
        return cliFailed;
    }
    // value(2) gives an empty string when FOLDER was left out, which listArchive takes as the
    // root. The counts checked above make the plain indexes valid.
    if (action == QLatin1String("list"))
        return listArchive(ctx, archive, args[1], args.value(2), json);
    return extractFromArchive(ctx, archive, args[1], args[2], args[3]);
}
