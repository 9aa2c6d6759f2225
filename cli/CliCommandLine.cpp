/*
 * Hands a command's option table to QCommandLineParser and builds the options that several
 * commands share.
 */
#include "CliCommandLine.h"

// Commands must not declare h, help, v or version themselves, since the parser refuses a name it
// already has. The positional arguments only feed the help text: the parser does not check their
// number, so each command counts them itself.
void CliCommandLine::fill(QCommandLineParser &parser) const
{
    parser.setApplicationDescription(description);
    for (const CliOption &o : options)
        parser.addOption(o.option);
    parser.addOption(cliHelpOption());
    parser.addOption(cliVersionOption());
    for (const CliArgument &a : arguments)
        parser.addPositionalArgument(a.name, a.help, a.syntax);
}

QCommandLineOption cliHelpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              QStringLiteral("Show this help."));
}

QCommandLineOption cliVersionOption()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                              QStringLiteral("Show the version."));
}

QCommandLineOption dataDirOption()
{
    return QCommandLineOption(QStringLiteral("data-dir"),
                              QStringLiteral("The program folder whose Units folder is read "
                                             "(default: the window's program folder)."),
                              QStringLiteral("DIR"));
}

QCommandLineOption outputFormatOption()
{
    return QCommandLineOption(QStringLiteral("format"),
                              QStringLiteral("tsv (lines of tab-separated fields, the default) or "
                                             "json (one JSON document)."),
                              QStringLiteral("FORMAT"));
}

// The words serve the completions. QCommandLineParser accepts any value for --format, so the
// command has to check it when it runs.
void addOutputFormat(CliCommandLine &line)
{
    line.addOption(outputFormatOption(), CliValue::Word,
                   {QStringLiteral("tsv"), QStringLiteral("json")});
}
