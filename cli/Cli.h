#pragma once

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
// Output and errors go to the given streams, so tests run it in-process.
int runCli(const QStringList &arguments, QTextStream &out, QTextStream &err);

// What every command gets.
struct CliContext {
    QStringList arguments; // the command's own, starting with the command name
    QTextStream &out;
    QTextStream &err;
};

// The steps of a command return the exit code to end with at once, or
// nothing to go on.

// Parses a command's arguments; handles --help and --version.
std::optional<int> parseCommand(QCommandLineParser &parser, const CliContext &ctx,
                                const QString &usage);

// A usage error: the message and the usage on stderr, exit code 2.
int usageError(const CliContext &ctx, const QCommandLineParser &parser, const QString &message);

// The --data-dir option that commands with a catalogue require.
QCommandLineOption dataDirOption();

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

// The commands. Each returns its exit code.
int cliUnits(const CliContext &ctx);
int cliArchive(const CliContext &ctx);
int cliImport(const CliContext &ctx);
int cliPicture(const CliContext &ctx);
int cliConvert(const CliContext &ctx);
int cliMerge(const CliContext &ctx);
int cliCheck(const CliContext &ctx);
