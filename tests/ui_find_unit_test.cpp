// Edit > Find Unit...: the box's filter, and Enter reaching a unit's panel
// in the column shown, through one build of another column, or saying why
// it cannot.
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "core/SettingsStore.h"
#include "ui/CategoryView.h"
#include "ui/FindUnitDialog.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"
#include "ui/Twips.h"
#include "ui/UnitColumn.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Positions handed to typeItem(); the tests below also use 2 for Aircraft and 10 for Vehicles, so
// a change in the order of the Type menu touches these numbers too.
constexpr int kAll = 0;
constexpr int kKbots = 5;

// Key presses for each character, letters beyond ASCII too.
void type(QWidget *target, const QString &text)
{
    // Qt's key codes for Latin-1 characters equal the code of the upper-case character, so 'é'
    // (U+00E9) becomes key 0xC9. 'ā' (U+0101) has the upper case U+0100, just past the limit, and
    // goes out as Key_unknown; the character itself still travels as the event's text. An empty
    // string sends no keys.
    for (const QChar c : text) {
        const char16_t upper = c.toUpper().unicode();
        const Qt::Key key = upper < 0x100 ? Qt::Key(upper) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
}

// A main window with its own units, for one test. Units go in with add() before show(), then
// find() or findAndEnter() drives the box with key presses, and builds(), activeUnit(),
// activeInView() and listed() read back what came of it.
struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_find_unit_test")) {}

    // Returns the index of the new unit. Indices start at 1: the first unit added is 1, the second
    // is defs.Units[2].
    int add(const QByteArray &name, const QByteArray &side, const QByteArray &tedClass,
            const QByteArray &description = QByteArray())
    {
        UnitRecord u = loadedUnit(name, side, tedClass);
        // The unit name is derived from the name, so "Metal Maker" becomes "METALMAKER". A filter
        // that matches one therefore tends to match the other, unless a test sets UnitName itself.
        u.UnitName = name.toUpper().replace(' ', "");
        // Only a null description, the default argument, keeps the one from loadedUnit(); an empty
        // but non-null one would replace it.
        if (!description.isNull())
            u.Description = description;
        return addUnit(u);
    }

    // Shows the window (answering the Settings dialog of the load) with an
    // inner area 6000 twips high.
    void show()
    {
        showPastLoad();
        // A failed check inside showPastLoad() returns from that function alone, so the failure
        // has to be looked up here before going on with a window that may not be ready.
        if (QTest::currentTestFailed())
            return;
        // activeInView() tests against the same 6000 twips; change both together.
        setInnerPixels(QSize(320, Twips::toPixels(6000)));
        // The hidden Settings dialog may still count as the active window;
        // Ctrl+F is the main window's.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w.get()));
        progress.calls.clear();
    }

    // Ctrl+F in the main window, as the user presses it.
    FindUnitDialog *find()
    {
        // After an earlier search the box may be the active window, and the shortcut would then
        // not reach the main window. Activation is asynchronous, hence the wait.
        w->activateWindow();
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == w.get(); }))
            return nullptr;
        QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
        // The box is looked up as a child of the main window after the shortcut has been handled.
        // Keys typed before its filter has the focus could be lost, so it is returned only once
        // the focus is there; null means that no box came or the focus never arrived.
        FindUnitDialog *box = w->findChild<FindUnitDialog *>();
        if (!box || !QTest::qWaitFor([box] { return QApplication::focusWidget() == box->txtFind; }))
            return nullptr;
        return box;
    }
    // Opens the box, types text into the filter (replacing the selected
    // text) and presses Enter.
    void findAndEnter(const QString &text)
    {
        // A failed QVERIFY here leaves only this helper, not the calling test, which goes on to
        // its own checks. Repeated calls in one test work because find() brings the old text back
        // selected, so the first key replaces it.
        FindUnitDialog *box = find();
        QVERIFY(box);
        type(box->txtFind, text);
        QTest::keyClick(box->txtFind, Qt::Key_Return);
    }

    // Counts builds by the status text that announces one, so the text must match exactly. The
    // count is cumulative: tests compare it with the total so far, and an unchanged number means
    // that nothing was rebuilt.
    int builds() const { return int(progress.statuses.count(QStringLiteral("Getting units..."))); }
    int activeUnit()
    {
        // A negative panel number means no active panel. It is turned into 0, which is no unit's
        // index, so a comparison with a real unit fails instead of reading outside the column.
        const int a = column().activePanel();
        return a < 0 ? 0 : column()[std::size_t(a)].UnitIndex();
    }
    // The active panel stands whole between the header strip and the
    // window's bottom edge.
    bool activeInView()
    {
        const int a = column().activePanel();
        if (a < 0)
            return false;
        // The panel's top is a position within the whole column; taking off the scroll value gives
        // its place in the window, in twips. A panel at 7000 and 1500 high, with the column
        // scrolled by 5000, stands at 2000 to 3500 and passes; scrolled by 6900 it would stand at
        // 100, under the 255 of the header strip, and fail.
        const UnitPanelState &s = column()[std::size_t(a)];
        const int top = s.top - columnScroll(*w)->value();
        return top >= 255 && top + s.height <= 6000;
    }
    QStringList listed()
    {
        // Needs a box that find() has already opened, as the pointer is used unchecked. The names
        // keep the order of the rows, so comparisons cover sorting as well as filtering.
        QStringList names;
        for (int unit : w->findChild<FindUnitDialog *>()->listedUnits())
            names << QString::fromLatin1(defs.Units[std::size_t(unit)].Name);
        return names;
    }
};

} // namespace

// Each test makes its own Window, so units, builds and answers don't carry over. A slot ending in
// _data supplies the rows for the slot of the same name, which runs once for each row.
class FindUnitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void filterRows_data();
    void filterRows();
    void rowsShowSideAndCategory();
    void otherSideAndCategoryBuiltOnce();
    void currentColumnNotRebuilt();
    void emptyClassFirstCategory();
    void excludedUnitReached();
    void sideInAnyCase_data();
    void sideInAnyCase();
    void unreachable_data();
    void unreachable();
    void keyboard();
    void doubleClick();

private:
    // A member, so that the directory outlives the tests; QTemporaryDir removes it when the test
    // object goes.
    QTemporaryDir m_settingsDir;
};

void FindUnitTest::initTestCase()
{
    // Keeps the user's own INI settings out of the tests. It must come before the first window,
    // because setPath() has no effect on QSettings objects that already exist.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void FindUnitTest::filterRows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    // The literal is split because a hex escape takes in as many hex digits as follow: in one
    // piece, the 'c' of "clair" would become part of the escape.
    const QString eclair = QString::fromLatin1("\xc9"
                                               "clair");
    const QString koenig = QString::fromLatin1("K\xf6nig");
    // "Éclair" comes after "Thud", not near E: the order follows the character codes, where É
    // (0xC9) lies beyond the ASCII letters.
    QTest::newRow("nothing typed: all, by name")
        << QString() << QStringList{"Flash", "Jeffy", koenig, "Peewee", "Samson", "Thud", eclair};
    QTest::newRow("name, any case") << QStringLiteral("pEEw") << QStringList{"Peewee"};
    QTest::newRow("unit name") << QStringLiteral("armfl") << QStringList{"Flash"};
    QTest::newRow("description") << QStringLiteral("kbot") << QStringList{koenig, "Peewee", "Thud"};
    QTest::newRow("É typed as é") << QStringLiteral("\u00e9cl") << QStringList{eclair};
    QTest::newRow("ö typed as Ö") << QStringLiteral("K\u00d6N") << QStringList{koenig};
    QTest::newRow("no match") << QStringLiteral("zzz") << QStringList{};
    QTest::newRow("outside the code page") << QStringLiteral("\u0101") << QStringList{};
}

void FindUnitTest::filterRows()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    Window win;
    win.add("Peewee", "ARM", "KBOT", "Infantry Kbot");
    win.add("Flash", "ARM", "TANK", "Fast Assault Tank");
    // Unit 2 is Flash. Its unit name now holds "armfl", which its name and description lack, so
    // that row can only match through the unit name.
    win.defs.Units[2].UnitName = "ARMFLASH";
    win.add("Thud", "CORE", "KBOT", "Light Artillery Kbot");
    win.add("\xc9"
            "clair",
            "ARM", "VTOL", "Scout plane");
    win.add("K\xf6nig", "GOK", "KBOT", "Heavy Kbot");
    // The question mark is bait for the row typed as 'ā'. A lossy conversion to Latin-1 commonly
    // turns such a character into '?', which would then match this description instead of nothing.
    win.add("Samson", "Arm", "TANK", "Missile truck?");
    win.add("Jeffy", "ARM", "TANK", "Fast Attack Vehicle");
    win.show();
    FindUnitDialog *box = win.find();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box->txtFind));
    type(box->txtFind, typed);
    QCOMPARE(win.listed(), names);
    // An empty filter shows the plain total; otherwise the matches come first, as in "1 of 7
    // units" for "pEEw" and "0 of 7 units" for "zzz".
    QCOMPARE(box->lblCount->text(), typed.isEmpty()
                                        ? QStringLiteral("7 units")
                                        : QStringLiteral("%1 of 7 units").arg(names.size()));
    // The first match is the current row, ready for Enter.
    QCOMPARE(box->lstFound->currentIndex().row(), names.isEmpty() ? -1 : 0);

    // The same box comes back, its text selected for the next search.
    box->close();
    // Comparing pointers shows that close() only hides the box: a second Ctrl+F must not make
    // another one, since findChild() would then have two to choose from.
    QCOMPARE(win.find(), box);
    QCOMPARE(box->txtFind->selectedText(), typed);
}

void FindUnitTest::rowsShowSideAndCategory()
{
    Window win;
    win.add("Peewee", "ARM", "KBOT");
    win.add("Metal Maker", "CORE", "METAL");
    // Classes are compared with case, unlike sides: "kbot" is not "KBOT", so this unit's category
    // reads "(none)".
    win.add("Odd", "GOK", "kbot");
    // An empty class belongs to each category, and the row names the first in the menu, Aircraft.
    win.add("Anything", "ARM", "");
    win.show();
    FindUnitDialog *box = win.find();
    QVERIFY(box);
    QAbstractItemModel *rows = box->lstFound->model();
    QCOMPARE(rows->columnCount(), 5);
    QStringList seen;
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows->columnCount(); ++c)
            cells << rows->index(r, c).data().toString();
        seen << cells.join(QLatin1Char('|'));
    }
    // The cells are name, unit name, side, category and description. The rows are in order of
    // name, so "Anything", added last, comes first.
    QCOMPARE(seen,
             (QStringList{"Anything|ANYTHING|ARM|Aircraft|Anything unit",
                          "Metal Maker|METALMAKER|CORE|Resources|Metal Maker unit",
                          "Odd|ODD|GOK|(none)|Odd unit", "Peewee|PEEWEE|ARM|Kbots|Peewee unit"}));
    QCOMPARE(rows->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Side"));
    QCOMPARE(rows->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Category"));
}

void FindUnitTest::otherSideAndCategoryBuiltOnce()
{
    Window win;
    // Counting from 10 keeps the numbers at two digits, so that "core tank 27" matches one unit;
    // with numbers from 0, "core tank 2" would match 20 and more besides.
    for (int i = 0; i < 20; ++i)
        win.add("Arm kbot " + QByteArray::number(i + 10), "ARM", "KBOT");
    int target = 0;
    for (int i = 0; i < 20; ++i) {
        const int unit = win.add("Core tank " + QByteArray::number(i + 10), "CORE", "TANK");
        // i = 17 is "Core tank 27", the 18th of 20 panels, far enough down that the column has to
        // scroll to show it.
        if (i == 17)
            target = unit;
    }
    win.add("Gok kbot", "GOK", "KBOT");
    win.show();
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.builds(), 1);

    win.findAndEnter(QStringLiteral("core tank 27"));
    // Side and category both change here, yet only one build is added. Building once for the side
    // and again for the category would give 3.
    QCOMPARE(win.builds(), 2);
    QCOMPARE(win.defs.CurrentSide, QByteArray("CORE"));
    QVERIFY(sideItemA(*win.w, 2)->isChecked());
    QVERIFY(!sideItemA(*win.w, 1)->isChecked());
    QVERIFY(typeItem(*win.w, 10)->isChecked()); // &Vehicles
    QVERIFY(!typeItem(*win.w, kKbots)->isChecked());
    // Twenty panels are the Core tanks alone: neither the Arm kbots of the column before nor units
    // of another side are left in it.
    QCOMPARE(win.w->categoryView().panelCount(), 20);
    QCOMPARE(win.activeUnit(), target);
    QVERIFY(win.activeInView());
    QVERIFY(win.w->findChild<FindUnitDialog *>()->lblMessage->isHidden());
    // The focus moves on to the main window after a successful Enter, although the box stays open.
    // Activation takes time, hence the retrying check.
    QTRY_VERIFY(win.w->isActiveWindow());

    // A further side's item is chosen the same way.
    win.findAndEnter(QStringLiteral("gok kbot"));
    QCOMPARE(win.builds(), 3);
    QCOMPARE(win.defs.CurrentSide, QByteArray("GOK"));
    // ARM and CORE are reached through sideItemA(), the further sides through sideItem(), which
    // counts from 1 again; GOK is the first of them.
    QVERIFY(sideItem(*win.w, 1)->isChecked());
    QVERIFY(typeItem(*win.w, kKbots)->isChecked());
    // The Gok kbot was added last, so its index equals the number of units, 41.
    QCOMPARE(win.activeUnit(), win.defs.unitCount());
}

void FindUnitTest::currentColumnNotRebuilt()
{
    Window win;
    int deep = 0;
    for (int i = 0; i < 30; ++i) {
        const int unit = win.add("Arm kbot " + QByteArray::number(i + 10), "ARM", "KBOT");
        // "Arm kbot 35", unit 26, well below the part of the column that is visible at first.
        if (i == 25)
            deep = unit;
    }
    const int tank = win.add("Arm tank", "ARM", "TANK");
    win.show();
    typeItem(*win.w, kKbots)->trigger();
    // A build leaves its first unit active, so the search that follows has to move the activation
    // and not merely find it in place.
    QCOMPARE(win.activeUnit(), 1);

    win.findAndEnter(QStringLiteral("arm kbot 35"));
    QCOMPARE(win.builds(), 1);
    QCOMPARE(win.activeUnit(), deep);
    QVERIFY(win.activeInView());

    // Under "&All" every unit of the side is in the column: its question is
    // asked once, for the menu's build, and not again.
    typeItem(*win.w, kAll)->trigger();
    QCOMPARE(win.builds(), 2);
    // Questions are counted before the search and compared after it, so the test doesn't depend on
    // how many the menu's own build asked.
    const int asked = win.questions.count(QStringLiteral("message"));
    win.findAndEnter(QStringLiteral("arm tank"));
    QCOMPARE(win.builds(), 2);
    QCOMPARE(win.questions.count(QStringLiteral("message")), asked);
    QCOMPARE(win.activeUnit(), tank);
    QVERIFY(win.activeInView());
    win.findAndEnter(QStringLiteral("arm kbot 12"));
    QCOMPARE(win.builds(), 2);
    // "Arm kbot 12" is the third unit. The tank before it stands at the end of the column, so this
    // search covers scrolling back up.
    QCOMPARE(win.activeUnit(), 3);
    QVERIFY(win.activeInView());
    // The search must leave the user's choice alone: the unit is also a kbot, but switching to
    // Kbots would cost a build for a panel that is already there.
    QVERIFY(typeItem(*win.w, kAll)->isChecked());
}

void FindUnitTest::emptyClassFirstCategory()
{
    Window win;
    const int any = win.add("Classless", "ARM", "");
    win.add("Peewee", "ARM", "KBOT");
    win.show();
    // No category yet: its column is the first in the menu.
    win.findAndEnter(QStringLiteral("classless"));
    QCOMPARE(win.builds(), 1);
    QVERIFY(typeItem(*win.w, 2)->isChecked()); // &Aircraft
    QCOMPARE(win.activeUnit(), any);
    // It is in every column, so the Kbots one already holds it.
    typeItem(*win.w, kKbots)->trigger();
    win.findAndEnter(QStringLiteral("classless"));
    // The second build is the one the Kbots menu item made; the search adds none and doesn't go
    // back to Aircraft.
    QCOMPARE(win.builds(), 2);
    QVERIFY(typeItem(*win.w, kKbots)->isChecked());
    QCOMPARE(win.activeUnit(), any);
}

void FindUnitTest::excludedUnitReached()
{
    // A unit left out of the build set has a panel without sliders; it is
    // reached and activated like any other.
    Window win;
    // Twelve units ahead of the excluded one push its panel down, so that activeInView() also
    // proves the scrolling.
    for (int i = 0; i < 12; ++i)
        win.add("Core kbot " + QByteArray::number(i + 10), "CORE", "KBOT");
    const int out = win.add("Core kbot 99", "CORE", "KBOT");
    // Set before show() and the first build, so that the panel is made for an excluded unit from
    // the start.
    win.defs.Units[std::size_t(out)].Include = false;
    win.show();
    win.findAndEnter(QStringLiteral("kbot 99"));
    QCOMPARE(win.builds(), 1);
    QCOMPARE(win.activeUnit(), out);
    QVERIFY(win.activeInView());
    // activePanel() can't be negative here: with no active panel the comparison of activeUnit()
    // above would have failed and left the test.
    QVERIFY(win.column()[std::size_t(win.column().activePanel())].excludedLook);
}

void FindUnitTest::sideInAnyCase_data()
{
    QTest::addColumn<QByteArray>("side");
    QTest::addColumn<QByteArray>("shownAs"); // CurrentSide after Enter
    QTest::addColumn<bool>("mainSide");
    // The item's number within its own group, and the expected CurrentSideIndex as well. ARM and
    // GOK are both 1, so mainSide is needed to tell which group is meant.
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("sideCell");
    QTest::newRow("Arm") << QByteArray("Arm") << QByteArray("ARM") << true << 1 << "ARM";
    QTest::newRow("core") << QByteArray("core") << QByteArray("CORE") << true << 2 << "CORE";
    QTest::newRow("gOK") << QByteArray("gOK") << QByteArray("GOK") << false << 1 << "GOK";
    // Two spellings are expected at once: the list keeps "Icu", as the first unit of that side has
    // it, while CurrentSide is in capitals.
    QTest::newRow("icu, first met as Icu")
        << QByteArray("icu") << QByteArray("ICU") << false << 2 << "Icu";
}

void FindUnitTest::sideInAnyCase()
{
    // A side in another case is the same side: its unit is shown in the
    // side's column and listed under the side's name as first met.
    QFETCH(QByteArray, side);
    QFETCH(QByteArray, shownAs);
    QFETCH(bool, mainSide);
    QFETCH(int, item);
    QFETCH(QString, sideCell);
    Window win;
    win.add("Peewee", "ARM", "KBOT");
    win.add("AK", "CORE", "KBOT");
    win.add("Gok kbot", "GOK", "KBOT");
    win.add("Icu kbot", "Icu", "KBOT");
    const int target = win.add("Target", side, "KBOT", "Z last");
    // ARM, CORE, GOK and Icu. The target's spelling, such as "gOK", must not add a fifth side.
    QCOMPARE(win.defs.sideCount(), 4);
    win.show();
    FindUnitDialog *box = win.find();
    QVERIFY(box);
    type(box->txtFind, QStringLiteral("target"));
    // Only the target matches the filter, so it is row 0; column 2 is the side.
    QCOMPARE(box->lstFound->model()->index(0, 2).data().toString(), sideCell);
    QTest::keyClick(box->txtFind, Qt::Key_Return);
    QCOMPARE(win.builds(), 1);
    QVERIFY(box->lblMessage->isHidden());
    QCOMPARE(win.defs.CurrentSide, shownAs);
    QCOMPARE(int(win.defs.CurrentSideIndex), item);
    QVERIFY((mainSide ? sideItemA(*win.w, item) : sideItem(*win.w, item))->isChecked());
    QCOMPARE(win.activeUnit(), target);
    QVERIFY(win.activeInView());
}

void FindUnitTest::unreachable_data()
{
    QTest::addColumn<QByteArray>("side");
    QTest::addColumn<QByteArray>("tedClass");
    // -1 leaves the window's own resource check in place.
    QTest::addColumn<int>("freeAfter"); // free-resource answers of 100 before the low ones
    QTest::addColumn<bool>("allDeclined");
    QTest::addColumn<int>("builds");
    QTest::addColumn<QString>("why");
    // "AR" is the beginning of "ARM". A side has to match in full, so a search for part of a name
    // must not take it to the Arm column; "cOr" below tests the same together with a change of
    // case.
    QTest::newRow("side without an item")
        << QByteArray("AR") << QByteArray("KBOT") << -1 << false << 0
        << QStringLiteral("Target (TARGET) cannot be shown: its side \"AR\" has no item in the "
                          "Side menu, which holds the sides ARM, CORE, GOK.");
    QTest::newRow("part of a side in another case")
        << QByteArray("cOr") << QByteArray("KBOT") << -1 << false << 0
        << QStringLiteral("Target (TARGET) cannot be shown: its side \"cOr\" has no item in the "
                          "Side menu, which holds the sides ARM, CORE, GOK.");
    // The same letters as "KBOT" are not enough, as the case of a class counts. No column is
    // tried, so no build is expected.
    QTest::newRow("class in no category")
        << QByteArray("CORE") << QByteArray("kbot") << -1 << false << 0
        << QStringLiteral("Target (TARGET) cannot be shown: its class \"kbot\" belongs to no "
                          "category of the Type menu.");
    QTest::newRow("resource guard stopped the build")
        << QByteArray("CORE") << QByteArray("KBOT") << 3 << false << 1
        << QStringLiteral("Target (TARGET) is not shown: the build of the Kbots column of Core "
                          "was stopped at low resources before it reached this unit.");
    // Unlike "kbot", this class leads to the All column, which asks before it builds. The answer
    // No comes before the build starts, hence 0 builds.
    QTest::newRow("All question declined")
        << QByteArray("CORE") << QByteArray("R;T") << -1 << true << 0
        << QStringLiteral("Target (TARGET) is not shown: the All column of Core was not built, "
                          "as its question was answered No.");
}

void FindUnitTest::unreachable()
{
    QFETCH(QByteArray, side);
    QFETCH(QByteArray, tedClass);
    QFETCH(int, freeAfter);
    QFETCH(bool, allDeclined);
    QFETCH(int, builds);
    QFETCH(QString, why);
    Window win;
    win.add("Peewee", "ARM", "KBOT");
    win.add("AK", "CORE", "KBOT");
    win.add("Gok kbot", "GOK", "KBOT");
    win.add("Gok 2", "GOK", "TANK");
    for (int i = 0; i < 4; ++i)
        win.add("Core kbot " + QByteArray::number(i), "CORE", "KBOT");
    const int target = win.add("Target", side, tedClass, "Z last");
    win.show();
    if (freeAfter >= 0) {
        // The column holds AK, Core kbot 0..3, Target: plenty for the first
        // entries, then the guard asks and the user takes what is built.
        auto calls = std::make_shared<int>(0);
        // With freeAfter at 3 the first nine calls answer 100 and the tenth and later ones answer
        // 1. The count is held by a shared pointer so that copies of the function go on with the
        // same count, and it stays alive after this block ends.
        win.w->categoryView().freeResources = [calls, freeAfter](int) {
            return ++*calls <= 3 * freeAfter ? 100 : 1;
        };
        win.questions.messageAnswers << Questions::Answer::Yes;
    }
    // Answers are queued before Enter is pressed, because the question comes up while that key
    // press is being handled.
    if (allDeclined)
        win.questions.messageAnswers << Questions::Answer::No;
    win.findAndEnter(QStringLiteral("target"));
    FindUnitDialog *box = win.w->findChild<FindUnitDialog *>();
    QVERIFY(box);
    QCOMPARE(win.builds(), builds);
    QVERIFY(box->isVisible());
    QVERIFY(box->lblMessage->isVisible());
    QCOMPARE(box->lblMessage->text(), why);
    // A negative number means that the column has no panel for the unit, so the message tells the
    // truth in each of these cases.
    QVERIFY(win.w->categoryView().panelOf(target) < 0);
    if (allDeclined) {
        // Makes sure that the queued No went to the question about the All column and not to some
        // other message.
        QVERIFY(win.questions.asked.last().text.startsWith(
            QStringLiteral("This process may take a few minutes")));
        // The view stays as it was: no category yet.
        QVERIFY(!typeItem(*win.w, kAll)->isChecked());
        QCOMPARE(win.w->viewSelection().category, ViewSelection::kNoCategory);
    }
    // Typing again clears the message.
    QTest::keyClick(box->txtFind, Qt::Key_Backspace);
    // Backspace changes the filter from "target" to "targe"; a message about the last search would
    // no longer fit what is typed.
    QVERIFY(box->lblMessage->isHidden());
}

void FindUnitTest::keyboard()
{
    Window win;
    // The names are in alphabetical order, so rows 0, 1 and 2 are Alpha, Beta and Gamma.
    const int alpha = win.add("Alpha", "ARM", "KBOT");
    const int beta = win.add("Beta", "ARM", "KBOT");
    win.add("Gamma", "ARM", "KBOT");
    win.show();
    FindUnitDialog *box = win.find();
    QVERIFY(box);
    QTableView *list = box->lstFound;
    // Down from the filter lands on the first row, the next Down moves on.
    QTest::keyClick(box->txtFind, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
    QCOMPARE(box->currentUnit(), alpha);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(box->currentUnit(), beta);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(box->currentUnit(), alpha);
    // Up from the first row goes back to the filter; typing in the list
    // filters too.
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box->txtFind));
    QTest::keyClick(box->txtFind, Qt::Key_Down);
    // The keys are sent to the list, not to the filter, and must still arrive there in order. "et"
    // occurs in "Beta" but not in "Alpha" or "Gamma".
    QTest::keyClicks(list, QStringLiteral("et"));
    QCOMPARE(box->txtFind->text(), QStringLiteral("et"));
    QCOMPARE(win.listed(), QStringList{"Beta"});
    // Enter in the list shows the unit; the box stays open.
    list->setFocus();
    // The focus was set back to the list just before, so that Enter is tested from there and not
    // from the filter.
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(win.activeUnit(), beta);
    QCOMPARE(win.builds(), 1);
    QVERIFY(box->isVisible());
    // Escape closes it.
    QVERIFY(QTest::qWaitForWindowActive(win.find()));
    // Enter moved the activation to the main window, so the box was called up again first; Escape
    // must reach it as the active window.
    QTest::keyClick(box->txtFind, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
}

void FindUnitTest::doubleClick()
{
    Window win;
    win.add("Alpha", "ARM", "KBOT");
    const int beta = win.add("Beta", "CORE", "TANK");
    win.show();
    FindUnitDialog *box = win.find();
    QVERIFY(box);
    QTableView *list = box->lstFound;
    // Row 1 is Beta, as the rows are sorted by name. visualRect() gives viewport coordinates,
    // which is why the mouse events go to the viewport and not to the list itself.
    const QRect row = list->visualRect(list->model()->index(1, 0));
    // The view takes a double click only on the row the press was on.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QCOMPARE(win.activeUnit(), beta);
    // Beta is of another side than Alpha, so a double click has to choose side and category in a
    // single build, just as Enter does.
    QCOMPARE(win.builds(), 1);
    QCOMPARE(win.defs.CurrentSide, QByteArray("CORE"));
}

// Creates the application object and runs the test slots. The .moc file has to be included after
// the class, because a Q_OBJECT class declared in a .cpp file gets its meta-object code that way.
QTEST_MAIN(FindUnitTest)
#include "ui_find_unit_test.moc"
