#pragma once

#include <QByteArray>
#include <QString>

// The look-ups by file name read the first 16 MiB of a file, as unit files
// are read: the keys they look for sit near the top.
constexpr qint64 kMaxLookupFileBytes = qint64(16) << 20;

// Finds the occurrence-th match of key (case-sensitive) in content, then
// returns the text between the first startDelimiter at or after it and the
// next endDelimiter. A search that finds nothing starts the next one from the
// beginning again, so occurrence 3 of a key that occurs once finds it.
// Returns false (and leaves *value alone) when no end delimiter follows;
// *value becomes empty when the key is not found.
bool keyValueIn(const QByteArray &content, const QByteArray &key, int occurrence,
                const QByteArray &startDelimiter, const QByteArray &endDelimiter,
                QByteArray *value);

// The same on a file read afresh. occurrence below 1 is raised to 1 (also in
// the caller's variable). An unreadable file reads as empty text.
bool readKeyValue(const QString &fileName, const QByteArray &key, int &occurrence,
                  const QByteArray &startDelimiter, const QByteArray &endDelimiter,
                  QByteArray *value);

// Private-profile look-up: section and key compared without regard to case,
// blanks around names removed, the first section and first key of a name
// win, the value trimmed and unquoted, at most 254 characters, "0" when the
// file, section or key is missing.
QByteArray readIniValue(const QByteArray &section, const QByteArray &key, const QString &fileName);
QByteArray iniValueIn(const QByteArray &content, const QByteArray &section, const QByteArray &key,
                      const QByteArray &defaultValue = "0");

// Reads at most maxBytes of a file; empty when it cannot be read.
QByteArray readFileHead(const QString &fileName, qint64 maxBytes);
