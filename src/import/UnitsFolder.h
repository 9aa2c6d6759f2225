#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

enum class ExistingFile { Replace, Keep };

// Writes target through a temporary file in its folder that is then renamed
// over it, so a failed write leaves the old file whole and a link at the
// target is replaced, never written through. With Keep, an existing target
// stays as it is and the result is false with *kept set.
bool writeThroughTemporary(const QString &target, ExistingFile mode,
                           const std::function<bool(QIODevice &)> &write, QString *error,
                           bool *kept = nullptr);
