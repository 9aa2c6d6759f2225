#pragma once

#include "core/TextRules.h"

#include <QByteArray>
#include <algorithm>
#include <vector>

// A hidden list that keeps its entries sorted ignoring case (bytes after
// upper-casing, ties by the raw bytes), each with a number of its own. A new
// entry equal to existing ones goes after them.
class SortedList {
public:
    struct Entry {
        QByteArray text;
        int itemData = 0;
    };

    // Returns the row the entry landed in.
    int AddItem(const QByteArray &text, int itemData = 0)
    {
        const auto at = std::upper_bound(
            m_entries.begin(), m_entries.end(), text,
            [](const QByteArray &t, const Entry &e) { return fileNameLess(t, e.text); });
        const auto row = at - m_entries.begin();
        m_entries.insert(at, Entry{text, itemData});
        return int(row);
    }
    void Clear() { m_entries.clear(); }
    int ListCount() const { return int(m_entries.size()); }
    const QByteArray &List(int row) const { return m_entries.at(std::size_t(row)).text; }
    int ItemData(int row) const { return m_entries.at(std::size_t(row)).itemData; }

private:
    std::vector<Entry> m_entries;
};
