// The window's import at start-up against the command-line tool's on the
// same data: one game archive of many unit files, imported into an empty
// Units folder and then loaded, with the progress window shown. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise (xvfb-run with
// QT_QPA_PLATFORM=xcb gives a real display's figure).
//   ui_import_bench [unit files, default 30000] [rounds, default 3]

#include "ArchiveBenchData.h"
#include "Cli.h"

#include "core/Definitions.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "core/Startup.h"
#include "import/GameDirectory.h"
#include "import/UnitLoader.h"
#include "ui/ProgressWindow.h"
#include "ui/WindowImport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

void writeGame(const QString &folder, int units)
{
    HpiWriter w(0x7D);
    quint32 seed = 1;
    for (int u = 0; u < units; ++u) {
        const QByteArray name = "UNIT" + QByteArray::number(u);
        w.addFile("units/" + name + ".FBI",
                  "[UNITINFO]\r\n{\r\n\tUnitName=" + name + ";\r\n\tName=Unit " +
                      QByteArray::number(u) + ";\r\n\tSide=" + (u % 2 ? "ARM" : "CORE") + ";\r\n" +
                      benchFileBytes(200 + (u * 37) % 800, seed++) + "}\r\n");
    }
    QFile f(folder + QStringLiteral("/totala1.hpi"));
    f.open(QIODevice::WriteOnly);
    f.write(w.build());
}

void emptyUnits(const QString &programDir)
{
    QDir(programDir + QStringLiteral("Units")).removeRecursively();
    QDir().mkpath(programDir + QStringLiteral("Units"));
}

template <typename F> double bestOf(int rounds, const QString &programDir, F &&run)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        emptyUnits(programDir);
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    const int units = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    QTemporaryDir game, program;
    writeGame(game.path(), units);
    const QString programDir = program.path() + QLatin1Char('/');

    // The tool, in this process, its messages going nowhere.
    QFile null(QStringLiteral("/dev/null"));
    null.open(QIODevice::WriteOnly);
    QTextStream out(&null), err(&null);
    const QStringList cliArgs{QStringLiteral("quarnel-cli"), QStringLiteral("import"),
                              QStringLiteral("--data-dir"),  program.path(),
                              QStringLiteral("--game-dir"),  game.path()};
    const double cli = bestOf(rounds, programDir, [&] { runCli(cliArgs, out, err); });

    // The tool as its own process, for reference.
    const QString tool = QStringLiteral(QUARNEL_BINARY_DIR "/quarnel-cli");
    const double cliProcess = bestOf(rounds, programDir, [&] {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(tool, cliArgs.mid(1));
        p.waitForFinished(-1);
    });

    // The window's start-up with Extract on, up to the main window.
    SettingsStore settings(QStringLiteral("ui_import_bench"));
    settings.write(QLatin1String(optionSpec(optExtract).key), QStringLiteral("-1"));
    int loaded = 0;
    const double window = bestOf(rounds, programDir, [&] {
        Definitions defs;
        ProgressWindow progress;
        NullQuestions questions;
        StartupSteps steps;
        steps.gameDirectory = [&] { return findGameDirectory(game.path()); };
        steps.importRun = [&] { importInWindow(defs, progress, questions); };
        steps.loadUnits = [&] {
            return loadUnits(defs, progress, questions, settings, RestartInfo{});
        };
        runStartup(defs, settings, programDir, steps);
        loaded = defs.unitCount();
    });

    std::printf("%d unit files in one archive, platform %s; %d loaded\n", units,
                qPrintable(QGuiApplication::platformName()), loaded);
    std::printf("quarnel-cli import %8.1f ms as a process, %8.1f ms in-process\n", cliProcess, cli);
    std::printf("window import      %8.1f ms, ratio %.2f (goal <= 1.2; %.2f to the tool "
                "in-process)\n",
                window, window / cliProcess, window / cli);
    return 0;
}
