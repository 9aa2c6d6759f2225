#pragma once

#include <QByteArray>
#include <QString>

// Whether a file's text holds nothing of a profile: no Weight or Limit key
// ("Weight" or "Limit" in any case, followed by a blank, a tab or "=") and
// no header field ("Auth:" or "Name:"). Such a file still reads, every
// value 0, but it is most likely not what the user meant to open.
// A key counts only standing alone, not inside a longer word.
bool holdsNoProfileLine(const QByteArray &text);
// The same of a file's text; false when it cannot be read.
bool fileHoldsNoProfileLine(const QString &path);

// "'fileName' holds no Weight or Limit line; is it an AI profile?"
QString notAProfileMessage(const QString &fileName);

// For a file that was just read: the message, naming the file as the other
// messages of Open do, when it holds no profile line; else empty (also when
// it cannot be read again).
QString notAProfileNote(const QString &path);
