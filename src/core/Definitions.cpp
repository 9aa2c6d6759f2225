#include "core/Definitions.h"

#include "core/TextRules.h"

#include <QTime>

void RandomSource::mixInTimeOfDay()
{
    const std::uint32_t ms = std::uint32_t(QTime::currentTime().msecsSinceStartOfDay());
    std::seed_seq seq{std::uint32_t(m_engine()), ms};
    m_engine.seed(seq);
}

double RandomSource::next()
{
    // 32 random bits scaled into [0, 1); never 1.
    return double(m_engine()) / 4294967296.0;
}

QString Definitions::unitsDir() const
{
    return ProgramDir + QStringLiteral("Units");
}

bool isMainSide(const QByteArray &side)
{
    return QByteArray("ARM;CORE").contains(upperCase(side));
}
