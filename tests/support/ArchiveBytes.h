#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

class HpiArchive;

// Opens an archive held in memory, its messages naming it displayName.
Result openArchiveBytes(HpiArchive &archive, const QByteArray &bytes,
                        const QString &displayName = QStringLiteral("archive"));
