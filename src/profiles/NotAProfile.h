#pragma once

#include <QByteArray>
#include <QString>

// Both profile readers take any file: one that holds nothing they look for
// gives every unit 0 and no word. These tell such a file apart.

// True when the text holds what a profile reader takes: a key Weight or
// Limit in any case, standing alone and followed by a blank, a tab or "=",
// or a header field "Auth:" or "Name:".
bool looksLikeProfile(const QByteArray &text);

// "'X' holds no Weight or Limit line; is it an AI profile?", X named as the
// other messages about a file name it.
QString notAProfileMessage(const QString &path);

// For a file that was just read: the message when it does not look like a
// profile, else empty (also when it cannot be read again).
QString notAProfileNote(const QString &path);
