/*
 * Connects the Open and Merge dialogs to the profile readers: the filter chosen in the dialog
 * gives the format, and the format selects the table row whose reader is run.
 */
#include "ui/FileDialogs.h"

#include "core/OptionSpec.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "profiles/ProfileFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

const QStringList &profileOpenFilters()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList filters = profileFormatFilters();
    return filters;
}

Result chooseProfile(Questions &questions, const QString &folder, QString *path,
                     ProfileFormat *format)
{
    int chosen = 0;
    *path = questions.openFileName(QCoreApplication::translate("FileDialogs", "Open"), folder,
                                   profileOpenFilters(), &chosen);
    // Cancelling is a success that leaves *format untouched, so callers must test *path first.
    if (path->isEmpty())
        return Result::success();
    return formatForFilter(chosen, format);
}

Result readProfile(Definitions &defs, const QString &path, ProfileFormat format, bool merge,
                   Progress &progress)
{
    return profileFormatRow(format).readFile(defs, path, merge, progress);
}

void storeLastDir(SettingsStore &settings, const QString &file)
{
    QString folder = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    // A root such as "/" already ends in the separator; "/a/b" becomes "/a/b/".
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    settings.write(QLatin1String(lastDirKey), folder);
}
