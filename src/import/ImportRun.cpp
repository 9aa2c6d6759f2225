#include "import/ImportRun.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "import/cUnzip.h"

#include <QFileInfo>

QString archivePassStatus()
{
    return QStringLiteral("Reading Total Annihilation Directory...");
}

void ImportRun(Definitions &defs, Progress &progress, Questions &, const ImportNotes &notes)
{
    const QString status = archivePassStatus();
    const bool haveGame = !defs.TADirectory.isEmpty() && QFileInfo(defs.TADirectory).isDir();
    const QByteArray folders[] = {"units", "unitpics"};
    const QByteArray extensions[] = {".fbi", ".pcx"};
    if (haveGame) {
        for (int f = 0; f < 2; ++f)
            for (const QByteArray pattern : {"*.hpi", "*.ccx", "*.gp?", "*.swx"})
                CountArchiveFiles(defs, progress, folders[f], pattern, extensions[f], status,
                                  notes);
    }
    cUnzip unzip;
    unzip.Progress = [&](int count, const QString &message) {
        unzipProgress(progress, unzip, count, message);
    };
    CountPackageFiles(defs, progress, unzip, notes);
    if (haveGame) {
        for (int f = 0; f < 2; ++f)
            for (const QByteArray pattern : {"*.hpi", "*.ccx", "*.gp?"})
                ExtractArchiveFiles(defs, progress, folders[f], pattern, extensions[f], status,
                                    notes);
    }
    ExtractPackages(defs, progress, unzip, notes);
}
