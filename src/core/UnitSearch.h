#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct Definitions;
struct UnitRecord;

// The filter of the Find Unit box: a unit matches when its Name, UnitName or
// Description holds the typed text, without regard to case. Records hold
// Windows-1252 bytes, so the text is matched as those bytes, both sides
// upper-cased by the code page's letter pairs (é matches É, š matches Š).
class UnitSearch {
public:
    explicit UnitSearch(const QString &typed);

    // Nothing typed: every unit matches.
    bool isEmpty() const { return m_needle.isEmpty() && m_representable; }
    bool matches(const UnitRecord &unit) const;

    // The typed text as upper-cased Windows-1252 bytes; false when it holds
    // a character no record can (it then matches nothing).
    const QByteArray &needle() const { return m_needle; }
    bool representable() const { return m_representable; }

private:
    QByteArray m_needle;         // upper-cased Windows-1252 bytes
    bool m_representable = true; // false: a character no record can hold
};

// The units of candidates (indices into defs.Units) that match, in the
// order given.
std::vector<int> findUnits(const Definitions &defs, const std::vector<int> &candidates,
                           const UnitSearch &search);

// The searched texts of a catalogue, upper-cased once, so that a search is
// one scan of one buffer rather than an upper-casing pass over every field.
// Built when the box opens: the texts of the records never change after the
// catalogue is loaded. Finds what findUnits finds, in the order given.
class UnitSearchIndex {
public:
    UnitSearchIndex() = default;
    UnitSearchIndex(const Definitions &defs, std::vector<int> order);

    std::vector<int> find(const Definitions &defs, const UnitSearch &search) const;
    const std::vector<int> &order() const { return m_order; }

private:
    QByteArray m_text;              // per unit: Name NUL UnitName NUL Description NUL
    std::vector<qsizetype> m_start; // where each unit's text starts, then the end
    std::vector<int> m_order;
};

// Every unit, by Name without regard to case, then by Side, then by index:
// the order the box lists matches in.
std::vector<int> unitsByName(const Definitions &defs);

// The Type menu item (its index) whose column shows a unit of this class:
// the first single category in menu order that takes it (an empty class is
// in every one), else "&All" (0) for a class only its token list holds, else
// -1 when no item shows it.
int typeMenuIndexOf(const QByteArray &tedClass);
