/*
 * Works out the program folder by taking the first that applies of the option, the stored choice,
 * the executable's folder and the per-user folder, each put in the same form by asProgramDir().
 * The overload for this process gathers the places and the stored choice, then calls the other.
 */
#include "core/ProgramFolder.h"

#include "core/ProgramArguments.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString windowSettingsName()
{
    return QStringLiteral("quarnel");
}

QString userDataFolder()
{
    // AppLocalDataLocation of the window, which sets no organisation: the
    // CLI has a name of its own and would get another folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(windowSettingsName());
}

QString asProgramDir(const QString &folder)
{
    // Separators become native first, so the check below sees the right character and a root
    // folder gets no second one.
    QString dir = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

QString programFolder(const QString &dataDirOption, const QString &chosenFolder,
                      const ProgramFolderPlaces &places)
{
    if (!dataDirOption.isEmpty())
        return asProgramDir(dataDirOption);
    if (!chosenFolder.isEmpty())
        return asProgramDir(chosenFolder);
    // QDir takes an empty path as the working folder, whose own Units folder would then decide the
    // matter.
    if (!places.executableDir.isEmpty()) {
        const QFileInfo units(QDir(places.executableDir).filePath(QStringLiteral("Units")));
        if (units.isDir() && units.isWritable())
            return asProgramDir(places.executableDir);
    }
    return asProgramDir(places.userDataDir);
}

QString programFolder(const ProgramArguments &arguments, const SettingsStore &settings)
{
    const ProgramFolderPlaces places{QCoreApplication::applicationDirPath(), userDataFolder()};
    return programFolder(arguments.dataDir,
                         settings.read(QLatin1String(programFolderKey), QString()), places);
}
