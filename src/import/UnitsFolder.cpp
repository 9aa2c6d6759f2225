#include "import/UnitsFolder.h"

#include "core/FileWriter.h"
#include "core/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool writeThroughTemporary(const QString &target, ExistingFile mode,
                           const std::function<bool(QIODevice &)> &write, QString *error,
                           bool *kept)
{
    if (kept)
        *kept = false;
    FileWriter file(target, FileWriter::Kind::CacheFile);
    file.setExisting(mode == ExistingFile::Keep ? FileWriter::Existing::Keep
                                                : FileWriter::Existing::Replace);
    if (!file.open()) {
        *error =
            QStringLiteral("cannot write into '%1': %2")
                .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), file.reason());
        return false;
    }
    if (!write(file.device())) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot write '%1': %2")
                         .arg(QDir::toNativeSeparators(target), file.device().errorString());
        return false;
    }
    if (!file.commit()) {
        if (file.kept() && kept) {
            *kept = true;
            return false;
        }
        *error = QStringLiteral("cannot write '%1': %2")
                     .arg(QDir::toNativeSeparators(target), file.reason());
        return false;
    }
    return true;
}
