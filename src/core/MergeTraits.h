#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

struct Definitions;
class Progress;

// The traits a second parent offers: "Arm Commanders" ... "Core Workers",
// then ten for every further side whose upper-cased name does not occur in
// "ARM;CORE;COR;M".
QList<QByteArray> mergeTraits(const Definitions &defs);

// Records the second parent's name among the parents unless it occurs there
// already, ignoring case (an empty name always does).
void addParentAi(Definitions &defs);

// Copies Weight then Limit from MergeUnits for every unit of each checked
// trait: side word (up to the first blank) equal ignoring case, TEDClass
// inside the category's token list ignoring case. The bar advances once per
// trait, checked or not.
void mergeCheckedTraits(Definitions &defs, const QList<QPair<QByteArray, bool>> &traits,
                        Progress &progress);
