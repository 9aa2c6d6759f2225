/*
 * Turns an import's counts into text for a person. importSummaryTells decides whether there is
 * anything to report, and importSummaryLines writes the report, taking the wording of each skip
 * reason from skipReasonText. Both work from the summary alone and change nothing in it.
 */
#include "import/ImportSummaryText.h"

#include <QCoreApplication>
#include <numeric>

bool importSummaryTells(const ImportSummary &summary)
{
    const int skipped = std::accumulate(summary.skipped.begin(), summary.skipped.end(), 0);
    // The unchanged count is left out on purpose: 40 unchanged and nothing else sums to 0 and
    // tells nothing, while one unreadable archive is enough. A stopped run has all counts at 0, so
    // its reason is tested separately.
    return summary.taken + summary.replaced + summary.writeFailures + summary.unreadable + skipped >
               0 ||
           !summary.stoppedBy.isEmpty();
}

QString skipReasonText(SkipReason reason)
{
    // Every reason needs its text: a new one is named here by the compiler.
    switch (reason) {
    case SkipReason::NotPlainName:
        return QCoreApplication::translate("ImportSummaryText",
                                           "a name that could leave the Units folder");
    case SkipReason::TooLarge:
        return QCoreApplication::translate("ImportSummaryText", "larger than the cap for its kind");
    case SkipReason::PackageBound:
        return QCoreApplication::translate(
            "ImportSummaryText", "left out of a package that unpacks to more than its limit");
    case SkipReason::DecodeBudget:
        return QCoreApplication::translate("ImportSummaryText",
                                           "its archive's files would unpack to more than the cap");
    case SkipReason::Encrypted:
        return QCoreApplication::translate("ImportSummaryText",
                                           "encrypted (no password is asked for)");
    case SkipReason::NotUnitFile:
        return QCoreApplication::translate(
            "ImportSummaryText", "a package's file that is neither a unit file nor a picture");
    }
    // Reached only by a value outside the enumerators; a default label in the switch would silence
    // the compiler's warning about a missing case.
    return QCoreApplication::translate("ImportSummaryText", "another reason");
}

QStringList importSummaryLines(const ImportSummary &summary)
{
    QStringList lines;
    auto add = [&](int count, const QString &what) {
        // The label goes in first and the count fills the marker left, so a label must hold no
        // place marker of its own.
        if (count > 0)
            lines << QStringLiteral("%1: %2").arg(what).arg(count);
    };
    add(summary.taken, QCoreApplication::translate("ImportSummaryText", "Taken, new in Units"));
    add(summary.replaced,
        QCoreApplication::translate("ImportSummaryText", "Replaced with the source's bytes"));
    add(summary.unchanged, QCoreApplication::translate("ImportSummaryText", "Left as they were"));
    // The index doubles as the enum value, so SkipReason must number from 0 without gaps and
    // kSkipReasons must match its length.
    for (std::size_t r = 0; r < kSkipReasons; ++r)
        add(summary.skipped[r], QCoreApplication::translate("ImportSummaryText", "Skipped, %1")
                                    .arg(skipReasonText(static_cast<SkipReason>(r))));
    add(summary.writeFailures,
        QCoreApplication::translate("ImportSummaryText", "Skipped, could not be written"));
    add(summary.unreadable,
        QCoreApplication::translate("ImportSummaryText",
                                    "Archives and packages not read, or only in part"));
    // The reason is a whole sentence and goes last, without a count.
    if (!summary.stoppedBy.isEmpty())
        lines << summary.stoppedBy;
    return lines;
}
