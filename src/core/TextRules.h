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

// Windows-1252 bytes <-> Unicode. A character the code page cannot hold
// becomes "?".
QString fromCp1252(const QByteArray &bytes);
QByteArray toCp1252(const QString &text);

// Conversion to a whole number: nearest, a half to the even neighbour.
double roundHalfEven(double value);

// Int(): the fraction cut off towards minus infinity.
double intPart(double value);

// A value as the pattern "###.##" writes it and it reads back: at most two
// decimals, a half of a hundredth going away from zero (0.625 gives 0.63).
float hundredths(float value);

// A single-precision number as text: at most seven significant digits, never
// exponent form, a separator only where there is a fraction, "0" before it
// below 1, a minus sign for negatives. The separator is the user's (QLocale).
QByteArray numberText(float value);
QByteArray numberText(float value, QChar decimalSeparator);

// The user's decimal separator (QLocale()).
QChar userDecimalSeparator();

// A valid number in the user's format: [+-]digits[sep digits] or
// [+-]sep digits, nothing else. Returns false for anything else.
bool parseUserNumber(const QByteArray &text, double *value);
bool parseUserNumber(const QByteArray &text, double *value, QChar decimalSeparator);

// Case-blind comparison of file names as the file system lists them: bytes
// after upper-casing, ties broken by the raw bytes.
bool fileNameLess(const QByteArray &a, const QByteArray &b);

// True when name matches a pattern such as "*.fbi" or "*.gp?" without regard
// to case ("*" any run, "?" exactly one character).
bool wildcardMatch(const QByteArray &pattern, const QByteArray &name);

// The text before the first NUL; a text without NUL loses its trailing blanks.
QByteArray stripAtNul(const QByteArray &text);
QString stripAtNul(const QString &text);
