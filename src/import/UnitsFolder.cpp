#include "import/UnitsFolder.h"

#include "core/FileWriter.h"
#include "core/SystemFiles.h"
#include "core/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

Result writeThroughTemporary(const QString &target, ExistingFile mode,
                             const std::function<Result(QIODevice &)> &write, bool *kept)
{
    if (kept)
        *kept = false;
    FileWriter file(target, FileWriter::Kind::CacheFile);
    file.setExisting(mode == ExistingFile::Keep      ? FileWriter::Existing::Keep
                     : mode == ExistingFile::NoneYet ? FileWriter::Existing::NoneYet
                                                     : FileWriter::Existing::Replace);
    if (!file.open())
        return Result::failure(
            QStringLiteral("cannot write into '%1': %2")
                .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), file.reason()));
    if (const Result written = write(file.device()); !written) {
        if (!written.error.isEmpty())
            return written;
        return Result::failure(
            QStringLiteral("cannot write '%1': %2")
                .arg(QDir::toNativeSeparators(target), file.device().errorString()));
    }
    if (!file.commit()) {
        if (file.kept() && kept) {
            *kept = true;
            return Result::failure(QString());
        }
        return Result::failure(QStringLiteral("cannot write '%1': %2")
                                   .arg(QDir::toNativeSeparators(target), file.reason()));
    }
    return Result::success();
}

QString innerCopyFolder(const QString &units)
{
    return units + QStringLiteral("/.quarnel-inner");
}

bool makeInnerCopyFolder(const QString &units, QString *reason)
{
    removeInnerCopyFolder(units);
    const QString folder = innerCopyFolder(units);
    if (QDir().mkdir(folder) && fileStatus(folder, false).kind == FileKind::Folder)
        return true;
    const FileStatus st = fileStatus(units, true);
    *reason = st.kind == FileKind::Missing
                  ? QString::fromLocal8Bit(std::strerror(st.error))
                  : QStringLiteral("'%1' cannot be made").arg(QDir::toNativeSeparators(folder));
    return false;
}

void removeInnerCopyFolder(const QString &units)
{
    const QString folder = innerCopyFolder(units);
    switch (fileStatus(folder, false).kind) {
    case FileKind::Missing:
        return;
    case FileKind::Folder:
        // Links inside are removed themselves, never followed.
        QDir(folder).removeRecursively();
        return;
    default:
        removeFile(folder);
        return;
    }
}
