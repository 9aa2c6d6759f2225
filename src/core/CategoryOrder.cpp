#include "core/CategoryOrder.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/TextRules.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Three-way comparison of two byte runs as QByteArray orders them.
int compareBytes(const char *a, std::size_t na, const char *b, std::size_t nb)
{
    const int r = std::memcmp(a, b, std::min(na, nb));
    if (r != 0)
        return r;
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

} // namespace

namespace {

// Every unit's index, by "Side Name;index" in proper case, sorted ignoring
// case (bytes after upper-casing, ties by the raw bytes).
std::vector<int> sortedUnits(const Definitions &defs)
{
    // Each unit's text and its upper-cased key live side by side in one
    // buffer, made once instead of at every comparison.
    struct Keyed {
        std::size_t at = 0; // text at 'at', key right after it
        std::size_t size = 0;
        int unit = 0;
    };
    const std::array<char, 256> &upper = upperCaseTable();
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(std::max(0, defs.unitCount())));
    std::vector<char> bytes;
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[std::size_t(i)];
        // "Side Name;index", then the same upper-cased.
        char number[16];
        const int digits = std::snprintf(number, sizeof number, "%d", i);
        const std::size_t size = std::size_t(u.Side.size() + 1 + u.Name.size() + 1 + digits);
        const std::size_t at = bytes.size();
        bytes.resize(at + 2 * size);
        char *text = bytes.data() + at;
        char *p = properCaseInto(u.Side.constData(), u.Side.size(), text);
        *p++ = ' ';
        p = properCaseInto(u.Name.constData(), u.Name.size(), p);
        *p++ = ';';
        std::memcpy(p, number, std::size_t(digits));
        char *key = text + size;
        for (std::size_t k = 0; k < size; ++k)
            key[k] = upper[uchar(text[k])];
        keyed.push_back(Keyed{at, size, i});
    }
    // Sorted by the key, ties by the text; texts never tie, as each ends in
    // its own index.
    const char *base = bytes.data();
    std::sort(keyed.begin(), keyed.end(), [base](const Keyed &a, const Keyed &b) {
        const int byKey = compareBytes(base + a.at + a.size, a.size, base + b.at + b.size, b.size);
        if (byKey != 0)
            return byKey < 0;
        return compareBytes(base + a.at, a.size, base + b.at, b.size) < 0;
    });
    std::vector<int> out;
    out.reserve(keyed.size());
    for (const Keyed &k : keyed)
        out.push_back(k.unit);
    return out;
}

// The category's units of a sorted list: a total order keeps its order for
// any subset.
std::vector<CategoryEntry> pick(const Definitions &defs, const std::vector<int> &sorted,
                                const Category &category, const QByteArray &side)
{
    std::vector<CategoryEntry> order;
    order.reserve(sorted.size());
    for (const int i : sorted) {
        const UnitRecord &u = defs.Units[std::size_t(i)];
        if (inCategory(u.TEDClass, category))
            order.push_back(CategoryEntry{i, sameSide(u.Side, side)});
    }
    return order;
}

// The same bytes, shared (the common case: nothing was assigned) or not.
bool sameText(const QByteArray &a, const QByteArray &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

std::vector<CategoryEntry> categoryOrder(const Definitions &defs, const Category &category,
                                         const QByteArray &side)
{
    return pick(defs, sortedUnits(defs), category, side);
}

bool CategoryOrderCache::current(const Definitions &defs) const
{
    const std::size_t count = std::size_t(std::max(0, defs.unitCount()));
    if (m_sorted.size() != count || m_sides.size() != count + 1)
        return false;
    for (std::size_t i = 1; i <= count; ++i) {
        const UnitRecord &u = defs.Units[i];
        if (!sameText(u.Side, m_sides[i]) || !sameText(u.Name, m_names[i]))
            return false;
    }
    return true;
}

std::vector<CategoryEntry>
CategoryOrderCache::order(const Definitions &defs, const Category &category, const QByteArray &side)
{
    if (!current(defs)) {
        m_sorted = sortedUnits(defs);
        const std::size_t count = m_sorted.size();
        m_sides.assign(count + 1, QByteArray());
        m_names.assign(count + 1, QByteArray());
        // Shared copies: they cost no bytes while the records keep theirs.
        for (std::size_t i = 1; i <= count; ++i) {
            m_sides[i] = defs.Units[i].Side;
            m_names[i] = defs.Units[i].Name;
        }
    }
    return pick(defs, m_sorted, category, side);
}
