#pragma once

#include "core/Definitions.h"

#include <QByteArray>

// Which column the main window shows: a side and a category of the Type
// menu. The menus' check marks are drawn from it and the builds run from it.
struct ViewSelection {
    static constexpr int kNoCategory = -1;

    // The side as its Side menu item reads, upper-cased (CurrentSide).
    QByteArray side;
    // Its item (CurrentSideIndex): 1 Arm, 2 Core for a main side, else 1 on
    // for the further sides in the order their items were added.
    int sideItem = 0;
    // The Type menu index (0 "&All", 2..11 a category); none until one is
    // chosen, and nothing is built before that.
    int category = kNoCategory;

    // A main side has one of the two fixed items and none of its own.
    bool onMainSide() const { return isMainSide(side); }
    bool hasCategory() const { return category != kNoCategory; }

    bool operator==(const ViewSelection &other) const
    {
        return side == other.side && sideItem == other.sideItem && category == other.category;
    }
    bool operator!=(const ViewSelection &other) const { return !(*this == other); }
};
