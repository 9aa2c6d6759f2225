/*
 * Draws random numbers and settles how side names compare: the comparison ignores case, and the
 * lookup in the table of sides builds on it, so that one side goes by one spelling.
 */
#include "core/Definitions.h"

#include "core/TextRules.h"

#include <QTime>

void RandomSource::mixInTimeOfDay()
{
    const std::uint32_t ms =
        timeOfDay ? timeOfDay() : std::uint32_t(QTime::currentTime().msecsSinceStartOfDay());
    std::seed_seq seq{std::uint32_t(m_engine()), ms};
    m_engine.seed(seq);
}

double RandomSource::next()
{
    // 24 random bits: exact as a float too, so never rounds up to 1.
    return double(m_engine() >> 8) / 16777216.0;
}

QString Definitions::unitsDir() const
{
    return ProgramDir + QStringLiteral("Units");
}

bool isMainSide(const QByteArray &side)
{
    return QByteArray("ARM;CORE").contains(upperCase(side));
}

bool sameSide(const QByteArray &a, const QByteArray &b)
{
    // The sizes must be compared first, as the loop indexes b by a's length.
    if (a.size() != b.size())
        return false;
    const std::array<char, 256> &upper = upperCaseTable();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (upper[uchar(a[i])] != upper[uchar(b[i])])
            return false;
    return true;
}

QByteArray sideName(const Definitions &defs, const QByteArray &side)
{
    // Starts at 1 because element 0 is an unused record; the first match wins.
    for (std::size_t r = 1; r < defs.Races.size(); ++r)
        if (sameSide(defs.Races[r].Name, side))
            return defs.Races[r].Name;
    return side;
}
