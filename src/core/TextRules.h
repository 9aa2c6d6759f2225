#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// Text rules shared by every reader, writer and window. Texts in files are
// Windows-1252 bytes; these helpers work on those bytes.

// Windows-1252 letters: A-Z, a-z and the code page's letter pairs.
bool isUpperLetter(unsigned char c);
bool isLowerLetter(unsigned char c);
unsigned char toUpperByte(unsigned char c);
unsigned char toLowerByte(unsigned char c);

// Every byte's upper-case form, for loops that upper-case as they go.
const std::array<char, 256> &upperCaseTable();

QByteArray upperCase(const QByteArray &text);
QByteArray lowerCase(const QByteArray &text);

// First letter of the text and every letter after NUL, TAB, LF, VT, FF, CR or
// blank upper case, every other letter lower case; other bytes unchanged.
QByteArray properCase(const QByteArray &text);
// The same of text[0, length) written to out, which may be text itself;
// returns the end of what was written.
char *properCaseInto(const char *text, qsizetype length, char *out);

// Windows-1252 bytes <-> Unicode. A character the code page cannot hold
// becomes "?".
QString fromCp1252(const QByteArray &bytes);
QByteArray toCp1252(const QString &text);

// Case-blind comparison of file names as the file system lists them: bytes
// after upper-casing, ties broken by the raw bytes.
bool fileNameLess(const QByteArray &a, const QByteArray &b);

// True when name matches a pattern such as "*.fbi" or "*.gp?" without regard
// to case ("*" any run, "?" exactly one character).
bool wildcardMatch(const QByteArray &pattern, const QByteArray &name);

// Blanks (" " only) removed at both ends, as the profile header, the side and
// category words and the name check want them.
QByteArray trimBlanks(const QByteArray &text);
QString trimBlanks(const QString &text);
// The same on text[b, e) in place: b and e move inwards.
inline void trimBlanks(const char *text, qsizetype &b, qsizetype &e)
{
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
}

// Blanks and tabs removed at both ends and, at the end, CRs among them too:
// the trim of initialisation texts (section, key and value names).
QByteArray trimIniBlanks(const QByteArray &text);
inline void trimIniBlanks(const char *text, qsizetype &b, qsizetype &e)
{
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r'))
        --e;
}

// Where the file name of a path starts: after the last "/" or "" (0 when
// there is none).
qsizetype fileNameAt(const QString &path);

// The text after the last "/" or "", NULs removed.
QString fileNameOf(const QString &path);

// The text before the first NUL; a text without NUL loses its trailing blanks.
QByteArray stripAtNul(const QByteArray &text);
QString stripAtNul(const QString &text);

// One value of a tab-separated line: backslash, TAB, CR and LF escaped.
QString escapedField(QString text);
