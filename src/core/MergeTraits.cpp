#include "core/MergeTraits.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/TextRules.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {
// The categories a side offers, in the dialog's order.
const CategoryId kTraitCategories[] = {catCommanders, catDefenses, catAircraft,  catKbots,
                                       catNavy,       catPlants,   catResources, catSpecials,
                                       catVehicles,   catWorkers};

QByteArray traitWord(CategoryId id)
{
    return QByteArray(categoryTable()[std::size_t(id)].caption);
}

// A set of categories, one bit per entry of categoryTable().
using CategoryBits = quint32;

CategoryBits categoryBit(const Category *category)
{
    return CategoryBits(1) << (category - categoryTable().data());
}

// Whether the class belongs to one of the categories, by the merge's rule.
bool inAnyIgnoringCase(const QByteArray &tedClass, CategoryBits categories)
{
    const std::vector<Category> &table = categoryTable();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (((categories >> i) & 1) && inCategoryIgnoringCase(tedClass, table[i]))
            return true;
    return false;
}

// The (side, category) pairs of the checked traits as upper-cased side word
// to its categories. A trait whose category word names no category (a side
// of two words) adds none.
QHash<QByteArray, CategoryBits> checkedPairs(const QList<QPair<QByteArray, bool>> &traits,
                                             Progress &progress)
{
    QHash<QByteArray, CategoryBits> pairs;
    const int start = progress.value();
    const qsizetype repaintEvery = std::max<qsizetype>(1, (traits.size() + 99) / 100);
    for (qsizetype i = 0; i < traits.size(); ++i) {
        if (traits[i].second) {
            const QByteArray &text = traits[i].first;
            const int blank = text.indexOf(' ');
            const QByteArray sideWord = upperCase(blank < 0 ? text : text.left(blank));
            const QByteArray categoryWord = blank < 0 ? QByteArray() : trimBlanks(text.mid(blank));
            if (const Category *category = findCategory(QString::fromLatin1(categoryWord)))
                pairs[sideWord] |= categoryBit(category);
        }
        if ((i + 1) % repaintEvery == 0 || i + 1 == traits.size()) {
            progress.setValue(start + int(i + 1));
            progress.repaint();
        }
    }
    return pairs;
}

// The text as QString::compare(..., Qt::CaseInsensitive) sees it: each code
// point case-folded on its own, so two texts compare equal exactly when
// their folded forms are equal.
QString foldedText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const QChar *p = text.constData();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        char32_t c = p[i].unicode();
        if (p[i].isHighSurrogate() && i + 1 < n && p[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(p[i], p[i + 1]);
            ++i;
        }
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}
} // namespace

QList<QByteArray> mergeTraits(const Definitions &defs)
{
    QList<QByteArray> out;
    for (const char *side : {"Arm", "Core"})
        for (CategoryId id : kTraitCategories)
            out.append(QByteArray(side) + ' ' + traitWord(id));
    // A side spelt twice in other cases is one side: its traits come once.
    QSet<QByteArray> offered;
    for (int r = 1; r <= defs.sideCount(); ++r) {
        const QByteArray &name = defs.Races[r].Name;
        const QByteArray key = upperCase(name);
        if (QByteArray("ARM;CORE;COR;M").contains(key) || offered.contains(key))
            continue;
        offered.insert(key);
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

qsizetype checkNamedTraits(QList<QPair<QByteArray, bool>> &traits, const QStringList &names)
{
    // Folded name -> whether a trait equals it; one look-up per trait.
    QHash<QString, bool> found;
    for (const QString &name : names)
        found.insert(foldedText(name.trimmed()), false);
    for (auto &t : traits) {
        const auto it = found.find(foldedText(fromCp1252(t.first)));
        if (it != found.end()) {
            t.second = true;
            *it = true;
        }
    }
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!found.value(foldedText(names[i].trimmed())))
            return i;
    return -1;
}

void mergeCheckedTraits(Definitions &defs, const QList<QPair<QByteArray, bool>> &traits,
                        Progress &progress)
{
    const QHash<QByteArray, CategoryBits> pairs = checkedPairs(traits, progress);
    if (pairs.isEmpty())
        return;
    for (int j = 1; j <= defs.unitCount(); ++j) {
        UnitRecord &u = defs.Units[j];
        const auto it = pairs.constFind(upperCase(u.Side));
        if (it != pairs.constEnd() && inAnyIgnoringCase(u.TEDClass, *it)) {
            u.Weight = defs.MergeUnits[j].Weight;
            u.Limit = defs.MergeUnits[j].Limit;
        }
    }
}
