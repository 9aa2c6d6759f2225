/*
 * Turns the command line into a ProgramArguments, and that back into arguments for a restart. The
 * constructor declares the options once; parse(), wantsHelp() and wantsVersion() each run the same
 * parser again and replace what it held. values() therefore reports the last of these calls and is
 * meant to follow a parse that succeeded. parseBeforeToolkit() first filters the list through
 * withoutToolkitOptions(), which asks toolkitTakes() how many arguments to skip at each step.
 */
#include "core/ProgramArguments.h"

#include "core/Version.h"

#include <QFileInfo>

namespace {

// What QGuiApplication, QApplication and the xcb platform take out of the
// arguments, each with a leading "-" or "--". Setting aside one too many
// only lets it through to the check after start-up, which still refuses it.
struct ToolkitOption {
    const char *name;
    bool takesValue; // the next argument, or after "=" where joined is set
    bool joined = false;
};

constexpr ToolkitOption toolkitOptions[] = {
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"geometry", true},
    {"qwindowtitle", true},
    {"title", true},
    {"qwindowicon", true},
    {"icon", true},
    {"session", true},
    {"style", true, true},
    {"stylesheet", true, true},
    {"qmljsdebugger", true, true},
    {"display", true},
    {"name", true},
    {"visual", true},
    {"reverse", false},
    {"testability", false},
    {"widgetcount", false},
    {"qdevel", false},
    {"qdebug", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
};

// How many arguments from this one the toolkit takes: 0, 1 or 2.
int toolkitTakes(const QString &argument)
{
    if (!argument.startsWith(QLatin1Char('-')))
        return 0;
    // Strips one dash or two, then splits at the first "=": --style=Fusion gives the word
    // "style=Fusion" and the name "style".
    const QString word = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    const QString name = word.section(QLatin1Char('='), 0, 0);
    for (const ToolkitOption &option : toolkitOptions) {
        if (name != QLatin1String(option.name))
            continue;
        // The two differ only when there is an "=". -style=Fusion counts as one argument, but
        // -platform=xcb counts as none and stays in the list, where the parser refuses it as
        // unknown.
        if (word != name)
            return option.joined ? 1 : 0;
        return option.takesValue ? 2 : 1;
    }
    return 0;
}

} // namespace

// The two folder options take a value because they are given a value name (DIR); the others are
// plain switches.
ProgramCommandLine::ProgramCommandLine()
    : m_help({QStringLiteral("h"), QStringLiteral("help")},
             QStringLiteral("Show this help and end.")),
      m_version({QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Show the version and end.")),
      m_dataDir(QStringLiteral("data-dir"),
                QStringLiteral("Use DIR as the program folder (its Units folder is read and "
                               "written)."),
                QStringLiteral("DIR")),
      m_gameDir(QStringLiteral("game-dir"), QStringLiteral("The game's installation folder."),
                QStringLiteral("DIR")),
      m_restarted(QStringLiteral("after-restart"))
{
    m_restarted.setFlags(QCommandLineOption::HiddenFromHelp);
    m_parser.setApplicationDescription(
        QStringLiteral("Quarnel: an editor for the build profiles of Total Annihilation's "
                       "computer players."));
    // -platform and the other toolkit options are single words, never
    // bundles of letters such as -v.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOptions({m_help, m_version, m_dataDir, m_gameDir, m_restarted});
    m_parser.addPositionalArgument(
        QStringLiteral("PROFILE"),
        QStringLiteral("A profile to open once the program has started: *.tsy as a Tessary "
                       "profile, any other file as the game's AI text."),
        QStringLiteral("[PROFILE]"));
}

Result ProgramCommandLine::parse(const QStringList &arguments)
{
    if (!m_parser.parse(arguments))
        return Result::failure(m_parser.errorText());
    // The parser itself accepts any number of positional arguments, so the limit of one is kept
    // here.
    if (m_parser.positionalArguments().size() > 1)
        return Result::failure(QStringLiteral("Only one profile can be opened; got %1.")
                                   .arg(m_parser.positionalArguments().size()));
    return Result::success();
}

Result ProgramCommandLine::parseBeforeToolkit(const QStringList &arguments)
{
    return parse(withoutToolkitOptions(arguments));
}

bool ProgramCommandLine::wantsHelp(const QStringList &arguments)
{
    // The result is ignored: with -platform xcb --help the parse fails on the unknown option but
    // still records that help was given.
    m_parser.parse(arguments);
    return m_parser.isSet(m_help);
}

bool ProgramCommandLine::wantsVersion(const QStringList &arguments)
{
    m_parser.parse(arguments);
    return m_parser.isSet(m_version);
}

QString ProgramCommandLine::helpText(const QString &programName) const
{
    // Without an application object the parser cannot name the program.
    QString text = m_parser.helpText();
    text.replace(QLatin1String("<executable_name>"), programName);
    return text;
}

QString ProgramCommandLine::versionText(const QString &programName)
{
    return programName + QLatin1Char(' ') + QLatin1String(quarnelVersion) + QLatin1Char('\n');
}

ProgramArguments ProgramCommandLine::values() const
{
    ProgramArguments values;
    values.dataDir = m_parser.value(m_dataDir);
    values.gameDir = m_parser.value(m_gameDir);
    // value(0) gives an empty string when there is no positional argument, where at(0) would be
    // out of range.
    values.profile = m_parser.positionalArguments().value(0);
    values.restarted = m_parser.isSet(m_restarted);
    return values;
}

QStringList withoutToolkitOptions(const QStringList &arguments)
{
    // The program's name is kept unexamined. mid() also copes with an empty list and gives an
    // empty one.
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size();) {
        const int taken = toolkitTakes(arguments[i]);
        if (taken == 0)
            kept << arguments[i];
        // Steps over an option together with its value, so the xcb of -platform xcb is not left
        // behind as a PROFILE. When such an option comes last, i passes the size and the loop
        // ends.
        i += qMax(taken, 1);
    }
    return kept;
}

QStringList restartArguments(const ProgramArguments &arguments)
{
    QStringList list;
    // An unset field is left out, not passed as an empty value. With /home/u as the working
    // folder, a dataDir of mods becomes --data-dir /home/u/mods.
    if (!arguments.dataDir.isEmpty())
        list << QStringLiteral("--data-dir") << QFileInfo(arguments.dataDir).absoluteFilePath();
    if (!arguments.gameDir.isEmpty())
        list << QStringLiteral("--game-dir") << QFileInfo(arguments.gameDir).absoluteFilePath();
    // An absolute path never reads as an option, so no "--" is needed.
    if (!arguments.profile.isEmpty())
        list << QFileInfo(arguments.profile).absoluteFilePath();
    return list;
}
