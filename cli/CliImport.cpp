/*
 * Brings the units folder up to date from the game's archives and from packages, then loads the
 * catalogue to report how many units it holds. cliImport checks the folders, looks for the game,
 * and lets runImport do the work on one Definitions. StderrProgress and the note callback report
 * on ctx.err while it runs. A stopped import ends before the load, while one with single failures
 * still loads and prints the count but returns cliFailed.
 */
#include "Cli.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/Startup.h"
#include "import/GameDirectory.h"
#include "import/ImportRun.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Progress on stderr: each new status text on a line of its own.
class StderrProgress : public SilentProgress {
public:
    // Keeps a reference to the stream, which must outlive this object.
    explicit StderrProgress(QTextStream &err) : m_err(err) {}
    void setStatus(const QString &text) override
    {
        // Only a repeat of the text just before is dropped: A, A, B, A prints A, B, A. As m_last
        // starts empty, an empty first status prints nothing.
        if (text == m_last)
            return;
        m_last = text;
        m_err << text << "\n";
        // Flushed at once, so the current step is visible while it is still running.
        m_err.flush();
    }
    bool showsStatus() const override { return true; }

private:
    QTextStream &m_err;
    QString m_last;
};

} // namespace

void declareImport(CliCommandLine &line)
{
    line.description =
        QStringLiteral("Bring DIR/Units up to date, as start-up does with Extract on, then load "
                       "the units. From the game folder: the units and unitpics folders of the "
                       "downloaded unit archives (*.ufo), then of the game's own archives "
                       "(*.hpi, *.ccx, *.gp?), which win over them. From DIR: the unit files "
                       "and pictures of the ZIP packages (*.zip), never replacing a file in "
                       "Units; a game "
                       "archive inside a package (.ufo, .hpi, .ccx, .gp?) gives its units and "
                       "pictures instead of landing itself.");
    line.addOption(dataDirOption(), CliValue::Folder);
    line.addOption(QCommandLineOption(QStringLiteral("game-dir"),
                                      QStringLiteral("The game's installation folder (else the "
                                                     "Wine prefix's registry, then the usual "
                                                     "folders)."),
                                      QStringLiteral("GAME")),
                   CliValue::Folder);
}

int cliImport(const CliContext &ctx, const QCommandLineParser &parser)
{
    const QCommandLineOption gameDir(QStringLiteral("game-dir"));
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            ctx,
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    // Only the default folder is created below. One named with --data-dir must already exist, so a
    // mistyped path is reported instead of becoming a new, empty folder.
    const QString dataDir = cliProgramFolder(parser);
    // The window's own folder is made as the window would make it.
    if (!parser.isSet(QStringLiteral("data-dir")))
        QDir().mkpath(dataDir);
    // A folder that is missing and a file standing where one should be are
    // told apart; each is named as given.
    const QString givenDataDir = parser.value(QStringLiteral("data-dir"));
    // An empty entry means that --game-dir was not given, which leaves the search to
    // findGameDirectory. The first bad folder ends the run before anything is imported.
    for (const QString &folder : {dataDir, parser.value(gameDir)}) {
        if (folder.isEmpty() || QFileInfo(folder).isDir())
            continue;
        const bool program = folder == dataDir;
        cliMessage(ctx, program && !givenDataDir.isEmpty() ? givenDataDir : folder,
                   QFileInfo::exists(folder)
                       ? QStringLiteral("is not a folder")
                       : (program ? QStringLiteral("The program folder does not exist")
                                  : QStringLiteral("The game folder does not exist")));
        return cliFailed;
    }

    Definitions defs;
    defs.ProgramDir = dataDir;
    // An empty result is no error: the run goes on without the game's archives, and the packages
    // in the data folder can still be imported.
    defs.TADirectory = findGameDirectory(parser.value(gameDir));
    if (defs.TADirectory.isEmpty())
        cliMessage(ctx, QString(),
                   QStringLiteral("No game folder found: the game's archives are "
                                  "skipped"));
    else
        ctx.err << "Game folder: " << QDir::toNativeSeparators(defs.TADirectory) << "\n";
    ensureUnitsFolder(defs);

    StderrProgress progress(ctx.err);
    progress.setMaximum(0);
    // Notes already shown, for the whole run. Unlike a status text, a note is printed once even
    // when others came in between.
    QSet<QString> noted;
    const ImportSummary summary = runImport(defs, progress, [&](const QString &note) {
        if (noted.contains(note))
            return;
        noted.insert(note);
        cliMessage(ctx, QString(), note);
        ctx.err.flush();
    });
    ctx.err << importCountsLine(summary) << "\n";
    // The counts are printed before this test, so a stopped run still shows how far it got.
    if (!summary.stoppedBy.isEmpty())
        return cliFailed;

    // A fresh Definitions, so the count reflects what now lies in the folder and not what the
    // import left in defs.
    Definitions loaded;
    const std::optional<int> code = loadCliCatalogue(ctx, parser, loaded);
    if (code)
        return *code;
    // The result goes to ctx.out, apart from the progress and counts on ctx.err, so it can be
    // piped by itself.
    ctx.out << loaded.unitCount() << " units in '" << QDir::toNativeSeparators(loaded.unitsDir())
            << "'\n";
    // Files left by a rule have their note; only a file not written or a
    // source not read fails the run.
    return summary.failed() ? cliFailed : cliOk;
}
