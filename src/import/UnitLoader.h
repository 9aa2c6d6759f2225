#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct Definitions;
class Progress;
class Questions;
class SettingsStore;

// The five keys of a unit definition, read from its text. Each field is the
// value of the first whole key of its name (at the start of the text or a
// line, or after ";" or "{", outside comments, in any case, blanks and tabs
// around it), trimmed of blanks and tabs, up to the next ";". A field
// without a whole key keeps the exact, case-sensitive key's value ("Name="
// by its second occurrence).
void readUnitFields(const QByteArray &content, struct UnitRecord &unit);

struct LoadReport {
    int loaded = 0;
    int skipped = 0; // files beyond the 16-bit index
};

// Fills Units, Races and MergeUnits from the Units folder (no restart, no
// messages). Reads at most the first 16 MiB of a file.
LoadReport loadCatalogue(Definitions &defs, Progress &progress);

// "Only the first 32767 unit files were loaded; N more in '...' were
// skipped." for a report with skipped files.
QString skippedUnitsMessage(const Definitions &defs, const LoadReport &report);

// How this instance was started, for the restart on an empty catalogue.
struct RestartInfo {
    QString program;           // the executable
    QStringList arguments;     // its arguments, without the program
    bool afterRestart = false; // started by a restart already: never again
};

// The marker argument handed to a restarted instance.
QString restartMarker();

enum class LoadOutcome {
    Loaded,    // the catalogue holds units
    Restarted, // none: a new instance with Extract on takes over
    NoUnits,   // none, and no restart to be had
};

// Loads the catalogue; with no unit at all restarts the program with
// Extract on where it may. Tells nothing of an empty catalogue.
LoadOutcome loadUnitsOrRestart(Definitions &defs, Progress &progress, Questions &questions,
                               SettingsStore &settings, const RestartInfo &restart);

// Loads the catalogue; with no unit at all either restarts the program with
// Extract on or shows the "Abort" message. Returns false when the program
// is to end.
bool loadUnits(Definitions &defs, Progress &progress, Questions &questions, SettingsStore &settings,
               const RestartInfo &restart);

// "No units found. Please extract ..." for the program's folder.
QString noUnitsMessage(const Definitions &defs);
