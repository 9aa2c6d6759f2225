#include "core/CategoryOrder.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/TextRules.h"

#include <algorithm>

std::vector<CategoryEntry> categoryOrder(const Definitions &defs, const Category &category,
                                         const QByteArray &side)
{
    // The keys are made once instead of at every comparison.
    struct Keyed {
        QByteArray key;
        QByteArray text;
        CategoryEntry entry;
    };
    std::vector<Keyed> keyed;
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[std::size_t(i)];
        if (!inCategory(u.TEDClass, category))
            continue;
        QByteArray text =
            properCase(u.Side) + ' ' + properCase(u.Name) + ';' + QByteArray::number(i);
        QByteArray key = upperCase(text);
        keyed.push_back(Keyed{std::move(key), std::move(text), CategoryEntry{i, u.Side == side}});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return a.key != b.key ? a.key < b.key : a.text < b.text;
    });
    std::vector<CategoryEntry> order;
    order.reserve(keyed.size());
    for (const Keyed &k : keyed)
        order.push_back(k.entry);
    return order;
}
