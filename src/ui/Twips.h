#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cmath>

// The layout keeps its arithmetic in twips and converts only where it meets
// Qt: 15 twips per logical pixel, a half going to the even neighbour.
namespace Twips {

constexpr int PerPixel = 15;

inline int toPixels(double twips)
{
    return int(std::nearbyint(twips / PerPixel));
}

inline int fromPixels(int pixels)
{
    return pixels * PerPixel;
}

inline QRect toPixels(double left, double top, double width, double height)
{
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

inline QSize sizeInTwips(const QSize &pixels)
{
    return QSize(fromPixels(pixels.width()), fromPixels(pixels.height()));
}

inline QRect rectInTwips(const QRect &pixels)
{
    return QRect(fromPixels(pixels.x()), fromPixels(pixels.y()), fromPixels(pixels.width()),
                 fromPixels(pixels.height()));
}

// Moves a widget to a place given in twips. A move whose size would be
// negative fails and is skipped as a whole (false); the layout then goes on
// with its next step.
inline bool place(QWidget *widget, double left, double top, double width, double height)
{
    if (!widget || width < 0 || height < 0)
        return false;
    widget->setGeometry(toPixels(left, top, width, height));
    return true;
}

} // namespace Twips
