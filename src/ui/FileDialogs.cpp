/*
 * Offers the profile file filters, picks the reader by the chosen filter's position and remembers
 * the folder used.
 */
#include "ui/FileDialogs.h"

#include "core/OptionSpec.h"
#include "core/SettingsStore.h"
#include "profiles/AIProfileReader.h"

#include <QDir>
#include <QFileInfo>

const QStringList &profileOpenFilters()
{
    // The order is tied to readProfile: index 0 goes to loadAiProfile, any other to
    // loadTessaryProfile.
    static const QStringList filters{QStringLiteral("AI Text File (*.txt)"),
                                     QStringLiteral("Tessary 1.x (*.tsy)")};
    return filters;
}

Result readProfile(Definitions &defs, const QString &path, int filter, bool merge,
                   Progress &progress)
{
    return filter == 0 ? loadAiProfile(defs, path, merge, progress)
                       : loadTessaryProfile(defs, path, merge, progress);
}

void storeLastDir(SettingsStore &settings, const QString &file)
{
    QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    // A root folder such as "/" already ends in the separator and must not get a second.
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    settings.write(QLatin1String(lastDirKey), folder);
}
