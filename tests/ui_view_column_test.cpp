/*
 * Drives the main window's unit column from the outside: tests fill a Window with units, show it,
 * trigger type and side menu items, scroll, resize or press keys, and compare the result. What
 * they read back is the column's per-panel state, the widgets bound to some of those panels, the
 * scroll bar, the progress calls and the questions the fixture recorded. Units, queued answers and
 * the freeResources hook have to be in place before the menu item that starts a build is
 * triggered. Lengths are mostly in twips: a panel is 1350 high, and the column starts 255 below
 * the top of the inner area, so the bar's lowest value is -255.
 */
#include "PcxWriter.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "core/FreeResources.h"
#include "core/SettingsStore.h"
#include "core/ViewSelection.h"
#include "profiles/AiProfileWriter.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"
#include "ui/Twips.h"
#include "ui/UnitColumn.h"
#include "ui/UnitPanel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Indexes of items in the type menu, as typeItem() and ViewSelection::category take them; the
// selection test ties 5 to the object name mnuTypes5 and 7 to mnuTypes7.
constexpr int kAll = 0;
constexpr int kAircraft = 2;
constexpr int kKbots = 5;
constexpr int kPlants = 7;

// Tests compare and count recorded questions by their full text, so wording and line breaks, \r\n
// included, must match what the window asks exactly.
QString allQuestion()
{
    return QStringLiteral("This process may take a few minutes to complete and may cause your "
                          "system to not respond temporarily.\r\n\r\nContinue?");
}

// Asked during a build when a free-resource figure is at or below the current threshold;
// questionsAsked() counts it by this text, apart from the messages about pictures.
QString lowResources()
{
    return QStringLiteral("Not all units have been loaded due to decrease in available "
                          "resources.\r\n\r\nYES to display currently loaded unit\r\nNO to "
                          "attempt to finish all units\r\n\r\nDisplay currently loaded units?");
}

// The Side menu's visible items as it shows them, "-" for a separator.
QStringList sideMenuCaptions(const MainWindow &w)
{
    QStringList captions;
    // Hidden actions are skipped because the menu keeps at least one invisible item, sideItem 0,
    // which a user does not see.
    for (QAction *a : sideMenu(w)->actions())
        if (a->isVisible())
            captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

// The fixture's window plus shorthands for reading the column. The helpers take a panel's place in
// the column, counted from 0, while defs.Units is indexed by the unit's record number, counted
// from 1; UnitIndex() leads from one to the other.
struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_view_column_test")) {}

    // Shows the window (answering the Settings dialog of the load) with an
    // inner area of the given height in twips.
    void show(int innerHeightTwips = 6000, int innerWidth = 320)
    {
        showPastLoad();
        // A failed check inside a helper ends that helper and not its caller, so the failure has
        // to be tested for here before going on with a window that may not be up.
        if (QTest::currentTestFailed())
            return;
        setInnerPixels(QSize(innerWidth, Twips::toPixels(innerHeightTwips)));
        // Drops the progress calls of the load, so that what a test finds in the list comes from
        // its own actions.
        progress.calls.clear();
    }

    // Resizes so that the inner area is width x height (twips for the height).
    void setInner(int width, int heightTwips)
    {
        setInnerPixels(QSize(width, Twips::toPixels(heightTwips)));
    }
    // Where panel i stands in the window's inner area, in twips.
    int topInWindow(int i) { return column()[std::size_t(i)].top - columnScroll(*w)->value(); }
    // With the bar at 14250, panel 14 has its top at 18900 - 14250 = 4650 and its bottom at 4650 +
    // 1350 = 6000, the lower edge of an inner area 6000 high.
    int bottomInWindow(int i) { return topInWindow(i) + column()[std::size_t(i)].height; }

    QByteArray nameAt(int i)
    {
        return defs.Units[std::size_t(column()[std::size_t(i)].UnitIndex())].Name;
    }
    // Unit names from top to bottom of the column, including panels that are scrolled out of view
    // or hidden, because it goes by the state table and not by widgets.
    QList<QByteArray> names()
    {
        QList<QByteArray> out;
        for (int i = 0; i < w->categoryView().panelCount(); ++i)
            out << nameAt(i);
        return out;
    }
    int questionsAsked(const QString &text) const
    {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise; other texts in the list, such as
        // palette messages, do not disturb the count.
        for (const auto &a : questions.asked)
            n += a.text == text;
        return n;
    }
};

} // namespace

// Qt Test runs the private slots one after another, and a slot that needs a window makes its own,
// so units, answers and hooks do not carry over from one test to the next.
class ViewColumnTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twelveUnitsColumn();
    void tallWindowDisablesBar();
    void orderAndMembership();
    void checkedCategoryDoesNothing();
    void emptyAndSingleKeepScrollRange();
    void allQuestionDeclined();
    void resourceGuardYesShowsWhatIsBuilt();
    void resourceGuardNoHalvesThreshold();
    void outOfMemoryStops();
    void viewingWritesNothing();
    void picturesAndTips();
    void missingPalettesInColumnOrder();
    void sideMenu();
    void sideInAnyCase();
    void sideWithoutCategory();
    void refreshRebuilds();
    void selectionDrawsMarksAndBuilds_data();
    void selectionDrawsMarksAndBuilds();
    void tabBringsPanelIntoView();
    void oneActivePanelInInactiveWindow();
    void wheelScrolls();
    void boundWidgetsFollowScrolling();
    void freeMemoryFigure();
    void scrollRangeFollowsResize();
    void ctrlKeysScrollTheColumn();
    void minimumWidthKeepsLabelsClear();
};

// Covers a complete ordinary build: which units get panels, how they are stacked, the scroll
// range, focus, check mark, cursor and progress. Units are added out of order so that the sorting
// shows.
void ViewColumnTest::twelveUnitsColumn()
{
    Window win;
    const QList<QByteArray> names{"MIKE",   "ALPHA", "LIMA",  "BRAVO", "KILO",  "CHARLIE",
                                  "JULIET", "DELTA", "INDIA", "ECHO",  "HOTEL", "FOXTROT"};
    for (const QByteArray &n : names)
        win.addUnit(n, "ARM", "KBOT");
    // A unit of another side: it gets no panel, yet it is one of the 13 entries the progress
    // counts.
    win.addUnit("GOLF", "CORE", "KBOT");
    win.show(6000);
    typeItem(*win.w, kKbots)->trigger();
    MainWindow &w = *win.w;
    QCOMPARE(w.categoryView().panelCount(), 12);
    QCOMPARE(int(win.column().size()), 12);
    QList<QByteArray> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(win.names(), sorted);
    for (int i = 0; i < 12; ++i) {
        // Panels are stacked without gaps, so panel 3 starts at 3 x 1350 = 4050, and after twelve
        // of them the next free place is 12 x 1350 = 16200.
        QCOMPARE(win.column()[std::size_t(i)].top, 1350 * i);
        QCOMPARE(win.column()[std::size_t(i)].height, 1350);
        QVERIFY(win.column()[std::size_t(i)].shown);
    }
    QCOMPARE(win.w->categoryView().nextPanelTop, 16200);
    // The area is made twice as high as the stacked panels need: 2 x 16200 = 32400.
    QCOMPARE(columnArea(w)->height(), Twips::toPixels(32400));
    QCOMPARE(columnScroll(w)->minimum(), -255);
    // The maximum is the column's height less the part of the inner area below the header: 16200 -
    // (6000 - 255) = 10455.
    QCOMPARE(columnScroll(w)->maximum(), 10455);
    QCOMPARE(columnScroll(w)->value(), -255);
    QVERIFY(columnScroll(w)->isEnabled());
    // The area's y is the negated bar value, so -255 puts it 255 twips down, just under the
    // header.
    QCOMPARE(columnArea(w)->y(), Twips::toPixels(255));
    // The first panel has the focus and is the active one.
    QCOMPARE(win.column().activePanel(), 0);
    // boundWidget() gives the widget that currently stands for a panel and can be null, as panels
    // out of view may have none; hence the check before it is used.
    UnitPanel *first = win.column().boundWidget(0);
    QVERIFY(first);
    QVERIFY(first->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(first->geometry(),
             Twips::toPixels(0, 0, Twips::fromPixels(columnArea(w)->width()), 1350));
    QVERIFY(typeItem(w, kKbots)->isChecked());
    QVERIFY(!QGuiApplication::overrideCursor());
    // A build sets one status text, opens the progress window and closes it as its last call; an
    // open window after the build would fail here.
    QCOMPARE(win.progress.statuses, QStringList{QStringLiteral("Getting units...")});
    QVERIFY(win.progress.calls.contains(QStringLiteral("show")));
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
    QCOMPARE(win.progress.maximum(), 13);
    QCOMPARE(win.progress.value(), 13); // every entry counts, shown or not
}

void ViewColumnTest::tallWindowDisablesBar()
{
    Window win;
    for (int i = 0; i < 12; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT");
    win.show(20000);
    typeItem(*win.w, kKbots)->trigger();
    // The general sum would give 16200 - (20000 - 255), which is negative. When the column fits,
    // the maximum is the column's full height instead and the bar is disabled.
    QCOMPARE(columnScroll(*win.w)->maximum(), 16200);
    QVERIFY(!columnScroll(*win.w)->isEnabled());
}

// Membership goes by side without regard to case and by class; order goes by name and then by
// index. The numbers beside the units are their record indexes.
void ViewColumnTest::orderAndMembership()
{
    Window win;
    win.addUnit("ZETA", "ARM", "KBOT");  // 1
    win.addUnit("ALPHA", "ARM", "KBOT"); // 2
    // Six units of the other side push the twins to indexes 9 and 10, the first pair where text
    // order and number order differ.
    for (int i = 3; i <= 8; ++i)
        win.addUnit("FILL" + QByteArray::number(i), "CORE", "KBOT");
    win.addUnit("TWIN", "ARM", "KBOT");  // 9
    win.addUnit("TWIN", "ARM", "KBOT");  // 10
    win.addUnit("LOWER", "Arm", "KBOT"); // 11: side not in upper case, still ARM
    win.addUnit("ANY", "ARM", "");       // 12: empty class is in every category
    win.addUnit("PLANE", "ARM", "VTOL"); // 13
    win.show();
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.names(), (QList<QByteArray>{"ALPHA", "ANY", "LOWER", "TWIN", "TWIN", "ZETA"}));
    // Same side and name: by index as text, so 10 before 9.
    QCOMPARE(int(win.column()[3].UnitIndex()), 10);
    QCOMPARE(int(win.column()[4].UnitIndex()), 9);
    // The unit with the empty class turns up here as well, beside the one VTOL unit.
    typeItem(*win.w, kAircraft)->trigger();
    QCOMPARE(win.names(), (QList<QByteArray>{"ANY", "PLANE"}));
}

// Choosing the category that is already checked must not start a build; choosing another one must,
// and moves the check mark.
void ViewColumnTest::checkedCategoryDoesNothing()
{
    Window win;
    win.addUnit("ALPHA", "ARM", "KBOT", 2.0f);
    win.addUnit("BETA", "ARM", "KBOT");
    win.addUnit("PLANT", "ARM", "PLANT");
    win.show();
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.w->categoryView().panelCount(), 2);
    win.progress.calls.clear();
    // Edit a panel; choosing the same category keeps the column as it is.
    win.column()[0].setPriorityPosition(333);
    typeItem(*win.w, kKbots)->trigger(); // through the menu, as a user does
    // An empty list of progress calls is the proof that no build ran, since a build opens the
    // progress window even when it finds no unit.
    QVERIFY(win.progress.calls.isEmpty());
    QCOMPARE(win.column()[0].sldPriority.position, 333);
    QVERIFY(typeItem(*win.w, kKbots)->isChecked());
    typeItem(*win.w, kPlants)->trigger();
    QCOMPARE(win.w->categoryView().panelCount(), 1);
    QVERIFY(typeItem(*win.w, kPlants)->isChecked());
    QVERIFY(!typeItem(*win.w, kKbots)->isChecked());
}

// Builds that end with no panel or a single panel leave the scroll range and the area's height as
// the build before them set them, so the long Kbots column has to come first to give values worth
// keeping.
void ViewColumnTest::emptyAndSingleKeepScrollRange()
{
    Window win;
    for (int i = 0; i < 12; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT");
    win.addUnit("LONE", "ARM", "PLANT");
    win.show(6000);
    typeItem(*win.w, kKbots)->trigger();
    const int height = columnArea(*win.w)->height();
    QCOMPARE(columnScroll(*win.w)->maximum(), 10455);

    win.progress.calls.clear();
    typeItem(*win.w, kAircraft)->trigger(); // no unit of ARM
    QCOMPARE(win.w->categoryView().panelCount(), 0);
    // The progress window is opened and closed even though the build finds nothing to show.
    QVERIFY(win.progress.calls.contains(QStringLiteral("show")));
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
    QCOMPARE(columnScroll(*win.w)->maximum(), 10455);
    QCOMPARE(columnArea(*win.w)->height(), height);

    typeItem(*win.w, kPlants)->trigger();
    QCOMPARE(win.w->categoryView().panelCount(), 1);
    QCOMPARE(win.column()[0].top, 0);
    QCOMPARE(win.column().activePanel(), 0);
    // One panel is 1350 high and would fit without scrolling, but the range of the twelve-panel
    // column is still in force; a later resize is what recomputes it.
    QCOMPARE(columnScroll(*win.w)->maximum(), 10455);
    QCOMPARE(columnArea(*win.w)->height(), height);
}

// The question before "&All" is asked until it is answered Yes once. A No must leave column, check
// mark and selection on the former category.
void ViewColumnTest::allQuestionDeclined()
{
    Window win;
    win.addUnit("ALPHA", "ARM", "KBOT");
    win.addUnit("BETA", "ARM", "TANK");
    win.show();
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.w->categoryView().panelCount(), 1);
    // Answers are used in the order they were queued; with none left, the fixture answers Yes,
    // which the second click on "&All" below relies on.
    win.questions.messageAnswers << Questions::Answer::No;
    typeItem(*win.w, kAll)->trigger();
    QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
    const auto &asked = win.questions.asked.last();
    QCOMPARE(asked.text, allQuestion());
    QCOMPARE(asked.buttons, Questions::Buttons::YesNo);
    QCOMPARE(asked.icon, Questions::Icon::Question);
    QVERIFY(asked.title.isEmpty());
    // No leaves the column shown and its check mark.
    QCOMPARE(win.names(), QList<QByteArray>{"ALPHA"});
    QVERIFY(!typeItem(*win.w, kAll)->isChecked());
    QVERIFY(typeItem(*win.w, kKbots)->isChecked());
    // The stored selection has to stay in step with the check marks, since a refresh builds the
    // column again from it.
    QCOMPARE(win.w->viewSelection().category, kKbots);
    QVERIFY(!QGuiApplication::overrideCursor());
    // Choosing it again asks again; after a Yes it is never asked again.
    typeItem(*win.w, kAll)->trigger(); // answered Yes
    QCOMPARE(win.questions.count(QStringLiteral("message")), 2);
    QCOMPARE(win.names(), (QList<QByteArray>{"ALPHA", "BETA"}));
    QVERIFY(typeItem(*win.w, kAll)->isChecked());
    // Leaves "&All" and comes back, then refreshes: neither way of building it again may raise the
    // count of two questions.
    typeItem(*win.w, kKbots)->trigger();
    typeItem(*win.w, kAll)->trigger();
    win.w->refreshView();
    QCOMPARE(win.questions.count(QStringLiteral("message")), 2);
    QCOMPARE(win.names(), (QList<QByteArray>{"ALPHA", "BETA"}));
}

// A Yes to the low-resources question ends the build early and shows the panels made so far, with
// the scroll range worked out for those panels alone.
void ViewColumnTest::resourceGuardYesShowsWhatIsBuilt()
{
    Window win;
    for (int i = 0; i < 30; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT");
    win.show(6000);
    // Plenty for the first ten entries, then the memory runs low.
    int calls = 0;
    // Records which pools are queried and in what order; a build entry asks for three of them, 1,
    // 0 and 2.
    QList<int> pools;
    win.w->categoryView().freeResources = [&](int pool) {
        pools << pool;
        // Three queries for an entry make 30 calls for ten entries. The 31st, the first for the
        // eleventh entry, returns 20, which equals the starting threshold and is already low
        // enough to ask.
        return ++calls <= 30 ? 80 : 20;
    };
    win.questions.messageAnswers << Questions::Answer::Yes;
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(pools.mid(0, 3), (QList<int>{1, 0, 2}));
    QCOMPARE(win.questionsAsked(lowResources()), 1);
    const auto &asked = win.questions.asked.last();
    QCOMPARE(asked.buttons, Questions::Buttons::YesNo);
    QCOMPARE(asked.icon, Questions::Icon::Information);
    QCOMPARE(asked.title, QStringLiteral("Quarnel"));
    QCOMPARE(win.w->categoryView().panelCount(), 10);
    for (int i = 0; i < 10; ++i)
        QVERIFY(win.column()[std::size_t(i)].shown);
    QCOMPARE(win.column().activePanel(), 0);
    QCOMPARE(win.w->categoryView().nextPanelTop, 13500);
    // Ten panels are 10 x 1350 = 13500 high, and 13500 - 5745 gives a maximum of 7755, not the one
    // thirty panels would need.
    QCOMPARE(columnScroll(*win.w)->maximum(), 13500 - (6000 - 255));
    QVERIFY(columnScroll(*win.w)->isEnabled());
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
    QVERIFY(!QGuiApplication::overrideCursor());
}

// A No lets the build go on with half the threshold, rounded down: 20, 10, 5, 2, 1, 0. The
// question comes back for a later entry while the figure is not above the new threshold.
void ViewColumnTest::resourceGuardNoHalvesThreshold()
{
    Window win;
    for (int i = 0; i < 6; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT");
    win.show();
    // 3 % free: asked at 20, 10 and 5; above 2 the build goes on.
    win.w->categoryView().freeResources = [](int) { return 3; };
    win.questions.messageAnswers << Questions::Answer::No << Questions::Answer::No
                                 << Questions::Answer::No;
    typeItem(*win.w, kKbots)->trigger();
    // The fourth entry compares 3 with the threshold 2 and passes, as do the two after it, so six
    // panels cost three questions.
    QCOMPARE(win.questionsAsked(lowResources()), 3);
    QCOMPARE(win.w->categoryView().panelCount(), 6);

    // At 0 % every entry asks once, even at the threshold 0 (20, 10, 5, 2,
    // 1, 0 for the six entries).
    win.questions.asked.clear();
    win.w->categoryView().freeResources = [](int) { return 0; };
    for (int i = 0; i < 6; ++i)
        win.questions.messageAnswers << Questions::Answer::No;
    // Besides asking nothing, this moves the selection off Kbots; without it the next click on
    // Kbots would find the category already checked and build nothing.
    typeItem(*win.w, kAircraft)->trigger(); // no entry at all: nothing asked
    QCOMPARE(win.questionsAsked(lowResources()), 0);
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.questionsAsked(lowResources()), 6);
    QCOMPARE(win.w->categoryView().panelCount(), 6);
}

// An exception in the middle of a build must end in one message, a closed progress window and a
// restored cursor, with the half-built column kept out of sight.
void ViewColumnTest::outOfMemoryStops()
{
    Window win;
    for (int i = 0; i < 8; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT");
    win.show();
    typeItem(*win.w, kAircraft)->trigger();
    // Memory runs out while the fourth entry is begun.
    int calls = 0;
    win.w->categoryView().freeResources = [&](int) {
        // Three entries use up nine queries, so the tenth, the first one of the fourth entry,
        // throws.
        if (++calls > 9)
            throw std::bad_alloc();
        return 90;
    };
    win.progress.calls.clear();
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
    const auto &asked = win.questions.asked.last();
    QCOMPARE(asked.text, QStringLiteral("Not enough system resources (GDI) to finish operation."));
    QCOMPARE(asked.buttons, Questions::Buttons::Ok);
    QCOMPARE(asked.icon, Questions::Icon::None);
    QCOMPARE(win.progress.calls.last(), QStringLiteral("close"));
    QVERIFY(!QGuiApplication::overrideCursor());
    // The panels made so far stay hidden in the table; Kbots stays checked.
    QCOMPARE(win.w->categoryView().panelCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Unlike after a Yes to the low-resources question, the panels made so far are not marked
        // shown; a widget may or may not be bound to them, but it must not be visible.
        QVERIFY(!win.column()[std::size_t(i)].shown);
        QVERIFY(!win.column().boundWidget(i) || !win.column().boundWidget(i)->isVisible());
    }
    QVERIFY(typeItem(*win.w, kKbots)->isChecked());
}

// Looking at units must not change them: sliders round and clamp what they display, and a slider
// writing its position back would damage the stored values.
void ViewColumnTest::viewingWritesNothing()
{
    // Values the sliders cannot show: between their steps, above and below
    // the options' maxima (5 and 20 here), and an excluded unit.
    Window win;
    win.defs.OptionValues[optWeightMax] = 5;
    win.defs.OptionValues[optLimitMax] = 20;
    for (int i = 0; i < 40; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT", 0.125f + float(i) / 10,
                    3.5f);
    win.addUnit("ODD", "ARM", "KBOT", 0.555f, 2.5f);      // 41
    win.addUnit("HIGH", "ARM", "KBOT", 12.0f, 60.0f);     // 42
    win.addUnit("LOW", "ARM", "KBOT", -1.0f, -3.0f);      // 43
    win.addUnit("OUT", "ARM", "KBOT", 2.0f, 4.0f, false); // 44
    win.show(6000);
    // A full copy of the records taken after the load and before the first build, to compare with
    // at the end.
    const std::vector<UnitRecord> before = win.defs.Units;
    const QDate date(2024, 5, 6);
    // The same fixed date goes into both profile texts, so a difference between them can only come
    // from the units or options.
    const QByteArray saved = aiProfileText(win.defs, date);
    // Cleared last, after the options and units have been set up, so that a true value further
    // down comes from viewing.
    win.defs.Modified = false;
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.names().mid(0, 4), (QList<QByteArray>{"HIGH", "LOW", "ODD", "OUT"}));
    QVERIFY(!win.defs.Modified);

    // Right after the build: every slider on the options' scale at the
    // nearest position, every label the stored value, the excluded unit
    // looking excluded though it was never active.
    struct Shown {
        int priority;
        int numbers;
        const char *weight;
        const char *limit;
    };
    // For HIGH, LOW and ODD, in column order. Weight 12 x 100 = 1200 is held to 500 and limit 60
    // to 20; -1 and -3 are held to 0; 0.555 lands on 56 and 2.5 on 2, a half going to the even
    // number. The labels keep the stored values.
    const Shown shown[] = {{500, 20, "12", "60"}, {0, 0, "-1", "-3"}, {56, 2, "0.555", "2.5"}};
    for (int i = 0; i < 3; ++i) {
        const UnitPanelState &s = win.column()[std::size_t(i)];
        QCOMPARE(s.sldPriority.position, shown[i].priority);
        QCOMPARE(s.sldNumbers.position, shown[i].numbers);
        QCOMPARE(s.lblWeight, QByteArray(shown[i].weight));
        QCOMPARE(s.lblLimit, QByteArray(shown[i].limit));
    }
    QVERIFY(win.column()[0].active);
    // Starts at 1 because panel 0 is active after the build; the others must have the right scale
    // without having been activated.
    for (std::size_t i = 1; i < win.column().size(); ++i) {
        const UnitPanelState &s = win.column()[i];
        QVERIFY(!s.active);
        QCOMPARE(s.sldPriority.maximum, 500);
        QCOMPARE(s.sldNumbers.maximum, 20);
        QCOMPARE(s.sldPriority.tickSpacing, 50);
        // Panels out of view may have no widget, so the widget is checked where there is one and
        // the state in all cases.
        if (UnitPanel *w = win.column().boundWidget(int(i))) {
            QCOMPARE(w->sldPriority->maximum(), 500);
            QCOMPARE(w->sldNumbers->maximum(), 20);
        }
    }
    QCOMPARE(win.column()[4].sldPriority.position, 12); // 0.125 x 100, a half to even
    QCOMPARE(win.column()[4].lblWeight, QByteArray("0.125"));
    // Panel 3 is the excluded unit OUT. It shows the exclusion label in place of its values and
    // sliders, while panel 4, an included unit, shows its slider.
    UnitPanel *out = win.column().boundWidget(3);
    QVERIFY(out);
    QVERIFY(win.column()[3].excludedLook);
    QVERIFY(out->lblExclude->isVisible());
    for (QWidget *w : std::initializer_list<QWidget *>{out->lblWeight, out->lblLimit,
                                                       out->sldPriority, out->sldNumbers})
        QVERIFY(!w->isVisible());
    QVERIFY(win.column().boundWidget(4)->sldPriority->isVisible());

    // Activating every panel in turn and refreshing the view write nothing
    // either.
    for (int i = 0; i < win.w->categoryView().panelCount(); ++i) {
        win.column().focusPanel(i);
        QVERIFY2(!win.defs.Modified, qPrintable(QString::number(i)));
    }
    QVERIFY(win.column()[3].excludedLook);
    win.w->refreshView();
    QCOMPARE(win.w->categoryView().panelCount(), 44);
    QVERIFY(!win.defs.Modified);
    QCOMPARE(win.defs.Units.size(), before.size());
    // Bit for bit as they were read.
    auto bits = [](float f) {
        quint32 b = 0;
        std::memcpy(&b, &f, sizeof b);
        return b;
    };
    // Record 0 is left out because units are counted from 1.
    for (std::size_t i = 1; i < before.size(); ++i) {
        QCOMPARE(bits(win.defs.Units[i].Weight), bits(before[i].Weight));
        QCOMPARE(bits(win.defs.Units[i].Limit), bits(before[i].Limit));
        QCOMPARE(win.defs.Units[i].Include, before[i].Include);
    }
    QCOMPARE(aiProfileText(win.defs, date), saved);
}

// Three cases side by side: a good picture, no file at all, and a file without its palette. Only
// the last one is worth a message; a unit without a picture simply has an empty image.
void ViewColumnTest::picturesAndTips()
{
    Window win;
    win.addUnit("ALPHA", "ARM", "KBOT");
    win.addUnit("BETA", "ARM", "KBOT");
    win.addUnit("GAMMA", "ARM", "KBOT");
    // The file names differ in case from the unit names or from the usual extension, so the lookup
    // has to ignore case.
    win.dir.writeFile(QStringLiteral("Units/ALPHA.PCX"),
                      pcx256(96, 96, [](int x, int y) { return (x + y) & 0xFF; }));
    QByteArray noPalette = pcx256(8, 8, [](int, int) { return 3; });
    // A 256-colour PCX ends with a marker byte and 768 bytes of palette, which puts the marker 769
    // bytes from the end; clearing it makes the palette count as missing.
    noPalette[noPalette.size() - 769] = 0;
    win.dir.writeFile(QStringLiteral("Units/Gamma.pcx"), noPalette);
    win.show();
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.names(), (QList<QByteArray>{"ALPHA", "BETA", "GAMMA"}));
    QCOMPARE(win.column()[0].pictureImage().size(), QSize(96, 96));
    QVERIFY(win.column()[1].pictureImage().isNull());
    QVERIFY(win.column()[2].pictureImage().isNull());
    QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
    QCOMPARE(
        win.questions.asked[0].text,
        QStringLiteral("The PCX that was passed didn't have a 256 colour palette! Can't read it!"));
    UnitPanel *alpha = win.column().widget(0);
    QVERIFY(!alpha->imgUnit->pixmap().isNull());
    // The 96 x 96 picture is scaled to the size of the label it is shown in.
    QCOMPARE(alpha->imgUnit->pixmap().size(), alpha->imgUnit->size());
    UnitPanel *beta = win.column().widget(1);
    QCOMPARE(beta->imgUnit->toolTip(), QStringLiteral("BETA - BETA unit"));
    QCOMPARE(beta->lblUnitName->text(), QStringLiteral("BETA"));
    QVERIFY(beta->imgUnit->pixmap().isNull());
    QVERIFY(!beta->lblWeight->font().bold());
}

// Messages about pictures must come in column order, while the panel they belong to is being made,
// however early the files were read. The hook on freeResources notes how many messages had been
// asked when an entry began, and the loop at the end compares those counts.
void ViewColumnTest::missingPalettesInColumnOrder()
{
    // Enough units for the pictures to be looked at well ahead of the
    // panels being built; the column's order is not the units' order.
    Window win;
    constexpr int units = 300;
    const QByteArray good = pcx256(8, 8, [](int, int) { return 5; });
    QByteArray noPalette = good;
    noPalette[noPalette.size() - 769] = 0;
    // A header with nothing but zero bytes after it, for the kind of file that yields neither a
    // picture nor a message.
    const QByteArray fourBit = pcxHeader(4, 8, 8, 1, 4) + QByteArray(900, '\0');
    QList<bool> asks; // by unit index, from 1
    asks << false;
    for (int i = 1; i <= units; ++i) {
        // 37 and 300 have no common factor, so the keys 0 to 299 each come up once, in scattered
        // order: unit 1 gets key 37, unit 2 key 74 and unit 300 key 0.
        const int key = (i * 37) % units;
        // Padding to three digits makes text order and number order the same, so U007 stands
        // before U010 and a unit's key is its place in the column.
        const QByteArray name = "U" + QByteArray::number(key).rightJustified(3, '0');
        // "Arm" sorts with "ARM" and is the same side.
        const QByteArray side = i % 10 == 0 ? "Arm" : "ARM";
        win.addUnit(name, side, "KBOT");
        const QString file =
            (i % 2 ? QString::fromLatin1(name) : QString::fromLatin1(name).toLower()) +
            QStringLiteral(".pcx");
        // The three rules overlap, and 11 is tested before 13 and 7. Key 7 has no palette and
        // asks; key 77 is a four-bit file and stays silent; key 91 has no file and stays silent as
        // well.
        const bool missing = key % 7 == 0;
        if (key % 11 == 0)
            win.dir.writeFile(QStringLiteral("Units/") + file, fourBit); // no picture, no message
        else if (key % 13 != 0)
            win.dir.writeFile(QStringLiteral("Units/") + file, missing ? noPalette : good);
        asks << (missing && key % 11 != 0 && key % 13 != 0);
    }
    win.show();
    // Plenty for 250 entries, then Yes shows what was built.
    int entry = -1;
    QList<int> messagesBefore; // messages asked before each entry began
    win.w->categoryView().freeResources = [&](int pool) {
        // Pool 1 is the first of the three an entry asks for, so a query for it marks the
        // beginning of a new entry.
        if (pool == 1) {
            ++entry;
            messagesBefore << int(win.questions.asked.size());
        }
        // Entries 0 to 249 get 90; entry 250 gets 10, which is below the threshold of 20 and
        // brings up the question. No answer is queued, so the fixture says Yes.
        return entry < 250 ? 90 : 10;
    };
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.questionsAsked(lowResources()), 1);
    QCOMPARE(win.questions.asked.last().text, lowResources());
    // 250 entries that were built and the one that was stopped; the extra count is what makes
    // messagesBefore[p + 1] valid for the last p.
    QCOMPARE(messagesBefore.size(), 251);

    // Entry p of the column is unit key p's (keys are a permutation); each
    // missing palette is told while its own panel is made.
    std::vector<int> unitOfKey(units);
    for (int i = 1; i <= units; ++i)
        unitOfKey[std::size_t((i * 37) % units)] = i;
    int panels = 0;
    for (int p = 0; p < 250; ++p) {
        const int unit = unitOfKey[std::size_t(p)];
        // Taking the difference between two neighbouring entries pins a message to its own panel;
        // one that came early or late would show up at the wrong p.
        QCOMPARE(messagesBefore[p + 1] - messagesBefore[p], asks[unit] ? 1 : 0);
        if (asks[unit])
            QCOMPARE(win.questions.asked[messagesBefore[p]].text,
                     QStringLiteral("The PCX that was passed didn't have a 256 colour palette! "
                                    "Can't read it!"));
        // An image is there when the palette was good and the file existed in 256 colours, so not
        // for multiples of 7, 11 or 13.
        const bool shows = !asks[unit] && p % 11 != 0 && p % 13 != 0;
        QCOMPARE(!win.column()[std::size_t(panels)].pictureImage().isNull(), shows);
        ++panels;
    }
    QCOMPARE(win.w->categoryView().panelCount(), panels);
}

// ARM and CORE have fixed items, and further sides get items of their own after a separator, with
// the name in capitalised form. A side name that is empty or occurs within "ARM;CORE" gets no
// item.
void ViewColumnTest::sideMenu()
{
    Window win;
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("CORK", "CORE", "KBOT");
    win.addUnit("GOKK", "GOK", "KBOT");
    win.addUnit("GOKP", "GOK", "PLANT");
    win.addUnit("ARK", "AR", "KBOT"); // part of "ARM;CORE": no item
    win.addUnit("REK", "re", "KBOT"); // likewise
    win.addUnit("NONE", "", "KBOT");  // empty name: no item
    win.addUnit("VANU", "vanu side", "KBOT");
    win.show();
    MainWindow &w = *win.w;
    const QStringList captions = sideMenuCaptions(w);
    QCOMPARE(captions, (QStringList{"&Arm", "&Core", "-", "&Gok", "&Vanu Side"}));
    // Item 0, which stays hidden, and one each for GOK and VANU SIDE.
    QCOMPARE(int(sideItems(w).size()), 3);
    QVERIFY(!sideItem(w, 0)->isVisible());

    typeItem(w, kKbots)->trigger();
    QCOMPARE(win.names(), QList<QByteArray>{"ARMK"});
    sideItem(w, 1)->trigger();
    QCOMPARE(win.defs.CurrentSide, QByteArray("GOK"));
    // The index counts within the group of items: GOK has 1 among the further sides, just as ARM
    // has among the fixed ones. It takes CurrentSide as well to tell which side is meant.
    QCOMPARE(int(win.defs.CurrentSideIndex), 1);
    QVERIFY(sideItem(w, 1)->isChecked());
    QVERIFY(!sideItem(w, 2)->isChecked());
    // The two groups share a single check mark, so choosing a further side must clear the fixed
    // items, and the reverse is checked at the end.
    QVERIFY(!sideItemA(w, 1)->isChecked() && !sideItemA(w, 2)->isChecked());
    QVERIFY(typeItem(w, kKbots)->isChecked());
    QCOMPARE(win.names(), QList<QByteArray>{"GOKK"});
    sideItem(w, 2)->trigger();
    QCOMPARE(win.defs.CurrentSide, QByteArray("VANU SIDE"));
    QCOMPARE(win.names(), QList<QByteArray>{"VANU"}); // "vanu side" is "VANU SIDE"
    sideItemA(w, 2)->trigger();
    QCOMPARE(win.defs.CurrentSide, QByteArray("CORE"));
    QCOMPARE(int(win.defs.CurrentSideIndex), 2);
    QCOMPARE(win.names(), QList<QByteArray>{"CORK"});
    QVERIFY(!sideItem(w, 1)->isChecked());
}

// Guards against a side splitting into several items or losing units because its name is spelt in
// different cases; the menu and CurrentSide both work with one form of the name.
void ViewColumnTest::sideInAnyCase()
{
    // Sides as mods write them: one item per side, and every item shows
    // the units of its side whatever their case.
    Window win;
    win.addUnit("ICU ONE", "icu", "KBOT");
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("ICU TWO", "ICU", "KBOT");
    win.addUnit("ARM LOW", "Arm", "KBOT");
    win.addUnit("CORE LOW", "core", "KBOT");
    QCOMPARE(win.defs.sideCount(), 3); // icu, ARM, core
    win.show();
    MainWindow &w = *win.w;
    const QStringList captions = sideMenuCaptions(w);
    QCOMPARE(captions, (QStringList{"&Arm", "&Core", "-", "&Icu"}));

    typeItem(w, kKbots)->trigger();
    // A space sorts before K, so "ARM LOW" comes ahead of "ARMK" even though their sides are
    // written differently.
    QCOMPARE(win.names(), (QList<QByteArray>{"ARM LOW", "ARMK"}));
    sideItem(w, 1)->trigger();
    QCOMPARE(win.defs.CurrentSide, QByteArray("ICU"));
    QCOMPARE(win.names(), (QList<QByteArray>{"ICU ONE", "ICU TWO"}));
    sideItemA(w, 2)->trigger();
    QCOMPARE(win.names(), QList<QByteArray>{"CORE LOW"});
}

// Choosing a side before a category has been chosen changes the side and its check mark but starts
// no build, so the progress window is not opened.
void ViewColumnTest::sideWithoutCategory()
{
    Window win;
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("CORK", "CORE", "KBOT");
    win.show();
    win.progress.calls.clear();
    sideItemA(*win.w, 2)->trigger();
    QCOMPARE(win.defs.CurrentSide, QByteArray("CORE"));
    QCOMPARE(int(win.defs.CurrentSideIndex), 2);
    QVERIFY(sideItemA(*win.w, 2)->isChecked());
    QVERIFY(!sideItemA(*win.w, 1)->isChecked());
    QVERIFY(win.progress.calls.isEmpty());
    QCOMPARE(win.w->categoryView().panelCount(), 0);
}

// refreshView() builds the current selection again from the records, which is how changes made
// outside the column get onto the panels, and it must not ask the "&All" question again.
void ViewColumnTest::refreshRebuilds()
{
    Window win;
    win.addUnit("ARMK", "ARM", "KBOT", 1.0f);
    win.addUnit("CORK", "CORE", "KBOT", 1.0f);
    win.addUnit("CORP", "CORE", "PLANT", 1.0f);
    win.show();
    sideItemA(*win.w, 2)->trigger();
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.names(), QList<QByteArray>{"CORK"});
    // A many-record change, then the refresh: the column shows the records.
    win.defs.Units[2].Weight = 7.5f;
    win.w->refreshView();
    QCOMPARE(win.names(), QList<QByteArray>{"CORK"});
    QCOMPARE(win.column()[0].sldPriority.position, 750);
    QCOMPARE(win.column().widget(0)->txtWeight->text(), QStringLiteral("7.5"));
    QVERIFY(sideItemA(*win.w, 2)->isChecked());
    QVERIFY(typeItem(*win.w, kKbots)->isChecked());
    // A declined "&All" leaves the Kbots column, which a refresh builds
    // again without asking; after a Yes, refreshes of "&All" ask nothing.
    win.questions.messageAnswers << Questions::Answer::No << Questions::Answer::Yes;
    typeItem(*win.w, kAll)->trigger();
    QCOMPARE(win.names(), QList<QByteArray>{"CORK"});
    win.w->refreshView();
    QCOMPARE(win.questionsAsked(allQuestion()), 1);
    QVERIFY(typeItem(*win.w, kKbots)->isChecked());
    typeItem(*win.w, kAll)->trigger();
    // "&All" covers all classes of the current side, so the ARM unit is still left out.
    QCOMPARE(win.names(), (QList<QByteArray>{"CORK", "CORP"}));
    win.w->refreshView();
    QCOMPARE(win.questionsAsked(allQuestion()), 2);
    QCOMPARE(win.names(), (QList<QByteArray>{"CORK", "CORP"}));
}

// Rows for a fixed side, a further side and a side with no category. sideItem counts within its
// own group, so the 1 for GOK and the 1 for ARM are different items.
void ViewColumnTest::selectionDrawsMarksAndBuilds_data()
{
    QTest::addColumn<QByteArray>("side");
    QTest::addColumn<int>("sideItem");
    QTest::addColumn<int>("category");
    // Object names joined by spaces in the order the test gathers them: fixed sides, further
    // sides, types.
    QTest::addColumn<QString>("checked"); // the side and type items with a mark
    QTest::addColumn<QList<QByteArray>>("names");
    QTest::newRow("Core Kbots") << QByteArray("CORE") << 2 << kKbots << "mnuSideOptionA2 mnuTypes5"
                                << QList<QByteArray>{"CORK"};
    QTest::newRow("further side") << QByteArray("GOK") << 1 << kPlants << "mnuSideOption1 mnuTypes7"
                                  << QList<QByteArray>{"GOKP"};
    QTest::newRow("no category") << QByteArray("ARM") << 1 << int(ViewSelection::kNoCategory)
                                 << "mnuSideOptionA1" << QList<QByteArray>{};
}

// Sets the selection from code and not through the menu, then checks that check marks, current
// side and column all follow from it.
void ViewColumnTest::selectionDrawsMarksAndBuilds()
{
    QFETCH(QByteArray, side);
    QFETCH(int, sideItem);
    QFETCH(int, category);
    QFETCH(QString, checked);
    QFETCH(QList<QByteArray>, names);
    Window win;
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("CORK", "CORE", "KBOT");
    win.addUnit("GOKP", "GOK", "PLANT");
    win.show();
    ViewSelection selection;
    selection.side = side;
    selection.sideItem = sideItem;
    selection.category = category;
    win.w->setViewSelection(selection);
    QVERIFY(win.w->viewSelection() == selection);
    QCOMPARE(win.defs.CurrentSide, side);
    QCOMPARE(int(win.defs.CurrentSideIndex), sideItem);
    QStringList marked;
    for (const std::vector<QAction *> &items :
         {sideItemsA(*win.w), sideItems(*win.w), typeItems(*win.w)})
        for (QAction *a : items)
            if (a && a->isChecked())
                marked << a->objectName();
    QCOMPARE(marked.join(QLatin1Char(' ')), checked);
    QCOMPARE(win.names(), names);

    // A click on a menu item changes the selection it reads from.
    typeItem(*win.w, kAll)->trigger();
    QCOMPARE(win.w->viewSelection().category, kAll);
    QCOMPARE(win.w->viewSelection().side, side);
}

// Tab walks through the four controls of a panel and on to the next panel, which becomes active
// and is scrolled into view. An excluded panel has no controls to stop at and takes the focus
// itself, as a single stop.
void ViewColumnTest::tabBringsPanelIntoView()
{
    Window win;
    // The condition i != 1 makes the second unit the excluded one, so the walk meets it right
    // after the first panel.
    for (int i = 0; i < 30; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT", 1.0f, 1.0f, i != 1);
    win.show(6000);
    MainWindow &w = *win.w;
    typeItem(w, kKbots)->trigger();
    QCOMPARE(win.column().activePanel(), 0);
    UnitPanel *first = win.column().boundWidget(0);
    // Within a panel: text box, slider, text box, slider.
    QCOMPARE(QApplication::focusWidget(), first->txtWeight);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first->sldPriority);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first->txtLimit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), first->sldNumbers);
    // Past the last control: the next panel, which is the excluded one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(win.column().activePanel(), 1);
    QVERIFY(win.column()[1].excludedLook);
    QCOMPARE(QApplication::focusWidget(), win.column().boundWidget(1));
    QVERIFY(!win.column()[0].active);
    QVERIFY(!first->txtWeight->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(win.column().activePanel(), 2);
    // Onwards down the column: each focused panel is brought into view.
    const int header = 255;
    const int inner = 6000;
    // Four stops to a panel and twelve panels make 48 key presses, which lead from panel 2 to
    // panel 14.
    for (int k = 0; k < 4 * 12; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        int activeCount = 0;
        for (int i = 0; i < w.categoryView().panelCount(); ++i)
            activeCount += win.column()[std::size_t(i)].active;
        QCOMPARE(activeCount, 1); // one active panel at a time
    }
    const int active = win.column().activePanel();
    QCOMPARE(active, 14);
    const UnitPanelState &s = win.column()[std::size_t(active)];
    const int v = columnScroll(w)->value();
    QVERIFY(s.top >= v + header && s.top + s.height <= v + inner);
    // Panel 14 ends at 15 x 1350 = 20250, so the bar stands at 20250 - 6000 = 14250: the panel's
    // lower edge meets the window's, with no scrolling beyond that.
    QCOMPARE(s.top + s.height, v + inner); // just scrolled far enough
    UnitPanel *shown = win.column().boundWidget(active);
    QVERIFY(shown && shown->isVisible());
    QCOMPARE(shown->geometry(), Twips::toPixels(0, s.top, s.width, 1350));
    // Shift+Tab from the first control goes back to the previous panel's last.
    QCOMPARE(QApplication::focusWidget(), shown->txtWeight);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(win.column().activePanel(), 13);
    QCOMPARE(QApplication::focusWidget(), win.column().boundWidget(13)->sldNumbers);
    // From the last panel Tab comes round to the first.
    win.column().focusPanel(29, true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(win.column().activePanel(), 0);
    // Coming round to panel 0 has to scroll all the way back as well, to the bar's minimum.
    QCOMPARE(columnScroll(w)->value(), -255);
}

// The active panel has to be switched by the column's own calls, not merely by focus events,
// because those do not arrive while another window is active.
void ViewColumnTest::oneActivePanelInInactiveWindow()
{
    Window win;
    for (int i = 0; i < 8; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT");
    win.show();
    typeItem(*win.w, kKbots)->trigger();
    // Another window is active: focus changes in ours are not reported, yet
    // giving a panel the focus still leaves one active panel.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // Moves down and then back up, so that both directions take the active mark off the former
    // panel.
    for (int i : {3, 5, 1}) {
        win.column().focusPanel(i);
        int activeCount = 0;
        for (int k = 0; k < win.w->categoryView().panelCount(); ++k)
            activeCount += win.column()[std::size_t(k)].active;
        QCOMPARE(activeCount, 1);
        QCOMPARE(win.column().activePanel(), i);
    }
    QVERIFY(!win.column().boundWidget(5)->txtWeight->isVisible());
}

// A wheel event over a slider would normally change its value, and here that would alter a unit
// while the user is just scrolling.
void ViewColumnTest::wheelScrolls()
{
    Window win;
    for (int i = 0; i < 30; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT", 1.0f, 5.0f);
    win.show(6000);
    typeItem(*win.w, kKbots)->trigger();
    UnitPanel *first = win.column().boundWidget(0);
    const int before = columnScroll(*win.w)->value();
    const int position = first->sldNumbers->value();
    // Over a slider the wheel scrolls the column and leaves the value alone.
    QWheelEvent down(QPointF(5, 5), first->sldNumbers->mapToGlobal(QPointF(5, 5)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(first->sldNumbers, &down);
    QVERIFY(columnScroll(*win.w)->value() > before);
    QCOMPARE(first->sldNumbers->value(), position);
    const int after = columnScroll(*win.w)->value();
    // Over a label the wheel reaches the panel (labels pass it on).
    QWheelEvent down2(QPointF(5, 5), first->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(first, &down2);
    QVERIFY(columnScroll(*win.w)->value() > after);
    // The area moves by the negated bar value, converted to pixels.
    QCOMPARE(columnArea(*win.w)->y(), Twips::toPixels(-double(columnScroll(*win.w)->value())));
}

// A long column has state for all its panels but widgets for a few, which are bound to other
// panels as the view moves. Checks that widgets show the right unit at the right place and that
// edits reach the right record.
void ViewColumnTest::boundWidgetsFollowScrolling()
{
    Window win;
    for (int i = 0; i < 300; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 1000), "ARM", "KBOT", float(i % 10),
                    float(i % 50));
    win.show(6000);
    MainWindow &w = *win.w;
    typeItem(w, kKbots)->trigger();
    QCOMPARE(w.categoryView().panelCount(), 300);
    const int pool = win.column().widgetCount();
    // The strip below the header is 5745 high, a little over four panels, so a pool near the panel
    // count of 300 would mean that widgets are not being reused.
    QVERIFY2(pool <= 10, qPrintable(QString::number(pool)));
    // To the end of the column: the last panels get widgets at their places.
    columnScroll(w)->setValue(columnScroll(w)->maximum());
    QVERIFY(win.column().widgetCount() <= pool + 1); // the active panel is kept
    UnitPanel *last = win.column().boundWidget(299);
    QVERIFY(last);
    QVERIFY(last->isVisible());
    QCOMPARE(last->lblUnitName->text(), QString::fromLatin1(win.nameAt(299)));
    QCOMPARE(last->y(), Twips::toPixels(299 * 1350));
    QCOMPARE(last->sldNumbers->value(), win.column()[299].sldNumbers.position);
    // The active first panel keeps its widget while out of view.
    QVERIFY(win.column().boundWidget(0));
    QVERIFY(win.column().boundWidget(0)->isAncestorOf(QApplication::focusWidget()));
    // An edit through a widget reaches the unit's record.
    last->focusPanel(last->sldPriority);
    // The key goes to the slider of a widget that was bound by scrolling; a stale binding would
    // change the record of another unit.
    QTest::keyClick(last->sldPriority, Qt::Key_PageUp);
    const int idx = win.column()[299].UnitIndex();
    QCOMPARE(win.defs.Units[std::size_t(idx)].Weight,
             float((win.column()[299].sldPriority.position) / 100.0));
    // A resize re-stacks every entry to the new width.
    w.resize(w.width() + 60, w.height());
    // Panel 150 is far out of view, so this looks at the stored state, not at a widget. The check
    // is repeated for a while because the resize may take effect later.
    QTRY_COMPARE(win.column()[150].width, Twips::fromPixels(columnArea(w)->contentsRect().width()));
    QCOMPARE(last->width(), columnArea(w)->width());
}

// MemAvailable of MemTotal in percent, parsed here on its own; -1 when the
// system gives no such figure.
static int meminfoPercent()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    // Systems without this file end up here; the caller then expects the figure 100.
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    long long total = -1, available = -1, v = 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (std::sscanf(line.constData(), "MemTotal: %lld kB", &v) == 1)
            total = v;
        else if (std::sscanf(line.constData(), "MemAvailable: %lld kB", &v) == 1)
            available = v;
    }
    // Multiplies before dividing, because whole-number division the other way round would give 0.
    // A total of 0 counts as no figure, which also keeps the division valid.
    return total > 0 && available >= 0 ? int(std::min(100LL, available * 100 / total)) : -1;
}

// First the parsing with fixed texts, then the running system's figure against a separate reading
// of the same source.
void ViewColumnTest::freeMemoryFigure()
{
    // 250 x 100 / 1000 = 25; MemFree is in the text to show that it is not the line being used.
    QCOMPARE(availableMemoryPercent(
                 "MemTotal:       1000 kB\nMemFree: 10 kB\nMemAvailable:    250 kB\n"),
             25);
    QCOMPARE(availableMemoryPercent("MemTotal: 1000 kB\n"), -1);
    QCOMPARE(availableMemoryPercent("MemTotal: 0 kB\nMemAvailable: 0 kB\n"), -1);
    // A file that cannot be read counts as 100 % free, not as -1, so the low-resources question
    // does not come up on systems without such a figure.
    QCOMPARE(availableMemoryPercentOf(QStringLiteral("/nonexistent/meminfo")), 100);
    // The running system's figure is its own meminfo's, for every pool;
    // memory may move between the reads, so a little either way.
    const int before = meminfoPercent();
    const FreeResourceQuery query = systemFreeResources();
    // The three pools a build queries, read between the two readings of meminfo so that their
    // range brackets them.
    const int figures[] = {query(0), query(1), query(2)};
    const int after = meminfoPercent();
    for (const int now : figures) {
        if (before < 0 || after < 0)
            QCOMPARE(now, 100);
        else
            QVERIFY2(
                now >= std::min(before, after) - 2 && now <= std::max(before, after) + 2,
                qPrintable(QStringLiteral("%1 against %2..%3").arg(now).arg(before).arg(after)));
    }
}

// Unlike a build with one panel or none, a resize works out the scroll range anew, and it also
// moves the bar where needed so that the focused panel stays in view and no empty space opens
// below the column.
void ViewColumnTest::scrollRangeFollowsResize()
{
    Window win;
    for (int i = 0; i < 30; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT");
    win.addUnit("LONE", "ARM", "PLANT");
    win.show(6000);
    MainWindow &w = *win.w;
    QScrollBar &bar = *columnScroll(w);
    typeItem(w, kKbots)->trigger();
    // Thirty panels are 40500 high and 6000 - 255 = 5745 of them are visible at a time.
    QCOMPARE(bar.maximum(), 40500 - 5745);
    // The last unit focused and scrolled to, then the window made smaller.
    win.column().focusPanel(29);
    bar.setValue(bar.maximum());
    win.setInner(320, 3000);
    QCOMPARE(bar.minimum(), -255);
    QCOMPARE(bar.maximum(), 40500 - 2745);
    QCOMPARE(bar.singleStep(), 136);
    QCOMPARE(bar.pageStep(), 1365);
    QVERIFY(bar.isEnabled());
    QVERIFY(win.topInWindow(29) >= 255);
    QVERIFY(win.bottomInWindow(29) <= 3000);
    QVERIFY(win.column().boundWidget(29)->isVisible());
    bar.setValue(bar.maximum());
    QVERIFY(win.bottomInWindow(29) <= 3000); // every unit can be reached
    QCOMPARE(columnArea(w)->y(), Twips::toPixels(-double(bar.value())));

    // Larger again: no scrolling into empty space below the column.
    win.setInner(320, 12000);
    QCOMPARE(bar.maximum(), 40500 - 11745);
    QCOMPARE(bar.value(), bar.maximum());
    // At the maximum the column ends 255 twips above the window's lower edge: 40500 - 28755 =
    // 11745 in an inner area of 12000.
    QCOMPARE(win.bottomInWindow(29), 12000 - 255);
    // Taller than the column: back at the top, nothing to scroll.
    win.setInner(320, 42000);
    QVERIFY(!bar.isEnabled());
    QCOMPARE(bar.value(), -255);
    QCOMPARE(columnArea(w)->y(), Twips::toPixels(255));

    // A column of one panel after a long one, scrolled: a resize shows it.
    win.setInner(320, 6000);
    // Scrolled well past the end of a one-panel column, so that the single panel is out of sight
    // until the resize brings the bar back to the top.
    bar.setValue(20000);
    typeItem(w, kPlants)->trigger();
    QCOMPARE(bar.maximum(), 40500 - 5745); // the build keeps the range
    win.setInner(320, 5000);
    QVERIFY(!bar.isEnabled());
    QCOMPARE(bar.value(), -255);
    QCOMPARE(win.topInWindow(0), 255);

    // Restored from minimised: the same.
    typeItem(w, kKbots)->trigger();
    win.column().focusPanel(20);
    w.showMinimized();
    QTRY_VERIFY(w.isMinimized());
    // The window system may minimise and restore with a delay, so the state and the position are
    // waited for, not checked at once.
    w.showNormal();
    QTRY_VERIFY(!w.isMinimized());
    QTRY_VERIFY(win.bottomInWindow(20) <= 5000 && win.topInWindow(20) >= 255);
}

// Ctrl with Page Up, Page Down, Home or End moves the column from whichever control has the focus,
// and sliders must ignore their own keys while Ctrl is held.
void ViewColumnTest::ctrlKeysScrollTheColumn()
{
    Window win;
    for (int i = 0; i < 30; ++i)
        win.addUnit("UNIT" + QByteArray::number(i + 10), "ARM", "KBOT", 1.5f, 5.0f, i != 1);
    win.show(6000);
    MainWindow &w = *win.w;
    QScrollBar &bar = *columnScroll(w);
    typeItem(w, kKbots)->trigger();
    UnitPanel *first = win.column().boundWidget(0);
    struct Step {
        QWidget *target;
        Qt::Key key;
        int value; // of the bar after the key
    };
    // A page is the visible strip below the header, 5745 twips, so the first step goes from -255
    // to 5490 and the second to 11235.
    const int page = 6000 - 255;
    first->sldNumbers->setFocus();
    const int numbers = first->sldNumbers->value();
    const int priority = first->sldPriority->value();
    // The steps build on each other, so their order matters: Ctrl+Left and Ctrl+Up come at the
    // bottom and Ctrl+Right at the top, where nothing may move, and the last Ctrl+Page Up stops at
    // the minimum.
    for (const Step &step : {Step{first->sldNumbers, Qt::Key_PageDown, -255 + page},
                             Step{first->sldNumbers, Qt::Key_PageDown, -255 + 2 * page},
                             Step{first->sldNumbers, Qt::Key_PageUp, -255 + page},
                             Step{first->sldNumbers, Qt::Key_End, bar.maximum()},
                             Step{first->sldNumbers, Qt::Key_Left, bar.maximum()},
                             Step{first->sldNumbers, Qt::Key_Up, bar.maximum()},
                             Step{first->sldPriority, Qt::Key_Home, -255},
                             Step{first->sldPriority, Qt::Key_Right, -255},
                             Step{first->sldPriority, Qt::Key_PageUp, -255}}) {
        QTest::keyClick(step.target, step.key, Qt::ControlModifier);
        QCOMPARE(bar.value(), step.value);
    }
    // The slider, the stored state and the record are compared separately, since a key that
    // slipped through could have changed one of them and been missed in another.
    QCOMPARE(first->sldNumbers->value(), numbers);
    QCOMPARE(first->sldPriority->value(), priority);
    QCOMPARE(win.column()[0].sldNumbers.position, numbers);
    QCOMPARE(w.defs().Units[std::size_t(win.column()[0].UnitIndex())].Limit, 5.0f);

    // In a text box Ctrl+Home and Ctrl+End stay the box's own keys; Ctrl+Page
    // Down moves the column.
    first->txtWeight->setFocus();
    const QString typed = first->txtWeight->text();
    QTest::keyClick(first->txtWeight, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(first->txtWeight, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(first->txtWeight->text(), typed);
    QCOMPARE(bar.value(), -255);
    QTest::keyClick(first->txtWeight, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(bar.value(), -255 + page);

    // The excluded unit's panel holds the focus itself.
    win.column().focusPanel(1);
    QWidget *panel = QApplication::focusWidget();
    QCOMPARE(panel, win.column().boundWidget(1));
    QTest::keyClick(panel, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(bar.value(), bar.maximum());

    // Without Ctrl the slider's own keys still move it.
    win.column().focusPanel(0);
    // Fetched again because the focus moved to another panel and the column was scrolled in
    // between, so panel 0 may have been given a different widget.
    first = win.column().boundWidget(0);
    first->sldNumbers->setFocus();
    QTest::keyClick(first->sldNumbers, Qt::Key_End);
    QCOMPARE(first->sldNumbers->value(), first->sldNumbers->maximum());
}

// Checks that the window's minimum width is wide enough for the labels, and then that the overlap
// test does report something once the window is made narrower.
void ViewColumnTest::minimumWidthKeepsLabelsClear()
{
    Window win;
    // 100.25 gives a long weight value. The names sort HAMMER first, so PEEWEE is panel 1.
    win.addUnit("PEEWEE", "ARM", "KBOT", 100.25f, 18.0f);
    win.addUnit("HAMMER", "ARM", "KBOT", 7.5f, 5.0f);
    win.show(6000);
    MainWindow &w = *win.w;
    QVERIFY(w.minimumWidth() > 0);
    QVERIFY(w.minimumWidth() <= w.sizeHint().width() || w.minimumWidth() < 300);
    // Every label clear of the values, text boxes and picture of its panel.
    const auto overlaps = [&](int panel) {
        UnitPanel *p = win.column().boundWidget(panel);
        QStringList found;
        for (QLabel *label : {p->lblUnitName, p->lblPriority, p->lblNumbers, p->lblExclude}) {
            if (!label->isVisible())
                continue;
            for (QWidget *other : std::initializer_list<QWidget *>{
                     p->lblWeight, p->lblLimit, p->txtWeight, p->txtLimit, p->imgUnit})
                if (other->isVisible() && label->geometry().intersects(other->geometry()))
                    found << label->objectName() + QStringLiteral(" over ") + other->objectName();
        }
        return found;
    };
    w.resize(w.minimumWidth(), w.height());
    QTRY_COMPARE(w.width(), w.minimumWidth());
    typeItem(w, kKbots)->trigger();
    // Focusing panel 1 turns panel 0 inactive, so this one step gives an inactive and an active
    // panel to look at.
    win.column().focusPanel(1); // the first inactive: plain captions
    QCOMPARE(overlaps(0), QStringList());
    QCOMPARE(overlaps(1), QStringList());
    win.column().focusPanel(0); // active: bold captions and the boxes shown
    QCOMPARE(overlaps(0), QStringList());
    QVERIFY(win.column().boundWidget(0)->txtLimit->isVisible());

    // The rule finds what it is for: narrower, "Number Produced" covers 18.
    w.setMinimumWidth(0);
    w.resize(230, w.height());
    QTRY_COMPARE(w.width(), 230);
    win.column().focusPanel(1);
    QVERIFY(!overlaps(0).isEmpty());
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ViewColumnTest)
#include "ui_view_column_test.moc"
