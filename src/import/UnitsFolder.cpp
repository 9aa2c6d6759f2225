/*
 * Writes files by way of FileWriter and looks after the hidden folder for a package's inner
 * archive. writeThroughTemporary runs PreparedWrite's two steps in one go: prepare fills the file
 * through the caller's callback, then commit gives it its final name. A caller using the class
 * directly must keep that order. makeInnerCopyFolder first calls removeInnerCopyFolder, so that
 * leftovers do not block the new folder.
 */
#include "import/UnitsFolder.h"

#include "core/FileWriter.h"
#include "core/SystemFiles.h"
#include "core/TextRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

Result writeThroughTemporary(const QString &target, ExistingFile mode,
                             const std::function<Result(QIODevice &)> &write, bool *kept)
{
    PreparedWrite file(target, mode);
    // After a failed prepare commit is not run, so *kept, which commit would otherwise clear, is
    // cleared here.
    if (const Result prepared = file.prepare(write); !prepared) {
        if (kept)
            *kept = false;
        return prepared;
    }
    return file.commit(kept);
}

PreparedWrite::PreparedWrite(const QString &target, ExistingFile mode)
    : m_file(std::make_unique<FileWriter>(target, FileWriter::Kind::CacheFile)), m_target(target)
{
    m_file->setExisting(mode == ExistingFile::Keep      ? FileWriter::Existing::Keep
                        : mode == ExistingFile::NoneYet ? FileWriter::Existing::NoneYet
                                                        : FileWriter::Existing::Replace);
}

// Defined here because the header only declares FileWriter, and unique_ptr needs the whole type to
// delete it.
PreparedWrite::~PreparedWrite() = default;

Result PreparedWrite::prepare(const std::function<Result(QIODevice &)> &write)
{
    FileWriter &file = *m_file;
    if (!file.open())
        return Result::failure(
            QCoreApplication::translate("UnitsFolder", "cannot write into '%1': %2")
                .arg(QDir::toNativeSeparators(QFileInfo(m_target).absolutePath()), file.reason()));
    // An empty error from the callback is taken as a device failure, so the device's errorString
    // supplies the cause.
    if (const Result written = write(file.device()); !written) {
        if (!written.error.isEmpty())
            return written;
        return Result::failure(
            QCoreApplication::translate("UnitsFolder", "cannot write '%1': %2")
                .arg(QDir::toNativeSeparators(m_target), file.device().errorString()));
    }
    // A failure here shows again at commit, with the same cause.
    file.finish();
    return Result::success();
}

Result PreparedWrite::commit(bool *kept)
{
    if (kept)
        *kept = false;
    FileWriter &file = *m_file;
    if (!file.commit()) {
        // Only a caller that passed kept can tell a kept file from a failed write, so without the
        // pointer the full message is given.
        if (file.kept() && kept) {
            *kept = true;
            return Result::failure(QString());
        }
        return Result::failure(QCoreApplication::translate("UnitsFolder", "cannot write '%1': %2")
                                   .arg(QDir::toNativeSeparators(m_target), file.reason()));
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
    // mkdir fails while the name is still taken, so a leftover that could not be removed ends as a
    // failure and is not reused.
    if (QDir().mkdir(folder) && fileStatus(folder, false).kind == FileKind::Folder)
        return true;
    const FileStatus st = fileStatus(units, true);
    *reason = st.kind == FileKind::Missing
                  ? QString::fromLocal8Bit(std::strerror(st.error))
                  : QCoreApplication::translate("UnitsFolder", "'%1' cannot be made")
                        .arg(QDir::toNativeSeparators(folder));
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
