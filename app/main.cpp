#include "core/Definitions.h"
#include "core/ProgramArguments.h"
#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "core/Startup.h"
#include "core/Version.h"
#include "import/FirstStart.h"
#include "import/GameDirectory.h"
#include "import/UnitLoader.h"
#include "ui/DialogQuestions.h"
#include "ui/FirstStartDialog.h"
#include "ui/MainWindow.h"
#include "ui/ProgressWindow.h"
#include "ui/UnattendedQuestions.h"
#include "ui/WindowImport.h"
#include "ui/WindowTranslations.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <memory>

namespace {

QStringList argumentList(int argc, char *argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << QString::fromLocal8Bit(argv[i]);
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef SIGXFSZ
    // A file size limit then fails the write (EFBIG) instead of killing the
    // program: the writer keeps the old file and removes its temporary one.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // --help and --version are answered before the application object
    // exists, so they work without a display.
    ProgramCommandLine commandLine;
    {
        const QStringList early = argumentList(argc, argv);
        const QString name = QFileInfo(early.value(0, QStringLiteral("quarnel"))).fileName();
        if (commandLine.wantsHelp(early)) {
            std::fputs(qPrintable(commandLine.helpText(name)), stdout);
            return 0;
        }
        if (commandLine.wantsVersion(early)) {
            std::fputs(qPrintable(ProgramCommandLine::versionText(name)), stdout);
            return 0;
        }
        // A wrong usage too, where the platform would otherwise end the
        // program for want of a display before the option is named.
        if (const Result parsed = commandLine.parseBeforeToolkit(early); !parsed) {
            std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(name),
                         qPrintable(parsed.error), qPrintable(name));
            return 2;
        }
    }

    QApplication app(argc, argv);
    const QString executable =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QApplication::setApplicationName(executable);
    QApplication::setApplicationDisplayName(QStringLiteral("Quarnel"));
    QApplication::setApplicationVersion(QLatin1String(quarnelVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quarnel_project.Quarnel"));
    // The window speaks the system locale's language where a translation
    // exists; what it writes into files stays as it is.
    installWindowTranslators(app, QLocale(), translationFolders());

    // The toolkit has taken its own options (-platform, ...) by now.
    if (const Result parsed = commandLine.parse(QCoreApplication::arguments()); !parsed) {
        std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", qPrintable(executable),
                     qPrintable(parsed.error), qPrintable(executable));
        return 2;
    }
    ProgramArguments arguments = commandLine.values();
    if (!arguments.profile.isEmpty())
        arguments.profile = QFileInfo(arguments.profile).absoluteFilePath();

    Definitions defs;
    SettingsStore settings(executable);
    ProgressWindow progress;
    // A check of an installation answers the first start without a person:
    // QUARNEL_FIRST_START=sample|quit|game:DIR|folder:DIR shows no dialog
    // and ends the program once its main window is up.
    const bool unattended = qEnvironmentVariableIsSet("QUARNEL_FIRST_START");
    std::unique_ptr<DialogQuestions> questionsOwner =
        unattended ? std::make_unique<UnattendedQuestions>() : std::make_unique<DialogQuestions>();
    DialogQuestions &questions = *questionsOwner;
    reportUnreadSettings(settings, questions);
    std::unique_ptr<MainWindow> mainWindow;

    RestartInfo restart;
    restart.program = QCoreApplication::applicationFilePath();
    restart.arguments = restartArguments(arguments);
    restart.afterRestart = arguments.restarted;

    FirstStartPlaces firstPlaces{bundledSampleFolder(), userDataFolder()};
    FirstStartSteps firstSteps;
    firstSteps.ask = [&] {
        if (unattended)
            return firstStartChoiceFromText(qEnvironmentVariable("QUARNEL_FIRST_START"));
        return askFirstStart(questions, defs.unitsDir(), defs.TADirectory);
    };
    firstSteps.importRun = [&] { importInWindow(defs, progress, questions); };

    StartupSteps steps;
    steps.gameDirectory = [&] {
        // The game folder chosen at the first start, unless one is given.
        const QString chosen = arguments.gameDir.isEmpty()
                                   ? settings.read(QLatin1String(gameFolderKey), QString())
                                   : arguments.gameDir;
        return findGameDirectory(chosen);
    };
    steps.importRun = [&] { importInWindow(defs, progress, questions); };
    steps.loadUnits = [&] {
        switch (loadUnitsOrRestart(defs, progress, questions, settings, restart)) {
        case LoadOutcome::Loaded:
            return true;
        case LoadOutcome::Restarted:
            return false;
        case LoadOutcome::NoUnits:
            break;
        }
        return takeFirstStart(defs, settings, progress, questions, firstPlaces, firstSteps);
    };
    steps.showMainWindow = [&] {
        mainWindow = std::make_unique<MainWindow>(defs, settings, progress, questions);
        questions.setParent(mainWindow.get());
        if (!arguments.profile.isEmpty())
            mainWindow->openAfterLoad(arguments.profile);
        mainWindow->show();
        tellUnreadGameDir(defs, arguments.gameDir, questions);
    };

    const QString programDir = programFolder(arguments, settings);
    // The per-user folder is the program's own to make; any other is the user's.
    if (programDir == asProgramDir(userDataFolder()))
        QDir().mkpath(programDir);
    if (!runStartup(defs, settings, programDir, steps))
        return 0;
    if (unattended) {
        // Dialogs the window opens on its own are closed, then the run ends.
        auto *finish = new QTimer(&app);
        QObject::connect(finish, &QTimer::timeout, &app, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            else
                QCoreApplication::quit();
        });
        finish->start(50);
    }
    return app.exec();
}
