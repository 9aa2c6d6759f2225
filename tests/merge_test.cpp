/*
 * Checks the trait list, the merge of a parent's numbers, the record of parent names and the
 * randomizing of units against expected values written out by hand. Most tests start from
 * catalogue(), a small set of units whose own weight and limit are 1 and whose parent numbers
 * differ from that, so a changed value shows where it came from. Units and their parent numbers
 * sit in two lists under the same index, with the first unit at 1. The randomizing tests also fix
 * the seed and the clock before drawing, which makes their results repeatable.
 */
#include "TestSupport.h"

#include "core/Definitions.h"
#include "core/MergeTraits.h"
#include "core/Numbers.h"
#include "core/Randomize.h"

#include <QtTest>
#include <cmath>

namespace {
// w and l are the unit's own weight and limit, mw and ml the parent's. Both records must be
// appended together, or later units would be paired with another unit's parent numbers.
void addUnit(Definitions &d, const QByteArray &side, const QByteArray &cls, float w, float l,
             float mw, float ml)
{
    UnitRecord u;
    u.UnitName = side + cls;
    u.Side = side;
    u.TEDClass = cls;
    u.Weight = w;
    u.Limit = l;
    u.Include = true;
    d.Units.push_back(u);
    UnitRecord m;
    m.Weight = mw;
    m.Limit = ml;
    d.MergeUnits.push_back(m);
}

// Units: ARM KBOT, ARM "", ARM ENERGY, ARM METAL, ARM kbot, CORE KBOT, NEW KBOT, ARM SHIP, ARM SHI
Definitions catalogue()
{
    Definitions d;
    addUnit(d, "ARM", "KBOT", 1, 1, 5, 6);
    addUnit(d, "ARM", "", 1, 1, 7, 8);
    addUnit(d, "ARM", "ENERGY", 1, 1, 2, 3);
    addUnit(d, "ARM", "METAL", 1, 1, 4, 4);
    addUnit(d, "ARM", "kbot", 1, 1, 9, 9);
    addUnit(d, "CORE", "KBOT", 1, 1, 3, 3);
    addUnit(d, "NEW", "KBOT", 1, 1, 2, 2);
    // The lower-case side and the shortened class make this unit reachable only by a match that
    // ignores case and accepts part of a token. Its parent numbers of 0 also show that zero is
    // merged like other values.
    addUnit(d, "arm", "SHI", 1, 1, 0, 0);
    // The first entry is a placeholder, as sides count from 1. Races is set by hand here, so it
    // need not agree with the units: one unit's side is NEW while the race is NEW SIDE.
    d.Races = {SideRecord{},    SideRecord{"ARM"}, SideRecord{"CORE"}, SideRecord{"NEW SIDE"},
               SideRecord{"M"}, SideRecord{"COR"}, SideRecord{"gok"}};
    return d;
}
} // namespace

class MergeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void traitList();
    void traitListSidesWithoutRegardToCase();
    void mergeTraits_data();
    void mergeTraits();
    void parentNames();
    void randomizeRanges_data();
    void randomizeRanges();
    void randomizeDrawsDifferPerUnit();
};

void MergeTest::traitList()
{
    // The leading :: is needed because the test slot mergeTraits hides the function of the same
    // name inside this class.
    const QList<QByteArray> t = ::mergeTraits(catalogue());
    QCOMPARE(t.size(), 40); // 20 fixed, NEW SIDE and gok; M and COR add none
    QCOMPARE(t[0], QByteArray("Arm Commanders"));
    QCOMPARE(t[1], QByteArray("Arm Defenses"));
    // Each side fills a block of ten, so Arm ends at 9, Core starts at 10 and the first further
    // side at 20.
    QCOMPARE(t[9], QByteArray("Arm Workers"));
    QCOMPARE(t[10], QByteArray("Core Commanders"));
    QCOMPARE(t[20], QByteArray("New Side Commanders"));
    QCOMPARE(t[30], QByteArray("Gok Commanders"));
    QCOMPARE(t[39], QByteArray("Gok Workers"));
}

void MergeTest::traitListSidesWithoutRegardToCase()
{
    // A side spelt in two cases offers its traits once, named as first met;
    // the exclusion of ARM, CORE and their parts ignores case too.
    Definitions d = catalogue();
    d.Races = {SideRecord{},      SideRecord{"ARM"}, SideRecord{"Gok"},
               SideRecord{"arm"}, SideRecord{"GOK"}, SideRecord{"cor"},
               SideRecord{"gok"}, SideRecord{"New"}, SideRecord{"NEW"}};
    const QList<QByteArray> t = ::mergeTraits(d);
    QCOMPARE(t.size(), 40); // 20 fixed, Gok and New
    QCOMPARE(t[20], QByteArray("Gok Commanders"));
    QCOMPARE(t[29], QByteArray("Gok Workers"));
    QCOMPARE(t[30], QByteArray("New Commanders"));
    QCOMPARE(t[39], QByteArray("New Workers"));
}

void MergeTest::mergeTraits_data()
{
    QTest::addColumn<QByteArrayList>("checked");
    // Weight of units 1..8 after the merge.
    QTest::addColumn<QList<float>>("weights");
    QTest::newRow("nothing") << QByteArrayList{} << QList<float>{1, 1, 1, 1, 1, 1, 1, 1};
    // Units 1 and 5 match as KBOT and kbot, while the KBOT units of CORE and NEW keep their 1.
    QTest::newRow("arm kbots") << QByteArrayList{"Arm Kbots"}
                               << QList<float>{5, 7, 1, 1, 9, 1, 1, 1};
    QTest::newRow("resources") << QByteArrayList{"Arm Resources"}
                               << QList<float>{1, 7, 2, 4, 1, 1, 1, 1};
    QTest::newRow("core kbots") << QByteArrayList{"Core Kbots"}
                                << QList<float>{1, 1, 1, 1, 1, 3, 1, 1};
    // SHI is only part of a Navy token, yet unit 8 takes its parent weight of 0.
    QTest::newRow("part of a token")
        << QByteArrayList{"Arm Navy"} << QList<float>{1, 7, 1, 1, 1, 1, 1, 0};
    // Unit 7 has the side NEW and the class KBOT, and must stay untouched when the traits of NEW
    // SIDE are ticked.
    QTest::newRow("side word of two") << QByteArrayList{"New Side Kbots", "New Side Commanders"}
                                      << QList<float>{1, 1, 1, 1, 1, 1, 1, 1};
}

void MergeTest::mergeTraits()
{
    QFETCH(QByteArrayList, checked);
    QFETCH(QList<float>, weights);
    Definitions d = catalogue();
    QList<QPair<QByteArray, bool>> traits;
    for (const QByteArray &t : ::mergeTraits(d))
        traits.append({t, checked.contains(t)});
    RecordingProgress progress;
    progress.setMaximum(int(traits.size()));
    mergeCheckedTraits(d, traits, progress);
    // Unticked traits count towards the progress too: even the row that checks nothing must end at
    // 40.
    QCOMPARE(progress.value(), int(traits.size()));
    for (int i = 0; i < weights.size(); ++i) {
        QCOMPARE(d.Units[i + 1].Weight, weights[i]);
        // No parent weight in the catalogue is 1, so an expected weight of 1 means the unit was
        // not merged and its limit must still be 1 as well.
        const float limit = weights[i] == 1 ? 1.0f : d.MergeUnits[i + 1].Limit;
        QCOMPARE(d.Units[i + 1].Limit, limit);
        QVERIFY(d.Units[i + 1].Include);
    }
}

void MergeTest::parentNames()
{
    Definitions d;
    d.FileAIName = "Robot";
    addParentAi(d);
    addParentAi(d);
    QCOMPARE(d.ParentAIs, QByteArray("Robot, "));
    // "Bot" is already contained in "Robot", and "ROBO" below is too once case is ignored, so
    // neither is added. "Acid" is not contained and goes on the end with its own comma and blank.
    d.FileAIName = "Bot";
    addParentAi(d);
    QCOMPARE(d.ParentAIs, QByteArray("Robot, "));
    d.FileAIName = "";
    addParentAi(d);
    QCOMPARE(d.ParentAIs, QByteArray("Robot, "));
    d.FileAIName = "ROBO";
    addParentAi(d);
    QCOMPARE(d.ParentAIs, QByteArray("Robot, "));
    d.FileAIName = "Acid";
    addParentAi(d);
    QCOMPARE(d.ParentAIs, QByteArray("Robot, Acid, "));
}

void MergeTest::randomizeRanges_data()
{
    QTest::addColumn<int>("weightMax");
    QTest::addColumn<int>("limitMax");
    QTest::newRow("defaults") << 10 << 50;
    QTest::newRow("limit below the dice") << 10 << 3;
    QTest::newRow("ones") << 1 << 1;
    QTest::newRow("zeros") << 0 << 0;
    // The dice give limits from 1 to 11, so 11 is the smallest maximum that cuts nothing off.
    QTest::newRow("limit at the dice's top") << 2 << 11;
    QTest::newRow("largest") << 999 << 999;
}

void MergeTest::randomizeRanges()
{
    // Over many seeds every value stays within the options, as the sliders
    // show it and a re-read keeps it; the dice still reach the cap.
    QFETCH(int, weightMax);
    QFETCH(int, limitMax);
    QSet<float> limits;
    // Starting values outside the possible range, so the first weight drawn replaces both.
    float lowest = 1e9f, highest = -1.0f;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        Definitions d = catalogue();
        // An excluded unit is drawn for as well: in the row of zeros its starting weight of 1
        // would fail the upper bound below if it were skipped.
        d.Units[2].Include = false;
        d.OptionValues[optWeightMax] = weightMax;
        d.OptionValues[optLimitMax] = limitMax;
        d.Random.seed(seed);
        d.Random.timeOfDay = [seed] { return 1000u + seed; };
        for (int round = 0; round < 10; ++round) {
            randomizeUnits(d);
            for (int i = 1; i <= d.unitCount(); ++i) {
                const UnitRecord &u = d.Units[i];
                const QByteArray what = "weight " + QByteArray::number(u.Weight) + ", limit " +
                                        QByteArray::number(u.Limit);
                // The lower bound is 1 unless the maximum itself is 0, when the only value left is
                // 0.
                QVERIFY2(u.Weight >= std::min(1.0f, float(weightMax)), what);
                QVERIFY2(u.Weight <= float(weightMax), what);
                QVERIFY2(hundredths(u.Weight) == u.Weight, what); // two decimals
                QVERIFY2(u.Limit >= std::min(1, limitMax) && u.Limit <= float(limitMax), what);
                QVERIFY2(u.Limit == std::floor(u.Limit), what);
                limits.insert(u.Limit);
                lowest = std::min(lowest, u.Weight);
                highest = std::max(highest, u.Weight);
            }
            // Randomizing must not mark the definitions as modified.
            QVERIFY(!d.Modified);
        }
    }
    // The number of different limits is the dice's eleven or the smaller maximum: 50 gives 11, 3
    // gives 3, and 0 gives one, the limit 0 itself.
    QCOMPARE(int(limits.size()), std::max(1, std::min(11, limitMax)));
    QVERIFY(limits.contains(float(std::min(11, limitMax))));
    if (weightMax > 1) {
        // The extremes must come within a twentieth of the range from its ends: with a maximum of
        // 10, below 1.45 and above 9.55.
        QVERIFY(lowest < 1.0f + 0.05f * float(weightMax - 1));
        QVERIFY(highest > float(weightMax) - 0.05f * float(weightMax - 1));
    } else {
        QCOMPARE(lowest, float(weightMax));
        QCOMPARE(highest, float(weightMax));
    }
}

void MergeTest::randomizeDrawsDifferPerUnit()
{
    // Within one clock tick every unit still gets its own numbers, and a
    // fixed seed and clock repeat them.
    Definitions a = catalogue(), b = catalogue();
    for (Definitions *d : {&a, &b}) {
        d->Random.seed(99);
        // A clock that stands still means differences between units cannot come from the time.
        d->Random.timeOfDay = [] { return 5u; };
        randomizeUnits(*d);
    }
    QSet<float> weights;
    for (int i = 1; i <= a.unitCount(); ++i) {
        weights.insert(a.Units[i].Weight);
        QCOMPARE(a.Units[i].Weight, b.Units[i].Weight);
        QCOMPARE(a.Units[i].Limit, b.Units[i].Limit);
    }
    // Chance may give two units the same weight, so five different ones among the eight are
    // enough.
    QVERIFY(weights.size() > 4);
}

// This main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(MergeTest)
#include "merge_test.moc"
