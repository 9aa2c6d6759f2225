#include "core/Progress.h"

QString progressCaption()
{
    return QStringLiteral("Quarnel v%1.%2.%3")
        .arg(QUARNEL_VERSION_MAJOR)
        .arg(QUARNEL_VERSION_MINOR)
        .arg(QUARNEL_VERSION_PATCH);
}
