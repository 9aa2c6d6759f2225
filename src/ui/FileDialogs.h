#pragma once

#include <QString>
#include <QStringList>

struct Definitions;
struct Result;
class Progress;
class SettingsStore;

// The filters of the Open and Merge dialogs: the game's AI text first, then
// the other tool's profiles. The chosen index picks the reader.
const QStringList &profileOpenFilters();

// Reads a profile with the reader that the chosen filter names, whatever
// the file's extension.
Result readProfile(Definitions &defs, const QString &path, int filter, bool merge,
                   Progress &progress);

// Stores the chosen file's folder, ending in the separator, as LastDir for
// the next start.
void storeLastDir(SettingsStore &settings, const QString &file);
