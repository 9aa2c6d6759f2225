#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// The path as the user should see it in a message.
QString displayPath(const QString &path);

// The largest profile, other tool's profile or build-set file read. A
// profile of 32,767 units (the catalogue's limit) takes about 4 MiB, so this
// leaves room for long names and stray text while a reader, holding a few
// times its input, stays well inside memory.
constexpr qint64 kMaxProfileFileBytes = qint64(64) << 20;

// Reads a device to its end, at most kMaxProfileFileBytes; the failure (a
// read error or past that) names fileName and the reason.
Result readWhole(QIODevice &device, const QString &fileName, QByteArray *content);

// Reads a whole regular file of at most kMaxProfileFileBytes; the failure
// names the file and the reason.
Result readWholeFile(const QString &path, QByteArray *content);

// Writes bytes to a device; the failure names fileName and the reason.
Result writeWhole(QIODevice &device, const QByteArray &bytes, const QString &fileName);

// The file name without its extension: a final "." and three characters
// are removed, anything else stays.
QString baseNameOf(const QString &fileName);

// Texts with a bare LF ending a line as CR LF does.
// The position of the first line end at or after from, or text.size().
// A CR right before the LF belongs to the line end.
qsizetype lineEndAt(const QByteArray &text, qsizetype from);
// The text with every CR LF and every bare LF removed.
QByteArray withoutLineBreaks(const QByteArray &text);
