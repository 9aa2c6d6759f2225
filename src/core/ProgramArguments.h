#pragma once

#include "core/Result.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// What the program was asked for on its command line:
//   quarnel [options] [PROFILE]
struct ProgramArguments {
    QString dataDir;        // --data-dir, "" when not given
    QString gameDir;        // --game-dir, "" when not given
    QString profile;        // the profile to open after start-up, "" for none
    bool restarted = false; // started by a restart of the load
};

// The program's options in one place, so the help text, the parse and the
// restart agree. Needs no application object, so --help and --version work
// without a display.
class ProgramCommandLine {
public:
    ProgramCommandLine();

    // Reads the arguments (the program first); a failure says what is wrong
    // with the usage. Options of the toolkit (-platform, ...) must already be
    // gone.
    Result parse(const QStringList &arguments);

    // The same parse before the toolkit has started, so a wrong usage is told
    // without a display: the toolkit's own options are set aside first.
    Result parseBeforeToolkit(const QStringList &arguments);

    // Whether the arguments ask only for the help or the version. Looks at
    // nothing else, so it may run before the toolkit removed its options.
    bool wantsHelp(const QStringList &arguments);
    bool wantsVersion(const QStringList &arguments);

    QString helpText(const QString &programName) const;
    static QString versionText(const QString &programName);

    ProgramArguments values() const;

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_dataDir;
    QCommandLineOption m_gameDir;
    QCommandLineOption m_restarted;
};

// The arguments without the options the toolkit takes for itself (-platform
// xcb, -style=Fusion, --reverse, ...), as QApplication removes them. Like the
// toolkit, it looks at every argument, "--" or not.
QStringList withoutToolkitOptions(const QStringList &arguments);

// The arguments a restarted instance gets (the restart adds its marker): the
// same request with every path absolute, so it opens the same files whatever
// its working folder.
QStringList restartArguments(const ProgramArguments &arguments);
