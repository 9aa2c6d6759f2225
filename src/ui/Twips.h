#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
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

} // namespace Twips
