#pragma once

#include "core/Result.h"

#include <QString>

class QMimeData;

// What was dropped on the main window: one local file (not a folder) into
// *path; anything else fails with a message that names what it was.
Result droppedProfile(const QMimeData &data, QString *path);
