#pragma once

#include <QByteArray>
#include <QString>

// Finds the occurrence-th match of key (case-sensitive) in content, then
// returns the text between the first startDelimiter at or after it and the
// next endDelimiter. A search that finds nothing starts the next one from the
// beginning again, so occurrence 3 of a key that occurs once finds it.
// Returns false (and leaves *value alone) when no end delimiter follows;
// *value becomes empty when the key is not found.
bool keyValueIn(const QByteArray &content, const QByteArray &key, int occurrence,
                const QByteArray &startDelimiter, const QByteArray &endDelimiter,
                QByteArray *value);

// Reads at most maxBytes of a file; empty when it cannot be read.
QByteArray readFileHead(const QString &fileName, qint64 maxBytes);
