// The Find Unit filter: which records a typed text matches, the order the
// box lists them in, and the Type menu item that shows a unit's class.
#include "core/Definitions.h"
#include "core/TextRules.h"
#include "core/UnitSearch.h"

#include <QtTest>

namespace {

// Fills only the four fields given here and leaves the rest of the record at its defaults. The
// side falls back to ARM, so a test names one only where it matters.
UnitRecord record(const QByteArray &name, const QByteArray &unitName, const QByteArray &description,
                  const QByteArray &side = "ARM")
{
    UnitRecord u;
    u.Name = name;
    u.UnitName = unitName;
    u.Description = description;
    u.Side = side;
    return u;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot it is named after, which then runs once for each row.
class UnitSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matching_data();
    void matching();
    void filterKeepsOrder();
    void indexFindsWhatTheFilterFinds();
    void orderByName();
    void typeMenuItem_data();
    void typeMenuItem();
};

// The typed text is Unicode while the record fields are raw Windows-1252 bytes, so the rows check
// the conversion between the two as well as the search itself.
void UnitSearchTest::matching_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("unitName");
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<bool>("matches");

    QTest::newRow("name, other case") << QStringLiteral("peew") << QByteArray("PeeWee")
                                      << QByteArray("ARMPW") << QByteArray("Infantry Kbot") << true;
    QTest::newRow("unit name") << QStringLiteral("armp") << QByteArray("Peewee")
                               << QByteArray("ARMPW") << QByteArray("Infantry Kbot") << true;
    QTest::newRow("description, mid-word")
        << QStringLiteral("ANTRY K") << QByteArray("Peewee") << QByteArray("ARMPW")
        << QByteArray("Infantry Kbot") << true;
    QTest::newRow("no field") << QStringLiteral("flash") << QByteArray("Peewee")
                              << QByteArray("ARMPW") << QByteArray("Infantry Kbot") << false;
    // Name and unit name joined would read "PeeweeARMPW" and contain this text. The expected false
    // means each field is searched by itself.
    QTest::newRow("across fields") << QStringLiteral("peeweearmpw") << QByteArray("Peewee")
                                   << QByteArray("ARMPW") << QByteArray("") << false;
    QTest::newRow("longer than every field")
        << QStringLiteral("a longer text than any") << QByteArray("A") << QByteArray("B")
        << QByteArray("C") << false;
    // Empty text matches even a record whose fields are all empty, so an empty filter hides
    // nothing.
    QTest::newRow("nothing typed")
        << QStringLiteral("") << QByteArray("") << QByteArray("") << QByteArray("") << true;
    // Windows-1252 letters fold by the code page's pairs.
    QTest::newRow("é finds É") << QStringLiteral("\u00e9clair")
                               << QByteArray("\xc9"
                                             "CLAIR")
                               << QByteArray("X") << QByteArray("") << true;
    // The hex escape can run straight into "nig" because n is not a hex digit. Where a hex digit
    // follows the escape, as in "\xc9" before "CLAIR", the literal has to be split.
    QTest::newRow("Ö finds ö") << QStringLiteral("k\u00d6nig") << QByteArray("K\xf6nig")
                               << QByteArray("X") << QByteArray("") << true;
    QTest::newRow("š finds Š") << QStringLiteral("\u0161ilo") << QByteArray("X")
                               << QByteArray("\x8aILO") << QByteArray("") << true;
    // The distance between the two cases is not constant in this code page: É and é are 0xC9 and
    // 0xE9, Š and š are 0x8A and 0x9A, but Ÿ and ÿ are 0x9F and 0xFF. Setting one bit, as ASCII
    // folding can, would miss this pair.
    QTest::newRow("Ÿ finds ÿ") << QStringLiteral("\u0178") << QByteArray("X") << QByteArray("Y")
                               << QByteArray("caf\xff") << true;
    QTest::newRow("œ finds Œ") << QStringLiteral("\u0153uvre") << QByteArray("\x8cUVRE")
                               << QByteArray("X") << QByteArray("") << true;
    QTest::newRow("€ as its byte") << QStringLiteral("5\u20ac") << QByteArray("X")
                                   << QByteArray("Y") << QByteArray("costs 5\x80") << true;
    // Folding joins upper and lower case only; accents still count.
    QTest::newRow("é is not e") << QStringLiteral("\u00e9") << QByteArray("ECLAIR")
                                << QByteArray("X") << QByteArray("") << false;
    // ß is not expanded to "ss", so one typed character stays one byte in the comparison.
    QTest::newRow("ß has no capital") << QStringLiteral("stra\u00dfe") << QByteArray("STRASSE")
                                      << QByteArray("X") << QByteArray("") << false;
    QTest::newRow("ß finds ß") << QStringLiteral("STRA\u00dfE")
                               << QByteArray("Stra\xdf"
                                             "e")
                               << QByteArray("X") << QByteArray("") << true;
    // A question mark that was really typed must still match, which keeps the last row from being
    // met by rejecting every "?".
    QTest::newRow("a real ?") << QStringLiteral("what?") << QByteArray("X") << QByteArray("Y")
                              << QByteArray("What?") << true;
    // A character the code page lacks is in no record; its "?" stand-in
    // must not match one.
    QTest::newRow("outside the code page") << QStringLiteral("\u0101") << QByteArray("X")
                                           << QByteArray("Y") << QByteArray("?") << false;
}

void UnitSearchTest::matching()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, unitName);
    QFETCH(QByteArray, description);
    QFETCH(bool, matches);
    QCOMPARE(UnitSearch(typed).matches(record(name, unitName, description)), matches);
}

void UnitSearchTest::filterKeepsOrder()
{
    Definitions defs;
    defs.Units.push_back(record("Peewee", "ARMPW", "Infantry Kbot"));
    defs.Units.push_back(record("Flash", "ARMFLASH", "Fast Assault Tank"));
    defs.Units.push_back(record("A.K.", "CORAK", "Infantry Kbot", "CORE"));
    defs.Units.push_back(record("Samson", "ARMSAM", "Missile Truck"));
    // Units are numbered from 1 in the order they were added, so 4 is Samson. The order runs
    // backwards so that a result sorted by number would be noticed: "kbot" is in units 1 and 3 and
    // must come back as 3, 1.
    const std::vector<int> order = {4, 3, 2, 1};
    QCOMPARE(findUnits(defs, order, UnitSearch(QStringLiteral("kbot"))), (std::vector<int>{3, 1}));
    QCOMPARE(findUnits(defs, order, UnitSearch(QStringLiteral("arm"))),
             (std::vector<int>{4, 2, 1}));
    QCOMPARE(findUnits(defs, order, UnitSearch(QString())), order);
    // Text that cannot be converted must find nothing. If it were reduced to an empty needle, it
    // would match everything, as the line above does.
    QCOMPARE(findUnits(defs, order, UnitSearch(QStringLiteral("\u0101"))), std::vector<int>{});
    // Indices outside the catalogue are left out, not read.
    QCOMPARE(findUnits(defs, {0, 2, 9}, UnitSearch(QStringLiteral("a"))), std::vector<int>{2});
}

// Uses the plain filter as the reference for the index: both get the same units, order and search,
// and must return the same list. The alphabet's length is given as 11 because its last byte is a
// NUL, which would otherwise end the string early.
void UnitSearchTest::indexFindsWhatTheFilterFinds()
{
    // Texts from a small alphabet, so that many needles hit, some across
    // the ends of fields; Windows-1252 letters of both cases and a NUL.
    const QByteArray alphabet("aB\xe9\xc9\x9a\x8a\xff\x9f? \0", 11);
    // The fixed seed gives the same sequence on every run of a build, so a failure can be
    // repeated. The arithmetic is unsigned and wraps without harm.
    quint32 state = 12345;
    auto next = [&state](int n) {
        // Gives a number from 0 to n - 1, taken from the upper half of the state because the low
        // bits of such a generator repeat after few steps.
        state = state * 1103515245u + 12345u;
        return int((state >> 16) % quint32(n));
    };
    // Lengths run from 0 to maxLength inclusive, so empty fields and empty needles turn up too.
    auto text = [&](int maxLength) {
        QByteArray t;
        for (int k = next(maxLength + 1); k > 0; --k)
            t += alphabet[next(int(alphabet.size()))];
        return t;
    };
    Definitions defs;
    for (int i = 0; i < 400; ++i)
        defs.Units.push_back(record(text(6), text(4), text(8)));
    const std::vector<int> order = unitsByName(defs);
    const UnitSearchIndex index(defs, order);
    QCOMPARE(index.order(), order);
    // Counts the needles that match some units but not all. If nearly every needle matched
    // everything or nothing, equal results would prove little.
    int hits = 0;
    for (int r = 0; r < 300; ++r) {
        const QString typed = fromCp1252(text(3));
        const UnitSearch search(typed);
        const std::vector<int> expected = findUnits(defs, order, search);
        QCOMPARE(index.find(defs, search), expected);
        hits += int(!expected.empty() && expected.size() < order.size());
    }
    QVERIFY(hits > 50); // the needles told units apart
}

// Names compare without regard to case, so units 2, 3 and 5 tie. ARM units 3 and 5 then come
// before CORE unit 2, and A1 comes before A3.
void UnitSearchTest::orderByName()
{
    Definitions defs;
    defs.Units.push_back(record("zeta", "Z1", ""));
    defs.Units.push_back(record("Alpha", "A2", "", "CORE"));
    defs.Units.push_back(record("ALPHA", "A1", "", "ARM"));
    defs.Units.push_back(record("\xc9"
                                "clair",
                                "E1", "")); // É after the ASCII letters
    defs.Units.push_back(record("alpha", "A3", "", "ARM"));
    QCOMPARE(unitsByName(defs), (std::vector<int>{3, 5, 2, 1, 4}));
}

// A class is looked for as a piece of a category's token list, not as a whole token. Item 0 is the
// answer only when no other item fits, which is why the empty class gives 2, and -1 means that no
// item fits.
void UnitSearchTest::typeMenuItem_data()
{
    QTest::addColumn<QByteArray>("tedClass");
    QTest::addColumn<int>("item");
    QTest::newRow("KBOT") << QByteArray("KBOT") << 5;
    QTest::newRow("VTOL") << QByteArray("VTOL") << 2;
    QTest::newRow("CNSTR") << QByteArray("CNSTR") << 11;
    QTest::newRow("METAL") << QByteArray("METAL") << 8;
    QTest::newRow("WATER") << QByteArray("WATER") << 6;
    // In every category: the first in menu order.
    QTest::newRow("empty") << QByteArray() << 2;
    // A part of several token lists: again the first in menu order.
    QTest::newRow("E") << QByteArray("E") << 3;
    // Only the All list holds it (across two tokens).
    QTest::newRow("R;T") << QByteArray("R;T") << 0;
    // Unlike the text search, this lookup respects case.
    QTest::newRow("lower case") << QByteArray("kbot") << -1;
    QTest::newRow("unknown") << QByteArray("SUBMARINE") << -1;
}

void UnitSearchTest::typeMenuItem()
{
    QFETCH(QByteArray, tedClass);
    QFETCH(int, item);
    QCOMPARE(typeMenuIndexOf(tedClass), item);
}

QTEST_APPLESS_MAIN(UnitSearchTest)
#include "core_unit_search_test.moc"
