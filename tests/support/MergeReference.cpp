/*
 * Ticks merge traits by name and applies the ticked ones to the catalogue, both with plain nested
 * loops. A trait is a text paired with its tick.
 */
#include "MergeReference.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/TextRules.h"

void referenceMergeCheckedTraits(Definitions &defs, const QList<QPair<QByteArray, bool>> &traits,
                                 Progress &progress)
{
    for (const auto &trait : traits) {
        if (trait.second) {
            const QByteArray &text = trait.first;
            const int blank = text.indexOf(' ');
            // "ARM KBOT" splits into ARM and KBOT; without a blank the whole text is the side word
            // and the category word is empty.
            const QByteArray sideWord = upperCase(trimBlanks(blank < 0 ? text : text.left(blank)));
            const QByteArray categoryWord = blank < 0 ? QByteArray() : trimBlanks(text.mid(blank));
            const Category *category = findCategory(QString::fromLatin1(categoryWord));
            if (category) {
                for (int j = 1; j <= defs.unitCount(); ++j) {
                    UnitRecord &u = defs.Units[j];
                    if (upperCase(u.Side) == sideWord &&
                        upperCase(QByteArray(category->tokens)).contains(upperCase(u.TEDClass))) {
                        // Both lists share the unit number, so MergeUnits must reach as far as
                        // Units. A second matching trait copies the same values again.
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

qsizetype referenceCheckNamedTraits(QList<QPair<QByteArray, bool>> &traits,
                                    const QStringList &names)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &wanted = names[i];
        bool known = false;
        // The loop goes on after a match, so traits of equal name are all ticked.
        for (auto &t : traits) {
            if (fromCp1252(t.first).compare(wanted.trimmed(), Qt::CaseInsensitive) == 0) {
                t.second = true;
                known = true;
            }
        }
        // Names ahead of the unknown one stay ticked.
        if (!known)
            return i;
    }
    return -1;
}
