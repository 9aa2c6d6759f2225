// The unit table's rows without its window: the filter (text as Find, side,
// section or category), the sort by every column, and the many-unit edits
// by the panels' rules.
#include "ProfileFixtures.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/TextRules.h"
#include "core/UnitBulkEdits.h"
#include "core/UnitTableRows.h"

#include <QtTest>
#include <cstring>

namespace {

struct UnitRow {
    const char *name;
    const char *side;
    const char *tedClass;
    const char *description;
    float weight;
    float limit;
    bool include;
};

// Sections as the save's table gives them: KBOT is Kbots (4), VTOL is
// Aircraft (2), CNSTR Workers (0), "kbot" none.
const UnitRow kUnits[] = {
    {"Pikeman", "ARM", "KBOT", "Light assault kbot", 2.5f, 3, true},
    {"zipper", "ARM", "VTOL", "Fast scout plane", 4, 1, true},
    {"Crane", "Core", "CNSTR", "Builds the base", 0.5f, 8, false},
    {"AK", "CORE", "kbot", "Infantry kbot", 4, 2, true},
    {"Éclair", "Arm", "", "Décor", 1, 0, true},
};

// Each call builds a fresh catalogue, so an edit in one test can't reach the next. The units take
// indexes 1 to 5 in the order of kUnits, so Crane is Units[3]; index 0 is none of them.
Definitions catalogue()
{
    Definitions defs;
    for (const UnitRow &s : kUnits) {
        UnitRecord u;
        // names() turns the bytes back with fromCp1252, so the name has to be stored in the code
        // page and not as the UTF-8 of the source.
        u.Name = toCp1252(QString::fromUtf8(s.name));
        // The prefix stands in no display name or description, so a search for "u_zip" can match
        // zipper only through this field.
        u.UnitName = "u_" + u.Name.toLower();
        u.Side = s.side;
        u.TEDClass = s.tedClass;
        u.Description = s.description;
        u.Weight = s.weight;
        u.Limit = s.limit;
        u.Include = s.include;
        appendUnit(defs, u);
    }
    // These two maxima are what the edits clamp to: a weight of 12 becomes 10 and a limit of 80
    // becomes 50.
    defs.OptionValues[optWeightMax] = 10;
    defs.OptionValues[optLimitMax] = 50;
    return defs;
}

// Parallel to Definitions::Units, with one entry for each index including 0, so six entries for
// five units. -1 means no section; a unit added to kUnits needs its entry here at the same place.
std::vector<int> sectionsOf()
{
    return {-1, 4, 2, 0, -1, -1};
}

// Joins the names in the order given, so one string comparison checks both which rows are shown
// and their order. No rows give an empty string, which is what the "no such text" case expects.
QString names(const Definitions &defs, const std::vector<int> &units)
{
    QStringList out;
    for (int u : units)
        out << fromCp1252(defs.Units[std::size_t(u)].Name);
    return out.join(QLatin1Char(','));
}

// Compares the bytes, with no tolerance. It is stricter than ==, which takes -0.0 and 0.0 as
// equal: a limit of -0.5 merely cut to its whole part would be -0.0 and fail here.
bool same(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class UnitTableRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filters_data();
    void filters();
    void sortsByEveryColumn_data();
    void sortsByEveryColumn();
    void keepsRowsOfUnitsFound();
    void valueRules_data();
    void valueRules();
    void bulkEditsLeaveExcludedValues();
};

void UnitTableRowsTest::filters_data()
{
    QTest::addColumn<QString>("text");
    // 0 takes both sides, 1 is ARM and 2 is CORE.
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("group");
    // Tells how group is read: as a section number when false, as a category when true.
    QTest::addColumn<bool>("category");
    QTest::addColumn<QString>("expected"); // in the order by index

    const int any = UnitTableFilter::kAnyGroup;
    QTest::newRow("nothing") << "" << 0 << any << false << "Pikeman,zipper,Crane,AK,Éclair";
    QTest::newRow("name, any case") << "PIKE" << 0 << any << false << "Pikeman";
    QTest::newRow("unit name") << "u_zip" << 0 << any << false << "zipper";
    QTest::newRow("description") << "kbot" << 0 << any << false << "Pikeman,AK";
    // The lower-case é has to find the capital É of the name, so folding only the ASCII letters
    // would miss it.
    QTest::newRow("code page letters") << QStringLiteral("éCL") << 0 << any << false << "Éclair";
    QTest::newRow("no such text") << "tank" << 0 << any << false << "";
    QTest::newRow("side, whatever its case") << "" << 2 << any << false << "Crane,AK";
    QTest::newRow("text and side") << "kbot" << 1 << any << false << "Pikeman";
    QTest::newRow("section") << "" << 0 << 4 << false << "Pikeman";
    QTest::newRow("no section") << "" << 0 << int(UnitTableFilter::kNoSection) << false
                                << "AK,Éclair";
    // The category takes classes as its column does: case-sensitive, and
    // an empty class belongs to every one.
    QTest::newRow("category") << "" << 0 << int(catKbots) << true << "Pikeman,Éclair";
    // Éclair's empty class belongs to this category too, but its side is Arm, so the side drops it
    // and only Crane is left.
    QTest::newRow("category and side") << "" << 2 << int(catWorkers) << true << "Crane";
}

void UnitTableRowsTest::filters()
{
    QFETCH(QString, text);
    QFETCH(int, side);
    QFETCH(int, group);
    QFETCH(bool, category);
    QFETCH(QString, expected);
    const Definitions defs = catalogue();
    UnitTableRows rows(defs, sectionsOf());
    UnitTableFilter f;
    f.text = text;
    f.side = side;
    f.group = group;
    f.category = category;
    rows.setFilter(f);
    QCOMPARE(names(defs, rows.shown()), expected);
    // rowOf has to be the inverse of unitAt for each row the filter leaves, or a selection carried
    // by unit would land on another row.
    for (int r = 0; r < rows.count(); ++r)
        QCOMPARE(rows.rowOf(rows.unitAt(r)), r);
}

void UnitTableRowsTest::sortsByEveryColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QString>("expected");

    using C = UnitTableColumn;
    QTest::newRow("picture: the catalogue's order")
        << int(C::Picture) << false << "Pikeman,zipper,Crane,AK,Éclair";
    QTest::newRow("name, any case") << int(C::Name) << false << "AK,Crane,Pikeman,zipper,Éclair";
    QTest::newRow("name, down") << int(C::Name) << true << "Éclair,zipper,Pikeman,Crane,AK";
    QTest::newRow("unit name") << int(C::UnitName) << false << "AK,Crane,Pikeman,zipper,Éclair";
    // Ties keep the catalogue's order, up or down.
    QTest::newRow("side") << int(C::Side) << false << "Pikeman,zipper,Éclair,Crane,AK";
    // Crane and AK tie on CORE and stay in catalogue order, then come the three of ARM in theirs.
    // Reversing the ascending list would instead give AK,Crane,Éclair,zipper,Pikeman.
    QTest::newRow("side, down") << int(C::Side) << true << "Crane,AK,Pikeman,zipper,Éclair";
    // The keys are 0 for Crane, 2 for zipper and 4 for Pikeman. AK and Éclair hold -1, which as a
    // plain number would come first, so no section needs a rule of its own.
    QTest::newRow("section, none last")
        << int(C::Section) << false << "Crane,zipper,Pikeman,AK,Éclair";
    QTest::newRow("weight") << int(C::Weight) << false << "Crane,Éclair,Pikeman,zipper,AK";
    QTest::newRow("weight, down") << int(C::Weight) << true << "zipper,AK,Pikeman,Éclair,Crane";
    QTest::newRow("limit") << int(C::Limit) << false << "Éclair,zipper,AK,Pikeman,Crane";
    // False sorts before true: Crane is the only unit not included, and the other four tie in
    // catalogue order.
    QTest::newRow("included") << int(C::Included) << false << "Crane,Pikeman,zipper,AK,Éclair";
}

void UnitTableRowsTest::sortsByEveryColumn()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QString, expected);
    const Definitions defs = catalogue();
    UnitTableRows rows(defs, sectionsOf());
    rows.sort(UnitTableColumn(column), descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(names(defs, rows.shown()), expected);
}

void UnitTableRowsTest::keepsRowsOfUnitsFound()
{
    // The filter keeps the order of the sort, and a sort keeps the filter.
    const Definitions defs = catalogue();
    UnitTableRows rows(defs, sectionsOf());
    UnitTableFilter f;
    f.text = QStringLiteral("kbot");
    rows.setFilter(f);
    rows.sort(UnitTableColumn::Weight, Qt::DescendingOrder);
    QCOMPARE(names(defs, rows.shown()), QStringLiteral("AK,Pikeman"));
    // Unit 3 is Crane, which the text leaves out; a hidden unit has no row, told by -1.
    QCOMPARE(rows.rowOf(3), -1);
    f.text.clear();
    rows.setFilter(f);
    // Emptying the text brings the hidden units back at their places by weight (4, 4, 2.5, 1,
    // 0.5), not at the end, though sort is not called again.
    QCOMPARE(names(defs, rows.shown()), QStringLiteral("zipper,AK,Pikeman,Éclair,Crane"));
}

void UnitTableRowsTest::valueRules_data()
{
    QTest::addColumn<bool>("weight");
    QTest::addColumn<double>("number");
    QTest::addColumn<float>("expected");

    QTest::newRow("weight in hundredths") << true << 1.234 << 1.23f;
    // 0.125 is exact in binary, so this is a true tie: 12.5 hundredths go to the even 12, where
    // rounding halves up would give 0.13.
    QTest::newRow("weight, a half to even") << true << 0.125 << 0.12f;
    QTest::newRow("weight above the maximum") << true << 12.0 << 10.0f;
    QTest::newRow("weight below 0") << true << -3.0 << 0.0f;
    // NaN fails every ordering comparison, so a clamp made of plain comparisons can let it
    // through; it has to come out as 0.
    QTest::newRow("weight not a number") << true << double(NAN) << 0.0f;
    QTest::newRow("limit cuts the fraction") << false << 7.9 << 7.0f;
    QTest::newRow("limit above the maximum") << false << 80.0 << 50.0f;
    QTest::newRow("limit below 0") << false << -0.5 << 0.0f;
}

void UnitTableRowsTest::valueRules()
{
    QFETCH(bool, weight);
    QFETCH(double, number);
    QFETCH(float, expected);
    const Definitions defs = catalogue();
    const float got = weight ? weightFor(defs, number) : limitFor(defs, number);
    QVERIFY2(same(got, expected), qPrintable(QString::number(double(got), 'g', 9)));
}

// The steps build on one another: each expected count and value depends on the edits before it, so
// they can't be reordered. The counts are of units whose value really changed.
void UnitTableRowsTest::bulkEditsLeaveExcludedValues()
{
    Definitions defs = catalogue();
    const std::vector<int> all{1, 2, 3, 4, 5};
    QCOMPARE(setWeights(defs, all, 4.0), 2); // zipper and AK hold 4 already; Crane is excluded
    QVERIFY(same(defs.Units[3].Weight, 0.5f));
    QCOMPARE(scaleWeights(defs, {1, 2}, 1.5), 2);
    QVERIFY(same(defs.Units[1].Weight, 6.0f));
    // 6 times 3 is 18, which the maximum of 10 cuts.
    QCOMPARE(scaleWeights(defs, {1}, 3.0), 1);
    QVERIFY(same(defs.Units[1].Weight, 10.0f)); // kept within the maximum
    // 2.7 is cut to 2. Pikeman (3), zipper (1) and Éclair (0) change, and Crane is excluded and
    // keeps its 8.
    QCOMPARE(setLimits(defs, all, 2.7), 3);     // AK holds 2 already
    QVERIFY(same(defs.Units[3].Limit, 8.0f));
    // Only Crane was out, so one unit changes; the edit of the flag itself must reach excluded
    // units, unlike weights and limits.
    QCOMPARE(setIncluded(defs, all, true), 1);
    QVERIFY(defs.Units[3].Include);
    QCOMPARE(setIncluded(defs, {3, 4}, false), 2);
    // Neither index names a unit, 0 being no unit of the catalogue and 99 past its end: both are
    // passed over and nothing is counted.
    QCOMPARE(setIncluded(defs, {0, 99}, false), 0);
}

QTEST_GUILESS_MAIN(UnitTableRowsTest)
#include "core_unit_table_rows_test.moc"
