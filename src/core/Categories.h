#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The fixed category vocabulary. A unit belongs to a category when its
// TEDClass occurs as a substring of the category's token list, so an empty
// class belongs to every category.
struct Category {
    const char *caption; // "Kbots"; the Type menu's item is "&Kbots"
    const char *tokens;  // "KBOT"
};

// Positions in categoryTable(): the build set dialog's order.
enum CategoryId {
    catAll,
    catCommanders,
    catAircraft,
    catDefenses,
    catKbots,
    catPlants,
    catResources,
    catNavy,
    catSpecials,
    catVehicles,
    catWorkers,
};

// The one home of the captions, in the order of the build set dialog: All,
// Commanders, Aircraft, ...
const std::vector<Category> &categoryTable();

// The category that takes every unit class and asks before it is shown.
bool isAllCategory(const Category *category);

// The caption with its access key in the Type menu: "&Kbots", "A&ircraft".
QString menuCaption(const Category &category);

// Looks a category up by its caption, its access key marker ignored
// ("A&ircraft", "&Aircraft" and "Aircraft" alike); nullptr if none.
const Category *findCategory(const QString &caption);

// Case-sensitive membership (category view, build set dialog).
bool inCategory(const QByteArray &tedClass, const Category &category);

// Membership with both texts upper-cased first (merge).
bool inCategoryIgnoringCase(const QByteArray &tedClass, const Category &category);

// Captions of the Type menu by menu index 0..11: "&All", the separator (""),
// then the other categories in alphabetical order, no two with the same
// access key ("A&ircraft", as "&All" has the A).
const std::vector<QString> &typeMenuCaptions();
