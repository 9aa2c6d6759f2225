#pragma once

#include "core/Definitions.h"

#include <QByteArray>
#include <QString>

// Catalogues for the profile tests, built in memory.
struct FixtureUnit {
    QByteArray unitName;
    QByteArray tedClass;
    float weight = 0;
    float limit = 0;
    bool include = true;
    QByteArray side = "ARM";
};

// Appends a unit to the catalogue, and its side to the sides when no side
// of that name (in any case) is there yet: the sides follow the order in
// which they first come.
void appendUnit(Definitions &defs, const UnitRecord &unit);

// Appends units to the catalogue (Build and Include as the loader sets them).
void addUnits(Definitions &defs, const std::vector<FixtureUnit> &units);

// The catalogue of the format's own example: a worker and a commander.
void exampleCatalogue(Definitions &defs);

// Eight units: excluded, lower-case class, fractional and negative limits,
// two parents.
void mixedCatalogue(Definitions &defs);

// Five units for profiles that draw findings: ARMCK and ARMCKX (a name
// that begins another), CORE's CORCA, ARMPW excluded and ARMODD, whose
// class has no section.
void findingsCatalogue(Definitions &defs);

// Reads a file of the test data; empty when it is missing.
QByteArray testData(const QString &relative);

// Converts LF line ends to CR LF.
QByteArray crlf(const QByteArray &text);

// The note Open and convert give a file just read that holds no profile line:
// the message naming the file as Open's messages do, else empty (also for a
// file that cannot be read).
QString notAProfileNote(const QString &path);
