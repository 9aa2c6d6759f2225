#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The game's installation folder, or "" when none is found: an explicit
// folder (--game-dir) first, then the Wine prefix's registry (WINEPREFIX,
// else ~/.wine), then the usual install folders (in the prefix, Steam's
// libraries, ~/.rwe/Data). No trailing separator.
QString findGameDirectory(const QString &explicitDir = QString());

// The pieces, for the tests.

// A string value of a key in the text of a Wine registry file (system.reg):
// key path relative to the hive, names compared without regard to case,
// escapes undone. False when the key or the value is not there.
bool wineRegistryValue(const QByteArray &regText, const QString &keyPath, const QString &valueName,
                       QString *value);

// A Windows path (C:\CAVEDOG\TOTALA) as a folder of the prefix: the drive
// through dosdevices, each component found without regard to case. "" when
// it does not resolve to an existing folder.
QString windowsPathInPrefix(const QString &prefix, const QString &windowsPath);

// The game folder that the prefix's registry names, or "" when none.
QString registryGameDirectory(const QString &prefix);

// The library folders listed in Steam's libraryfolders.vdf.
QStringList steamLibraries(const QString &libraryFoldersVdf);

// True when the folder holds totala1.hpi (any case).
bool holdsGame(const QString &folder);
