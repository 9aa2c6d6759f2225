#pragma once

#include "import/ImportSummary.h"

#include <QString>
#include <QStringList>

// Whether an import did anything worth telling: a file taken or replaced,
// or one skipped or not written. A run that found everything in place has
// nothing to say.
bool importSummaryTells(const ImportSummary &summary);

// What one skip reason means, for a person.
QString skipReasonText(SkipReason reason);

// One "what: count" line per count that is not 0: taken, replaced, left as
// they were, then each reason files were skipped.
QStringList importSummaryLines(const ImportSummary &summary);
