#pragma once

#include <QString>

struct ProgramArguments;
class SettingsStore;

// The name the window's settings and per-user data go by, so the CLI finds
// the same ones whatever its own executable is called.
QString windowSettingsName();

// The settings keys of the folders chosen at the first start.
inline constexpr char programFolderKey[] = "ProgramFolder";
inline constexpr char gameFolderKey[] = "GameFolder";

// The per-user data folder (~/.local/share/quarnel), without a separator
// at the end. Not created here.
QString userDataFolder();

// Where the rule looks besides the arguments and the settings.
struct ProgramFolderPlaces {
    QString executableDir;
    QString userDataDir;
};

// The program folder, ending in the platform separator: the --data-dir
// option; else the folder chosen at the first start; else the executable's
// folder, but only where a writable Units folder already stands there (a
// portable or development layout); else the per-user data folder. Nothing
// is created, so no run leaves a file in an installation's folders.
QString programFolder(const QString &dataDirOption, const QString &chosenFolder,
                      const ProgramFolderPlaces &places);

// The same for this process: its executable's folder and the user's data.
QString programFolder(const ProgramArguments &arguments, const SettingsStore &settings);

// A folder as ProgramDir holds it: absolute, native, ending in the separator.
QString asProgramDir(const QString &folder);
