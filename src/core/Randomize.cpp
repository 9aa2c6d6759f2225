/*
 * Gives each unit a random Weight and Limit from the generator in Definitions, capped by the two
 * maxima in OptionValues.
 */
#include "core/Randomize.h"

#include "core/Definitions.h"
#include "core/Numbers.h"

#include <algorithm>
#include <cmath>

void randomizeUnits(Definitions &defs)
{
    // Values the sliders can show and a re-read keeps: never above the maxima.
    const float weightMax = float(defs.OptionValues[optWeightMax]);
    const float limitMax = float(defs.OptionValues[optLimitMax]);
    for (int i = 1; i <= defs.unitCount(); ++i) {
        defs.Random.mixInTimeOfDay();
        const float r1 = float(defs.Random.next());
        const float r2 = float(defs.Random.next());
        const float r3 = float(defs.Random.next());
        UnitRecord &u = defs.Units[i];
        u.Weight = weightMax < 1.0f
                       ? weightMax
                       : std::min(hundredths(1.0f + r1 * (weightMax - 1.0f)), weightMax);
        // Works like two dice numbered 0 to 5, plus 1: r3 = 0.5 and r2 = 0.9 give 3 + 5 + 1 = 9,
        // which a limitMax of 5 cuts to 5.
        u.Limit =
            std::min(float(std::floor(double(r3) * 6) + std::floor(double(r2) * 6) + 1), limitMax);
    }
}
