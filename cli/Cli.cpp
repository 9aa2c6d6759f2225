/*
 * Dispatches a quarnel-cli command line to its command function and supplies the steps that
 * commands share. runCli looks up the first argument in a table and passes the rest of the work on
 * with a CliContext. A command then parses its options, loads a catalogue if it needs one, and
 * stops as soon as a step returns an exit code. CliOutput gives file and standard output one
 * sequence: open(), writes to device(), then commit(), or fail() if the data could not be
 * produced.
 */
#include "Cli.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/Version.h"
#include "import/UnitLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <map>

namespace {

struct Command {
    const char *name;
    const char *summary;
    std::function<int(const CliContext &)> run;
};

const std::vector<Command> &commands()
{
    // Built once, on the first call. The order here is the order of the main help, and the names
    // are matched exactly, including case.
    static const std::vector<Command> table = {
        {"units", "List the unit catalogue of a program folder.", cliUnits},
        {"archive", "List or extract the files of a game archive.", cliArchive},
        {"import", "Bring a program folder's Units up to date from the game and packages.",
         cliImport},
        {"picture", "Write a unit picture (PCX) as PNG.", cliPicture},
        {"convert", "Read a profile and write it as the game's AI text.", cliConvert},
        {"merge", "Merge traits of a second profile into a first and save the hybrid.", cliMerge},
        {"check", "List what a save of a profile would drop or change.", cliCheck},
    };
    return table;
}

void printMainUsage(QTextStream &stream)
{
    stream << "Usage: quarnel-cli COMMAND [options] [arguments]\n\n"
           << "Quarnel's headless tool: the same readers and writers as the program.\n\n"
           << "Commands:\n";
    for (const Command &c : commands())
        stream << "  " << QString::fromLatin1(c.name).leftJustified(10) << c.summary << "\n";
    stream << "\nOptions:\n  -h, --help     Show help (also after a command).\n"
           << "  -v, --version  Show the version.\n";
}

// The parser's help with the usage line naming the tool and the command.
QString commandHelp(const QCommandLineParser &parser, const CliContext &ctx)
{
    // Only the first line of Qt's help is replaced: everything before "[options]" gives way to the
    // tool and command names, so the units command starts with "Usage: quarnel-cli units
    // [options]". The text from the line break onwards is kept as it is.
    QString help = parser.helpText();
    const int eol = help.indexOf(QLatin1Char('\n'));
    const QString first = help.left(eol);
    const int at = first.indexOf(QLatin1String("[options]"));
    const QString rest = at < 0 ? QString() : first.mid(at);
    return QStringLiteral("Usage: quarnel-cli ") + ctx.arguments.value(0) + QLatin1Char(' ') +
           rest + help.mid(eol);
}

} // namespace

int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QStringList args = arguments.mid(1);
    if (args.isEmpty()) {
        // A missing command is an error, so the help goes to err with code 2; help that was asked
        // for goes to out with code 0.
        printMainUsage(err);
        return cliUsage;
    }
    const QString first = args.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        printMainUsage(out);
        return cliOk;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        out << "quarnel-cli " << quarnelVersion << "\n";
        return cliOk;
    }
    for (const Command &c : commands()) {
        if (first == QLatin1String(c.name)) {
            CliContext ctx{args, out, err};
            const int code = c.run(ctx);
            // QTextStream buffers its text, so both streams are flushed before the code is handed
            // back.
            out.flush();
            err.flush();
            return code;
        }
    }
    err << "quarnel-cli: unknown command '" << first << "'\n\n";
    printMainUsage(err);
    return cliUsage;
}

// The command must add its own options and positional arguments before this call, since parsing
// happens here. It uses parse() and not process(), which would end the whole process on an error
// instead of returning a code.
std::optional<int> parseCommand(QCommandLineParser &parser, const CliContext &ctx,
                                const QString &usage)
{
    parser.setApplicationDescription(usage);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    parser.addOption(help);
    parser.addOption(version);
    // The command's own name stands where QCommandLineParser expects the program.
    if (!parser.parse(ctx.arguments)) {
        // The raw arguments are searched because parsing has failed: "--help" beside an unknown
        // option still shows the help and ends with 0.
        if (ctx.arguments.contains(QStringLiteral("--help")) ||
            ctx.arguments.contains(QStringLiteral("-h"))) {
            ctx.out << commandHelp(parser, ctx);
            return cliOk;
        }
        return usageError(ctx, parser, parser.errorText());
    }
    if (parser.isSet(help)) {
        ctx.out << commandHelp(parser, ctx);
        return cliOk;
    }
    if (parser.isSet(version)) {
        ctx.out << "quarnel-cli " << quarnelVersion << "\n";
        return cliOk;
    }
    return std::nullopt;
}

int usageError(const CliContext &ctx, const QCommandLineParser &parser, const QString &message)
{
    ctx.err << "quarnel-cli " << ctx.arguments.value(0) << ": " << message << "\n\n"
            << commandHelp(parser, ctx);
    return cliUsage;
}

QCommandLineOption dataDirOption()
{
    return QCommandLineOption(QStringLiteral("data-dir"),
                              QStringLiteral("The program folder whose Units folder is read."),
                              QStringLiteral("DIR"));
}

std::optional<int> loadCliCatalogue(const CliContext &ctx, const QCommandLineParser &parser,
                                    Definitions &defs)
{
    // The option is looked up by name, so the command must have added dataDirOption() to its
    // parser.
    if (!parser.isSet(QStringLiteral("data-dir")))
        return usageError(ctx, parser, QStringLiteral("--data-dir DIR is required"));
    QString dir = QFileInfo(parser.value(QStringLiteral("data-dir"))).absoluteFilePath();
    // The folder is kept with a closing separator: "/srv/game" becomes "/srv/game/".
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    defs.ProgramDir = dir;
    defs.LastDir = dir;
    defs.OptionValues[optRandom] = 0;
    SilentProgress progress;
    const LoadReport report = loadCatalogue(defs, progress);
    // Skipped units only cause a message; the command goes on with those that loaded. An empty
    // catalogue is what ends it.
    if (report.skipped > 0)
        ctx.err << skippedUnitsMessage(defs, report) << "\n";
    if (defs.unitCount() == 0) {
        ctx.err << "No units found in '" << defs.unitsDir() << "'\n";
        return cliFailed;
    }
    return std::nullopt;
}

// The context is held by reference and must outlive this object. The writer gets the path even
// when it is "-", but open() then leaves it unopened.
CliOutput::CliOutput(const CliContext &ctx, const QString &path)
    : m_ctx(ctx), m_path(path), m_file(path)
{
    // Replaced whole, but not waited onto the disk, as cp and tar do.
    m_file.setSync(FileWriter::Sync::None);
}

bool CliOutput::open()
{
    if (m_path == QLatin1String("-")) {
        // The data bypasses the text stream and goes straight to its device, so text still
        // buffered must go out first or it would appear after the data.
        m_ctx.out.flush();
        m_stdout = m_ctx.out.device();
        // A stream that writes into a QString has no device; the bytes are then collected in
        // m_text until commit().
        if (!m_stdout) {
            m_text.open(QIODevice::WriteOnly);
            m_stdout = &m_text;
        }
        return true;
    }
    // For a file m_stdout stays null, which is how the other methods tell the two targets apart.
    const Result r = m_file.open();
    if (!r)
        fail(r.error);
    return r.ok;
}

QIODevice &CliOutput::device()
{
    return m_stdout ? *m_stdout : m_file.device();
}

bool CliOutput::commit()
{
    // This case must come before the general one, as m_stdout is set here too. Latin-1 maps each
    // byte to one character, so binary data keeps its values.
    if (m_stdout == &m_text) {
        m_ctx.out << QString::fromLatin1(m_text.data());
        return true;
    }
    if (m_stdout) {
        // Only a QFileDevice can be flushed and asked for its error; another kind of device counts
        // as done. The error() test also catches a failure that flush() itself does not return.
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
    // A file is cancelled before the message is printed, while bytes already sent to standard
    // output cannot be taken back.
    if (!m_stdout)
        m_file.cancel();
    m_ctx.err << "quarnel-cli " << m_ctx.arguments.value(0) << ": " << message << "\n";
}
