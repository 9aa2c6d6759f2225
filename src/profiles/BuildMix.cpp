/*
 * Adds up the catalogue's included units into per-side, per-section buckets, in one pass over the
 * units and a second over the sides for the shares. Sections and counts come from profileSectionOf
 * and planCount, which the profile text also uses, so the two agree.
 */
#include "profiles/BuildMix.h"

#include "core/Definitions.h"
#include "core/TextRules.h"

#include <QHash>

BuildMix buildMix(const Definitions &defs)
{
    BuildMix mix;
    for (int p = 0; p < buildMixPlans; ++p)
        mix.planPercents[std::size_t(p)] = defs.OptionValues[std::size_t(optEasyLimit + p)];

    // Sides by their upper-case name: a side is one however units spell it.
    QHash<QByteArray, int> sideIndex;
    auto sideOf = [&](const QByteArray &side) {
        const QByteArray key = upperCase(side);
        const auto found = sideIndex.constFind(key);
        if (found != sideIndex.constEnd())
            return *found;
        // The size before push_back is the position the new side gets.
        const int index = int(mix.sides.size());
        sideIndex.insert(key, index);
        mix.sides.push_back(SideMix{sideName(defs, side)});
        return index;
    };
    for (int r = 1; r <= defs.sideCount(); ++r)
        sideOf(defs.Races[std::size_t(r)].Name);

    // Units of one side mostly come together: the last side is looked up once.
    QByteArray lastSide;
    int lastIndex = -1;
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[std::size_t(i)];
        if (!u.Include)
            continue;
        // The lastIndex test makes the first unit look its side up even when its Side is empty and
        // so equals the initial lastSide.
        if (lastIndex < 0 || u.Side != lastSide) {
            lastSide = u.Side;
            lastIndex = sideOf(u.Side);
        }
        // Taken only after sideOf, which may grow mix.sides and move its elements.
        SideMix &side = mix.sides[std::size_t(lastIndex)];
        const int section = profileSectionOf(u.TEDClass);
        MixBucket &b = side.buckets[std::size_t(section < 0 ? noProfileSection : section)];
        ++b.units;
        b.weight += double(u.Weight);
        // Each count is rounded down before it is added: two units of Limit 5 at 50 percent give 2
        // + 2 = 4, not 5.
        for (int p = 0; p < buildMixPlans; ++p)
            b.planLimits[std::size_t(p)] += planCount(mix.planPercents[std::size_t(p)], u.Limit);
        ++side.units;
        side.totalWeight += double(u.Weight);
    }

    for (SideMix &side : mix.sides)
        if (side.totalWeight != 0)
            for (MixBucket &b : side.buckets)
                b.share = 100.0 * b.weight / side.totalWeight;
    return mix;
}
