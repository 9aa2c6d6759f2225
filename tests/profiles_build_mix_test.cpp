// The build mix's numbers: each side's weight divided over the save's
// sections (and the units in none), and each plan's limits summed as the
// save works them out.
#include "ProfileFixtures.h"

#include "core/Definitions.h"
#include "profiles/BuildMix.h"

#include <QtTest>
#include <cmath>

namespace {

// "SIDE CLASS WEIGHT LIMIT +" per unit, ";" between units; "-" excludes.
// Races follow the sides in the order they first come.
Definitions catalogue(const QString &units, const QString &percents)
{
    Definitions defs;
    for (const QString &entry : units.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        UnitRecord u;
        u.Side = f.at(0).toLatin1();
        u.TEDClass = f.at(1).toLatin1();
        u.Weight = f.at(2).toFloat();
        u.Limit = f.at(3).toFloat();
        u.Include = f.at(4) == QLatin1String("+");
        u.UnitName = u.Side + QByteArray::number(defs.unitCount() + 1);
        appendUnit(defs, u);
    }
    const QStringList p = percents.split(QLatin1Char(' '));
    for (int i = 0; i < buildMixPlans; ++i)
        defs.OptionValues[std::size_t(optEasyLimit + i)] = p.at(i).toInt();
    return defs;
}

const SideMix *sideNamed(const BuildMix &mix, const QByteArray &name)
{
    for (const SideMix &s : mix.sides)
        if (s.side == name)
            return &s;
    return nullptr;
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

} // namespace

class ProfilesBuildMixTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buckets_data();
    void buckets();
    void sidesInOrder();
    void headingsOfTheSave();
};

void ProfilesBuildMixTest::buckets_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("percents");
    QTest::addColumn<QByteArray>("side");
    // "bucket:units:weight:share:easy/medium/hard" per bucket that holds
    // units; every other bucket holds nothing. Bucket 10 is no section.
    QTest::addColumn<QString>("expected");

    QTest::newRow("shares of three sections")
        << "ARM KBOT 2 4 +;ARM TANK 1 4 +;ARM VTOL 1 3 +"
        << "50 75 100" << QByteArray("ARM") << "4:1:2:50:2/3/4 3:1:1:25:2/3/4 2:1:1:25:1/2/3";
    QTest::newRow("excluded units left out")
        << "ARM KBOT 2 4 +;ARM KBOT 5 9 -;ARM TANK 2 2 +;ARM HOVER 7 7 -"
        << "50 75 100" << QByteArray("ARM") << "4:1:2:50:2/3/4 3:1:2:50:1/1/2";
    QTest::newRow("classes outside the table and in other case: no section")
        << "ARM KBOT 3 1 +;ARM Kbot 0.5 1 +;ARM HOVER 0.5 5 +"
        << "50 75 100" << QByteArray("ARM") << "4:1:3:75:0/0/1 10:2:1:25:2/3/6";
    QTest::newRow("two classes of one section")
        << "CORE SHIP 1 2 +;CORE WATER 1 2 +;CORE ENERGY 1 2 +;CORE METAL 1 2 +"
        << "50 75 100" << QByteArray("CORE") << "5:2:2:50:2/2/4 7:2:2:50:2/2/4";
    QTest::newRow("plan counts rounded down per unit")
        << "ARM KBOT 1 3 +;ARM KBOT 1 3 +"
        << "50 33 10" << QByteArray("ARM") << "4:2:2:100:2/0/0";
    QTest::newRow("nothing included: no shares") << "ARM KBOT 2 2 -;ARM TANK 3 3 -"
                                                 << "50 75 100" << QByteArray("ARM") << "";
    QTest::newRow("all weights zero: shares zero, limits counted")
        << "ARM KBOT 0 3 +;ARM CNSTR 0 1 +"
        << "50 75 100" << QByteArray("ARM") << "4:1:0:0:1/2/3 0:1:0:0:0/0/1";
    QTest::newRow("another side apart")
        << "ARM KBOT 1 1 +;CORE TANK 3 3 +;arm PLANT 1 2 +"
        << "50 75 100" << QByteArray("ARM") << "4:1:1:50:0/0/1 8:1:1:50:1/1/2";
}

// Every bucket as the row says; every side's shares add up to 100 % (or
// are all 0 when its included units weigh nothing), and its unit count is
// that of its included units.
void ProfilesBuildMixTest::buckets()
{
    QFETCH(QString, units);
    QFETCH(QString, percents);
    QFETCH(QByteArray, side);
    QFETCH(QString, expected);

    const Definitions defs = catalogue(units, percents);
    const BuildMix mix = buildMix(defs);
    QCOMPARE(mix.planPercents[0], percents.section(QLatin1Char(' '), 0, 0).toInt());
    QCOMPARE(mix.planPercents[2], percents.section(QLatin1Char(' '), 2, 2).toInt());
    const SideMix *s = sideNamed(mix, side);
    QVERIFY(s);

    std::array<MixBucket, buildMixBuckets> want{};
    for (const QString &b : expected.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = b.split(QLatin1Char(':'));
        MixBucket &m = want[std::size_t(f.at(0).toInt())];
        m.units = f.at(1).toInt();
        m.weight = f.at(2).toDouble();
        m.share = f.at(3).toDouble();
        const QStringList plans = f.at(4).split(QLatin1Char('/'));
        for (int p = 0; p < buildMixPlans; ++p)
            m.planLimits[std::size_t(p)] = plans.at(p).toDouble();
    }
    for (int b = 0; b < buildMixBuckets; ++b) {
        const MixBucket &got = s->buckets[std::size_t(b)];
        const MixBucket &w = want[std::size_t(b)];
        const QByteArray where = "bucket " + QByteArray::number(b);
        QVERIFY2(got.units == w.units, where.constData());
        QVERIFY2(near(got.weight, w.weight), where.constData());
        QVERIFY2(near(got.share, w.share), where.constData());
        for (int p = 0; p < buildMixPlans; ++p)
            QVERIFY2(near(got.planLimits[std::size_t(p)], w.planLimits[std::size_t(p)]),
                     (where + " plan " + QByteArray::number(p)).constData());
    }

    for (const SideMix &each : mix.sides) {
        double shares = 0, weight = 0;
        int counted = 0;
        for (const MixBucket &b : each.buckets) {
            shares += b.share;
            weight += b.weight;
            counted += b.units;
        }
        QVERIFY(near(weight, each.totalWeight));
        QVERIFY(near(shares, each.totalWeight > 0 ? 100.0 : 0.0));
        int included = 0;
        for (int i = 1; i <= defs.unitCount(); ++i)
            included += defs.Units[std::size_t(i)].Include &&
                        sameSide(defs.Units[std::size_t(i)].Side, each.side);
        QCOMPARE(counted, included);
        QCOMPARE(each.units, included);
    }
}

// Sides of Races in their order, each once however units spell it; a side
// with nothing included still has its place; a side Races lacks comes
// after, as its first unit spells it.
void ProfilesBuildMixTest::sidesInOrder()
{
    Definitions defs = catalogue("CORE KBOT 1 1 +;ARM KBOT 1 1 -;Core TANK 2 2 +", "50 75 100");
    UnitRecord stray;
    stray.Side = "Gok";
    stray.TEDClass = "TANK";
    stray.Weight = 1;
    stray.Include = true;
    defs.Units.push_back(stray);

    const BuildMix mix = buildMix(defs);
    QCOMPARE(int(mix.sides.size()), 3);
    QCOMPARE(mix.sides[0].side, QByteArray("CORE"));
    QCOMPARE(mix.sides[0].units, 2);
    QVERIFY(near(mix.sides[0].totalWeight, 3));
    QCOMPARE(mix.sides[1].side, QByteArray("ARM"));
    QCOMPARE(mix.sides[1].units, 0);
    QCOMPARE(mix.sides[2].side, QByteArray("Gok"));
    QVERIFY(near(mix.sides[2].buckets[3].share, 100));

    QVERIFY(buildMix(Definitions()).sides.empty());
}

// The buckets are the save's sections: a class goes where the writer puts it.
void ProfilesBuildMixTest::headingsOfTheSave()
{
    QCOMPARE(QByteArray(profileSectionHeading(0)), QByteArray("/ Workers /"));
    QCOMPARE(QByteArray(profileSectionHeading(profileSectionOf("WATER"))),
             QByteArray("/ Ships, Sub, and Water-Units /"));
    QCOMPARE(QByteArray(profileSectionHeading(profileSectionCount - 1)),
             QByteArray("/ Specialized Units /"));
}

QTEST_GUILESS_MAIN(ProfilesBuildMixTest)
#include "profiles_build_mix_test.moc"
