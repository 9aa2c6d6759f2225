/*
 * Keeps the table's rows in two stages: m_sorted holds every unit in the chosen order, and
 * applyFilter walks it to build m_shown and its inverse, m_rowOf. The constructor resolves sides
 * once and starts in index order. After that sort reorders m_sorted, setFilter refreshes
 * m_textHits when the text changes, and both end in applyFilter. The per-unit vectors are indexed
 * like Units, from 1. The Definitions are held by reference and must outlive the object; an edited
 * Weight or Limit moves no row until sort runs again.
 */
#include "core/UnitTableRows.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/TextRules.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

std::vector<int> everyUnit(const Definitions &defs)
{
    // The max with 0 keeps a negative count from turning into a huge size_t.
    std::vector<int> units(std::size_t(std::max(0, defs.unitCount())));
    std::iota(units.begin(), units.end(), 1);
    return units;
}

// Sorts units by a key per unit (1-based), ties by index.
template <typename Key>
void sortByKey(std::vector<int> &units, const std::vector<Key> &key, bool descending)
{
    // When neither key is less the units tie, and the lower index goes first in both directions.
    // Keys 5, 5, 9 for units 1, 2, 3 give 1, 2, 3 ascending and 3, 1, 2 descending; reversing the
    // ascending result would give 3, 2, 1.
    std::sort(units.begin(), units.end(), [&](int a, int b) {
        const Key &ka = key[std::size_t(a)];
        const Key &kb = key[std::size_t(b)];
        if (ka < kb)
            return !descending;
        if (kb < ka)
            return descending;
        return a < b;
    });
}

} // namespace

UnitTableRows::UnitTableRows(const Definitions &defs, std::vector<int> sections)
    : m_defs(defs), m_sections(std::move(sections)), m_search(defs, everyUnit(defs))
{
    // One entry per unit, so that sort and passesGroup can index without a bounds check; entries
    // added here mean no section.
    m_sections.resize(defs.Units.size(), -1);
    m_sides.assign(defs.Units.size(), 0);
    for (int u = 1; u <= defs.unitCount(); ++u) {
        const QByteArray &side = defs.Units[std::size_t(u)].Side;
        // The first entry of Races that sameSide accepts wins. A unit that matches none keeps 0
        // and is hidden as soon as the filter names a side.
        for (int r = 1; r <= defs.sideCount(); ++r) {
            if (sameSide(defs.Races[std::size_t(r)].Name, side)) {
                m_sides[std::size_t(u)] = r;
                break;
            }
        }
    }
    m_sorted = m_search.order();
    m_textHits.assign(defs.Units.size(), 1);
    applyFilter();
}

int UnitTableRows::rowOf(int unit) const
{
    return unit >= 1 && std::size_t(unit) < m_rowOf.size() ? m_rowOf[std::size_t(unit)] : -1;
}

void UnitTableRows::sort(UnitTableColumn column, Qt::SortOrder order)
{
    const bool down = order == Qt::DescendingOrder;
    const std::size_t n = m_defs.Units.size();
    // Upper-cases each text once up front, not in every comparison of the sort.
    auto texts = [&](auto field) {
        std::vector<QByteArray> key(n);
        for (std::size_t u = 1; u < n; ++u)
            key[u] = upperCase(field(m_defs.Units[u]));
        sortByKey(m_sorted, key, down);
    };
    auto numbers = [&](auto field) {
        // A value that is no number sorts after every other, so the order
        // stays a strict one.
        std::vector<double> key(n);
        for (std::size_t u = 1; u < n; ++u) {
            const double v = double(field(m_defs.Units[u]));
            // NaN compares false both ways, so it would tie with every number, and std::sort needs
            // ties to be transitive.
            key[u] = std::isnan(v) ? std::numeric_limits<double>::max() : v;
        }
        sortByKey(m_sorted, key, down);
    };
    switch (column) {
    case UnitTableColumn::Picture:
        // Indices are unique, so there are no ties and a plain reverse is right here.
        std::sort(m_sorted.begin(), m_sorted.end());
        if (down)
            std::reverse(m_sorted.begin(), m_sorted.end());
        break;
    case UnitTableColumn::Name:
        texts([](const UnitRecord &u) { return u.Name; });
        break;
    case UnitTableColumn::UnitName:
        texts([](const UnitRecord &u) { return u.UnitName; });
        break;
    case UnitTableColumn::Side:
        texts([&](const UnitRecord &u) { return sideName(m_defs, u.Side); });
        break;
    case UnitTableColumn::Section: {
        // In the save's order; units in no section come last.
        std::vector<int> key(n);
        for (std::size_t u = 1; u < n; ++u)
            key[u] = m_sections[u] < 0 ? 1 << 30 : m_sections[u];
        // Descending puts the units without a section first, as theirs is the greatest key.
        sortByKey(m_sorted, key, down);
        break;
    }
    case UnitTableColumn::Weight:
        numbers([](const UnitRecord &u) { return u.Weight; });
        break;
    case UnitTableColumn::Limit:
        numbers([](const UnitRecord &u) { return u.Limit; });
        break;
    case UnitTableColumn::Included: {
        std::vector<int> key(n);
        for (std::size_t u = 1; u < n; ++u)
            key[u] = m_defs.Units[u].Include ? 1 : 0;
        sortByKey(m_sorted, key, down);
        break;
    }
    }
    applyFilter();
}

void UnitTableRows::setFilter(const UnitTableFilter &filter)
{
    // Must run while m_filter still holds the previous filter: a change of side or group alone
    // keeps the old hits and skips the search.
    if (filter.text != m_filter.text || m_textHits.size() != m_defs.Units.size()) {
        const UnitSearch search(filter.text);
        if (search.isEmpty()) {
            m_textHits.assign(m_defs.Units.size(), 1);
        } else {
            m_textHits.assign(m_defs.Units.size(), 0);
            for (int u : m_search.find(m_defs, search))
                m_textHits[std::size_t(u)] = 1;
        }
    }
    m_filter = filter;
    applyFilter();
}

bool UnitTableRows::passesGroup(int unit) const
{
    if (m_filter.group == UnitTableFilter::kAnyGroup)
        return true;
    // kNoSection needs no case of its own, as it equals the -1 stored for a unit in no section.
    if (!m_filter.category)
        return m_sections[std::size_t(unit)] == m_filter.group;
    const std::vector<Category> &table = categoryTable();
    if (m_filter.group < 0 || std::size_t(m_filter.group) >= table.size())
        return false;
    // As the category's column takes units, case and all.
    return inCategory(m_defs.Units[std::size_t(unit)].TEDClass, table[std::size_t(m_filter.group)]);
}

void UnitTableRows::applyFilter()
{
    m_shown.clear();
    m_shown.reserve(m_sorted.size());
    m_rowOf.assign(m_defs.Units.size(), -1);
    for (int u : m_sorted) {
        if (!m_textHits[std::size_t(u)])
            continue;
        if (m_filter.side != UnitTableFilter::kAnySide && m_sides[std::size_t(u)] != m_filter.side)
            continue;
        if (!passesGroup(u))
            continue;
        // The row is the size before the push. With m_sorted 3, 1, 2 and unit 1 hidden, m_shown is
        // 3, 2 and units 3 and 2 get rows 0 and 1, while unit 1 keeps -1.
        m_rowOf[std::size_t(u)] = int(m_shown.size());
        m_shown.push_back(u);
    }
}
