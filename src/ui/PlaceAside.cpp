/*
 * Picks a window position by trying the four sides of the area to keep clear and comparing how
 * much of it each would still hide.
 */
#include "ui/PlaceAside.h"

#include <algorithm>

namespace {

// The frame's top-left moved so that as much of it as can lies on the screen.
QPoint onScreen(QPoint at, const QSize &size, const QRect &screen)
{
    // right() is the last column inside, hence the + 1: on a screen from 0 to 1919, a frame 400
    // wide at 1800 moves to 1520. The outer max() keeps the left edge visible when the frame is
    // wider than the screen.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
    return at;
}

qint64 covered(const QRect &frame, const QRect &area)
{
    const QRect both = frame & area;
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

} // namespace

QPoint placeAside(const QRect &frame, const QRect &keepClear, const QRect &screen)
{
    if (keepClear.isEmpty() || !frame.intersects(keepClear))
        return frame.topLeft();
    const QPoint candidates[] = {
        {keepClear.right() + 1, frame.y()},
        {keepClear.left() - frame.width(), frame.y()},
        {frame.x(), keepClear.bottom() + 1},
        {frame.x(), keepClear.top() - frame.height()},
    };
    QPoint best = frame.topLeft();
    qint64 least = covered(frame, keepClear);
    for (const QPoint &c : candidates) {
        const QPoint at = onScreen(c, frame.size(), screen);
        const qint64 cover = covered(QRect(at, frame.size()), keepClear);
        // Strictly less, so a tie keeps the earlier place and the window moves only if that
        // uncovers something.
        if (cover < least) {
            least = cover;
            best = at;
        }
    }
    return best;
}
