/*
 * Runs a caller's write callback on a FileWriter and commits only when it succeeds. Each way of
 * failing becomes one Result: a cause from the writer, the callback's own message, or the device's
 * error when the callback gave none. An empty message with *kept set stands for a file that was
 * already there.
 */
#include "import/UnitsFolder.h"

#include "core/FileWriter.h"
#include "core/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
        // Callers test *kept before they report the error, as this empty message would tell the
        // user nothing.
        if (file.kept() && kept) {
            *kept = true;
            return Result::failure(QString());
        }
        return Result::failure(QStringLiteral("cannot write '%1': %2")
                                   .arg(QDir::toNativeSeparators(target), file.reason()));
    }
    return Result::success();
}
