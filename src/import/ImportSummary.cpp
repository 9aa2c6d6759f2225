#include "import/ImportSummary.h"

ImportSummary &ImportSummary::operator+=(const ImportSummary &other)
{
    taken += other.taken;
    replaced += other.replaced;
    unchanged += other.unchanged;
    writeFailures += other.writeFailures;
    for (std::size_t r = 0; r < kSkipReasons; ++r)
        skipped[r] += other.skipped[r];
    return *this;
}
