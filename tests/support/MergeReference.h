#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

struct Definitions;
class Progress;

// The merge as it first was, kept literally for the tests and benchmarks to
// compare the program's merge with: every checked trait walks every unit.
// Side word up to the first blank, equal ignoring case; TEDClass a part of
// the category's token list ignoring case, so an empty class is in every
// category. The bar advances once per trait.
void referenceMergeCheckedTraits(Definitions &defs, const QList<QPair<QByteArray, bool>> &traits,
                                 Progress &progress);

// The command line's trait names as it first ticked them: each name compared
// with every trait. Returns the index of the first name no trait equals, or
// -1 when all are known.
qsizetype referenceCheckNamedTraits(QList<QPair<QByteArray, bool>> &traits,
                                    const QStringList &names);
