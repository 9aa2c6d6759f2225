/*
 * Looks up a key's delimited value by plain byte search, and reads the head of a file, with a
 * failed read giving empty bytes.
 */
#include "TextLookups.h"

#include "core/FileReader.h"

#include "core/TextRules.h"

#include <QFile>

bool keyValueIn(const QByteArray &content, const QByteArray &key, int occurrence,
                const QByteArray &startDelimiter, const QByteArray &endDelimiter, QByteArray *value)
{
    if (occurrence < 1)
        occurrence = 1;
    // 0-based positions; -1 plays the part of "not found" (position 0).
    int p = -1;
    // With a single match, occurrence 2 ends at -1 and counts as not found; occurrence 3 searches
    // from 0 again.
    for (int i = 0; i < occurrence; ++i)
        p = content.indexOf(key, p + 1);
    if (p < 0) {
        if (value)
            value->clear();
        return true;
    }
    const int s = content.indexOf(startDelimiter, p);
    if (s < 0)
        return false;
    const int e = content.indexOf(endDelimiter, s);
    if (e < 0)
        return false;
    // Skips one byte after s, so startDelimiter has to be a single byte.
    if (value)
        *value = content.mid(s + 1, e - s - 1);
    return true;
}

QByteArray readFileHead(const QString &fileName, qint64 maxBytes)
{
    QByteArray data;
    if (!readRegularFile(fileName, maxBytes, &data, PastMaximum::KeepHead))
        return QByteArray();
    return data;
}
