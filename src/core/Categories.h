#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The fixed category vocabulary. A unit belongs to a category when its
// TEDClass occurs as a substring of the category's token list, so an empty
// class belongs to every category.
struct Category {
    const char *caption;     // "Kbots"
    const char *menuCaption; // "&Kbots"
    const char *tokens;      // "KBOT"
};

// In the order of the build set dialog: All, Commanders, Aircraft, ...
const std::vector<Category> &categoryTable();

// Looks a category up by its caption, with or without the "&"; nullptr if none.
const Category *findCategory(const QString &caption);

// Case-sensitive membership (category view, build set dialog).
bool inCategory(const QByteArray &tedClass, const Category &category);

// Membership with both texts upper-cased first (merge).
bool inCategoryIgnoringCase(const QByteArray &tedClass, const Category &category);

// Captions of the Type menu by menu index 0..11; index 1 is the separator ("").
const std::vector<QString> &typeMenuCaptions();
