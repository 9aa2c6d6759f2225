/*
 * Scans raw bytes for a sign of a profile, either a header field or a key standing alone, stops at
 * the first one found, and words the message for a file without one.
 */
#include "profiles/ProfileShape.h"

#include "core/TextRules.h"

#include <QCoreApplication>
#include <array>

namespace {

bool isWordByte(unsigned char c)
{
    return (c >= '0' && c <= '9') || c == '_' || isUpperLetter(c) || isLowerLetter(c);
}

// The upper-cased key at i, not inside a longer word, and followed by what
// ends a key in either format.
bool keyAt(const QByteArray &text, qsizetype i, const char *key, qsizetype length)
{
    // At least one byte must follow the key, so a text ending in "Weight" does not count; this
    // also keeps the read of text[i + length] below in range.
    if (i + length >= text.size())
        return false;
    if (i > 0 && isWordByte(uchar(text[i - 1])))
        return false;
    const std::array<char, 256> &upper = upperCaseTable();
    for (qsizetype k = 0; k < length; ++k)
        if (upper[uchar(text[i + k])] != key[k])
            return false;
    const char after = text[i + length];
    return after == ' ' || after == '\t' || after == '=';
}

} // namespace

bool holdsNoProfileLine(const QByteArray &text)
{
    // Unlike the keys, these match only in this exact case, and anywhere, even within a longer
    // word.
    if (text.contains("Auth:") || text.contains("Name:"))
        return false;
    const std::array<char, 256> &upper = upperCaseTable();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = upper[uchar(text[i])];
        if ((c == 'W' && keyAt(text, i, "WEIGHT", 6)) || (c == 'L' && keyAt(text, i, "LIMIT", 5)))
            return false;
    }
    return true;
}

QString notAProfileMessage(const QString &fileName)
{
    return QCoreApplication::translate("ProfileShape",
                                       "'%1' holds no Weight or Limit line; is it an AI profile?")
        .arg(fileName);
}
