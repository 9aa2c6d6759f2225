#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// The free-resource figure the category view watches while it builds: the
// share of memory still available, in percent, for each of the three pools
// (0 system, 1 graphics, 2 user), which on this platform are one and the
// same: MemAvailable of MemTotal.
using FreeResourceQuery = std::function<int(int pool)>;

// The percentage from the text of /proc/meminfo; -1 when it holds no usable
// MemTotal and MemAvailable.
int availableMemoryPercent(const QByteArray &meminfo);

// Reads the given file (by default /proc/meminfo). Where the figure cannot
// be had the answer is 100: nothing is known to be short.
int availableMemoryPercentOf(const QString &meminfoPath = QStringLiteral("/proc/meminfo"));

// The query of the running system. The file is read at most every 20 ms, so
// asking for three pools before each of thousands of panels costs little.
FreeResourceQuery systemFreeResources();
