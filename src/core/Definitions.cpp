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
