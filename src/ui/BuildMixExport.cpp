/*
 * Writes the build mix chart to a file as PNG or SVG. Both writers open a FileWriter, draw into
 * its device and then commit() it, or cancel() it when drawing fails and return a Result with a
 * message for the user. SVG support is settled when the program is built; without it
 * writeChartSvg() opens no file and returns a failure that points to PNG.
 */
#include "ui/BuildMixExport.h"

#include "core/FileWriter.h"
#include "ui/BuildMixChart.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#ifdef QUARNEL_HAVE_SVG
#include <QSvgGenerator>
#endif

namespace {

Result notWritten(const QString &path, const QString &kind)
{
    return Result::failure(
        QCoreApplication::translate("BuildMixExport",
                                    "The build mix could not be written as %1 to '%2'.")
            .arg(kind, QDir::toNativeSeparators(path)));
}

} // namespace

bool chartSvgAvailable()
{
#ifdef QUARNEL_HAVE_SVG
    return true;
#else
    return false;
#endif
}

Result writeChartPng(const BuildMixChart &chart, const QString &path)
{
    FileWriter out(path);
    if (const Result opened = out.open(); !opened)
        return opened;
    // The format is named because a device, unlike a file name, has no suffix to tell it by.
    if (!chart.image().save(&out.device(), "PNG")) {
        out.cancel();
        return notWritten(path, QStringLiteral("PNG"));
    }
    return out.commit();
}

Result writeChartSvg(const BuildMixChart &chart, const QString &path)
{
#ifdef QUARNEL_HAVE_SVG
    FileWriter out(path);
    if (const Result opened = out.open(); !opened)
        return opened;
    const QSize size = chart.sizeHint();
    QSvgGenerator svg;
    svg.setOutputDevice(&out.device());
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QStringLiteral("Build mix"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        out.cancel();
        return notWritten(path, QStringLiteral("SVG"));
    }
    chart.draw(painter);
    // QSvgGenerator writes the document out when painting ends, so end() has to come before
    // commit().
    painter.end();
    return out.commit();
#else
    Q_UNUSED(chart);
    return Result::failure(
        QCoreApplication::translate(
            "BuildMixExport",
            "This build of Quarnel has no SVG support (Qt SVG was missing when it was "
            "built), so '%1' was not written. Export as PNG instead.")
            .arg(QDir::toNativeSeparators(path)));
#endif
}
