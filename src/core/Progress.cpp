/*
 * Supplies the event handling that Progress implementations inherit by default, and the progress
 * window's caption.
 */
#include "core/Progress.h"

#include "core/Version.h"

#include <QCoreApplication>

void Progress::processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString progressCaption()
{
    return QStringLiteral("Quarnel v") + QLatin1String(quarnelVersion);
}
