#pragma once

#include "profiles/ProfileFiles.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

struct Definitions;
enum class ProfileFormat;
class Progress;
class QIODevice;

// The number of the line at pos of the text, after its first keyLength
// bytes (the key and the unit's name) up to the line end, as the game
// writes numbers.
float lineNumberAt(const QByteArray &text, qsizetype pos, qsizetype keyLength);

struct UnitNames;

// How the line a value was taken from names its unit.
enum class ValueSource : char {
    None,       // no line: the value is 0
    OwnLine,    // the key at the line's start, the name whole, a number after it
    OtherName,  // the name begins a longer one
    MidLine,    // the key stands after something else on its line
    DigitsOnly, // its own line, but the rest is no number: read by its digits
};

// Where each unit's lines start, per name: the position of the key, -1 when
// there is none; and, once the values are read, how each came.
struct ProfileLines {
    std::vector<qsizetype> weightAt, limitAt;
    std::vector<ValueSource> weightHow, limitHow;
};

// What a read of a profile took, kept so its findings need no second read:
// the text and, for the game's AI text, the names as the reader grouped them
// and where each value came from.
struct ProfileRecord {
    ProfileRecord();
    ~ProfileRecord();
    ProfileRecord(ProfileRecord &&) noexcept;
    ProfileRecord &operator=(ProfileRecord &&) noexcept;

    QByteArray text;
    std::unique_ptr<UnitNames> names; // null for the other tool's profile
    ProfileLines lines;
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
    // The same, keeping the lines and how each value came in record.
    void find(const std::vector<QByteArray> &unitNames, const UnitNames &table,
              std::vector<float> *weights, std::vector<float> *limits, ProfileLines *record) const;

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

// Reads a profile in format into Units (not merging), as loadAiProfile or
// loadTessaryProfile does, and keeps what it took in record.
Result readProfileRecorded(Definitions &defs, const QString &path, ProfileFormat format,
                           Progress &progress, ProfileRecord *record);
Result readProfileRecorded(Definitions &defs, QIODevice &device, const QString &path,
                           ProfileFormat format, Progress &progress, ProfileRecord *record);

// The other tool's profile: one section "<UNITNAME>;" per unit with the keys
// Weight and Limit.
Result loadTessaryProfile(Definitions &defs, const QString &path, bool merge, Progress &progress);
Result loadTessaryProfile(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                          Progress &progress);
