/*
 * Copies the flags buildSetIncludes works out into the units.
 */
#include "ApplyBuildSet.h"

#include "core/Definitions.h"
#include "profiles/BuildSet.h"

void applyBuildSet(Definitions &defs, const QByteArray &content)
{
    const std::vector<char> includes = buildSetIncludes(defs, content);
    // Units count from 1, the flags from 0.
    for (int i = 1; i <= defs.unitCount(); ++i)
        defs.Units[i].Include = includes[size_t(i - 1)];
}
