#pragma once

#include "core/UnitSearch.h"

#include <Qt>
#include <vector>

struct Definitions;

// The columns of the unit table, in the order it shows them.
enum class UnitTableColumn {
    Picture,
    Name,
    UnitName,
    Side,
    Section,
    Weight,
    Limit,
    Included,
};
constexpr int unitTableColumnCount = 8;

// What the table's filter lets through. A unit is shown when it passes all
// three: the text (as Find matches it), the side and the group.
struct UnitTableFilter {
    static constexpr int kAnySide = 0;
    static constexpr int kAnyGroup = -2;
    static constexpr int kNoSection = -1;

    QString text;
    // 0: any side; else the entry of Races the unit's Side names.
    int side = kAnySide;
    // kAnyGroup; kNoSection; a section (0-based, as the save's table); or,
    // when category is set, an entry of categoryTable().
    int group = kAnyGroup;
    bool category = false;
};

// The rows of the unit table: every unit of the catalogue in the chosen
// order, and those the filter lets through, in that order. A unit's place
// in each is found at once, so a sort or a key press of the filter costs a
// pass over the catalogue rather than a look-up per row.
class UnitTableRows {
public:
    // sections: per unit (1-based, as Units) the section the save writes
    // it in, or -1. The texts of the records never change after the
    // catalogue is loaded, so the search index is built once here.
    UnitTableRows(const Definitions &defs, std::vector<int> sections);

    int count() const { return int(m_shown.size()); }
    // The units of the catalogue the rows were made for.
    int unitCount() const { return int(m_sides.size()) - 1; }
    // The unit (index into Units) at a row; 0 for a row out of range.
    int unitAt(int row) const
    {
        return row >= 0 && std::size_t(row) < m_shown.size() ? m_shown[std::size_t(row)] : 0;
    }
    // The row of a unit, or -1 when the filter hides it.
    int rowOf(int unit) const;
    const std::vector<int> &shown() const { return m_shown; }

    int sectionOf(int unit) const
    {
        return unit >= 1 && std::size_t(unit) < m_sections.size() ? m_sections[std::size_t(unit)]
                                                                  : -1;
    }
    // The entry of Races the unit's Side names, or 0.
    int sideOf(int unit) const
    {
        return unit >= 1 && std::size_t(unit) < m_sides.size() ? m_sides[std::size_t(unit)] : 0;
    }

    // Orders every unit by a column; ties go by the unit's index, which is
    // also the order before any sort. Descending reverses the column's
    // order, not the ties'.
    void sort(UnitTableColumn column, Qt::SortOrder order);
    void setFilter(const UnitTableFilter &filter);
    const UnitTableFilter &filter() const { return m_filter; }

private:
    void applyFilter();
    bool passesGroup(int unit) const;

    const Definitions &m_defs;
    std::vector<int> m_sections;
    std::vector<int> m_sides;
    UnitSearchIndex m_search;
    UnitTableFilter m_filter;
    std::vector<char> m_textHits; // per unit: the filter's text matches it
    std::vector<int> m_sorted;    // every unit
    std::vector<int> m_shown;     // those the filter lets through
    std::vector<int> m_rowOf;     // per unit: its row in m_shown, or -1
};
