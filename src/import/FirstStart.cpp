/*
 * Gets a user without units to a filled catalogue. takeFirstStart asks for a way, prepares the
 * folder for it, points ProgramDir there and loads the catalogue, and asks again when a step fails
 * or no units turn up. The folders are written to the settings before the catalogue is loaded, so
 * a choice that yields no units stays in force until a later one replaces it.
 */
#include "import/FirstStart.h"

#include "core/Definitions.h"
#include "core/ProgramFolder.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "core/Startup.h"
#include "import/UnitLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

QString unitsIn(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral("Units"));
}

// Copies the files of the sample's Units that the copy lacks, so a second
// choice of the sample keeps what the user changed there.
bool copySample(const QString &source, const QString &target)
{
    const QString from = unitsIn(source);
    const QString to = unitsIn(target);
    // mkpath also succeeds when the folder is already there, so a repeated choice gets past this
    // check.
    if (!QFileInfo(from).isDir() || !QDir().mkpath(to))
        return false;
    bool ok = true;
    // Only the files directly in Units are listed; subfolders are not copied.
    const QStringList names = QDir(from).entryList(QDir::Files);
    for (const QString &name : names) {
        const QString copy = QDir(to).filePath(name);
        if (QFileInfo::exists(copy))
            continue;
        // The copy stands left of the && so that it runs even after an earlier failure: one bad
        // file makes the result false but does not keep the others from being copied.
        ok = QFile::copy(QDir(from).filePath(name), copy) && ok;
        // Installed files are read-only; the copy is the user's to change.
        QFile(copy).setPermissions(QFile(copy).permissions() | QFileDevice::WriteUser);
    }
    return ok;
}

// Compares the paths as text once they are absolute and cleaned, so "/a/b/../c/" equals "/a/c".
// Neither folder has to exist, and links are not followed.
bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

void useProgramFolder(Definitions &defs, SettingsStore &settings, const QString &folder)
{
    // Taken before ProgramDir changes, since LastDir follows only while it still equals the old
    // value.
    const QString before = defs.ProgramDir;
    defs.ProgramDir = asProgramDir(folder);
    if (defs.LastDir == before) // still the default, not a folder of the user's
        defs.LastDir = defs.ProgramDir;
    // Stores the form asProgramDir returned, not the folder as it was passed in.
    settings.write(QLatin1String(programFolderKey), defs.ProgramDir);
}

void tell(Questions &questions, const QString &text)
{
    questions.message(text, Questions::Buttons::Ok, Questions::Icon::Exclamation);
}

} // namespace

FirstStartChoice firstStartChoiceFromText(const QString &text)
{
    const QString way = text.section(QLatin1Char(':'), 0, 0);
    // Everything after the first colon is the folder, further colons included: "game:C:\TOTALA"
    // gives "game" and "C:\TOTALA".
    const QString folder = text.section(QLatin1Char(':'), 1);
    if (way == QLatin1String("sample") && folder.isEmpty())
        return {FirstStartWay::Sample, QString()};
    if (way == QLatin1String("game") && !folder.isEmpty())
        return {FirstStartWay::Game, folder};
    if (way == QLatin1String("folder") && !folder.isEmpty())
        return {FirstStartWay::Folder, folder};
    // The default choice is Quit, which covers "quit" itself, unknown words, and "game" or
    // "folder" without a folder.
    return {};
}

QString sampleProgramFolder(const FirstStartPlaces &places)
{
    return QDir(places.userDataDir).filePath(QStringLiteral("sample"));
}

QString installedSampleFolder(const QString &executableDir, const QString &dataFromBin)
{
    const QDir exe(executableDir);
    // The order is the preference: the first place with a Units folder wins. Cleaning resolves the
    // ".." that dataFromBin may hold: "/opt/x/bin" with "../share/x" gives
    // "/opt/x/share/x/sample".
    const QString places[] = {
        exe.filePath(QStringLiteral("data/sample")),
        QDir::cleanPath(exe.filePath(dataFromBin + QStringLiteral("/sample")))};
    for (const QString &place : places)
        if (QFileInfo(unitsIn(place)).isDir())
            return place;
    return QString();
}

bool takeFirstStart(Definitions &defs, SettingsStore &settings, Progress &progress,
                    Questions &questions, const FirstStartPlaces &places,
                    const FirstStartSteps &steps)
{
    // An empty ask function ends the loop at once with false instead of being called, which would
    // throw.
    while (steps.ask) {
        const FirstStartChoice choice = steps.ask();
        // Inside this switch, continue goes back to the question, while break leaves only the
        // switch and goes on to load the catalogue.
        switch (choice.way) {
        case FirstStartWay::Quit:
            return false;
        case FirstStartWay::Game:
            // Checked before anything is stored, so a mistyped folder leaves the definitions and
            // settings as they were.
            if (!QFileInfo(choice.folder).isDir()) {
                tell(questions, QCoreApplication::translate("FirstStart",
                                                            "The game folder '%1' does not exist.")
                                    .arg(QDir::toNativeSeparators(choice.folder)));
                continue;
            }
            defs.TADirectory =
                QDir::toNativeSeparators(QFileInfo(choice.folder).absoluteFilePath());
            settings.write(QLatin1String(gameFolderKey), defs.TADirectory);
            // The game's units never land in the sample's copy.
            if (sameFolder(defs.ProgramDir, sampleProgramFolder(places)))
                useProgramFolder(defs, settings, places.userDataDir);
            // The program folder and its Units must be in place before the import runs. Without an
            // import step, whatever Units already holds is loaded.
            QDir().mkpath(defs.ProgramDir);
            ensureUnitsFolder(defs);
            if (steps.importRun)
                steps.importRun();
            break;
        case FirstStartWay::Folder:
            // Units must already exist here; this way creates and imports nothing.
            if (!QFileInfo(unitsIn(choice.folder)).isDir()) {
                tell(questions, QCoreApplication::translate(
                                    "FirstStart", "The folder '%1' holds no Units folder.")
                                    .arg(QDir::toNativeSeparators(choice.folder)));
                continue;
            }
            useProgramFolder(defs, settings, choice.folder);
            break;
        case FirstStartWay::Sample:
            // ProgramDir moves to the sample only after a complete copy. After a failure the files
            // already copied stay, and the next try skips them.
            if (!copySample(places.sampleSource, sampleProgramFolder(places))) {
                tell(questions,
                     QCoreApplication::translate(
                         "FirstStart", "The sample units could not be copied from '%1' to '%2'.")
                         .arg(QDir::toNativeSeparators(places.sampleSource),
                              QDir::toNativeSeparators(sampleProgramFolder(places))));
                continue;
            }
            useProgramFolder(defs, settings, sampleProgramFolder(places));
            break;
        }
        // All ways but Quit meet here, so the loaded catalogue, not the success of the import or
        // copy, decides whether the start is done.
        const LoadReport report = loadCatalogue(defs, progress);
        // Reported even when other units did load, so the user learns of the skipped ones before
        // the function returns.
        if (report.skipped > 0)
            tell(questions, skippedUnitsMessage(defs, report));
        // At least one side is the test for a filled catalogue; with none, the user is told the
        // folder and asked again.
        if (defs.sideCount() > 0)
            return true;
        tell(questions, QCoreApplication::translate("FirstStart", "No units found in '%1'.")
                            .arg(defs.unitsDir()));
    }
    return false;
}
