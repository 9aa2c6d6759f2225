/*
 * Keeps the fixed table of unit categories and answers questions about it: lookup by caption,
 * membership of a unit class and the captions of the Type menu. There is one table, built on first
 * use and not changed afterwards, so pointers to its rows stay valid and a category can be
 * recognised by its address.
 */
#include "core/Categories.h"

#include "core/TextRules.h"

#include <algorithm>

const std::vector<Category> &categoryTable()
{
    // In CategoryId's order.
    static const std::vector<Category> table = {
        {"All", "CNSTR;TANK;SPECIAL;SHIP;WATER;ENERGY;METAL;PLANT;KBOT;FORT;VTOL;COMMANDER"},
        {"Commanders", "COMMANDER"},
        {"Aircraft", "VTOL"},
        {"Defenses", "FORT"},
        {"Kbots", "KBOT"},
        {"Plants", "PLANT"},
        {"Resources", "ENERGY;METAL;"},
        {"Navy", "SHIP;WATER"},
        {"Specials", "SPECIAL"},
        {"Vehicles", "TANK"},
        {"Workers", "CNSTR"},
    };
    return table;
}

// Compares addresses, not captions, so a copy of the All row does not count as All.
bool isAllCategory(const Category *category)
{
    return category == &categoryTable()[catAll];
}

QString menuCaption(const Category &category)
{
    return QLatin1Char('&') + QLatin1String(category.caption);
}

// The match is exact and minds case: "Kbots" and "&Kbots" are found, "kbots" gives nullptr.
const Category *findCategory(const QString &caption)
{
    for (const Category &c : categoryTable()) {
        if (caption == QLatin1String(c.caption) || caption == menuCaption(c))
            return &c;
    }
    return nullptr;
}

// A plain substring search, so part of a token matches as well: "PLAN" is in Plants. All is
// searched the same way, and a class that its list lacks is not in it.
bool inCategory(const QByteArray &tedClass, const Category &category)
{
    return QByteArrayView(category.tokens).contains(tedClass);
}

// "kbot" belongs to Kbots here but not in inCategory().
bool inCategoryIgnoringCase(const QByteArray &tedClass, const Category &category)
{
    return upperCase(QByteArray(category.tokens)).contains(upperCase(tedClass));
}

const std::vector<QString> &typeMenuCaptions()
{
    static const std::vector<QString> captions = [] {
        const std::vector<Category> &table = categoryTable();
        std::vector<QString> others;
        for (const Category &c : table)
            if (&c != &table[catAll])
                others.push_back(menuCaption(c));
        // Each caption starts with "&", so the sort goes by the letters after it. Menu positions
        // therefore differ from CategoryId: Navy is row 7 of the table but item 6 of the menu,
        // after All, the separator, Aircraft, Commanders, Defenses and Kbots.
        std::sort(others.begin(), others.end());
        std::vector<QString> menu = {menuCaption(table[catAll]), QString()};
        menu.insert(menu.end(), others.begin(), others.end());
        return menu;
    }();
    return captions;
}
