/*
 * Lists a game archive's entries or extracts one of its files. cliArchive checks the action and
 * the number of arguments before it opens the archive, then passes the open archive to the helper
 * for that action. Extraction streams the data in pieces into a CliOutput, and only a complete
 * read and write reaches its commit().
 */
#include "Cli.h"

#include "core/TextRules.h"
#include "import/HpiArchive.h"

#include <QDir>
#include <functional>

namespace {

void printTree(HpiArchive &archive, const std::vector<HpiEntry> &entries, const QString &prefix,
               QTextStream &out)
{
    // Depth first: a folder's line, closed by "/", comes before its contents. The prefix starts
    // empty, so paths are relative to the folder being listed.
    for (const HpiEntry &e : entries) {
        const QString path = prefix + fromCp1252(e.name);
        if (e.isDirectory) {
            out << path << "/\n";
            printTree(archive, archive.children(e), path + QLatin1Char('/'), out);
        } else {
            out << path << "\n";
        }
    }
}

int listArchive(const CliContext &ctx, HpiArchive &archive, const QString &folder)
{
    const QByteArray wanted = toCp1252(folder);
    HpiEntry entry;
    // An empty folder name means the root and skips the search. entry is looked at only after
    // find() has succeeded.
    if (!folder.isEmpty() && (!archive.find(wanted, &entry) || !entry.isDirectory)) {
        ctx.err << "No folder '" << folder << "' in '" << archive.fileName() << "'\n";
        return cliFailed;
    }
    std::vector<HpiEntry> entries;
    archive.list(wanted, &entries);
    printTree(archive, entries, QString(), ctx.out);
    return cliOk;
}

int extractFromArchive(const CliContext &ctx, HpiArchive &archive, const QString &path,
                       const QString &dest)
{
    HpiEntry entry;
    // Checked before the output is opened, so a wrong path or a folder leaves DEST-FILE untouched.
    if (!archive.find(toCp1252(path), &entry) || entry.isDirectory) {
        ctx.err << "No file '" << path << "' in '" << archive.fileName() << "'\n";
        return cliFailed;
    }
    CliOutput out(ctx, dest);
    if (!out.open())
        return cliFailed;
    QIODevice &device = out.device();
    bool written = true;
    // A short write counts as a failure, and returning false tells the archive so.
    const Result read = archive.read(entry, [&](const char *data, qint64 len) {
        written = device.write(data, len) == len;
        return written;
    });
    // Tested before the read result, so that a failed write is reported with the device's error
    // and not as a fault of the archive.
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

int cliArchive(const CliContext &ctx)
{
    QCommandLineParser parser;
    // The positional arguments declared here only shape the help; QCommandLineParser does not
    // enforce them, so the code below checks them itself.
    parser.addPositionalArgument(QStringLiteral("list"),
                                 QStringLiteral("list ARCHIVE [FOLDER]: every entry below FOLDER "
                                                "(the root when omitted), one per line."),
                                 QStringLiteral("list|extract"));
    parser.addPositionalArgument(QStringLiteral("extract"),
                                 QStringLiteral("extract ARCHIVE PATH-IN-ARCHIVE DEST-FILE: writes "
                                                "one file (replacing DEST-FILE; \"-\" for "
                                                "standard output)."),
                                 QStringLiteral("ARGUMENTS"));
    const std::optional<int> parsed = parseCommand(
        parser, ctx,
        QStringLiteral("Read the game's archives (.hpi, .ufo, .ccx, .gp?). Names are found "
                       "without regard to case, with \"/\" or \"\\\" between them."));
    if (parsed)
        return *parsed;
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usageError(ctx, parser, QStringLiteral("list or extract is required"));
    const QString action = args.first();
    if (action == QLatin1String("list")) {
        // The counts include the action: list with ARCHIVE makes 2, with FOLDER 3, and extract
        // always needs 4.
        if (args.size() < 2 || args.size() > 3)
            return usageError(ctx, parser, QStringLiteral("list takes ARCHIVE [FOLDER]"));
    } else if (action == QLatin1String("extract")) {
        if (args.size() != 4)
            return usageError(ctx, parser,
                              QStringLiteral("extract takes ARCHIVE PATH-IN-ARCHIVE DEST-FILE"));
    } else {
        return usageError(ctx, parser, QStringLiteral("unknown action '%1'").arg(action));
    }
    HpiArchive archive;
    if (const Result opened = archive.open(args[1]); !opened) {
        ctx.err << opened.error << "\n";
        return cliFailed;
    }
    // value(2) gives an empty string when FOLDER is omitted, which selects the root. For extract
    // the count check has ensured that args[2] and args[3] exist.
    if (action == QLatin1String("list"))
        return listArchive(ctx, archive, args.value(2));
    return extractFromArchive(ctx, archive, args[2], args[3]);
}
