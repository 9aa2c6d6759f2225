#include "ui/FileDialogs.h"

#include "core/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

const QStringList &profileOpenFilters()
{
    static const QStringList filters{QStringLiteral("AI Text File (*.txt)"),
                                     QStringLiteral("Tessary 1.x (*.tsy)")};
    return filters;
}

void storeLastDir(SettingsStore &settings, const QString &file)
{
    QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    settings.write(QStringLiteral("LastDir"), folder);
}
