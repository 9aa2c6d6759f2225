#include "core/Progress.h"

#include "core/Version.h"

QString progressCaption()
{
    return QStringLiteral("Quarnel v") + QLatin1String(quarnelVersion);
}
