#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

enum class ExistingFile { Replace, Keep };

// Writes target through a temporary file in its folder that is then renamed
// over it, so a failed write leaves the old file whole and a link at the
// target is replaced, never written through. A failure of write keeps its
// own message when it has one. With Keep, an existing target stays as it is
// and the result is a failure without a message, with *kept set.
Result writeThroughTemporary(const QString &target, ExistingFile mode,
                             const std::function<Result(QIODevice &)> &write, bool *kept = nullptr);
