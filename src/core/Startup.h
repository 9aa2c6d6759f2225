#pragma once

#include <QString>
#include <functional>

struct Definitions;
class SettingsStore;

// The steps of start-up that live outside the core, handed in so the order
// stays in one place and tests can watch it.
struct StartupSteps {
    std::function<QString()> gameDirectory; // the game's folder, or ""
    std::function<void()> importRun;        // when Extract is on
    std::function<bool()> loadUnits;        // false: the program ends
    std::function<void()> showMainWindow;
};

// Runs start-up in its order. Returns false when the program is to end
// without a main window.
bool runStartup(Definitions &defs, SettingsStore &settings, const QString &programDir,
                const StartupSteps &steps);

// Reads the seven options and LastDir from the store.
void readOptions(Definitions &defs, const SettingsStore &settings);

// Creates the Units folder when a listing of its files finds nothing.
void ensureUnitsFolder(const Definitions &defs);
