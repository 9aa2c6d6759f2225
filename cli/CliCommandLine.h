#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <vector>

// What a value on the command line names, so completions offer the right
// files.
enum class CliValue {
    None,    // a flag
    Text,    // free text or a number
    Folder,  // a folder
    Archive, // a game archive: *.hpi, *.ufo, *.ccx, *.gp?
    Profile, // a profile: *.txt, *.tsy
    Picture, // a PCX picture
    Png,     // a PNG to write
    AnyFile, // any file
    Word,    // one of the argument's words
};

struct CliOption {
    QCommandLineOption option;
    CliValue value;
    QStringList words; // for CliValue::Word
};

struct CliArgument {
    QString name;
    QString help;
    QString syntax; // the usage line's text; name when empty
    CliValue value;
    QStringList words; // for CliValue::Word
};

// One command's options and arguments: the table that feeds its parse, its
// --help and the shell completions.
struct CliCommandLine {
    QString description;
    std::vector<CliOption> options;
    std::vector<CliArgument> arguments;

    void addOption(const QCommandLineOption &option, CliValue value = CliValue::None,
                   const QStringList &words = {})
    {
        options.push_back({option, value, words});
    }
    void addArgument(const QString &name, const QString &help, CliValue value,
                     const QString &syntax = QString(), const QStringList &words = {})
    {
        arguments.push_back({name, help, syntax, value, words});
    }
    // Every option, --help and --version included, and every argument.
    void fill(QCommandLineParser &parser) const;
};

// The --help and --version every command takes.
QCommandLineOption cliHelpOption();
QCommandLineOption cliVersionOption();

// The --data-dir option that commands with a catalogue take.
QCommandLineOption dataDirOption();

// --format tsv|json of the listing commands.
QCommandLineOption outputFormatOption();
void addOutputFormat(CliCommandLine &line);
