/*
 * Draws three random numbers per unit and overwrites its Weight and Limit in place.
 */
#include "core/Randomize.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/TextRules.h"

#include <algorithm>
#include <cmath>

void randomizeUnits(Definitions &defs)
{
    const float weightMax = float(defs.OptionValues[optWeightMax]);
    for (int i = 1; i <= defs.unitCount(); ++i) {
        defs.Random.mixInTimeOfDay();
        const float r1 = float(defs.Random.next());
        const float r2 = float(defs.Random.next());
        const float r3 = float(defs.Random.next());
        UnitRecord &u = defs.Units[i];
        // Rounding could lift 10.996 to 11; the range stays below WeightMax + 1.
        u.Weight = std::min(hundredths(r1 * weightMax + 1.0f), hundredths(weightMax + 0.99f));
        // With r3 = 0.5 and r2 = 0.9 this gives 3 + 5 + 1 = 9; draws from 0 to below 1 keep it
        // within 1 to 11.
        u.Limit = float(std::floor(double(r3) * 6) + std::floor(double(r2) * 6) + 1);
    }
}
