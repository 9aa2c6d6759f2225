/*
 * Keeps the fixed unit categories in one table and answers questions about it: which entry a
 * caption names, whether a unit class falls under an entry, and how the Type menu words each one.
 * The menu captions are derived from the table once, on first use; lookups strip the access keys
 * before comparing.
 */
#include "core/Categories.h"

#include "core/AccessKeys.h"
#include "core/TextRules.h"

#include <QCoreApplication>
#include <algorithm>

const std::vector<Category> &categoryTable()
{
    // In CategoryId's order. The captions are English here (they match the
    // menus' settings and searches); the window translates them on show.
    static const std::vector<Category> table = {
        {QT_TRANSLATE_NOOP("Category", "All"),
         "CNSTR;TANK;SPECIAL;SHIP;WATER;ENERGY;METAL;PLANT;KBOT;FORT;VTOL;COMMANDER"},
        {QT_TRANSLATE_NOOP("Category", "Commanders"), "COMMANDER"},
        {QT_TRANSLATE_NOOP("Category", "Aircraft"), "VTOL"},
        {QT_TRANSLATE_NOOP("Category", "Defenses"), "FORT"},
        {QT_TRANSLATE_NOOP("Category", "Kbots"), "KBOT"},
        {QT_TRANSLATE_NOOP("Category", "Plants"), "PLANT"},
        {QT_TRANSLATE_NOOP("Category", "Resources"), "ENERGY;METAL;"},
        {QT_TRANSLATE_NOOP("Category", "Navy"), "SHIP;WATER"},
        {QT_TRANSLATE_NOOP("Category", "Specials"), "SPECIAL"},
        {QT_TRANSLATE_NOOP("Category", "Vehicles"), "TANK"},
        {QT_TRANSLATE_NOOP("Category", "Workers"), "CNSTR"},
    };
    return table;
}

bool isAllCategory(const Category *category)
{
    // Compares addresses, not contents: a copy of the All entry does not count, and a null pointer
    // gives false.
    return category == &categoryTable()[catAll];
}

QString menuCaption(const Category &category)
{
    const QLatin1String plain(category.caption);
    // The separator's empty caption is skipped; only a caption absent from the menu falls through
    // to a plain leading "&".
    for (const QString &caption : typeMenuCaptions())
        if (!caption.isEmpty() && withoutAccessKey(caption) == plain)
            return caption;
    return QLatin1Char('&') + plain;
}

const Category *findCategory(const QString &caption)
{
    const QString plain = withoutAccessKey(caption);
    for (const Category &c : categoryTable()) {
        if (plain == QLatin1String(c.caption))
            return &c;
    }
    return nullptr;
}

bool inCategory(const QByteArray &tedClass, const Category &category)
{
    return QByteArrayView(category.tokens).contains(tedClass);
}

bool inCategoryIgnoringCase(const QByteArray &tedClass, const Category &category)
{
    // A class "Vtol" is found in "VTOL" here, while inCategory misses it.
    return upperCase(QByteArray(category.tokens)).contains(upperCase(tedClass));
}

const std::vector<QString> &typeMenuCaptions()
{
    static const std::vector<QString> captions = [] {
        const std::vector<Category> &table = categoryTable();
        std::vector<QString> others;
        for (const Category &c : table)
            if (&c != &table[catAll])
                others.push_back(QLatin1String(c.caption));
        // Sorting comes before the keys are handed out, since each key depends on what earlier
        // items took.
        std::sort(others.begin(), others.end());
        // Each item its own access key, handed out in the menu's order.
        QString taken;
        // All goes first and takes A, so Aircraft, next in line, moves on to I; the other items
        // get their first letter.
        std::vector<QString> menu = {withAccessKey(QLatin1String(table[catAll].caption), &taken),
                                     QString()};
        for (const QString &caption : others)
            menu.push_back(withAccessKey(caption, &taken));
        return menu;
    }();
    return captions;
}
