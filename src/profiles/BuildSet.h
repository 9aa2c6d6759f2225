#pragma once

#include "profiles/ProfileFiles.h"

#include <QByteArray>
#include <memory>
#include <vector>

class NameTable;
#include <QString>

struct Definitions;

// The build-set file beside a profile: a final "." and three characters of
// the file name are replaced by ".set", any other name gets ".set" added.
// A profile that is itself named "*.set" gets ".set" added, so the two
// files never share a path.
QString buildSetPath(const QString &profilePath);

// The build-set text of the catalogue, final CR LF included.
QByteArray buildSetText(const Definitions &defs);

// Private-profile look-ups on a text read once: the same answers as
// iniValueIn, for many sections without reading the text again each time.
class IniIndex {
public:
    explicit IniIndex(const QByteArray &content);
    ~IniIndex();
    QByteArray value(const QByteArray &section, const QByteArray &key,
                     const QByteArray &defaultValue = "0") const;
    // True when "Set" of the section (a unit name) reads "DON'T BUILD;" in
    // any case: the one look-up the build set needs, without copies.
    bool excludes(const QByteArray &unitName) const;

private:
    // One key line of a section read: offsets into the text. The lines of a
    // section are chained in file order, so the first key of a name wins.
    struct Entry {
        qsizetype keyAt, keyLength, valueAt, valueLength;
        int next;
    };
    int entryOf(int section, const char *upperKey, qsizetype length) const;

    QByteArray m_content;
    QByteArray m_upper;                    // key names are compared in this copy
    std::unique_ptr<NameTable> m_sections; // the first section of each name
    std::vector<Entry> m_entries;
    std::vector<int> m_first, m_last; // per section: its first and last entry, or -1
};

// The values IniIndex::value gives for every section and key (row by row:
// sections[0] with each key, then sections[1], ...), in one pass over the
// text, holding only the wanted names and the values found.
std::vector<QByteArray> iniValuesOf(const QByteArray &content,
                                    const std::vector<QByteArray> &sections,
                                    const std::vector<QByteArray> &keys,
                                    const QByteArray &defaultValue = "0");

// Include of every unit from the build-set file content.
void applyBuildSet(Definitions &defs, const QByteArray &content);
// The same with a table of the units' trimmed upper-case names built by the
// caller; groupOf holds each unit's group, 0-based.
void applyBuildSet(Definitions &defs, const QByteArray &content, const NameTable &units,
                   const std::vector<int> &groupOf);

// Reads the build-set file beside profilePath. *found is false when there is
// none (nothing to apply); a file that exists but cannot be read fails.
Result readBuildSet(const QString &profilePath, QByteArray *content, bool *found);

// Sets Include of every unit from the build-set file beside profilePath;
// without one nothing changes.
Result loadBuildSet(Definitions &defs, const QString &profilePath);
