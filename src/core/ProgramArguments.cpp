/*
 * Turns the command line into a ProgramArguments value with one QCommandLineParser, whose options
 * are registered once in the constructor. The parser keeps the outcome of its latest run, and
 * values() reads from there, so parse() has to run and succeed before values() means anything.
 * restartArguments() goes the other way: it builds a list that parse() reads back as the same
 * request.
 */
#include "core/ProgramArguments.h"

#include "core/Version.h"

#include <QFileInfo>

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
    // Left out of the help text, yet still accepted by the parse and reported by values().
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
    // QCommandLineParser::parse() hands usage errors back, where process() would print them and
    // end the program itself.
    if (!m_parser.parse(arguments))
        return Result::failure(m_parser.errorText());
    if (m_parser.positionalArguments().size() > 1)
        return Result::failure(QStringLiteral("Only one profile can be opened; got %1.")
                                   .arg(m_parser.positionalArguments().size()));
    return Result::success();
}

bool ProgramCommandLine::wantsHelp(const QStringList &arguments)
{
    // The outcome is ignored because a toolkit option still in the list makes the parse fail,
    // while the options it did recognise stay set.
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
    // value(0) gives an empty string when no profile was named, so no check of the list's size is
    // needed.
    values.profile = m_parser.positionalArguments().value(0);
    values.restarted = m_parser.isSet(m_restarted);
    return values;
}

QStringList restartArguments(const ProgramArguments &arguments)
{
    QStringList list;
    // An empty value stands for an option not given and is left out. With /home/me as working
    // folder, "data" becomes --data-dir /home/me/data.
    if (!arguments.dataDir.isEmpty())
        list << QStringLiteral("--data-dir") << QFileInfo(arguments.dataDir).absoluteFilePath();
    if (!arguments.gameDir.isEmpty())
        list << QStringLiteral("--game-dir") << QFileInfo(arguments.gameDir).absoluteFilePath();
    // An absolute path never reads as an option, so no "--" is needed.
    if (!arguments.profile.isEmpty())
        list << QFileInfo(arguments.profile).absoluteFilePath();
    return list;
}
