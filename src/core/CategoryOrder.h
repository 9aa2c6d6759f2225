#pragma once

#include <QByteArray>
#include <vector>

struct Category;
struct Definitions;

// One entry of the category view's ordering.
struct CategoryEntry {
    int unit = 0;        // index into Units
    bool onSide = false; // the unit's Side is the side on show, whatever its case
};

// The units of a category, of every side, in the order the category view
// shows them: by "Side Name;index" in proper case, sorted ignoring case
// (bytes after upper-casing, ties by the raw bytes), so equal names go by
// their index as text (10 before 9). Only entries on the side get a panel,
// but the view walks them all (its progress and resource guard count each).
std::vector<CategoryEntry> categoryOrder(const Definitions &defs, const Category &category,
                                         const QByteArray &side);

// The same order, its sort of every unit kept from one call to the next and
// made again only when a unit's Side or Name changed or the count did: a
// column's build then only picks its category's units from it.
class CategoryOrderCache {
public:
    std::vector<CategoryEntry> order(const Definitions &defs, const Category &category,
                                     const QByteArray &side);

private:
    bool current(const Definitions &defs) const;

    std::vector<int> m_sorted;       // every unit, in the view's order
    std::vector<QByteArray> m_sides; // by unit index, as sorted
    std::vector<QByteArray> m_names;
};
