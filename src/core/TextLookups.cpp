/*
 * Finds single values in text held in memory or in the head of a file. Two searches work on bytes:
 * one takes the text between two delimiters after a key, the other walks the lines of a sectioned
 * text. The functions given a file name load it afresh on each call, hand the bytes to one of
 * these searches and keep nothing between calls.
 */
#include "core/TextLookups.h"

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
    // Each search starts one byte past the last match. After a miss p is -1 and the next search
    // starts at 0 again: with a single match, occurrence 2 ends on the miss and occurrence 3 on
    // the match.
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
    // For "name=abc;" with key "name" and delimiters "=" and ";", p is 0, s is 4 and e is 8, so
    // mid(5, 3) gives "abc".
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

bool readKeyValue(const QString &fileName, const QByteArray &key, int &occurrence,
                  const QByteArray &startDelimiter, const QByteArray &endDelimiter,
                  QByteArray *value)
{
    if (occurrence < 1)
        occurrence = 1;
    const QByteArray content = readFileHead(fileName, kMaxLookupFileBytes);
    return keyValueIn(content, key, occurrence, startDelimiter, endDelimiter, value);
}

QByteArray iniValueIn(const QByteArray &content, const QByteArray &section, const QByteArray &key,
                      const QByteArray &defaultValue)
{
    const QByteArray wantSection = upperCase(trimIniBlanks(section));
    const QByteArray wantKey = upperCase(trimIniBlanks(key));
    bool inSection = false;
    bool sectionSeen = false;
    int pos = 0;
    const int n = content.size();
    while (pos < n) {
        int eol = content.indexOf('\n', pos);
        if (eol < 0)
            eol = n;
        // The trim also takes the CR of a CR LF line end, which would otherwise stay on the value.
        const QByteArray line = trimIniBlanks(content.mid(pos, eol - pos));
        pos = eol + 1;
        if (line.startsWith('[')) {
            if (inSection)
                break; // the first section of a name wins
            const int close = line.indexOf(']');
            // A header without "]" is named by the rest of its line.
            const QByteArray name = close < 0 ? line.mid(1) : line.mid(1, close - 1);
            inSection = !sectionSeen && upperCase(trimIniBlanks(name)) == wantSection;
            sectionSeen = sectionSeen || inSection;
            continue;
        }
        if (!inSection)
            continue;
        // The first "=" splits the line, so "a=b=c" gives the value "b=c". A key with nothing
        // after "=" gives an empty value, not defaultValue.
        const int eq = line.indexOf('=');
        if (eq < 0)
            continue;
        if (upperCase(trimIniBlanks(line.left(eq))) != wantKey)
            continue;
        QByteArray value = trimIniBlanks(line.mid(eq + 1));
        // One pair of like quotes goes after the outer trim, so blanks inside the quotes stay.
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
            value[value.size() - 1] == value[0])
            value = value.mid(1, value.size() - 2);
        return value.left(254);
    }
    return defaultValue;
}

QByteArray readIniValue(const QByteArray &section, const QByteArray &key, const QString &fileName)
{
    QByteArray content;
    if (!readRegularFile(fileName, kMaxLookupFileBytes, &content, PastMaximum::KeepHead))
        return QByteArray("0");
    return iniValueIn(content, section, key, "0");
}
