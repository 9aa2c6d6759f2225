#pragma once

#include <QByteArray>

struct Definitions;

// Sets Include of every unit from the build-set file content, as opening a
// profile does (the program takes buildSetIncludes into its own state).
void applyBuildSet(Definitions &defs, const QByteArray &content);
