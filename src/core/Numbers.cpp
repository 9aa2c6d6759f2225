#include "core/Numbers.h"

#include "core/TextRules.h"

#include <QLocale>
#include <QString>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

double roundHalfEven(double value)
{
    return std::nearbyint(value);
}

double intPart(double value)
{
    return std::floor(value);
}

float hundredths(float value)
{
    // A float times 100 is exact in a double, so only true halves round up.
    const double rounded = std::round(double(value) * 100.0) / 100.0;
    // Through text in the C locale, as the value reads back from its two decimals.
    return QByteArray::number(rounded, 'f', 2).toFloat();
}

QChar userDecimalSeparator()
{
    const QString dp = QLocale().decimalPoint();
    return dp.isEmpty() ? QChar('.') : dp.at(0);
}

QByteArray numberText(float value)
{
    return numberText(value, userDecimalSeparator());
}

QByteArray numberText(float value, QChar decimalSeparator)
{
    const double v = double(value);
    if (!std::isfinite(v))
        return std::isnan(v) ? QByteArray("NaN") : (v < 0 ? QByteArray("-Inf") : QByteArray("Inf"));
    if (v == 0.0)
        return QByteArray("0");
    // Seven significant digits, then laid out without an exponent.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(v));
    // buf: d.dddddde[+-]xx
    QByteArray digits;
    digits.append(buf[0]);
    digits.append(buf + 2, 6);
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    QByteArray intDigits, fracDigits;
    const int pointAt = exponent + 1; // digits before the separator
    if (pointAt <= 0) {
        intDigits = "0";
        fracDigits = QByteArray(-pointAt, '0') + digits;
    } else if (pointAt >= digits.size()) {
        intDigits = digits + QByteArray(pointAt - digits.size(), '0');
    } else {
        intDigits = digits.left(pointAt);
        fracDigits = digits.mid(pointAt);
    }
    QByteArray out;
    if (v < 0)
        out.append('-');
    out.append(intDigits);
    if (!fracDigits.isEmpty()) {
        out.append(toCp1252(QString(decimalSeparator)));
        out.append(fracDigits);
    }
    return out;
}

bool parseUserNumber(const QByteArray &text, double *value)
{
    return parseUserNumber(text, value, userDecimalSeparator());
}

bool parseUserNumber(const QByteArray &text, double *value, QChar decimalSeparator)
{
    const QByteArray sep = toCp1252(QString(decimalSeparator));
    int i = 0;
    const int n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    QByteArray canonical = negative ? "-" : "";
    int intDigits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        canonical.append(text[i++]);
        ++intDigits;
    }
    int fracDigits = 0;
    if (i < n && text.mid(i, sep.size()) == sep) {
        i += sep.size();
        canonical.append('.');
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            canonical.append(text[i++]);
            ++fracDigits;
        }
        if (fracDigits == 0)
            return false;
    }
    if (i != n || intDigits + fracDigits == 0)
        return false;
    if (value)
        *value = canonical.toDouble(); // C locale, whatever LC_NUMERIC says
    return true;
}

namespace {

// Longer texts go to Qt's converter: strtod follows the C library's locale,
// which QCoreApplication sets from the environment, so it would stop at the
// "." under a decimal comma locale.
double longDecimalValue(const char *text, qsizetype length)
{
    return QByteArray::fromRawData(text, length).toDouble();
}

// The value of the digits text[0, length) with its point at pointAt (or
// none: -1), read in place, correctly rounded: up to 15 digits the quotient
// of two exact doubles is the correctly rounded value itself. False when the
// long form is needed.
bool shortDecimal(const char *text, qsizetype length, qsizetype pointAt, bool negative,
                  double *value)
{
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t mantissa = 0;
    int digits = 0, fraction = -1;
    for (qsizetype i = 0; i < length; ++i) {
        if (i == pointAt) {
            fraction = 0;
            continue;
        }
        if (mantissa == 0 && text[i] == '0') {
            if (fraction >= 0)
                ++fraction;
            continue;
        }
        if (++digits > 15)
            return false;
        mantissa = mantissa * 10 + std::uint64_t(text[i] - '0');
        if (fraction >= 0)
            ++fraction;
    }
    if (fraction > 15)
        return false;
    double v = double(mantissa);
    if (fraction > 0)
        v /= powers[fraction];
    *value = negative ? -v : v;
    return true;
}

// The value of "[-]digits[.digits]", correctly rounded.
double decimalValue(const char *text, qsizetype length)
{
    const bool negative = length > 0 && text[0] == '-';
    const qsizetype start = negative ? 1 : 0;
    const void *point = std::memchr(text + start, '.', size_t(length - start));
    const qsizetype pointAt = point ? static_cast<const char *>(point) - (text + start) : -1;
    double v = 0;
    if (shortDecimal(text + start, length - start, pointAt, negative, &v))
        return v;
    return longDecimalValue(text, length);
}

} // namespace

// A double as a Single; values beyond its range saturate.
float toSingle(double value)
{
    if (value > double(FLT_MAX))
        return FLT_MAX;
    if (value < -double(FLT_MAX))
        return -FLT_MAX;
    return float(value);
}

// parseUserNumber() for the one-byte separator sep, without allocating:
// [+-]digits[sep digits] or [+-]sep digits.
bool userNumber(const char *t, qsizetype n, char sep, double *value)
{
    {
        // Checked in place first; most numbers need no copy.
        qsizetype i = 0;
        const bool negative = n > 0 && t[0] == '-';
        if (n > 0 && (t[0] == '+' || t[0] == '-'))
            ++i;
        const qsizetype start = i;
        qsizetype digits = 0, pointAt = -1;
        while (i < n && t[i] >= '0' && t[i] <= '9') {
            ++i;
            ++digits;
        }
        if (i < n && t[i] == sep) {
            pointAt = i - start;
            ++i;
            qsizetype fraction = 0;
            while (i < n && t[i] >= '0' && t[i] <= '9') {
                ++i;
                ++fraction;
            }
            if (fraction == 0)
                return false;
            digits += fraction;
        }
        if (i != n || digits == 0)
            return false;
        if (shortDecimal(t + start, n - start, pointAt, negative, value))
            return true;
    }
    char buf[128];
    std::string big;
    char *out = buf;
    if (n + 2 > qsizetype(sizeof buf)) {
        big.resize(size_t(n) + 2);
        out = big.data();
    }
    qsizetype i = 0, o = 0;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        if (t[i] == '-')
            out[o++] = '-';
        ++i;
    }
    qsizetype digits = 0;
    while (i < n && t[i] >= '0' && t[i] <= '9') {
        out[o++] = t[i++];
        ++digits;
    }
    if (i < n && t[i] == sep) {
        ++i;
        out[o++] = '.';
        qsizetype fraction = 0;
        while (i < n && t[i] >= '0' && t[i] <= '9') {
            out[o++] = t[i++];
            ++fraction;
        }
        if (fraction == 0)
            return false;
        digits += fraction;
    }
    if (i != n || digits == 0)
        return false;
    out[o] = '\0';
    *value = decimalValue(out, o);
    return true;
}

char separatorByte(QChar separator)
{
    const QByteArray b = toCp1252(QString(separator));
    return b.isEmpty() ? '.' : b.at(0);
}

float lineNumber(const char *rest, qsizetype length, char separator)
{
    qsizetype b = 0, e = length;
    trimBlanks(rest, b, e);
    double value = 0;
    if (userNumber(rest + b, e - b, separator, &value))
        return toSingle(value);
    std::string digits;
    for (qsizetype i = b; i < e; ++i)
        if (rest[i] >= '0' && rest[i] <= '9')
            digits += rest[i];
    return digits.empty() ? 0.0f : toSingle(decimalValue(digits.c_str(), qsizetype(digits.size())));
}
