#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// The filters of the Open and Merge dialogs: the game's AI text first, then
// the other tool's profiles. The chosen index picks the reader.
const QStringList &profileOpenFilters();

// Stores the chosen file's folder, ending in the separator, as LastDir for
// the next start.
void storeLastDir(SettingsStore &settings, const QString &file);
