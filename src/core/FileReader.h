#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

class QFile;

// Every file the program reads comes through here: only regular files are
// read (a pipe would hang, a device never ends), opening never blocks, and
// every read is bounded by the bytes actually read, not by the size a file
// reports (0 for /dev/zero or a pipe).

// How a read treats a file longer than its maximum.
enum class PastMaximum {
    Fail,     // an error naming the file and the maximum
    KeepHead, // the first maxBytes bytes, as if the file ended there
};

// Where a read failed, for readers with messages of their own.
struct ReadFailure {
    enum Stage { Open, Read, TooLarge } stage = Open;
    QString reason; // the cause alone: "it is a pipe, not a file"
};

// Reads a regular file whole, at most maxBytes. Failures name the file and
// the cause: "Could not open 'x': it is a pipe, not a file.".
Result readRegularFile(const QString &path, qint64 maxBytes, QByteArray *content,
                       PastMaximum past = PastMaximum::Fail, ReadFailure *failure = nullptr);

// Opens a regular file for reading into file (for readers that seek).
Result openRegularFile(const QString &path, QFile &file, ReadFailure *failure = nullptr);

// True when path (links followed) is a regular file; *reason says what it is
// otherwise.
bool isRegularFile(const QString &path, QString *reason = nullptr);

// What stands at a path that is not a regular file, as a message says it
// ("it is a pipe, not a file"); mode as stat() gives it.
QString notAFileReason(unsigned mode);

// A byte count as a message gives a maximum ("64 MiB").
QString byteSizeText(qint64 bytes);
