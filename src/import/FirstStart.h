#pragma once

#include <QString>
#include <functional>

struct Definitions;
class Progress;
class Questions;
class SettingsStore;

// What a user without units takes at the first start.
enum class FirstStartWay {
    Game,   // import from the game's folder
    Folder, // a folder that already holds a Units folder
    Sample, // the bundled sample units
    Quit,
};

struct FirstStartChoice {
    FirstStartWay way = FirstStartWay::Quit;
    QString folder; // the game's or the program folder, for those ways
};

// "sample", "quit", "game:DIR" or "folder:DIR"; anything else is Quit.
FirstStartChoice firstStartChoiceFromText(const QString &text);

// The folders the first start works with.
struct FirstStartPlaces {
    QString sampleSource; // the installed sample, a folder holding Units
    QString userDataDir;  // the per-user data folder
};

// The sample's own program folder under the per-user data folder, so later
// imports never mix with it.
QString sampleProgramFolder(const FirstStartPlaces &places);

// The installed sample units (a folder holding Units), or "" when none is
// found: beside the program in the build tree, then the installed data.
QString installedSampleFolder(const QString &executableDir, const QString &dataFromBin);

struct FirstStartSteps {
    std::function<FirstStartChoice()> ask; // the first-start dialog
    std::function<void()> importRun;       // the import, with progress
};

// With an empty catalogue: asks for a way until one yields units or the
// user quits. Each way fixes ProgramDir (and the game folder) for this run
// and remembers it in the settings. True when the catalogue holds units.
bool takeFirstStart(Definitions &defs, SettingsStore &settings, Progress &progress,
                    Questions &questions, const FirstStartPlaces &places,
                    const FirstStartSteps &steps);
