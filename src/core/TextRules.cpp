/*
 * Holds the byte-level rules for Windows-1252 text: case mapping, conversion to and from Unicode,
 * name ordering and matching, trimming and escaping. The case functions rest on two letter tests
 * and two byte mappings, which are turned into 256-entry tables where whole texts are converted.
 * Those tables are built on first use and only read afterwards; apart from them no state is kept
 * between calls.
 */
#include "core/TextRules.h"

#include <algorithm>

namespace {

// Unicode of 0x80..0x9F in Windows-1252; 0 marks the five unused bytes.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

bool isUpperLetter(unsigned char c)
{
    // 0xD7 is the multiplication sign in the middle of the accented capitals, as 0xF7 is the
    // division sign among the small letters. 0xDF (sharp s) passes neither test, so case changes
    // leave it alone.
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A ||
           c == 0x8C || c == 0x8E || c == 0x9F;
}

bool isLowerLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || c == 0x9A ||
           c == 0x9C || c == 0x9E || c == 0xFF;
}

unsigned char toUpperByte(unsigned char c)
{
    if (!isLowerLetter(c))
        return c;
    if (c == 0xFF)
        return 0x9F;
    // Only 0x9A, 0x9C and 0x9E reach this line from that range, as other bytes were returned
    // above. Their capitals lie 0x10 lower (0x9A to 0x8A), while the remaining letters lie 0x20
    // apart (0xE9 to 0xC9). 0xFF fits neither distance and is handled first.
    if (c >= 0x9A && c <= 0x9E)
        return c - 0x10;
    return c - 0x20;
}

unsigned char toLowerByte(unsigned char c)
{
    if (!isUpperLetter(c))
        return c;
    if (c == 0x9F)
        return 0xFF;
    if (c >= 0x8A && c <= 0x8E)
        return c + 0x10;
    return c + 0x20;
}

const std::array<char, 256> &upperCaseTable()
{
    // A local static is initialised once even when several threads make the first call together.
    static const auto table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = char(toUpperByte(uchar(c)));
        return t;
    }();
    return table;
}

QByteArray upperCase(const QByteArray &text)
{
    // Copies and upper-cases in one pass.
    const auto &table = upperCaseTable();
    QByteArray out(text.size(), Qt::Uninitialized);
    const char *s = text.constData();
    char *d = out.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        d[i] = table[uchar(s[i])];
    return out;
}

QByteArray lowerCase(const QByteArray &text)
{
    QByteArray out(text);
    // Looping by reference detaches out from text, so the caller's bytes stay as they were.
    for (char &ch : out)
        ch = char(toLowerByte(uchar(ch)));
    return out;
}

QByteArray properCase(const QByteArray &text)
{
    if (text.isEmpty())
        return text;
    QByteArray out(text.size(), Qt::Uninitialized);
    properCaseInto(text.constData(), text.size(), out.data());
    return out;
}

char *properCaseInto(const char *text, qsizetype length, char *out)
{
    static const auto lower = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = char(toLowerByte(uchar(c)));
        return t;
    }();
    const std::array<char, 256> &upper = upperCaseTable();
    bool wordStart = true;
    for (qsizetype i = 0; i < length; ++i) {
        // The byte is copied before out[i] is written, and wordStart is worked out from that copy;
        // this is what lets out be text itself.
        const uchar c = uchar(text[i]);
        out[i] = wordStart ? upper[c] : lower[c];
        // Only blanks, NUL and bytes 9 to 13 start a word, so "big-gun mk2" becomes "Big-gun Mk2":
        // the hyphen does not count.
        wordStart = c == 0 || c == ' ' || (c >= 9 && c <= 13);
    }
    return out + length;
}

QString fromCp1252(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    // Each byte gives exactly one QChar, so positions in the bytes and in the result agree.
    for (char ch : bytes) {
        const uchar c = uchar(ch);
        if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0)
            out.append(QChar(kHigh[c - 0x80]));
        else
            out.append(QChar(c)); // Latin-1, and the unused bytes as their own code
    }
    return out;
}

QByteArray toCp1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // The loop sees UTF-16 units, so a character stored as a surrogate pair becomes two "?".
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            // The second test takes the unused bytes back from the codes fromCp1252 gives them,
            // such as U+0081 to 0x81. A zero entry cannot match u in the first test, because u
            // below 0x80 was dealt with above.
            if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) {
                byte = char(0x80 + i);
                break;
            }
        }
        out.append(byte);
    }
    return out;
}

bool fileNameLess(const QByteArray &a, const QByteArray &b)
{
    const QByteArray ua = upperCase(a), ub = upperCase(b);
    // Names that differ only in case fall through to the raw bytes, so "A" sorts before "a" and
    // only identical names compare as equal.
    if (ua != ub)
        return ua < ub;
    return a < b;
}

namespace {
bool matchFrom(const char *p, const char *pe, const char *s, const char *se)
{
    while (p != pe) {
        if (*p == '*') {
            ++p;
            // The rest of the pattern is tried at each position of the name, the empty tail at se
            // included, so the end test must come after the attempt. For "*.gp?" and "map.gp3" the
            // attempts at "m", "a" and "p" fail and the one at ".gp3" succeeds.
            for (const char *t = s;; ++t) {
                if (matchFrom(p, pe, t, se))
                    return true;
                if (t == se)
                    return false;
            }
        }
        if (s == se)
            return false;
        if (*p != '?' && toUpperByte(uchar(*p)) != toUpperByte(uchar(*s)))
            return false;
        ++p;
        ++s;
    }
    // The pattern is used up here, so any name left over means no match.
    return s == se;
}
} // namespace

bool wildcardMatch(const QByteArray &pattern, const QByteArray &name)
{
    return matchFrom(pattern.constData(), pattern.constData() + pattern.size(), name.constData(),
                     name.constData() + name.size());
}

QByteArray stripAtNul(const QByteArray &text)
{
    const int at = text.indexOf('\0');
    // Blanks in front of a NUL are kept: only a text without NUL reaches the loop below.
    if (at >= 0)
        return text.left(at);
    int end = text.size();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.left(end);
}

QString stripAtNul(const QString &text)
{
    const int at = text.indexOf(QChar(0));
    if (at >= 0)
        return text.left(at);
    int end = text.size();
    while (end > 0 && text[end - 1] == QChar(' '))
        --end;
    return text.left(end);
}

QByteArray trimBlanks(const QByteArray &text)
{
    qsizetype b = 0, e = text.size();
    trimBlanks(text.constData(), b, e);
    return text.mid(b, e - b);
}

QString trimBlanks(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QByteArray trimIniBlanks(const QByteArray &text)
{
    qsizetype b = 0, e = text.size();
    trimIniBlanks(text.constData(), b, e);
    return text.mid(b, e - b);
}

qsizetype fileNameAt(const QString &path)
{
    // lastIndexOf gives -1 when a separator is absent, so a bare name starts at 0. A path ending
    // in a separator gives its own length, and fileNameOf then returns an empty name.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
}

QString fileNameOf(const QString &path)
{
    QString name = path.mid(fileNameAt(path));
    name.remove(QChar(0));
    return name;
}

QString escapedField(QString text)
{
    // Backslashes must be doubled first; done later, this would also double those that the other
    // replacements add. A TAB and a written backslash followed by "t" thus stay distinct.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}
