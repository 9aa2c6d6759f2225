#pragma once

#include "profiles/ProfileFiles.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct Definitions;
class Progress;
class QIODevice;

// The number of the line at pos of the upper-cased text, after its first
// keyLength bytes (the key and the unit's name) up to the line end.
float lineNumberAt(const QByteArray &upper, qsizetype pos, qsizetype keyLength, char separator);

// The Weight line of each unit anywhere in the text (the name may match the
// start of a longer name), and its Limit line in the hard plan (or anywhere
// when the text has no "plan hard"), else, for a name without small letters,
// before it; 0 when there is none. The text is upper-cased once and every
// name's lines are found in one pass.
struct UnitNames;

class ProfileLookup {
public:
    explicit ProfileLookup(const QByteArray &fileText);
    // Weights and limits of the names, in their order; table is built by the
    // caller from unitNames.
    void find(const std::vector<QByteArray> &unitNames, const UnitNames &table,
              std::vector<float> *weights, std::vector<float> *limits) const;

private:
    QByteArray m_upper;
};

// The text of a header field: after the first ":" at or after the first
// (case-sensitive) key up to the next "//", or to the end of the colon's
// line when no "//" follows; empty when the key is missing.
QByteArray headerField(const QByteArray &content, const QByteArray &key);

// Reads a game AI profile into Units (merge false: include flags from the
// build-set file beside path, then weights, limits, author and AI name) or
// into MergeUnits (merge true). On failure nothing is changed and the
// message names the file and the reason. The caller shows and closes the
// progress window.
Result loadAiProfile(Definitions &defs, const QString &path, bool merge, Progress &progress);
// The same with the profile's text from a device; path names it and locates
// its build-set file.
Result loadAiProfile(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                     Progress &progress);

// The other tool's profile: one section "<UNITNAME>;" per unit with the keys
// Weight and Limit.
Result loadTessaryProfile(Definitions &defs, const QString &path, bool merge, Progress &progress);
Result loadTessaryProfile(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                          Progress &progress);
