/*
 * Changes the weight, limit or included mark of many units in one call and returns how many
 * changes were made. Weights and limits are first brought into the range set by the options, then
 * written through one shared loop that passes over unknown and excluded units. The included mark
 * has its own loop, because it must reach excluded units too.
 */
#include "core/UnitBulkEdits.h"

#include "core/Definitions.h"
#include "core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A whole position from 0 to top; NaN gives 0.
double position(double value, double top)
{
    if (std::isnan(value))
        return 0;
    // The inner clamp makes infinities finite before rounding. Raising a negative top to 0 keeps
    // the outer clamp's bounds in order, which std::clamp requires.
    return std::clamp(roundHalfEven(std::clamp(value, -1e18, 1e18)), 0.0, std::max(0.0, top));
}

bool same(float a, float b)
{
    // Comparing bits lets a NaN equal itself, so rewriting it is no change, while 0.0 and -0.0
    // count as different.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

UnitRecord *editable(Definitions &defs, int unit)
{
    // Unit numbers start at 1 and index Units directly, so 0 is refused.
    if (unit < 1 || unit > defs.unitCount())
        return nullptr;
    UnitRecord &u = defs.Units[std::size_t(unit)];
    return u.Include ? &u : nullptr;
}

template <typename Value> int setEach(Definitions &defs, const std::vector<int> &units, Value value)
{
    int changed = 0;
    for (int i : units) {
        if (UnitRecord *u = editable(defs, i)) {
            float &field = value.field(*u);
            // The new value is worked out from the record as it stands now, so a unit listed twice
            // is scaled twice by scaleWeights, but set only once by a fixed value.
            const float v = value(*u);
            if (!same(field, v)) {
                field = v;
                ++changed;
            }
        }
    }
    return changed;
}

} // namespace

float weightFor(const Definitions &defs, double number)
{
    const double top = double(std::max(0, int(defs.OptionValues[optWeightMax]))) * 100.0;
    // Works in hundredths: with a maximum of 5, 7.5 becomes 750, is held to 500 and gives 5.
    return float(position(number * 100.0, top) / 100.0);
}

float limitFor(const Definitions &defs, double number)
{
    const double top = double(std::max(0, int(defs.OptionValues[optLimitMax])));
    // NaN bypasses intPart and becomes 0 in position.
    return float(position(std::isnan(number) ? number : intPart(number), top));
}

int setWeights(Definitions &defs, const std::vector<int> &units, double number)
{
    struct {
        float w;
        float &field(UnitRecord &u) const { return u.Weight; }
        float operator()(const UnitRecord &) const { return w; }
    } value{weightFor(defs, number)};
    return setEach(defs, units, value);
}

int setLimits(Definitions &defs, const std::vector<int> &units, double number)
{
    struct {
        float l;
        float &field(UnitRecord &u) const { return u.Limit; }
        float operator()(const UnitRecord &) const { return l; }
    } value{limitFor(defs, number)};
    return setEach(defs, units, value);
}

int scaleWeights(Definitions &defs, const std::vector<int> &units, double factor)
{
    struct {
        const Definitions &defs;
        double factor;
        float &field(UnitRecord &u) const { return u.Weight; }
        float operator()(const UnitRecord &u) const
        {
            // Going through weightFor keeps each product in range; a NaN product gives 0.
            return weightFor(defs, double(u.Weight) * factor);
        }
    } value{defs, factor};
    return setEach(defs, units, value);
}

int setIncluded(Definitions &defs, const std::vector<int> &units, bool include)
{
    int changed = 0;
    for (int i : units) {
        // editable is not used here: it refuses excluded units, which could then not be included
        // again.
        if (i < 1 || i > defs.unitCount())
            continue;
        UnitRecord &u = defs.Units[std::size_t(i)];
        if (u.Include != include) {
            u.Include = include;
            ++changed;
        }
    }
    return changed;
}
