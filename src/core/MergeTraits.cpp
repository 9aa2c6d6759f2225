#include "core/MergeTraits.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/TextRules.h"

namespace {
// The categories a side offers, in the dialog's order.
const CategoryId kTraitCategories[] = {catCommanders, catDefenses, catAircraft,  catKbots,
                                       catNavy,       catPlants,   catResources, catSpecials,
                                       catVehicles,   catWorkers};

QByteArray traitWord(CategoryId id)
{
    return QByteArray(categoryTable()[std::size_t(id)].caption);
}
} // namespace

QList<QByteArray> mergeTraits(const Definitions &defs)
{
    QList<QByteArray> out;
    for (const char *side : {"Arm", "Core"})
        for (CategoryId id : kTraitCategories)
            out.append(QByteArray(side) + ' ' + traitWord(id));
    for (int r = 1; r <= defs.sideCount(); ++r) {
        const QByteArray &name = defs.Races[r].Name;
        if (QByteArray("ARM;CORE;COR;M").contains(upperCase(name)))
            continue;
        for (CategoryId id : kTraitCategories)
            out.append(properCase(name) + ' ' + traitWord(id));
    }
    return out;
}

void addParentAi(Definitions &defs)
{
    // Compared ignoring case: Bot is taken as listed once Robot is.
    if (!upperCase(defs.ParentAIs).contains(upperCase(defs.FileAIName)))
        defs.ParentAIs += defs.FileAIName + ", ";
}

void mergeCheckedTraits(Definitions &defs, const QList<QPair<QByteArray, bool>> &traits,
                        Progress &progress)
{
    for (const auto &trait : traits) {
        if (trait.second) {
            const QByteArray &text = trait.first;
            const int blank = text.indexOf(' ');
            const QByteArray sideWord = upperCase(trimBlanks(blank < 0 ? text : text.left(blank)));
            const QByteArray categoryWord = blank < 0 ? QByteArray() : trimBlanks(text.mid(blank));
            // A word that names no category (a side of two words) takes no unit.
            const Category *category = findCategory(QString::fromLatin1(categoryWord));
            if (category) {
                for (int j = 1; j <= defs.unitCount(); ++j) {
                    UnitRecord &u = defs.Units[j];
                    if (upperCase(u.Side) == sideWord &&
                        inCategoryIgnoringCase(u.TEDClass, *category)) {
                        u.Weight = defs.MergeUnits[j].Weight;
                        u.Limit = defs.MergeUnits[j].Limit;
                    }
                }
            }
        }
        progress.setValue(progress.value() + 1);
        progress.repaint();
    }
}
