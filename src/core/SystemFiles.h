#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QFile;

// The file calls that differ between systems, in one place: the POSIX form
// on Linux and the like, a portable Qt form where QUARNEL_PORTABLE_IO is
// set at build time (and in the test run that checks it).

// Reads at most maxBytes of a regular file into the start of buffer, which
// only ever grows, so one buffer serves many files. A pipe, device or folder
// of that name is never read, so it cannot block the caller. Returns the
// bytes read, or -1 when the file cannot be read or is not a regular file.
qint64 readRegularFile(const QByteArray &path, qint64 maxBytes, std::vector<char> &buffer);

// The names (as the file system holds them) of the regular files in folder,
// links to regular files included, for which wanted(name) is true; wanted is
// asked first, so names it refuses cost no look-up. Unsorted.
QList<QByteArray> listRegularFiles(const QString &folder,
                                   const std::function<bool(const QByteArray &)> &wanted);

// Reads exactly len bytes at pos of an open file without using its position,
// so several threads may read one file at once. False on a short read or an
// error.
bool readFileAt(QFile &file, qint64 pos, char *dst, qint64 len);
