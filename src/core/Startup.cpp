#include "core/Startup.h"

#include "core/Definitions.h"
#include "core/SettingsStore.h"
#include "core/TextRules.h"

#include <QDir>

void readOptions(Definitions &defs, const SettingsStore &settings)
{
    for (const OptionSpec &o : optionSpecs)
        defs.OptionValues[std::size_t(o.index)] = settings.readOption(QLatin1String(o.key));
    defs.LastDir = settings.read(QLatin1String(lastDirKey), defs.ProgramDir);
}

void ensureUnitsFolder(const Definitions &defs)
{
    const QDir units(defs.unitsDir());
    // A folder that holds nothing but subfolders takes this branch too; mkdir() then fails and
    // changes nothing.
    if (!units.exists() || units.entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        QDir().mkdir(defs.unitsDir()); // fails harmlessly when it exists or a file is in the way
}

bool runStartup(Definitions &defs, SettingsStore &settings, const QString &programDir,
                const StartupSteps &steps)
{
    defs.ProgramDir = programDir;
    // The look-up hands back its folder followed by a NUL, so blanks at the
    // end of a folder's name are kept.
    defs.TADirectory =
        steps.gameDirectory ? stripAtNul(steps.gameDirectory() + QChar(0)) : QString();
    readOptions(defs, settings);
    ensureUnitsFolder(defs);
    if (defs.OptionValues[optExtract] != 0 && steps.importRun)
        steps.importRun();
    // An empty loadUnits counts as success; a loader returning false ends start-up before the main
    // window.
    if (steps.loadUnits && !steps.loadUnits())
        return false;
    if (steps.showMainWindow)
        steps.showMainWindow();
    return true;
}
