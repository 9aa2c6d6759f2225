/*
 * Adds up and judges the counts of an import, so that partial summaries can be merged with += and
 * then printed as one line or tested with failed().
 */
#include "import/ImportSummary.h"

#include <numeric>

int ImportSummary::skippedInAll() const
{
    return std::accumulate(skipped.begin(), skipped.end(), 0);
}

ImportSummary &ImportSummary::operator+=(const ImportSummary &other)
{
    taken += other.taken;
    replaced += other.replaced;
    unchanged += other.unchanged;
    writeFailures += other.writeFailures;
    for (std::size_t r = 0; r < kSkipReasons; ++r)
        skipped[r] += other.skipped[r];
    unreadable += other.unreadable;
    // The first reason is kept and a later one dropped, whereas the counts add up.
    if (stoppedBy.isEmpty())
        stoppedBy = other.stoppedBy;
    return *this;
}

bool ImportSummary::failed() const
{
    return writeFailures > 0 || unreadable > 0 || !stoppedBy.isEmpty();
}

QString importCountsLine(const ImportSummary &summary)
{
    // Each arg fills the lowest-numbered marker left, so the calls must follow the order of the
    // words.
    return QStringLiteral("Import: %1 new, %2 replaced, %3 unchanged, %4 left out, %5 not "
                          "written, %6 unreadable")
        .arg(summary.taken)
        .arg(summary.replaced)
        .arg(summary.unchanged)
        .arg(summary.skippedInAll())
        .arg(summary.writeFailures)
        .arg(summary.unreadable);
}
