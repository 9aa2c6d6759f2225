/*
 * Takes a quarnel-cli command line from its raw arguments to an exit code, and holds the helpers
 * the commands share. runCli answers the top-level help and version itself and looks other words
 * up in the command table; runCommand then has the entry declare its options, parses them and
 * calls its run function. CliContext carries the arguments and streams through all of this, with
 * the command's name at index 0. Results on standard output pass through finishOutput, which can
 * turn a success into a failure. CliOutput is used in the order open, device, commit, with fail in
 * place of commit when the data can't be had.
 */
#include "Cli.h"

#include "core/Definitions.h"
#include "core/ProgramArguments.h"
#include "core/ProgramFolder.h"
#include "core/Progress.h"
#include "core/SettingsStore.h"
#include "core/Version.h"
#include "import/UnitLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

void printMainUsage(QTextStream &stream)
{
    stream << "Usage: quarnel-cli COMMAND [options] [arguments]\n\n"
           << "Quarnel's headless tool: the same readers and writers as the program.\n\n"
           << "Commands:\n";
    // An unlisted command is left out of this text but still runs, since findCommand doesn't look
    // at the flag. Names are padded to ten characters to line up the summaries; a longer one would
    // not be cut.
    for (const CliCommand &c : cliCommands())
        if (c.listed)
            stream << "  " << QString::fromLatin1(c.name).leftJustified(10) << c.summary << "\n";
    stream << "\nOptions:\n  -h, --help     Show help (also after a command).\n"
           << "  -v, --version  Show the version.\n"
           << "\n'quarnel-cli help COMMAND' shows the options of one command.\n";
}

// The parser's help with the usage line naming the tool and the command.
QString commandHelp(const QCommandLineParser &parser, const QString &command)
{
    QString help = parser.helpText();
    const int eol = help.indexOf(QLatin1Char('\n'));
    const QString first = help.left(eol);
    // What stands before "[options]" is the program's path and is dropped. A first line of "Usage:
    // /bin/x [options] FILE" becomes "Usage: quarnel-cli merge [options] FILE" for merge. The
    // remainder from eol on starts with its own line break.
    const int at = first.indexOf(QLatin1String("[options]"));
    const QString rest = at < 0 ? QString() : first.mid(at);
    help =
        QStringLiteral("Usage: quarnel-cli ") + command + QLatin1Char(' ') + rest + help.mid(eol);
    // The default folder depends on this user's settings, so it is said here
    // and not in the option table the completion files are made from.
    if (help.contains(QLatin1String("--data-dir")))
        help += QStringLiteral("\nWithout --data-dir: %1\n")
                    .arg(QDir::toNativeSeparators(defaultProgramFolder()));
    return help;
}

// The match is exact and case-sensitive; nullptr means no such command. The pointer stays valid
// because the table is static.
const CliCommand *findCommand(const QString &name)
{
    for (const CliCommand &c : cliCommands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// Handles --help and --version; the exit code to end with, or nothing to go on.
std::optional<int> parseCommand(QCommandLineParser &parser, const CliContext &ctx)
{
    // The command's own name stands where QCommandLineParser expects the program.
    if (!parser.parse(ctx.arguments)) {
        // Help wins over a parse error, so "units --bogus --help" prints the help and ends with
        // cliOk. The parser can't be asked after a failed parse, so the raw arguments are
        // searched. --version gets no such treatment.
        if (ctx.arguments.contains(QStringLiteral("--help")) ||
            ctx.arguments.contains(QStringLiteral("-h"))) {
            ctx.out << commandHelp(parser, ctx.command());
            return cliOk;
        }
        return usageError(ctx, parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help"))) {
        ctx.out << commandHelp(parser, ctx.command());
        return cliOk;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        ctx.out << "quarnel-cli " << quarnelVersion << "\n";
        return cliOk;
    }
    return std::nullopt;
}

// Standard output is checked once at the end, so a full disk or a closed
// file fails the command whatever it found before. (A reader that closed
// the pipe ends the process by SIGPIPE before this.)
int finishOutput(const CliContext &ctx, int code)
{
    // Two buffers are emptied in turn, the text stream's and then the file's own. A full disk may
    // show only at the second, so the error is read after both.
    ctx.out.flush();
    auto *file = qobject_cast<QFileDevice *>(ctx.out.device());
    QString why;
    if (file && (!file->flush() || file->error() != QFileDevice::NoError))
        why = file->errorString();
    else if (ctx.out.status() == QTextStream::WriteFailed)
        why = ctx.out.device() ? ctx.out.device()->errorString() : QStringLiteral("write failed");
    // The failure replaces the command's own code: a check that would end with cliFound (3) ends
    // with cliFailed (1).
    if (!why.isEmpty()) {
        cliMessage(ctx, QString(),
                   QStringLiteral("Could not write to standard output: %1.").arg(why));
        code = cliFailed;
    }
    ctx.err.flush();
    return code;
}

// The parser must be filled from the declaration before the parse, or the command's options would
// be unknown to it. When parseCommand gives a code, run is not called.
int runCommand(const CliCommand &command, const CliContext &ctx)
{
    CliCommandLine line;
    command.declare(line);
    QCommandLineParser parser;
    line.fill(parser);
    if (const std::optional<int> parsed = parseCommand(parser, ctx))
        return finishOutput(ctx, *parsed);
    return finishOutput(ctx, command.run(ctx, parser));
}

// quarnel-cli help [COMMAND]
int runHelp(const CliContext &ctx)
{
    // arguments[0] is the word "help" itself, so fewer than two means no COMMAND was named.
    if (ctx.arguments.size() < 2) {
        printMainUsage(ctx.out);
        return finishOutput(ctx, cliOk);
    }
    const CliCommand *command = findCommand(ctx.arguments[1]);
    if (!command || ctx.arguments.size() > 2) {
        ctx.err << "quarnel-cli help: "
                << (command ? QStringLiteral("takes one COMMAND")
                            : QStringLiteral("unknown command '%1'").arg(ctx.arguments[1]))
                << "\nTry 'quarnel-cli --help'.\n";
        return cliUsage;
    }
    CliCommandLine line;
    command->declare(line);
    QCommandLineParser parser;
    line.fill(parser);
    // The command's name takes the program's place in this parse and nothing follows it, so a
    // missing argument can't get in the way of the help.
    parser.parse(QStringList{ctx.arguments[1]});
    ctx.out << commandHelp(parser, ctx.arguments[1]);
    return finishOutput(ctx, cliOk);
}

} // namespace

// The table is built on the first call and lives until the program ends, so references and
// pointers into it may be kept. Its order is the order of the main help.
const std::vector<CliCommand> &cliCommands()
{
    static const std::vector<CliCommand> table = {
        {"units", "List the unit catalogue of a program folder.", declareUnits, cliUnits, true},
        {"archive", "List or extract the files of a game archive.", declareArchive, cliArchive,
         true},
        {"import", "Bring a program folder's Units up to date from the game and packages.",
         declareImport, cliImport, true},
        {"picture", "Write a unit picture (PCX) as PNG.", declarePicture, cliPicture, true},
        {"convert", "Read a profile and write it as the game's AI text.", declareConvert,
         cliConvert, true},
        {"merge", "Merge traits of a second profile into a first and save the hybrid.",
         declareMerge, cliMerge, true},
        {"check", "List what a save of a profile would drop or change.", declareCheck, cliCheck,
         true},
        {"diff", "List what the saves of two profiles would write differently.", declareDiff,
         cliDiff, true},
        // The build writes the shell completion files with it.
        {"completions", "Print a shell's completion file.", declareCompletions, cliCompletions,
         false},
    };
    return table;
}

int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    return runCli(arguments, nullptr, out, err);
}

int runCli(const QStringList &arguments, QIODevice *in, QTextStream &out, QTextStream &err)
{
    // The program name is dropped, so the command's name becomes arguments[0] for everything that
    // follows. An empty list stays empty here and ends as a usage error.
    const QStringList args = arguments.mid(1);
    if (args.isEmpty()) {
        err << "quarnel-cli: a COMMAND is needed\nTry 'quarnel-cli --help'.\n";
        return cliUsage;
    }
    const QString first = args.first();
    const CliContext ctx{args, out, err, in};
    // These options count here just as the first word; "units --help" goes on to the command's own
    // parser.
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printMainUsage(out);
        return finishOutput(ctx, cliOk);
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        out << "quarnel-cli " << quarnelVersion << "\n";
        return finishOutput(ctx, cliOk);
    }
    if (first == QLatin1String("help"))
        return runHelp(ctx);
    if (const CliCommand *command = findCommand(first))
        return runCommand(*command, ctx);
    err << "quarnel-cli: unknown command '" << first << "'\nTry 'quarnel-cli --help'.\n";
    return cliUsage;
}

// The command shown is the first argument as typed, so a failed write of the version reads
// "quarnel-cli --version: Could not write...".
void cliMessage(const CliContext &ctx, const QString &file, const QString &reason)
{
    ctx.err << "quarnel-cli " << ctx.command() << ": ";
    if (!file.isEmpty())
        ctx.err << "'" << file << "': ";
    ctx.err << reason << "\n";
}

int usageError(const CliContext &ctx, const QString &message)
{
    ctx.err << "quarnel-cli " << ctx.command() << ": " << message << "\nTry 'quarnel-cli "
            << ctx.command() << " --help'.\n";
    return cliUsage;
}

std::optional<int> jsonFormat(const CliContext &ctx, const QCommandLineParser &parser, bool *json)
{
    const QString value = parser.value(QStringLiteral("format"));
    *json = value == QLatin1String("json");
    // No --format, or an empty value, means tsv. *json has been set by now in every case, so the
    // caller needs to look at the returned code first.
    if (!value.isEmpty() && !*json && value != QLatin1String("tsv"))
        return usageError(ctx, QStringLiteral("--format takes tsv or json, not '%1'").arg(value));
    return std::nullopt;
}

void writeOut(const CliContext &ctx, const QByteArray &bytes)
{
    // The bytes go to the device past the stream's buffer, so text still waiting there has to
    // leave first or it would come out after them. A stream without a device takes them as decoded
    // text.
    ctx.out.flush();
    if (QIODevice *device = ctx.out.device())
        device->write(bytes); // a failure shows when standard output is checked
    else
        ctx.out << QString::fromUtf8(bytes);
}

QString defaultProgramFolder()
{
    return programFolder(ProgramArguments{}, SettingsStore(windowSettingsName()));
}

QString cliProgramFolder(const QCommandLineParser &parser)
{
    ProgramArguments arguments;
    arguments.dataDir = parser.value(QStringLiteral("data-dir"));
    return programFolder(arguments, SettingsStore(windowSettingsName()));
}

std::optional<int> loadCliCatalogue(const CliContext &ctx, const QCommandLineParser &parser,
                                    Definitions &defs)
{
    // A folder that is named and missing is said so; the window's own folder
    // may simply hold no units yet.
    const QString given = parser.value(QStringLiteral("data-dir"));
    // This test comes before the load so that a mistyped folder is reported as such and not as one
    // without units.
    if (!given.isEmpty() && !QFileInfo(given).isDir()) {
        cliMessage(ctx, given,
                   QFileInfo::exists(given) ? QStringLiteral("is not a folder")
                                            : QStringLiteral("The program folder does not exist"));
        return cliFailed;
    }
    const QString dir = cliProgramFolder(parser);
    defs.ProgramDir = dir;
    defs.LastDir = dir;
    defs.OptionValues[optRandom] = 0;
    SilentProgress progress;
    const LoadReport report = loadCatalogue(defs, progress);
    // Skipped units are only a note and the load still counts as a success; no units at all is a
    // failure. Without --data-dir, given is empty and cliMessage leaves the file part out.
    if (report.skipped > 0)
        cliMessage(ctx, given, skippedUnitsMessage(defs, report));
    if (defs.unitCount() == 0) {
        cliMessage(ctx, given, QStringLiteral("No units found in '%1'").arg(defs.unitsDir()));
        return cliFailed;
    }
    return std::nullopt;
}

// The context is kept by reference and must outlive this object. For "-" the writer is constructed
// as well, but open() returns before using it.
CliOutput::CliOutput(const CliContext &ctx, const QString &path)
    : m_ctx(ctx), m_path(path), m_file(path)
{
    // Replaced whole, but not waited onto the disk, as cp and tar do.
    m_file.setSync(FileWriter::Sync::None);
}

bool CliOutput::open()
{
    // Text already streamed is flushed first, because the data is written straight to the device.
    // A stream without a device collects the data in m_text, and commit() hands it over.
    if (m_path == QLatin1String("-")) {
        m_ctx.out.flush();
        m_stdout = m_ctx.out.device();
        if (!m_stdout) {
            m_text.open(QIODevice::WriteOnly);
            m_stdout = &m_text;
        }
        return true;
    }
    const Result r = m_file.open();
    if (!r)
        fail(r.error);
    return r.ok;
}

// Call this after a successful open(): until then m_stdout is null even for "-", and the writer's
// device would be returned.
QIODevice &CliOutput::device()
{
    return m_stdout ? *m_stdout : m_file.device();
}

bool CliOutput::commit()
{
    if (m_stdout == &m_text) {
        // Latin-1 turns each byte into the character of the same number, 0xE9 into U+00E9, so
        // binary data can be compared byte for byte. UTF-8 decoding would replace invalid
        // sequences.
        m_ctx.out << QString::fromLatin1(m_text.data());
        return true;
    }
    if (m_stdout) {
        auto *file = qobject_cast<QFileDevice *>(m_stdout);
        if (file && (!file->flush() || file->error() != QFileDevice::NoError)) {
            fail(
                QStringLiteral("Could not write to standard output: %1.").arg(file->errorString()));
            return false;
        }
        return true;
    }
    const Result r = m_file.commit();
    if (!r)
        fail(r.error);
    return r.ok;
}

void CliOutput::fail(const QString &message)
{
    // A file's pending data is dropped, but bytes already sent to standard output can't be taken
    // back. open() and commit() report their own failures through here, so their callers needn't
    // print again.
    if (!m_stdout)
        m_file.cancel();
    cliMessage(m_ctx, m_path, message);
}
