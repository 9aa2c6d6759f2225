/*
 * Builds a completion script in two steps: cliProgram or windowProgram reduces a program to a
 * Program value, and bashFile, zshFile or fishFile writes that value as shell text. A program
 * without commands is held as one command with an empty name, so the per-command writers serve
 * both cases. Each shell has its own mapping from CliValue to a completion action. Descriptions
 * end up inside single quotes and have to pass through plain() first; names and word lists are
 * inserted as they stand.
 */
#include "Cli.h"

#include "core/ProgramArguments.h"

#include <QRegularExpression>

// Completion files for bash, zsh and fish, written from the same tables
// that feed --help: quarnel-cli's command table, and the window program's
// options as its --help prints them.

namespace {

struct Command {
    QString name; // empty for a program without commands
    QString summary;
    std::vector<CliOption> options;
    std::vector<CliArgument> arguments;
};

struct Program {
    QString name;
    std::vector<Command> commands;
    // Only the first command is looked at, so named and nameless commands must not be mixed. When
    // this is false, the bash and zsh writers take commands[0], so a Program needs at least one
    // command.
    bool hasCommands() const { return !commands.empty() && !commands[0].name.isEmpty(); }
};

Program cliProgram()
{
    Program p{QStringLiteral("quarnel-cli"), {}};
    for (const CliCommand &c : cliCommands()) {
        // Unlisted commands stay out of the completions.
        if (!c.listed)
            continue;
        CliCommandLine line;
        c.declare(line);
        // fill() gives the parser --version as well, but here only --help joins a command's
        // options. The writers offer --version just where the command name is still to be typed.
        line.addOption(cliHelpOption());
        p.commands.push_back({QString::fromLatin1(c.name), QString::fromLatin1(c.summary),
                              line.options, line.arguments});
    }
    return p;
}

// The window program's options from its help text ("  -h, --help  Text",
// "  --data-dir <DIR>  Text"): a value named like a folder completes folders.
Program windowProgram()
{
    Command only;
    const QString help = ProgramCommandLine().helpText(QStringLiteral("quarnel"));
    // The groups are the short letter, the long name, the value name and the description. "
    // --data-dir <DIR>  Text" gives an empty first group, then "data-dir", "DIR" and "Text". An
    // option without a long name does not match, and of a description wrapped over several lines
    // only the first is taken.
    static const QRegularExpression optionLine(
        QStringLiteral("^  (?:-([a-zA-Z]), )?--([a-z][a-z-]*)(?: <([^>]+)>)?\\s+(.*)$"),
        QRegularExpression::MultilineOption);
    for (auto it = optionLine.globalMatch(help); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList names;
        if (!m.captured(1).isEmpty())
            names << m.captured(1);
        names << m.captured(2);
        const QString value = m.captured(3);
        // "DIR" contains "dir" when case is ignored and becomes Folder; a name such as "N" becomes
        // Text, for which no files are offered.
        const CliValue kind = value.isEmpty() ? CliValue::None
                              : value.contains(QLatin1String("dir"), Qt::CaseInsensitive)
                                  ? CliValue::Folder
                                  : CliValue::Text;
        only.options.push_back({QCommandLineOption(names, m.captured(4), value), kind, {}});
    }
    only.arguments.push_back(
        {QStringLiteral("PROFILE"), QString(), QString(), CliValue::Profile, {}});
    return {QStringLiteral("quarnel"), {only}};
}

// Text that is safe inside single quotes and zsh's [...] descriptions.
QString plain(QString text)
{
    // Keeps the first sentence only, to give a short description. The test for more than 0 leaves
    // a text alone that begins with the separator, which would otherwise become empty.
    const int end = text.indexOf(QLatin1String(". "));
    if (end > 0)
        text.truncate(end);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // These characters are removed and not escaped, because one text has to suit three shells with
    // different quoting rules. The --data-dir help thus ends in "(default the windows program
    // folder)", without its colon and apostrophe.
    static const QRegularExpression unsafe(QStringLiteral("[\\[\\]:'\"\\\\`$]"));
    return text.remove(unsafe);
}

// A name of one character gets one dash and a longer one two, so h and help become -h and --help.
QStringList spellings(const QCommandLineOption &o)
{
    QStringList out;
    for (const QString &n : o.names())
        out << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    return out;
}

// Goes by the value name, as QCommandLineParser does, and not by CliOption::value. An option
// declared with a value name but left at CliValue::None still counts as taking a value.
bool takesValue(const CliOption &o)
{
    return !o.option.valueName().isEmpty();
}

// bash (bash-completion's helpers) ----------------------------------------

QString bashFiles(CliValue value)
{
    switch (value) {
    case CliValue::Folder:
        return QStringLiteral("_filedir -d");
    case CliValue::Archive:
        return QStringLiteral("_filedir '@(hpi|ufo|ccx|gp?)'");
    case CliValue::Profile:
        return QStringLiteral("_filedir '@(txt|tsy)'");
    case CliValue::Picture:
        return QStringLiteral("_filedir pcx");
    case CliValue::Png:
        return QStringLiteral("_filedir png");
    case CliValue::AnyFile:
        return QStringLiteral("_filedir");
    // The result stands as a command in a case branch, so "nothing to offer" is the shell's no-op.
    // Word also lands here, which is why callers test for it first and use bashWords.
    default:
        return QStringLiteral(":");
    }
}

// The words are joined by blanks within single quotes, so none of them may contain a blank or a
// quote. compgen keeps those that begin with what has been typed.
QString bashWords(const QStringList &words)
{
    return QStringLiteral("COMPREPLY=($(compgen -W '%1' -- \"$cur\"))").arg(words.join(' '));
}

// Writes three tests in a fixed order: the value of the option just before the cursor, then option
// names if the current word begins with a dash, then the positional arguments. first is the index
// of the first word after the command: 2 after "quarnel-cli check", 1 for a program without
// commands.
QString bashCommand(const Command &c, const QString &indent, int first)
{
    QString s;
    QStringList all, valued;
    for (const CliOption &o : c.options) {
        all << spellings(o.option);
        if (takesValue(o))
            valued << spellings(o.option);
    }
    s += indent + QStringLiteral("case $prev in\n");
    for (const CliOption &o : c.options) {
        if (!takesValue(o))
            continue;
        // The return matters: without it, the word after --format would go on to be completed as a
        // positional argument too. Both texts go into one arg() call, so a percent sign in the
        // first is not taken for a placeholder.
        s += indent + QStringLiteral("%1) %2; return ;;\n")
                          .arg(spellings(o.option).join('|'),
                               o.value == CliValue::Word ? bashWords(o.words) : bashFiles(o.value));
    }
    s += indent + QStringLiteral("esac\n");
    s += indent + QStringLiteral("if [[ $cur == -* ]]; then %1; return; fi\n").arg(bashWords(all));
    if (c.arguments.empty())
        return s;
    // Counts the positional arguments before the cursor, skipping the values of options. In
    // "quarnel-cli check --format json" with the cursor on word 4, the loop starts at 2, meets
    // --format and steps over json, so n stays 0 and the first argument is completed. If no option
    // takes a value, "--" fills the pattern, as an empty one would be a syntax error.
    s += indent + QStringLiteral("local n=0 i\n") + indent +
         QStringLiteral("for ((i = %1; i < cword; i++)); do\n").arg(first) + indent +
         QStringLiteral("    case ${words[i]} in %1) ((i++)) ;; -*) ;; *) ((n++)) ;; esac\n")
             .arg(valued.isEmpty() ? QStringLiteral("--") : valued.join('|')) +
         indent + QStringLiteral("done\n") + indent + QStringLiteral("case $n in\n");
    for (size_t k = 0; k < c.arguments.size(); ++k) {
        const CliArgument &a = c.arguments[k];
        // The last argument takes every higher count as well. Two arguments give the patterns 0
        // and *, a single one just *.
        const QString pattern =
            k + 1 == c.arguments.size() ? QStringLiteral("*") : QString::number(k);
        s += indent +
             QStringLiteral("%1) %2 ;;\n")
                 .arg(pattern, a.value == CliValue::Word ? bashWords(a.words) : bashFiles(a.value));
    }
    s += indent + QStringLiteral("esac\n");
    return s;
}

QString bashFile(const Program &p)
{
    // The dash is replaced so that the function name is a plain identifier: quarnel-cli gives
    // _quarnel_cli.
    QString fn = QStringLiteral("_") + QString(p.name).replace('-', '_');
    QString s = QStringLiteral("# bash completion for %1, written from its option table\n\n"
                               "%2()\n{\n    local cur prev words cword\n"
                               "    _init_completion || return\n")
                    .arg(p.name, fn);
    if (p.hasCommands()) {
        QStringList names;
        for (const Command &c : p.commands)
            names << c.name;
        // The braces make a copy of names, since the plain list is used again for the words after
        // help.
        s += QStringLiteral("    if ((cword == 1)); then\n        %1\n        return\n    fi\n")
                 .arg(bashWords(QStringList{names} << "help"
                                                   << "--help"
                                                   << "--version"));
        s += QStringLiteral("    case ${words[1]} in\n");
        s += QStringLiteral("    help) ((cword == 2)) && %1 ;;\n").arg(bashWords(names));
        for (const Command &c : p.commands)
            s += QStringLiteral("    %1)\n").arg(c.name) +
                 bashCommand(c, QStringLiteral("        "), 2) + QStringLiteral("        ;;\n");
        s += QStringLiteral("    esac\n");
    } else {
        s += bashCommand(p.commands[0], QStringLiteral("    "), 1);
    }
    s += QStringLiteral("} &&\n    complete -F %1 %2\n").arg(fn, p.name);
    return s;
}

// zsh (_arguments) -----------------------------------------------------------

QString zshFiles(CliValue value)
{
    // The globs name lower and upper case, as zsh matches by case unless told otherwise; a mixed
    // form such as "Txt" is not offered. The (-.) qualifier keeps regular files and links to them.
    // Double quotes are used because the whole entry stands in single quotes.
    switch (value) {
    case CliValue::Folder:
        return QStringLiteral("_files -/");
    case CliValue::Archive:
        return QStringLiteral("_files -g \"*.(hpi|ufo|ccx|gp?|HPI|UFO|CCX|GP?)(-.)\"");
    case CliValue::Profile:
        return QStringLiteral("_files -g \"*.(txt|tsy|TXT|TSY)(-.)\"");
    case CliValue::Picture:
        return QStringLiteral("_files -g \"*.(pcx|PCX)(-.)\"");
    case CliValue::Png:
        return QStringLiteral("_files -g \"*.(png|PNG)(-.)\"");
    case CliValue::AnyFile:
        return QStringLiteral("_files");
    default:
        // A blank action tells _arguments that a value is expected here but that there is nothing
        // to offer for it.
        return QStringLiteral(" ");
    }
}

QString zshAction(CliValue value, const QStringList &words)
{
    return value == CliValue::Word ? QStringLiteral("(%1)").arg(words.join(' ')) : zshFiles(value);
}

// Writes one _arguments call with an entry for each option and each argument. The join puts a
// backslash and line break between entries but not after the last, so the list must not be empty.
QString zshCommand(const Command &c, const QString &indent)
{
    QStringList argumentLines;
    for (const CliOption &o : c.options) {
        const QStringList names = spellings(o.option);
        const QString help = QStringLiteral("[%1]").arg(plain(o.option.description()));
        // Both forms leave a single quote open, which is closed after the value part. Two
        // spellings give '(-h --help)'{-h,--help}'[Show this help]': the parentheses stop the
        // second spelling from being offered once the first is used, and the braces stay unquoted
        // so that zsh expands them into two entries. For --format the other form begins
        // '--format=[ and ends ]:FORMAT:(tsv json)', where the equals sign lets the value follow
        // in the same word or the next.
        QString line =
            names.size() > 1
                ? QStringLiteral("'(%1)'{%2}'%3").arg(names.join(' '), names.join(','), help)
                : QStringLiteral("'%1%2").arg(names[0] + (takesValue(o) ? "=" : ""), help);
        if (takesValue(o))
            line += QStringLiteral(":%1:%2").arg(plain(o.option.valueName()),
                                                 zshAction(o.value, o.words));
        argumentLines << line + QLatin1Char('\'');
    }
    for (size_t k = 0; k < c.arguments.size(); ++k) {
        const CliArgument &a = c.arguments[k];
        // _arguments numbers positions from 1, whereas the bash counter starts at 0. The star
        // again lets the last argument cover all further words.
        const QString at =
            k + 1 == c.arguments.size() ? QStringLiteral("*") : QString::number(k + 1);
        argumentLines << QStringLiteral("'%1:%2:%3'")
                             .arg(at, plain(a.syntax.isEmpty() ? a.name : a.syntax),
                                  zshAction(a.value, a.words));
    }
    return indent + QStringLiteral("_arguments -s \\\n") + indent + QStringLiteral("    ") +
           argumentLines.join(QStringLiteral(" \\\n") + indent + QStringLiteral("    ")) +
           QLatin1Char('\n');
}

QString zshFile(const Program &p)
{
    const QString fn = QStringLiteral("_") + p.name;
    QString s = QStringLiteral("#compdef %1\n# zsh completion for %1, written from its option "
                               "table\n\n%2() {\n")
                    .arg(p.name, fn);
    if (p.hasCommands()) {
        s += QStringLiteral("    local -a commands\n    commands=(\n");
        for (const Command &c : p.commands)
            s += QStringLiteral("        '%1:%2'\n").arg(c.name, plain(c.summary));
        // The command name is saved before shift removes the program name from words, and CURRENT
        // is lowered to match. With the cursor after "quarnel-cli check ", CURRENT goes from 3 to
        // 2 and check takes the program's place, so _arguments counts the next word as argument 1.
        s += QStringLiteral("    )\n    if ((CURRENT == 2)); then\n"
                            "        _describe -t commands command commands\n"
                            "        _arguments '(-h --help)'{-h,--help}'[Show help]' "
                            "'(-v --version)'{-v,--version}'[Show the version]'\n"
                            "        return\n    fi\n"
                            "    local command=$words[2]\n    shift words\n    ((CURRENT--))\n"
                            "    case $command in\n"
                            "    help) _describe -t commands command commands ;;\n");
        for (const Command &c : p.commands)
            s += QStringLiteral("    %1)\n").arg(c.name) +
                 zshCommand(c, QStringLiteral("        ")) + QStringLiteral("        ;;\n");
        s += QStringLiteral("    esac\n");
    } else {
        s += zshCommand(p.commands[0], QStringLiteral("    "));
    }
    // zsh loads the file as the body of the function at the first completion. This closing call
    // makes that first use complete something, and not merely define the function.
    s += QStringLiteral("}\n\n%1 \"$@\"\n").arg(fn);
    return s;
}

// fish (complete) ----------------------------------------------------------

QString fishValues(const QString &program, CliValue value, const QStringList &words)
{
    // Has to be formed exactly as in fishFile, which defines the function under this name; for
    // quarnel-cli it is __quarnel_cli_files.
    const QString filter = QStringLiteral("__%1_files").arg(QString(program).replace('-', '_'));
    // The patterns here are regular expressions, not globs, so gp. stands where the other shells
    // have gp?. The dollar sign is escaped for the double quotes, or fish would read it as the
    // start of a variable. -f keeps plain file names out, and -F brings them back against the
    // program-wide -f that fishFile writes.
    switch (value) {
    case CliValue::Word:
        return QStringLiteral(" -f -a '%1'").arg(words.join(' '));
    case CliValue::Folder:
        return QStringLiteral(" -f -a '(__fish_complete_directories)'");
    case CliValue::Archive:
        return QStringLiteral(" -f -a '(%1 \"\\.(hpi|ufo|ccx|gp.)\\$\")'").arg(filter);
    case CliValue::Profile:
        return QStringLiteral(" -f -a '(%1 \"\\.(txt|tsy)\\$\")'").arg(filter);
    case CliValue::Picture:
        return QStringLiteral(" -f -a '(%1 \"\\.pcx\\$\")'").arg(filter);
    case CliValue::Png:
        return QStringLiteral(" -f -a '(%1 \"\\.png\\$\")'").arg(filter);
    case CliValue::AnyFile:
        return QStringLiteral(" -F");
    default:
        return QStringLiteral(" -f");
    }
}

QString fishCommand(const Program &p, const Command &c)
{
    // The condition limits a line to the time after its command has been typed. A nameless command
    // gets none, so its options are offered throughout.
    const QString head =
        QStringLiteral("complete -c %1").arg(p.name) +
        (c.name.isEmpty() ? QString()
                          : QStringLiteral(" -n '__fish_seen_subcommand_from %1'").arg(c.name));
    QString s;
    for (const CliOption &o : c.options) {
        s += head;
        for (const QString &n : o.option.names())
            s += (n.size() == 1 ? QStringLiteral(" -s ") : QStringLiteral(" -l ")) + n;
        s += QStringLiteral(" -d '%1'").arg(plain(o.option.description()));
        if (takesValue(o))
            s += QStringLiteral(" -r") + fishValues(p.name, o.value, o.words);
        s += QLatin1Char('\n');
    }
    // The lines carry no argument position, so the choices of all of a command's arguments are
    // offered together.
    for (const CliArgument &a : c.arguments)
        s += head + fishValues(p.name, a.value, a.words) + QLatin1Char('\n');
    return s;
}

QString fishFile(const Program &p)
{
    // Folders pass the filter whatever their name, so that the user can step down into them to
    // reach a file.
    const QString filter = QStringLiteral("__%1_files").arg(QString(p.name).replace('-', '_'));
    QString s = QStringLiteral("# fish completion for %1, written from its option table\n\n"
                               "# Folders, and the files whose names match a pattern (any case).\n"
                               "function %2 --argument-names pattern\n"
                               "    for f in (__fish_complete_path (commandline -ct))\n"
                               "        if test -d $f; or string match -qri -- $pattern $f\n"
                               "            echo $f\n        end\n    end\nend\n\n"
                               "complete -c %1 -f\n")
                    .arg(p.name, filter);
    if (p.hasCommands()) {
        QStringList names;
        for (const Command &c : p.commands)
            names << c.name;
        // True until a command has been typed. help is added by hand because it is not in the
        // command table, and without it the command names would still be offered after
        // "quarnel-cli help".
        const QString none =
            QStringLiteral(" -n 'not __fish_seen_subcommand_from %1 help'").arg(names.join(' '));
        for (const Command &c : p.commands)
            s += QStringLiteral("complete -c %1%2 -a %3 -d '%4'\n")
                     .arg(p.name, none, c.name, plain(c.summary));
        s += QStringLiteral("complete -c %1%2 -a help -d 'Show the help of a command'\n")
                 .arg(p.name, none);
        s += QStringLiteral("complete -c %1%2 -s h -l help -d 'Show help'\n").arg(p.name, none);
        s += QStringLiteral("complete -c %1%2 -s v -l version -d 'Show the version'\n")
                 .arg(p.name, none);
        s += QStringLiteral("complete -c %1 -n '__fish_seen_subcommand_from help' -f -a '%2'\n")
                 .arg(p.name, names.join(' '));
    }
    for (const Command &c : p.commands)
        s += fishCommand(p, c);
    return s;
}

} // namespace

void declareCompletions(CliCommandLine &line)
{
    line.description = QStringLiteral("Print the completion file of bash, zsh or fish for "
                                      "quarnel-cli, or for PROGRAM (quarnel or quarnel-cli).");
    line.addArgument(QStringLiteral("SHELL"), QStringLiteral("bash, zsh or fish."), CliValue::Word,
                     QString(),
                     {QStringLiteral("bash"), QStringLiteral("zsh"), QStringLiteral("fish")});
    // The brackets mark the argument as optional in the usage line. In the zsh entry plain()
    // strips them, which leaves PROGRAM.
    line.addArgument(QStringLiteral("PROGRAM"), QStringLiteral("quarnel-cli or quarnel."),
                     CliValue::Word, QStringLiteral("[PROGRAM]"),
                     {QStringLiteral("quarnel-cli"), QStringLiteral("quarnel")});
}

int cliCompletions(const CliContext &ctx, const QCommandLineParser &parser)
{
    const QStringList args = parser.positionalArguments();
    if (args.isEmpty() || args.size() > 2)
        return usageError(ctx, QStringLiteral("needs SHELL and at most one PROGRAM"));
    // value() returns the default when there is no second argument, so a missing PROGRAM means
    // quarnel-cli.
    const QString program = args.value(1, QStringLiteral("quarnel-cli"));
    if (program != QLatin1String("quarnel-cli") && program != QLatin1String("quarnel"))
        return usageError(ctx, QStringLiteral("no program '%1'").arg(program));
    const Program p = program == QLatin1String("quarnel") ? windowProgram() : cliProgram();
    // Nothing is written until the shell name is known to be valid, so a wrong one leaves standard
    // output empty.
    QString text;
    if (args[0] == QLatin1String("bash"))
        text = bashFile(p);
    else if (args[0] == QLatin1String("zsh"))
        text = zshFile(p);
    else if (args[0] == QLatin1String("fish"))
        text = fishFile(p);
    else
        return usageError(ctx, QStringLiteral("no shell '%1'; bash, zsh or fish").arg(args[0]));
    writeOut(ctx, text.toUtf8());
    return cliOk;
}
