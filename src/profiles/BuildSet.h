#pragma once

#include "profiles/ProfileFiles.h"

#include <QByteArray>
#include <QHash>
#include <QString>

struct Definitions;

// The build-set file beside a profile: a final "." and three characters of
// the file name are replaced by ".set", any other name gets ".set" added.
// A profile that is itself named "*.set" gets ".set" added, so the two
// files never share a path.
QString BuildSetPath(const QString &profilePath);

// The build-set text of the catalogue, final CR LF included.
QByteArray BuildSetText(const Definitions &defs);

// Private-profile look-ups on a text read once: the same answers as
// iniValueIn, for many sections without reading the text again each time.
class IniIndex {
public:
    explicit IniIndex(const QByteArray &content);
    QByteArray value(const QByteArray &section, const QByteArray &key,
                     const QByteArray &defaultValue = "0") const;

private:
    QHash<QByteArray, QHash<QByteArray, QByteArray>> m_sections;
};

// Include of every unit from the build-set file content.
void applyBuildSet(Definitions &defs, const QByteArray &content);

// Reads the build-set file beside profilePath. *found is false when there is
// none (nothing to apply); a file that exists but cannot be read fails.
FileResult readBuildSet(const QString &profilePath, QByteArray *content, bool *found);

// Sets Include of every unit from the build-set file beside profilePath;
// without one nothing changes.
FileResult LoadBuildSet(Definitions &defs, const QString &profilePath);
