/*
 * Finds units by typed text, orders them by name and picks the type menu entry for a unit. The
 * typed text is converted and upper-cased once, then compared with a unit's name, unit name and
 * description. Units can be tested one at a time, or through an index that joins those fields,
 * already upper-cased, into one text for repeated searches. Both ways accept the same units and
 * keep the order of the list they were given. Unit numbers start at 1.
 */
#include "core/UnitSearch.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/TextRules.h"

#include <QByteArrayMatcher>
#include <algorithm>
#include <cstring>

UnitSearch::UnitSearch(const QString &typed)
{
    const QByteArray bytes = toCp1252(typed);
    // A character outside the code page comes back as "?"; it is in no
    // record, so it must not match a real "?".
    m_representable = fromCp1252(bytes) == typed;
    m_needle = upperCase(bytes);
}

namespace {

// needle (upper-cased) within text, upper-casing text as it goes.
bool containsFolded(const QByteArray &text, const QByteArray &needle)
{
    // The needle must not be empty; matches() answers that case before coming here.
    const qsizetype n = needle.size();
    const qsizetype last = text.size() - n;
    if (last < 0)
        return false;
    const auto &upper = upperCaseTable();
    const char *t = text.constData();
    const char *s = needle.constData();
    const char first = s[0];
    for (qsizetype i = 0; i <= last; ++i) {
        if (upper[uchar(t[i])] != first)
            continue;
        qsizetype k = 1;
        while (k < n && upper[uchar(t[i + k])] == s[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace

bool UnitSearch::matches(const UnitRecord &unit) const
{
    // This has to come before the search, because the needle now holds a "?" that the user never
    // typed.
    if (!m_representable)
        return false;
    if (m_needle.isEmpty())
        return true;
    return containsFolded(unit.Name, m_needle) || containsFolded(unit.UnitName, m_needle) ||
           containsFolded(unit.Description, m_needle);
}

std::vector<int> findUnits(const Definitions &defs, const std::vector<int> &candidates,
                           const UnitSearch &search)
{
    std::vector<int> found;
    // An empty search filters nothing, so the candidates come back as they are, without the range
    // check below.
    if (search.isEmpty()) {
        found = candidates;
        return found;
    }
    for (int i : candidates)
        if (i >= 1 && i <= defs.unitCount() && search.matches(defs.Units[std::size_t(i)]))
            found.push_back(i);
    return found;
}

UnitSearchIndex::UnitSearchIndex(const Definitions &defs, std::vector<int> order)
    : m_order(std::move(order))
{
    qsizetype size = 0;
    // Each number in the order is used directly as an index into Units, so the caller must pass
    // valid ones. The 3 counts the NUL after each field.
    for (int i : m_order) {
        const UnitRecord &u = defs.Units[std::size_t(i)];
        size += u.Name.size() + u.UnitName.size() + u.Description.size() + 3;
    }
    m_text.reserve(size);
    m_start.reserve(m_order.size() + 1);
    for (int i : m_order) {
        const UnitRecord &u = defs.Units[std::size_t(i)];
        // Fields "A", "B" and an empty one take five bytes with their NULs, so the next unit
        // starts at 5.
        m_start.push_back(m_text.size());
        for (const QByteArray *field : {&u.Name, &u.UnitName, &u.Description}) {
            m_text += upperCase(*field);
            m_text += '\0';
        }
    }
    // One extra entry marks the end of the last unit, which lets find() read m_start[k + 1] for
    // any unit.
    m_start.push_back(m_text.size());
}

std::vector<int> UnitSearchIndex::find(const Definitions &defs, const UnitSearch &search) const
{
    // The index is a copy of the texts made at construction, so later changes to the units are not
    // seen here; defs is used only for needles that hold a NUL.
    if (search.isEmpty())
        return m_order;
    if (!search.representable())
        return {};
    // The fields are kept apart by NULs; a text holding one could reach
    // across them, so it is matched field by field.
    if (search.needle().contains('\0'))
        return findUnits(defs, m_order, search);
    std::vector<int> found;
    const QByteArray &needle = search.needle();
    const QByteArrayMatcher matcher(needle);
    const char *text = m_text.constData();
    const qsizetype size = m_text.size();
    std::size_t k = 0; // the unit whose text is being searched
    qsizetype from = 0;
    while (from < size) {
        qsizetype hit = -1;
        if (needle.size() == 1) {
            const void *at = std::memchr(text + from, needle[0], std::size_t(size - from));
            hit = at ? static_cast<const char *>(at) - text : -1;
        } else {
            hit = matcher.indexIn(text, size, from);
        }
        if (hit < 0)
            break;
        // Hits come in order: the unit that holds this one is found by
        // walking on; the search goes on after that unit.
        while (m_start[k + 1] <= hit)
            ++k;
        found.push_back(m_order[k]);
        from = m_start[++k];
    }
    return found;
}

std::vector<int> unitsByName(const Definitions &defs)
{
    struct Keyed {
        QByteArray name;
        QByteArray side;
        int unit;
    };
    std::vector<Keyed> keyed;
    // A negative count would turn into a huge size when converted, hence the lower bound of 0.
    keyed.reserve(std::size_t(std::max(0, defs.unitCount())));
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[std::size_t(i)];
        // The folded keys are made once per unit here, not again in each comparison of the sort.
        keyed.push_back(Keyed{upperCase(u.Name), upperCase(u.Side), i});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.name != b.name)
            return a.name < b.name;
        if (a.side != b.side)
            return a.side < b.side;
        // std::sort does not keep equal elements in order, so the unit number settles ties and
        // makes the result repeatable.
        return a.unit < b.unit;
    });
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const Keyed &k : keyed)
        order.push_back(k.unit);
    return order;
}

int typeMenuIndexOf(const QByteArray &tedClass)
{
    const std::vector<QString> &captions = typeMenuCaptions();
    // The first specific category that fits wins. The all category is skipped here, since it could
    // otherwise hide a closer match, and is asked last: 0 if it holds the class, -1 if not.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const Category *c = findCategory(captions[i]);
        if (c && !isAllCategory(c) && inCategory(tedClass, *c))
            return int(i);
    }
    const Category *all = &categoryTable()[catAll];
    return inCategory(tedClass, *all) ? 0 : -1;
}
