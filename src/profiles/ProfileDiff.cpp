/*
 * Compares two loaded catalogues by the text each would save, and copies chosen differences from
 * one to the other. profileDifferences builds the list, header fields first and then unit by unit;
 * the naming and summary functions put that list into words, and takeDifferences applies it to a
 * target. Counting units relies on the entries of one unit standing together, so a caller that
 * filters the list has to keep its order.
 */
#include "profiles/ProfileDiff.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "profiles/AiProfileWriter.h"

#include <algorithm>

namespace {

// The Parent AIs line's value as the writer prints it.
QByteArray parentsText(const QByteArray &parents)
{
    // Drops the last two characters. The max keeps the length from going negative for a text
    // shorter than that, such as an empty one.
    return parents.left(std::max<qsizetype>(0, parents.size() - 2));
}

QByteArray includeText(bool include)
{
    return include ? QByteArray("Build") : QByteArray("Don't Build");
}

} // namespace

std::vector<ProfileDifference> profileDifferences(const Definitions &a, const Definitions &b)
{
    std::vector<ProfileDifference> diffs;
    auto add = [&diffs](DiffField field, int unit, const QByteArray &name, int section,
                        const QByteArray &va, const QByteArray &vb) {
        if (va != vb)
            diffs.push_back(ProfileDifference{field, unit, name, section, va, vb});
    };
    add(DiffField::Name, 0, {}, -1, a.identity.caption, b.identity.caption);
    add(DiffField::Author, 0, {}, -1, a.identity.author, b.identity.author);
    add(DiffField::Parents, 0, {}, -1, parentsText(a.ParentAIs), parentsText(b.ParentAIs));

    // The smaller table bounds the loop, so units past its end are not compared. Units count from
    // 1, which leaves 0 free to mark a header field.
    const int n = std::min(a.unitCount(), b.unitCount());
    for (int i = 1; i <= n; ++i) {
        const UnitRecord &ua = a.Units[size_t(i)];
        const UnitRecord &ub = b.Units[size_t(i)];
        const int section = profileSectionOf(ua.TEDClass);
        add(DiffField::Include, i, ua.UnitName, section, includeText(ua.Include),
            includeText(ub.Include));
        // The save writes values only of included units in a section.
        if (section < 0 || (!ua.Include && !ub.Include))
            continue;
        add(DiffField::Weight, i, ua.UnitName, section, fileNumberText(ua.Weight),
            fileNumberText(ub.Weight));
        for (int p = 0; p < 3; ++p) {
            const int percent = a.OptionValues[size_t(optEasyLimit + p)];
            // The three Limit fields, and the options from optEasyLimit on, must stay in the order
            // easy, medium, hard: p = 1 picks LimitMedium and the second percentage. With one
            // percentage for both sides, only the units' own Limits can make a difference here.
            add(DiffField(int(DiffField::LimitEasy) + p), i, ua.UnitName, section,
                planCountText(planCount(percent, ua.Limit)),
                planCountText(planCount(percent, ub.Limit)));
        }
    }
    return diffs;
}

QString diffKindName(const ProfileDifference &d)
{
    return d.isHeader() ? QStringLiteral("header") : QStringLiteral("unit");
}

QString diffFieldName(DiffField field)
{
    // Indexed by the enum's value, so the order here must follow DiffField.
    static const char *const names[diffFieldCount] = {"Name",         "Author",    "Parent AIs",
                                                      "Include",      "Weight",    "Limit easy",
                                                      "Limit medium", "Limit hard"};
    return QString::fromLatin1(names[int(field)]);
}

QString diffSectionName(int section)
{
    if (section < 0 || section >= profileSectionCount)
        return QString();
    QString heading = QString::fromLatin1(profileSectionHeading(section));
    heading.remove(QLatin1Char('/'));
    return heading.trimmed();
}

int differingUnitCount(const std::vector<ProfileDifference> &diffs)
{
    int units = 0;
    // Only a change of unit is counted: entries for units 3, 3, 7 give 2, while 3, 7, 3 would give
    // 3.
    int last = 0;
    // The differences of one unit stand together.
    for (const ProfileDifference &d : diffs)
        if (!d.isHeader() && d.unit != last) {
            ++units;
            last = d.unit;
        }
    return units;
}

QString differencesSummary(const std::vector<ProfileDifference> &diffs)
{
    const auto header = std::count_if(diffs.begin(), diffs.end(),
                                      [](const ProfileDifference &d) { return d.isHeader(); });
    const qsizetype values = qsizetype(diffs.size()) - header;
    const int units = differingUnitCount(diffs);
    auto counted = [](qsizetype n, const char *one, const char *many) {
        return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
    };
    return QStringLiteral("%1: %2, %3 of %4")
        .arg(counted(qsizetype(diffs.size()), "difference", "differences"),
             counted(header, "header field", "header fields"), counted(values, "value", "values"),
             counted(units, "unit", "units"));
}

bool takeDifferences(Definitions &to, const Definitions &from,
                     const std::vector<ProfileDifference> &diffs)
{
    bool changed = false;
    for (const ProfileDifference &d : diffs) {
        // A unit beyond the end of either table is skipped without an error, which keeps both
        // lookups below in range.
        if (d.isHeader() || d.unit > to.unitCount() || d.unit > from.unitCount())
            continue;
        UnitRecord &u = to.Units[size_t(d.unit)];
        const UnitRecord &theirs = from.Units[size_t(d.unit)];
        switch (d.field) {
        case DiffField::Include:
            changed = changed || u.Include != theirs.Include;
            u.Include = theirs.Include;
            break;
        case DiffField::Weight:
            changed = changed || u.Weight != theirs.Weight;
            u.Weight = theirs.Weight;
            break;
        case DiffField::LimitEasy:
        case DiffField::LimitMedium:
        case DiffField::LimitHard:
            // Compared before the copy, which makes both sides equal. When a unit has entries for
            // several plans, the first copies the Limit and the later ones find nothing to change,
            // so changed has to hold on to an earlier true.
            changed = changed || u.Limit != theirs.Limit;
            u.Limit = theirs.Limit;
            break;
        default:
            break;
        }
    }
    return changed;
}
