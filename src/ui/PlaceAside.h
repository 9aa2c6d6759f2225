#pragma once

#include <QPoint>
#include <QRect>

// Where a window (its frame) goes so that it leaves an area free: where it
// is when it does not cover the area, else beside the area to the right,
// left, below or above, kept on the screen; of those the first that covers
// the least of the area.
QPoint placeAside(const QRect &frame, const QRect &keepClear, const QRect &screen);
