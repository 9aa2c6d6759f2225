#pragma once

#include "profiles/ProfileFiles.h"

#include <QByteArray>
#include <vector>

#include <QString>

struct Definitions;

// The build-set file beside a profile: a final "." and three characters of
// the file name are replaced by ".set", any other name gets ".set" added.
// A profile that is itself named "*.set" gets ".set" added, so the two
// files never share a path.
QString buildSetPath(const QString &profilePath);

// The build-set text of the catalogue, final CR LF included.
QByteArray buildSetText(const Definitions &defs);

// Private-profile look-ups, the same answers as the literal iniValueIn, for
// every section and key (row by row: sections[0] with each key, then
// sections[1], ...), in one pass over the text, holding only the wanted names
// and the values found.
std::vector<QByteArray> iniValuesOf(const QByteArray &content,
                                    const std::vector<QByteArray> &sections,
                                    const std::vector<QByteArray> &keys,
                                    const QByteArray &defaultValue = "0");

// Include of every unit from the build-set file content, the first unit
// at 0.
std::vector<char> buildSetIncludes(const Definitions &defs, const QByteArray &content);

// Reads the build-set file beside profilePath. *found is false when there is
// none (nothing to apply); a file that exists but cannot be read fails.
Result readBuildSet(const QString &profilePath, QByteArray *content, bool *found);
