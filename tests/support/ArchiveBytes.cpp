/*
 * Lets an HpiArchive read from memory.
 */
#include "ArchiveBytes.h"

#include "import/HpiArchive.h"

#include <QBuffer>
#include <memory>

Result openArchiveBytes(HpiArchive &archive, const QByteArray &bytes, const QString &displayName)
{
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    // The buffer must be open before its ownership moves to the archive.
    buffer->open(QIODevice::ReadOnly);
    return archive.open(std::move(buffer), displayName);
}
