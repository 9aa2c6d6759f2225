#include "core/Categories.h"

#include "core/TextRules.h"

const std::vector<Category> &categoryTable()
{
    static const std::vector<Category> table = {
        {"All", "&All",
         "CNSTR;TANK;SPECIAL;SHIP;WATER;ENERGY;METAL;PLANT;KBOT;FORT;VTOL;COMMANDER"},
        {"Commanders", "&Commanders", "COMMANDER"},
        {"Aircraft", "&Aircraft", "VTOL"},
        {"Defenses", "&Defenses", "FORT"},
        {"Kbots", "&Kbots", "KBOT"},
        {"Plants", "&Plants", "PLANT"},
        {"Resources", "&Resources", "ENERGY;METAL;"},
        {"Navy", "&Navy", "SHIP;WATER"},
        {"Specials", "&Specials", "SPECIAL"},
        {"Vehicles", "&Vehicles", "TANK"},
        {"Workers", "&Workers", "CNSTR"},
    };
    return table;
}

const Category *findCategory(const QString &caption)
{
    for (const Category &c : categoryTable()) {
        if (caption == QLatin1String(c.caption) || caption == QLatin1String(c.menuCaption))
            return &c;
    }
    return nullptr;
}

bool inCategory(const QByteArray &tedClass, const Category &category)
{
    return QByteArray(category.tokens).contains(tedClass);
}

bool inCategoryIgnoringCase(const QByteArray &tedClass, const Category &category)
{
    return upperCase(QByteArray(category.tokens)).contains(upperCase(tedClass));
}

const std::vector<QString> &typeMenuCaptions()
{
    static const std::vector<QString> captions = {
        "&All",  "",        "&Aircraft",  "&Commanders", "&Defenses", "&Kbots",
        "&Navy", "&Plants", "&Resources", "&Specials",   "&Vehicles", "&Workers",
    };
    return captions;
}
