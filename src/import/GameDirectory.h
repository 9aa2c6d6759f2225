#pragma once

#include <QString>

// The game's installation folder, or "" when none is found. An explicit
// folder (--game-dir) comes first.
QString GetTADirectory(const QString &explicitDir = QString());
