// The category view's ordering: which units of a category it walks, in
// which order, and which of them belong to the side on show.
#include "core/Categories.h"
#include "core/CategoryOrder.h"
#include "core/Definitions.h"

#include <QtTest>

namespace {

// "SIDE/NAME/CLASS" per unit, 1-based in list order.
Definitions catalogue(const QStringList &units)
{
    Definitions defs;
    for (const QString &text : units) {
        const QList<QByteArray> parts = text.toLatin1().split('/');
        UnitRecord u;
        u.Side = parts.value(0);
        u.Name = parts.value(1);
        u.TEDClass = parts.value(2);
        defs.Units.push_back(u);
    }
    return defs;
}

// "index" for an entry on the side, "(index)" for one that is not.
QStringList described(const std::vector<CategoryEntry> &order)
{
    QStringList out;
    for (const CategoryEntry &e : order)
        out << (e.onSide ? QString::number(e.unit) : QStringLiteral("(%1)").arg(e.unit));
    return out;
}

} // namespace

class CategoryOrderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void order_data();
    void order();
    void cachedOrderFollowsChanges_data();
    void cachedOrderFollowsChanges();
};

void CategoryOrderTest::order_data()
{
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("by side, then name")
        << QStringList{"CORE/ALPHA/KBOT", "ARM/ZETA/KBOT", "ARM/BETA/KBOT"} << "Kbots"
        << "ARM" << QStringList{"3", "2", "(1)"};
    // Same side and name: the index as text decides, so 10 before 9.
    QStringList twins;
    for (int i = 1; i <= 10; ++i)
        twins << (i == 9 || i == 10 ? QStringLiteral("ARM/TWIN/KBOT")
                                    : QStringLiteral("ARM/FILL%1/TANK").arg(i));
    QTest::newRow("equal names by index text") << twins << "Kbots"
                                               << "ARM" << QStringList{"10", "9"};
    // Compared after upper-casing: "AB" before "A_", though 'b' > '_' as bytes.
    QTest::newRow("ignoring case") << QStringList{"ARM/A_/KBOT", "ARM/ab/KBOT"} << "Kbots"
                                   << "ARM" << QStringList{"2", "1"};
    // The proper-cased texts are ordered, not the raw ones; every spelling
    // of the side is on it.
    QTest::newRow("proper case first")
        << QStringList{"arm/zulu/KBOT", "ARM/ALPHA/KBOT", "Arm/mike/KBOT"} << "Kbots"
        << "ARM" << QStringList{"2", "3", "1"};
    // The side is compared without regard to case, whole; membership is
    // case-sensitive and an empty class is in every category.
    QTest::newRow("membership and side")
        << QStringList{"ARM/ONE/kbot",  "ARM/TWO/",    "ARM/THREE/VTOL", "Arm/FOUR/KBOT",
                       "GOK/FIVE/KBOT", "AR/SIX/KBOT", "ARMY/SEVEN/KBOT"}
        << "Kbots"
        << "ARM" << QStringList{"(6)", "4", "2", "(7)", "(5)"};
    QTest::newRow("further side in any case")
        << QStringList{"Icu/ONE/KBOT", "ICU/TWO/KBOT", "icu/THREE/KBOT", "ARM/FOUR/KBOT"} << "Kbots"
        << "ICU" << QStringList{"(4)", "1", "3", "2"};
    QTest::newRow("all") << QStringList{"ARM/PLANE/VTOL", "CORE/KBOT/KBOT", "ARM/GUN/FORT",
                                        "ARM/ODD/SPACE"}
                         << "All"
                         << "CORE" << QStringList{"(3)", "(1)", "2"};
    QTest::newRow("resources, side not listed")
        << QStringList{"ARM/SOLAR/ENERGY", "ARM/MEX/METAL", "ARM/LAB/PLANT"} << "Resources"
        << "VANU" << QStringList{"(2)", "(1)"};
    QTest::newRow("empty catalogue") << QStringList{} << "All"
                                     << "ARM" << QStringList{};
}

void CategoryOrderTest::order()
{
    QFETCH(QStringList, units);
    QFETCH(QString, category);
    QFETCH(QString, side);
    QFETCH(QStringList, expected);
    const Definitions defs = catalogue(units);
    const Category *c = findCategory(category);
    QVERIFY(c);
    QCOMPARE(described(categoryOrder(defs, *c, side.toLatin1())), expected);
}

void CategoryOrderTest::cachedOrderFollowsChanges_data()
{
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<int>("unit"); // changed (or, one past the end, added)
    QTest::addColumn<QString>("becomes");
    QTest::addColumn<QStringList>("expected");

    const QStringList three{"ARM/ALPHA/KBOT", "ARM/BETA/KBOT", "CORE/GAMMA/KBOT"};
    QTest::newRow("nothing changed")
        << three << 1 << "ARM/ALPHA/KBOT" << QStringList{"1", "2", "(3)"};
    QTest::newRow("renamed") << three << 1 << "ARM/ZULU/KBOT" << QStringList{"2", "1", "(3)"};
    QTest::newRow("other side") << three << 2 << "DARK/BETA/KBOT" << QStringList{"1", "(3)", "(2)"};
    QTest::newRow("other class") << three << 2 << "ARM/BETA/TANK" << QStringList{"1", "(3)"};
    QTest::newRow("added") << three << 4 << "ARM/AARDVARK/KBOT"
                           << QStringList{"4", "1", "2", "(3)"};
}

// The kept sort gives what a fresh one gives once the catalogue changed.
void CategoryOrderTest::cachedOrderFollowsChanges()
{
    QFETCH(QStringList, units);
    QFETCH(int, unit);
    QFETCH(QString, becomes);
    QFETCH(QStringList, expected);
    Definitions defs = catalogue(units);
    const Category *kbots = findCategory(QStringLiteral("Kbots"));
    QVERIFY(kbots);
    CategoryOrderCache cache;
    QCOMPARE(described(cache.order(defs, *kbots, "ARM")),
             described(categoryOrder(defs, *kbots, "ARM")));

    const QList<QByteArray> parts = becomes.toLatin1().split('/');
    if (unit > defs.unitCount())
        defs.Units.push_back(UnitRecord());
    UnitRecord &u = defs.Units[std::size_t(unit)];
    u.Side = parts.value(0);
    u.Name = parts.value(1);
    u.TEDClass = parts.value(2);
    QCOMPARE(described(cache.order(defs, *kbots, "ARM")), expected);
    QCOMPARE(described(categoryOrder(defs, *kbots, "ARM")), expected);
}

QTEST_MAIN(CategoryOrderTest)
#include "core_category_order_test.moc"
