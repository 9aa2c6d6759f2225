#include "core/Definitions.h"
#include "core/SettingsStore.h"
#include "core/Startup.h"
#include "import/GameDirectory.h"
#include "import/ImportRun.h"
#include "import/UnitLoader.h"
#include "ui/DialogQuestions.h"
#include "ui/MainWindow.h"
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString executable =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QApplication::setApplicationName(executable);
    QApplication::setApplicationDisplayName(QStringLiteral("Quarnel"));
    QApplication::setApplicationVersion(QStringLiteral(QUARNEL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Quarnel: an editor for the build profiles of Total Annihilation's "
                       "computer players."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Use DIR as the program folder (its Units "
                                                    "folder is read and written)."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption gameDir(QStringLiteral("game-dir"),
                                     QStringLiteral("The game's installation folder."),
                                     QStringLiteral("DIR"));
    QCommandLineOption restarted(restartMarker().mid(2));
    restarted.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOptions({dataDir, gameDir, restarted});
    parser.process(app);

    Definitions defs;
    SettingsStore settings(executable);
    ProgressWindow progress;
    DialogQuestions questions;
    std::unique_ptr<MainWindow> mainWindow;

    RestartInfo restart;
    restart.program = QCoreApplication::applicationFilePath();
    restart.arguments = QCoreApplication::arguments().mid(1);
    restart.afterRestart = parser.isSet(restarted);

    StartupSteps steps;
    steps.gameDirectory = [&] { return findGameDirectory(parser.value(gameDir)); };
    steps.importRun = [&] { runImport(defs, progress, questions); };
    steps.loadUnits = [&] { return loadUnits(defs, progress, questions, settings, restart); };
    steps.showMainWindow = [&] {
        mainWindow = std::make_unique<MainWindow>(defs, settings, progress, questions);
        questions.setParent(mainWindow.get());
        mainWindow->show();
    };

    const QString programDir =
        resolveProgramDir(parser.value(dataDir), QCoreApplication::applicationDirPath());
    if (!runStartup(defs, settings, programDir, steps))
        return 0;
    return app.exec();
}
