#pragma once

#include <QByteArray>
#include <vector>

struct UnitNames;

// Whether the private-profile rules read every name as it is written (no
// blanks to trim around it), so the profile's table of them serves the
// build set too.
bool iniKeepsNames(const std::vector<QByteArray> &names);

// Include of each unit of names, in its order, from the build-set file
// content: the literal look-up's answers (excluded only by a first Set of the
// first section of its name that reads "DON'T BUILD;" in any case) in one
// pass. The names are as the private-profile rules trim them; the table is
// only read, so threads may share it.
std::vector<char> buildSetIncludes(const UnitNames &names, const QByteArray &content);
