#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>

struct Definitions;
class Progress;

// The traits a second parent offers: "Arm Commanders" ... "Core Workers",
// then ten for every further side whose upper-cased name does not occur in
// "ARM;CORE;COR;M", once for each side whatever the case of its spellings.
QList<QByteArray> mergeTraits(const Definitions &defs);

// Records the second parent's name among the parents unless it occurs there
// already, ignoring case (an empty name always does).
void addParentAi(Definitions &defs);

// Ticks every trait whose text equals one of names (each trimmed) ignoring
// case as QString::compare does. Returns the index of the first name that
// equals no trait, or -1 when every name is known.
qsizetype checkNamedTraits(QList<QPair<QByteArray, bool>> &traits, const QStringList &names);

// Copies Weight then Limit from MergeUnits for every unit of each checked
// trait: side word (up to the first blank) equal ignoring case, TEDClass
// inside the category's token list ignoring case. The checked traits become
// one look-up by side built first, so the units are walked once however many
// are checked. The bar ends one step further per trait, checked or not; it
// is set and repainted at most a hundred times.
void mergeCheckedTraits(Definitions &defs, const QList<QPair<QByteArray, bool>> &traits,
                        Progress &progress);
