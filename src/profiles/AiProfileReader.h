#pragma once

#include "profiles/ProfileFiles.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct Definitions;
class Progress;
class QIODevice;

// The number of the line at pos of the text, after its first keyLength
// bytes (the key and the unit's name) up to the line end, as the game
// writes numbers.
float lineNumberAt(const QByteArray &text, qsizetype pos, qsizetype keyLength);

struct UnitNames;

// Where each unit's lines start, per name: the position of the key, -1 when
// there is none.
struct ProfileLines {
    std::vector<qsizetype> weightAt, limitAt;
};

// The Weight line of each unit anywhere in the text (the name may begin a
// longer name), and its Limit line in the hard plan (or anywhere when the
// text has no "plan hard"), else, for a name without small letters, before
// it; keys and names in any case. One walk over the text meets every key.
class ProfileLookup {
public:
    explicit ProfileLookup(const QByteArray &fileText);
    // The names are those the caller built the table from.
    ProfileLines lines(const UnitNames &table) const;
    // Their weights and limits, in their order; 0 when a line is missing.
    void find(const std::vector<QByteArray> &unitNames, const UnitNames &table,
              std::vector<float> *weights, std::vector<float> *limits) const;

private:
    QByteArray m_text;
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
