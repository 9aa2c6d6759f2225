#pragma once

#include <QByteArray>
#include <QChar>

// The number grammar: how numbers are written and read back, in the user's
// format and in profiles.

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

// A number as the user types it: "." or "," as the decimal mark (at most
// one), whatever the locale, in the grammar of parseUserNumber().
bool typedNumber(const QByteArray &text, double *value);

// A double as a single-precision number; values beyond its range saturate.
float toSingle(double value);

// The one number reader: parseUserNumber() for the one-byte separator, in
// place and without allocating. *value is set only on success.
bool userNumber(const char *text, qsizetype length, char separator, double *value);

// The first byte of the separator in Windows-1252 ("." when it has none).
char separatorByte(QChar separator);

// Numbers in profile files, as the game writes them whatever the locale:
// "." is the mark when writing; "." or "," (at most one) when reading.
QByteArray fileNumberText(float value);
bool fileNumber(const char *text, qsizetype length, double *value);

// The number at the rest of a Weight or Limit line in a profile: blanks and
// tabs removed at both ends, a valid number with either mark, else the
// number its digits form.
float lineNumber(const char *rest, qsizetype length);
