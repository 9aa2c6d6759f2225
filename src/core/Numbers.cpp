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

namespace {

// The seven significant digits of v > 0, rounded as printf's "%.6e" rounds
// them (to nearest, a half to even), and the power of ten of the first.
void sevenDigits(double v, char digits[7], int *exponent)
{
    // From 0.01 up to 10^7 a float scaled to seven digits before the point
    // is exact in a double (24 + 27 bits), so rounding it is exact.
    static const double powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    int e = -3;
    if (v >= 1.0 && v < 1e7) {
        e = 0;
        while (v >= powers[e + 1])
            ++e;
    } else if (v < 1.0 && v * 10.0 >= 1.0) {
        e = -1;
    } else if (v < 1.0 && v * 100.0 >= 1.0) {
        e = -2;
    }
    if (e >= -2) {
        double n = std::nearbyint(v * powers[6 - e]);
        if (n >= 1e7) { // rounded up to the next power of ten
            n = 1e6;
            ++e;
        }
        auto whole = static_cast<std::uint32_t>(n);
        for (int i = 6; i >= 0; --i) {
            digits[i] = char('0' + whole % 10);
            whole /= 10;
        }
        *exponent = e;
        return;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", v);
    // buf: d.dddddde[+-]xx
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 6);
    *exponent = std::atoi(std::strchr(buf, 'e') + 1);
}

// The text of a finite value, the separator asked for only when there is a
// fraction.
template <typename Separator> QByteArray finiteText(double v, Separator separator)
{
    if (v == 0.0)
        return QByteArrayLiteral("0");
    char digits[7];
    int exponent = 0;
    sevenDigits(std::fabs(v), digits, &exponent);
    int count = 7;
    while (count > 1 && digits[count - 1] == '0')
        --count;
    // Laid out without an exponent.
    char out[64];
    int n = 0;
    if (v < 0)
        out[n++] = '-';
    const int pointAt = exponent + 1; // digits before the separator
    int fracFrom = 0;                 // first digit after the separator
    if (pointAt <= 0) {
        out[n++] = '0';
    } else {
        for (int i = 0; i < pointAt; ++i)
            out[n++] = i < count ? digits[i] : '0';
        fracFrom = pointAt;
    }
    if (fracFrom >= count)
        return QByteArray(out, n);
    QByteArray text(out, n);
    text.append(separator());
    text.append(QByteArray(std::max(0, -pointAt), '0'));
    text.append(digits + fracFrom, count - fracFrom);
    return text;
}

QByteArray nonFiniteText(double v)
{
    return std::isnan(v) ? QByteArray("NaN") : (v < 0 ? QByteArray("-Inf") : QByteArray("Inf"));
}

} // namespace

QByteArray numberText(float value)
{
    const double v = double(value);
    if (!std::isfinite(v))
        return nonFiniteText(v);
    return finiteText(v, [] { return toCp1252(QString(userDecimalSeparator())); });
}

QByteArray numberText(float value, QChar decimalSeparator)
{
    const double v = double(value);
    if (!std::isfinite(v))
        return nonFiniteText(v);
    return finiteText(v, [decimalSeparator] { return toCp1252(QString(decimalSeparator)); });
}

bool parseUserNumber(const QByteArray &text, double *value)
{
    return parseUserNumber(text, value, userDecimalSeparator());
}

bool parseUserNumber(const QByteArray &text, double *value, QChar decimalSeparator)
{
    double v = 0;
    if (!userNumber(text.constData(), text.size(), separatorByte(decimalSeparator), &v))
        return false;
    if (value)
        *value = v;
    return true;
}

namespace {

// The value of the digits text[0, length) with the separator at pointAt (-1:
// none), correctly rounded. Up to 15 digits and decimals the quotient of two
// exact doubles is that value itself. Longer texts go to Qt's converter:
// strtod follows the C library's locale, which QCoreApplication sets from the
// environment, so it would stop at the "." under a decimal comma locale.
double digitsValue(const char *text, qsizetype length, qsizetype pointAt, bool negative)
{
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::uint64_t mantissa = 0;
    int digits = 0;
    const qsizetype fraction = pointAt < 0 ? 0 : length - pointAt - 1;
    for (qsizetype i = 0; i < length && digits <= 15; ++i) {
        if (i == pointAt || (mantissa == 0 && text[i] == '0'))
            continue;
        ++digits;
        mantissa = mantissa * 10 + std::uint64_t(text[i] - '0');
    }
    if (digits <= 15 && fraction <= 15) {
        const double v = double(mantissa) / powers[fraction];
        return negative ? -v : v;
    }
    std::string canonical = negative ? "-" : "";
    canonical.append(text, size_t(length));
    if (pointAt >= 0)
        canonical[size_t(pointAt) + (negative ? 1 : 0)] = '.';
    return QByteArray::fromRawData(canonical.data(), qsizetype(canonical.size())).toDouble();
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

namespace {

// [+-]digits[mark digits] or [+-]mark digits, the mark one of two bytes
// (the same byte twice for one mark).
bool numberWithMark(const char *t, qsizetype n, char mark, char otherMark, double *value)
{
    const bool negative = n > 0 && t[0] == '-';
    const qsizetype start = n > 0 && (negative || t[0] == '+') ? 1 : 0;
    qsizetype i = start, digits = 0, pointAt = -1;
    for (; i < n; ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            ++digits;
        else if ((t[i] == mark || t[i] == otherMark) && pointAt < 0)
            pointAt = i - start;
        else
            break;
    }
    // A separator needs a digit after it.
    if (i != n || digits == 0 || pointAt == n - start - 1)
        return false;
    *value = digitsValue(t + start, n - start, pointAt, negative);
    return true;
}

// The value the digits of text[b, e) form, 0 when it has none.
float digitsOnly(const char *text, qsizetype b, qsizetype e)
{
    std::string digits;
    for (qsizetype i = b; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9')
            digits += text[i];
    return digits.empty()
               ? 0.0f
               : toSingle(digitsValue(digits.data(), qsizetype(digits.size()), -1, false));
}

} // namespace

bool userNumber(const char *t, qsizetype n, char sep, double *value)
{
    return numberWithMark(t, n, sep, sep, value);
}

bool typedNumber(const QByteArray &text, double *value)
{
    double v = 0;
    if (!numberWithMark(text.constData(), text.size(), '.', ',', &v))
        return false;
    if (value)
        *value = v;
    return true;
}

bool fileNumber(const char *t, qsizetype n, double *value)
{
    return numberWithMark(t, n, '.', ',', value);
}

QByteArray fileNumberText(float value)
{
    return numberText(value, QLatin1Char('.'));
}

char separatorByte(QChar separator)
{
    const QByteArray b = toCp1252(QString(separator));
    return b.isEmpty() ? '.' : b.at(0);
}

float lineNumber(const char *rest, qsizetype length)
{
    // Community profiles put a tab between the name and the value.
    qsizetype b = 0, e = length;
    while (b < e && (rest[b] == ' ' || rest[b] == '\t'))
        ++b;
    while (e > b && (rest[e - 1] == ' ' || rest[e - 1] == '\t'))
        --e;
    double value = 0;
    if (fileNumber(rest + b, e - b, &value))
        return toSingle(value);
    return digitsOnly(rest, b, e);
}
