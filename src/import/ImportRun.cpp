#include "import/ImportRun.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "import/ZipPackage.h"

#include <QFileInfo>

QString archivePassStatus()
{
    return QStringLiteral("Reading Total Annihilation Directory...");
}

void runImport(Definitions &defs, Progress &progress, Questions &, const ImportNotes &notes)
{
    const QString status = archivePassStatus();
    const bool haveGame = !defs.TADirectory.isEmpty() && QFileInfo(defs.TADirectory).isDir();
    const QByteArray folders[] = {"units", "unitpics"};
    const QByteArray extensions[] = {".fbi", ".pcx"};
    if (haveGame) {
        for (int f = 0; f < 2; ++f)
            for (const QByteArray pattern : {"*.ufo", "*.hpi", "*.ccx", "*.gp?", "*.swx"})
                countArchiveFiles(defs, progress, folders[f], pattern, extensions[f], status,
                                  notes);
    }
    ZipPackage unzip;
    unzip.onProgress = [&](int count, const QString &message) {
        unzipProgress(progress, unzip, count, message);
    };
    countPackageFiles(defs, progress, unzip, notes);
    if (haveGame) {
        // One budget per archive across both folders' passes.
        ArchiveBudget budget;
        for (int f = 0; f < 2; ++f)
            for (const QByteArray pattern : {"*.ufo", "*.hpi", "*.ccx", "*.gp?"})
                extractArchiveFiles(defs, progress, folders[f], pattern, extensions[f], status,
                                    notes, &budget);
    }
    extractPackages(defs, progress, unzip, notes);
}
