#pragma once

#include "CliCommandLine.h"
#include "core/FileWriter.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <optional>

struct Definitions;

// Exit codes of every command; check also ends with cliFound.
enum CliExit { cliOk = 0, cliFailed = 1, cliUsage = 2, cliFound = 3 };

// Runs one quarnel-cli command line (arguments[0] is the program name).
// Output and errors go to the given streams, so tests run it in-process;
// standard input is in (none: nothing to read).
int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err);
int runCli(const QStringList &arguments, QIODevice *in, QTextStream &out, QTextStream &err);

// What every command gets.
struct CliContext {
    QStringList arguments; // the command's own, starting with the command name
    QTextStream &out;
    QTextStream &err;
    QIODevice *in = nullptr;
    QString command() const { return arguments.value(0); }
};

// One command: its declaration feeds the parse, --help and the completions.
struct CliCommand {
    const char *name;
    const char *summary;
    void (*declare)(CliCommandLine &line);
    int (*run)(const CliContext &ctx, const QCommandLineParser &parser);
    bool listed; // in the main help and the completions
};
const std::vector<CliCommand> &cliCommands();

// Every error and note: "quarnel-cli COMMAND: 'FILE': reason", the file as
// the user gave it; without a file, "quarnel-cli COMMAND: reason".
void cliMessage(const CliContext &ctx, const QString &file, const QString &reason);

// A usage error: one line and where the help is, exit code 2.
int usageError(const CliContext &ctx, const QString &message);

// Whether --format asks for JSON (*json); any value but tsv and json is a
// usage error, whose exit code this returns.
std::optional<int> jsonFormat(const CliContext &ctx, const QCommandLineParser &parser, bool *json);

// Puts bytes (UTF-8) on standard output in one write.
void writeOut(const CliContext &ctx, const QByteArray &bytes);

// The window's program folder, which commands take without --data-dir.
QString defaultProgramFolder();
// --data-dir when given, else the window's program folder; ends in the
// separator.
QString cliProgramFolder(const QCommandLineParser &parser);

// Loads the catalogue of DIR as start-up does (no import, Random off, the
// default options). The exit code after printing why it failed.
std::optional<int> loadCliCatalogue(const CliContext &ctx, const QCommandLineParser &parser,
                                    Definitions &defs);

// One output file of a command: written whole through the writer (a failure
// keeps the old file), or standard output when the name is "-".
class CliOutput {
public:
    CliOutput(const CliContext &ctx, const QString &path);
    // Checks the target; false after printing why.
    bool open();
    QIODevice &device();
    // Replaces the target (or flushes standard output); false after printing why.
    bool commit();
    // Prints a failure of the data's source; the target stays as it was.
    void fail(const QString &message);

private:
    const CliContext &m_ctx;
    QString m_path;
    FileWriter m_file;
    QBuffer m_text; // standard output when the command's stream has no device (tests)
    QIODevice *m_stdout = nullptr;
};

// The commands' declarations and runs.
void declareUnits(CliCommandLine &line);
int cliUnits(const CliContext &ctx, const QCommandLineParser &parser);
void declareArchive(CliCommandLine &line);
int cliArchive(const CliContext &ctx, const QCommandLineParser &parser);
void declareImport(CliCommandLine &line);
int cliImport(const CliContext &ctx, const QCommandLineParser &parser);
void declarePicture(CliCommandLine &line);
int cliPicture(const CliContext &ctx, const QCommandLineParser &parser);
void declareConvert(CliCommandLine &line);
int cliConvert(const CliContext &ctx, const QCommandLineParser &parser);
void declareMerge(CliCommandLine &line);
int cliMerge(const CliContext &ctx, const QCommandLineParser &parser);
void declareCheck(CliCommandLine &line);
int cliCheck(const CliContext &ctx, const QCommandLineParser &parser);
void declareDiff(CliCommandLine &line);
int cliDiff(const CliContext &ctx, const QCommandLineParser &parser);
void declareCompletions(CliCommandLine &line);
int cliCompletions(const CliContext &ctx, const QCommandLineParser &parser);
