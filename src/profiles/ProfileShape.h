#pragma once

#include <QByteArray>
#include <QString>

// Whether a file's text holds nothing of a profile: no Weight or Limit key
// ("Weight" or "Limit" in any case, followed by a blank, a tab or "=") and
// no header field ("Auth:" or "Name:"). Such a file still reads, every
// value 0, but it is most likely not what the user meant to open.
// A key counts only standing alone, not inside a longer word.
bool holdsNoProfileLine(const QByteArray &text);

// "'fileName' holds no Weight or Limit line; is it an AI profile?"
QString notAProfileMessage(const QString &fileName);
