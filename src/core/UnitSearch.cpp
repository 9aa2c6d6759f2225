#include "core/UnitSearch.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/TextRules.h"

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
    if (search.isEmpty()) {
        found = candidates;
        return found;
    }
    for (int i : candidates)
        if (i >= 1 && i <= defs.unitCount() && search.matches(defs.Units[std::size_t(i)]))
            found.push_back(i);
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
    keyed.reserve(std::size_t(std::max(0, defs.unitCount())));
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[std::size_t(i)];
        keyed.push_back(Keyed{upperCase(u.Name), upperCase(u.Side), i});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.name != b.name)
            return a.name < b.name;
        if (a.side != b.side)
            return a.side < b.side;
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
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const Category *c = findCategory(captions[i]);
        if (c && !isAllCategory(c) && inCategory(tedClass, *c))
            return int(i);
    }
    const Category *all = &categoryTable()[catAll];
    return inCategory(tedClass, *all) ? 0 : -1;
}
