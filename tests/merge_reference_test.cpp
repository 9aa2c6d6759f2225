// The merge and the command line's trait names against their literal first
// forms (tests/support/MergeReference), over generated catalogues: sides in
// every case, of two words, blank and with letters outside ASCII; classes
// that are part of a token, span two tokens or are empty; traits the list
// never offers.
#include "MergeReference.h"
#include "TestSupport.h"

#include "core/Definitions.h"
#include "core/MergeTraits.h"
#include "core/TextRules.h"

#include <QtTest>
#include <random>

namespace {

// The entries with bytes above 0x7F include pairs such as "\xC5gir" and "\xE5GIR", one name in two
// cases under code page 1252, which ASCII case rules would not fold together. "M" and "COR" are
// parts of ARM and CORE.
const char *const kSides[] = {"ARM",      "arm",       "Arm",     "CORE",    "core", "NEW SIDE",
                              "new side", "M",         "COR",     "gok",     "GOK",  "",
                              " lead",    "tab\tside", "\xC5gir", "\xE5GIR", "\xFF", "\x9F",
                              "\x8A\x9A", "stra\xDF",  "\xB5u",   "S1",      "S2",   "s3"};

// "Y;M" and "ER;METAL" occur in "ENERGY;METAL;" only across a semicolon, so they tell a search
// through the whole text from a comparison token by token.
const char *const kClasses[] = {"KBOT",          "kbot",      "",          "SHI",        "SHIP",
                                "Y;M",           ";",         "TANK",      "cnstr",      "X",
                                "ENERGY;METAL;", "VTOL",      "COMMANDER", "COMMANDERS", "FORT",
                                "plant",         "SPECIAL",   "WATER",     "ER;METAL",   "k",
                                "ALL",           "SHIP;WATER"};

// Texts a caller may hand in that the list never holds.
const char *const kOddTraits[] = {
    "Arm  Kbots", "Arm",        " Kbots", "Arm &Kbots",     "ARM KBOTS",      "Arm All",
    "Arm Kbots ", "Gok\tKbots", "",       "Arm Side Kbots", "New Side Kbots", "tab\tside Navy"};

template <std::size_t N> const char *pick(const char *const (&pool)[N], std::mt19937 &random)
{
    // The distribution includes both its ends, hence N - 1. N comes from the array's type, so a
    // pool can grow without a count to update.
    return pool[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// units units, each of a side and class from the pools, sides listed as
// first met; the second parent's numbers differ from every unit's own.
Definitions generatedCatalogue(std::mt19937 &random, int units)
{
    Definitions d;
    std::uniform_int_distribution<int> number(0, 999);
    QSet<QByteArray> listed;
    for (int i = 1; i <= units; ++i) {
        UnitRecord u;
        u.UnitName = "U" + QByteArray::number(i);
        u.Side = pick(kSides, random);
        // Every seventh unit gets one of forty made-up sides, GEN0 to GEN39, which lengthens the
        // trait list: 300 units contain 42 such units.
        if (i % 7 == 0)
            u.Side = "GEN" + QByteArray::number(number(random) % 40);
        u.TEDClass = pick(kClasses, random);
        // A unit's own numbers are below zero and the parent's are zero or more, so a merged
        // weight never equals the one it replaced. Unit 5 starts at weight -6 and limit -7; its
        // parent weight lies between 0 and 99.9.
        u.Weight = -1.0f - float(i);
        u.Limit = -2.0f - float(i);
        u.Include = i % 3 != 0;
        d.Units.push_back(u);
        UnitRecord m;
        m.Weight = float(number(random)) / 10;
        m.Limit = float(number(random));
        d.MergeUnits.push_back(m);
        // The set is keyed by the upper-case spelling, so after "Arm" a later "ARM" adds no second
        // race and Races keeps the spelling met first.
        if (!listed.contains(upperCase(u.Side))) {
            listed.insert(upperCase(u.Side));
            d.Races.push_back(SideRecord{u.Side});
        }
    }
    return d;
}

// Ticks each offered trait with probability share, then scatters the odd texts among them, ticked
// by the same chance. A share of 0 ticks none and 1 ticks all, odd ones included.
QList<QPair<QByteArray, bool>> tickedTraits(const Definitions &d, std::mt19937 &random,
                                            double share)
{
    std::bernoulli_distribution ticked(share);
    QList<QPair<QByteArray, bool>> traits;
    for (const QByteArray &t : mergeTraits(d))
        traits.append({t, ticked(random)});
    // The size is read again for each insertion and counts as a valid position, so a text may land
    // anywhere from the front to behind the last entry.
    for (const char *t : kOddTraits)
        traits.insert(std::uniform_int_distribution<qsizetype>(0, traits.size())(random),
                      {QByteArray(t), ticked(random)});
    return traits;
}

// A name the user might type for a trait: letters in another case, blanks
// around, or a letter that folds to the same one ("ſ" for "s", the Kelvin
// sign for "k").
QString typedName(const QByteArray &trait, std::mt19937 &random)
{
    QString name = fromCp1252(trait);
    std::uniform_int_distribution<int> kind(0, 5);
    for (QChar &c : name) {
        // Three of the six equally likely outcomes leave the letter alone, so about half of a name
        // stays as spelt.
        switch (kind(random)) {
        case 0:
            c = c.toUpper();
            break;
        case 1:
            c = c.toLower();
            break;
        // U+212B is the Angstrom sign, whose lower case is the same letter as 0xE5.
        case 2:
            if (c == QLatin1Char('s'))
                c = QChar(0x017F);
            else if (c == QLatin1Char('k') || c == QLatin1Char('K'))
                c = QChar(0x212A);
            else if (c == QChar(0xE5))
                c = QChar(0x212B);
            break;
        default:
            break;
        }
    }
    // One draw for the whole name: a sixth are padded, a third gain or lose a character, half
    // stay. A shortened name can still be a real one, as "Arm Kbots " becomes "Arm Kbots".
    switch (kind(random)) {
    case 0:
        return QStringLiteral("  ") + name + QStringLiteral(" \t");
    case 1:
        return name + QStringLiteral("x"); // no trait of that name
    case 2:
        return name.left(name.size() - 1);
    default:
        return name;
    }
}

} // namespace

// Qt Test runs the private slots as tests and takes the rows for a slot from the one with _data
// added to its name.
class MergeReferenceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mergeMatchesReference_data();
    void mergeMatchesReference();
    void namedTraitsMatchReference_data();
    void namedTraitsMatchReference();
};

void MergeReferenceTest::mergeMatchesReference_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("share"); // of the traits ticked
    QTest::newRow("none ticked") << 1u << 300 << 0.0;
    QTest::newRow("a few ticked") << 2u << 300 << 0.05;
    QTest::newRow("half ticked") << 3u << 300 << 0.5;
    QTest::newRow("all ticked") << 4u << 300 << 1.0;
    QTest::newRow("small, half") << 5u << 12 << 0.5;
    QTest::newRow("large, a third") << 6u << 3000 << 0.33;
}

void MergeReferenceTest::mergeMatchesReference()
{
    QFETCH(unsigned, seed);
    QFETCH(int, units);
    QFETCH(double, share);
    for (int round = 0; round < 8; ++round) {
        // Rows never share a generator seed: row seed 2 gives 2000 to 2007, row seed 3 starts at
        // 3000.
        std::mt19937 random(seed * 1000 + unsigned(round));
        const Definitions start = generatedCatalogue(random, units);
        const QList<QPair<QByteArray, bool>> traits = tickedTraits(start, random, share);
        Definitions merged = start, reference = start;
        RecordingProgress progress, referenceProgress;
        // Both start from the same nonzero value, so a merge that resets the progress and one that
        // counts on from it would end apart.
        progress.setValue(3);
        referenceProgress.setValue(3);
        mergeCheckedTraits(merged, traits, progress);
        referenceMergeCheckedTraits(reference, traits, referenceProgress);
        QCOMPARE(progress.value(), referenceProgress.value());
        // The cap holds however long the list is; at ten traits a side, the GEN sides alone can
        // bring hundreds.
        QVERIFY(progress.repaints > 0 && progress.repaints <= 100);
        int changed = 0;
        for (int j = 1; j <= start.unitCount(); ++j) {
            const UnitRecord &a = merged.Units[std::size_t(j)];
            const UnitRecord &b = reference.Units[std::size_t(j)];
            QCOMPARE(a.Weight, b.Weight);
            QCOMPARE(a.Limit, b.Limit);
            QCOMPARE(a.Include, b.Include);
            // Counts the units whose weight was replaced, for the two checks below, which do not
            // depend on the reference being right.
            changed += a.Weight != start.Units[std::size_t(j)].Weight;
        }
        if (share == 0.0)
            QCOMPARE(changed, 0);
        // Without this, two merges that both did nothing would pass.
        if (share == 1.0)
            QVERIFY(changed > 0);
    }
}

void MergeReferenceTest::namedTraitsMatchReference_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("names");
    QTest::newRow("one name") << 11u << 1;
    QTest::newRow("a few names") << 12u << 4;
    QTest::newRow("many names") << 13u << 40;
    QTest::newRow("no names") << 14u << 0;
}

void MergeReferenceTest::namedTraitsMatchReference()
{
    QFETCH(unsigned, seed);
    QFETCH(int, names);
    int allKnown = 0, someUnknown = 0;
    for (int round = 0; round < 40; ++round) {
        std::mt19937 random(seed * 1000 + unsigned(round));
        const Definitions d = generatedCatalogue(random, 200);
        // A share of 0 leaves everything unticked, so a tick found later can only come from
        // checkNamedTraits.
        const QList<QPair<QByteArray, bool>> offered = tickedTraits(d, random, 0.0);
        QStringList typed;
        for (int i = 0; i < names; ++i) {
            // The odd texts keep this list from ever being empty, so the upper bound cannot fall
            // below 0.
            std::uniform_int_distribution<qsizetype> at(0, offered.size() - 1);
            typed << typedName(offered[at(random)].first, random);
        }
        QList<QPair<QByteArray, bool>> ticked = offered, referenceTicked = offered;
        const qsizetype unknown = checkNamedTraits(ticked, typed);
        QCOMPARE(unknown, referenceCheckNamedTraits(referenceTicked, typed));
        // A result of 0 or more reports a name that was not recognised; a negative one means all
        // were found.
        if (unknown >= 0) {
            ++someUnknown;
            continue; // the command stops there
        }
        ++allKnown;
        // "ARM KBOTS" stands in the list beside "Arm Kbots", so a typed name may fit two entries,
        // and both versions must tick the same ones.
        for (qsizetype i = 0; i < offered.size(); ++i)
            QCOMPARE(ticked[i].second, referenceTicked[i].second);
    }
    // Two thirds of typed names keep their length or gain only blanks, so four in a row do so in
    // about a fifth of the rounds. Forty practically never do, and no names can never fail, hence
    // the limits on this check.
    if (names > 0 && names < 10)
        QVERIFY(allKnown > 0 && someUnknown > 0);
}

QTEST_GUILESS_MAIN(MergeReferenceTest)
#include "merge_reference_test.moc"
