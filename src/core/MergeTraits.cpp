#include "core/MergeTraits.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/TextRules.h"

namespace {
const char *const kTraitWords[10] = {"Commanders", "Defenses",  "Aircraft", "Kbots",    "Navy",
                                     "Plants",     "Resources", "Specials", "Vehicles", "Workers"};
} // namespace

QList<QByteArray> mergeTraits(const Definitions &defs)
{
    QList<QByteArray> out;
    for (const char *side : {"Arm", "Core"})
        for (const char *word : kTraitWords)
            out.append(QByteArray(side) + ' ' + word);
    for (int r = 1; r <= defs.sideCount(); ++r) {
        const QByteArray &name = defs.Races[r].Name;
        if (QByteArray("ARM;CORE;COR;M").contains(upperCase(name)))
            continue;
        for (const char *word : kTraitWords)
            out.append(properCase(name) + ' ' + word);
    }
    return out;
}

void addParentAI(Definitions &defs)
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
