#pragma once

#include <QString>
#include <QStringList>

struct Definitions;
struct Result;
enum class ProfileFormat;
class Progress;
class Questions;
class SettingsStore;

// The filters of the Open and Merge dialogs: the game's AI text first, then
// the other tool's profiles. The chosen one picks the reader.
const QStringList &profileOpenFilters();

// The Open and Merge dialogs (titled "Open"): the chosen file into *path,
// "" when cancelled, and the format its filter names. Fails for a filter
// that names no format.
Result chooseProfile(Questions &questions, const QString &folder, QString *path,
                     ProfileFormat *format);

// Reads a profile with the reader of format, whatever the file's extension.
Result readProfile(Definitions &defs, const QString &path, ProfileFormat format, bool merge,
                   Progress &progress);

// Stores the chosen file's folder, ending in the separator, as LastDir for
// the next start.
void storeLastDir(SettingsStore &settings, const QString &file);
