// What the main window shows and keeps: the status bar, the view and size
// remembered for the next start, the access keys of the Side and Type menus,
// Build Set on the category shown, the Find box beside the panel it found,
// the decimal mark typed and the Options' slider maxima.
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/AccessKeys.h"
#include "core/Definitions.h"
#include "core/OptionSpec.h"
#include "core/SettingsStore.h"
#include "ui/BuildSetDialog.h"
#include "ui/CategoryView.h"
#include "ui/FindUnitDialog.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/PlaceAside.h"
#include "ui/Twips.h"
#include "ui/UnitColumn.h"
#include "ui/UnitPanel.h"
#include "ui/ViewStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Places in the Type menu, with the separator after All counted as place 1. A new or moved menu
// item shifts these numbers.
constexpr int kAll = 0;
constexpr int kAircraft = 2;
constexpr int kKbots = 5;
constexpr int kPlants = 7;

// Goes through real key presses, so the box's own key handling sees the text, which setText would
// pass by. Delete empties the box first, so nothing of the old value is left.
void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// The locale of the test, back to C when it ends however it ends.
struct LocaleForTest {
    // The default reaches QLocale objects made after this call, so create it before the window
    // under test.
    explicit LocaleForTest(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~LocaleForTest() { QLocale::setDefault(QLocale::c()); }
};

// Adds to the fixture the readings these tests share: status texts, names shown, the checked type
// and a clean exit.
struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_window_view_test")) {}

    QStringList status() const { return statusOf(*w); }
    // Static, so that a window built outside the fixture, such as one for a second start, can be
    // read the same way.
    static QStringList statusOf(const MainWindow &m)
    {
        const auto *bar = childNamed<ViewStatusBar>(m, "statusBar");
        return {bar->lblSide->text(), bar->lblCategory->text(), bar->lblShown->text(),
                bar->lblExcluded->text()};
    }
    // Follows each panel to its unit's index in defs.Units and takes the name there, in the order
    // the column shows them.
    QList<QByteArray> names()
    {
        QList<QByteArray> out;
        for (int i = 0; i < view().panelCount(); ++i)
            out << defs.Units[std::size_t(column()[std::size_t(i)].UnitIndex())].Name;
        return out;
    }
    // Gives the place of the first checked item, to compare with the constants above, or -1 while
    // no category is chosen.
    int checkedType() const
    {
        const std::vector<QAction *> items = typeItems(*w);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->isChecked())
                return int(i);
        return -1;
    }
    // File > Exit, with No to a close question if the builds left changes.
    void quit()
    {
        // An answer is queued only when the question will come, so that none is left over for a
        // later one.
        if (defs.Modified)
            questions.messageAnswers << Questions::Answer::No;
        trigger(*w, "mnuFileExit");
        // Runs the event loop until the window has gone, as the close need not be done when the
        // trigger returns.
        QTRY_VERIFY(!w->isVisible());
    }
};

// The captions of a menu's visible items ("-" a separator).
QStringList captions(const QMenu *menu)
{
    // Hidden items are left out, since the menu may hold entries that the user does not see.
    QStringList out;
    for (QAction *a : menu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

class WindowViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusBarFollowsBuildsAndIncludes();
    void secondStartShowsViewOfFirst();
    void firstView_data();
    void firstView();
    void rememberedAllFollowsQuestion_data();
    void rememberedAllFollowsQuestion();
    void buildSetOpensOnCategoryShown_data();
    void buildSetOpensOnCategoryShown();
    void accessKeysDistinct();
    void accessKeyChoosesItem();
    void placeAside_data();
    void placeAside();
    void findBoxBesideFoundPanel();
    void typedDecimalMark_data();
    void typedDecimalMark();
    void optionsRefuseMaximumBelowOne_data();
    void optionsRefuseMaximumBelowOne();
};

void WindowViewTest::statusBarFollowsBuildsAndIncludes()
{
    Window win;
    win.addUnit("ALPHA", "ARM", "KBOT");
    // The last argument leaves Beta out of the build, which gives the one exclusion counted below.
    win.addUnit("BETA", "ARM", "KBOT", 1, 1, false);
    win.addUnit("GAMMA", "ARM", "TANK");
    win.addUnit("CORK", "CORE", "KBOT");
    win.showPastLoad();
    // Without a category no panel is shown, and the excluded count covers just what is shown, so
    // Beta is not in it yet.
    QCOMPARE(win.status(), (QStringList{"Arm", "No category", "0 units shown", "0 excluded"}));
    typeItem(*win.w, kKbots)->trigger();
    // An excluded unit still has its panel: Alpha and Beta make 2 shown, and Beta is the 1
    // excluded.
    QCOMPARE(win.status(), (QStringList{"Arm", "Kbots", "2 units shown", "1 excluded"}));

    // An exclusion counts at once, even when Build Set is cancelled.
    whenModal([](QWidget *modal) {
        // This is handed over before the menu item is triggered, because the trigger does not
        // return while the dialog is open.
        auto *d = qobject_cast<BuildSetDialog *>(modal);
        QVERIFY(d);
        d->lstMain->item(0)->setCheckState(Qt::Unchecked); // Arm Alpha
        d->cmdCancel->click();
    });
    trigger(*win.w, "mnuViewIncludes");
    // Units are counted from 1, so Alpha, added first, is Units[1].
    QVERIFY(!win.defs.Units[1].Include);
    QCOMPARE(win.status(), (QStringList{"Arm", "Kbots", "2 units shown", "2 excluded"}));

    sideItemA(*win.w, 2)->trigger();
    // Changing the side keeps the category, and both counts are taken anew for Core's single Kbot.
    QCOMPARE(win.status(), (QStringList{"Core", "Kbots", "1 unit shown", "0 excluded"}));
    // Choosing All puts a question first, so its answer has to be waiting before the trigger.
    win.questions.messageAnswers << Questions::Answer::Yes;
    typeItem(*win.w, kAll)->trigger();
    QCOMPARE(win.status(), (QStringList{"Core", "All", "1 unit shown", "0 excluded"}));
}

void WindowViewTest::secondStartShowsViewOfFirst()
{
    Window win;
    // Lets the window choose its opening view itself; without this the fixture starts with no
    // category.
    win.firstView = true;
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("CORK", "CORE", "KBOT");
    win.addUnit("CORP", "CORE", "PLANT");
    win.addUnit("GOKP", "GOK", "PLANT");
    win.showPastLoad();
    // A first run: Arm Kbots.
    QCOMPARE(win.checkedType(), kKbots);
    QCOMPARE(win.names(), QList<QByteArray>{"ARMK"});
    sideItemA(*win.w, 2)->trigger();
    typeItem(*win.w, kPlants)->trigger();
    win.setInnerPixels(QSize(340, 420));
    // Noted before the exit, to compare with the size the next window takes from the settings.
    const QSize size = win.w->size();
    win.quit();

    MainWindow second(win.defs, win.settings, win.progress, win.questions);
    // This window is made without the fixture, so the hook is set here, before the load fills the
    // view with panels.
    second.categoryView().freeResources = [](int) { return 100; };
    // The size must be right straight from the constructor, before anything is shown, and must
    // still hold once the load is past.
    QCOMPARE(second.size(), size);
    showPastLoad(second);
    QCOMPARE(second.size(), size);
    QCOMPARE(second.centralWidget()->size(), QSize(340, 420));
    QVERIFY(sideItemA(second, 2)->isChecked());
    // Arm is the side of a first run, so it must have lost its mark to Core.
    QVERIFY(!sideItemA(second, 1)->isChecked());
    QVERIFY(typeItem(second, kPlants)->isChecked());
    QCOMPARE(win.defs.CurrentSide, QByteArray("CORE"));
    QCOMPARE(second.categoryView().panelCount(), 1);
    QCOMPARE(Window::statusOf(second),
             (QStringList{"Core", "Plants", "1 unit shown", "0 excluded"}));

    // A further side by its name, through the same restart.
    sideItem(second, 1)->trigger();
    // The same care as in quit(), for a window that is closed directly.
    if (win.defs.Modified)
        win.questions.messageAnswers << Questions::Answer::No;
    second.close();
    MainWindow third(win.defs, win.settings, win.progress, win.questions);
    third.categoryView().freeResources = [](int) { return 100; };
    showPastLoad(third);
    // Gok is no fixed side like Arm and Core: its item exists because a unit names it. The
    // remembered side must therefore be matched after the units are loaded.
    QVERIFY(sideItem(third, 1)->isChecked());
    QCOMPARE(win.defs.CurrentSide, QByteArray("GOK"));
    QVERIFY(typeItem(third, kPlants)->isChecked());
}

void WindowViewTest::firstView_data()
{
    QTest::addColumn<QVariant>("side");     // as stored; invalid: a first run
    QTest::addColumn<QVariant>("category"); // likewise
    QTest::addColumn<QByteArray>("shownSide");
    QTest::addColumn<int>("shownCategory");
    QTest::newRow("first run") << QVariant() << QVariant() << QByteArray("ARM") << kKbots;
    QTest::newRow("core aircraft")
        << QVariant("CORE") << QVariant("Aircraft") << QByteArray("CORE") << kAircraft;
    QTest::newRow("side in any case")
        << QVariant("Gok") << QVariant("Plants") << QByteArray("GOK") << kPlants;
    // No unit has this side, so Arm is shown. The category is judged apart from the side and stays
    // Plants, though Arm has no plant here.
    QTest::newRow("side gone: Arm")
        << QVariant("VANU") << QVariant("Plants") << QByteArray("ARM") << kPlants;
    QTest::newRow("no side named")
        << QVariant("") << QVariant("Kbots") << QByteArray("ARM") << kKbots;
    QTest::newRow("category unknown: Kbots")
        << QVariant("CORE") << QVariant("Boats") << QByteArray("CORE") << kKbots;
    // The access key marker is no part of the name, so a stored "&Plants" still finds Plants.
    QTest::newRow("category with its marker")
        << QVariant("CORE") << QVariant("&Plants") << QByteArray("CORE") << kPlants;
}

void WindowViewTest::firstView()
{
    QFETCH(QVariant, side);
    QFETCH(QVariant, category);
    QFETCH(QByteArray, shownSide);
    QFETCH(int, shownCategory);
    Window win;
    win.firstView = true;
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("CORK", "CORE", "PLANT");
    win.addUnit("GOKK", "GOK", "KBOT");
    // An invalid value is not written at all, which leaves the settings as on a first run. An
    // empty text is written and is a case of its own.
    if (side.isValid())
        win.settings.writeWindowValue(QStringLiteral("Side"), side);
    if (category.isValid())
        win.settings.writeWindowValue(QStringLiteral("Category"), category);
    win.showPastLoad();
    QCOMPARE(win.defs.CurrentSide, shownSide);
    QCOMPARE(win.checkedType(), shownCategory);
    // The menu mark and the window's own record of the view must name the same category.
    QCOMPARE(win.w->viewSelection().category, shownCategory);
    // Once means that side and category are restored together, with the units fetched a single
    // time.
    QCOMPARE(win.progress.statuses.count(QStringLiteral("Getting units...")), 1);
    // Never a question on the way.
    QCOMPARE(win.questions.count(QStringLiteral("message")), 0);
}

void WindowViewTest::rememberedAllFollowsQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes: All") << true;
    QTest::newRow("No: Kbots") << false;
}

void WindowViewTest::rememberedAllFollowsQuestion()
{
    QFETCH(bool, yes);
    Window win;
    win.firstView = true;
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("ARMT", "ARM", "TANK");
    win.settings.writeWindowValue(QStringLiteral("Side"), QStringLiteral("ARM"));
    win.settings.writeWindowValue(QStringLiteral("Category"), QStringLiteral("All"));
    // The question comes up during the load, so the answer is queued before the window is shown.
    win.questions.messageAnswers << (yes ? Questions::Answer::Yes : Questions::Answer::No);
    win.showPastLoad();
    QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
    QVERIFY(win.questions.asked.at(0).text.startsWith(QStringLiteral("This process may take")));
    // After a No the window does not stay empty but falls back to Kbots, which leaves the tank
    // out.
    QCOMPARE(win.checkedType(), yes ? kAll : kKbots);
    QCOMPARE(win.names(), yes ? (QList<QByteArray>{"ARMK", "ARMT"}) : QList<QByteArray>{"ARMK"});
    // Asked once in the run: a refresh after a Yes asks nothing.
    win.w->refreshView();
    typeItem(*win.w, kAll)->trigger();
    // After a Yes the total stays at 1. After a No, refreshing Kbots and then choosing All brings
    // one further question, so 2.
    QCOMPARE(win.questions.count(QStringLiteral("message")), yes ? 1 : 2);
    QCOMPARE(win.checkedType(), kAll);
}

void WindowViewTest::buildSetOpensOnCategoryShown_data()
{
    QTest::addColumn<int>("shown"); // -1: none yet
    QTest::addColumn<QString>("opensOn");
    QTest::addColumn<int>("rows");
    QTest::newRow("none shown") << -1 << "All" << 3;
    // Two rows, because Build Set lists the Kbots of both Arm and Core whatever side the window
    // shows.
    QTest::newRow("Kbots") << kKbots << "Kbots" << 2;
    QTest::newRow("Aircraft") << kAircraft << "Aircraft" << 0;
    QTest::newRow("All") << kAll << "All" << 3;
}

void WindowViewTest::buildSetOpensOnCategoryShown()
{
    QFETCH(int, shown);
    QFETCH(QString, opensOn);
    QFETCH(int, rows);
    Window win;
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("CORK", "CORE", "KBOT");
    win.addUnit("ARMT", "ARM", "TANK");
    win.showPastLoad();
    if (shown >= 0)
        typeItem(*win.w, shown)->trigger();
    QString seen;
    // Starts at -1, as 0 is a proper result for Aircraft and would hide a dialog that did not
    // open.
    int listed = -1;
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<BuildSetDialog *>(modal);
        QVERIFY(d);
        // Read while the dialog is open; the results go to variables that outlive it.
        seen = d->cboType->currentText();
        listed = d->lstMain->count();
        d->cmdCancel->click();
    });
    trigger(*win.w, "mnuViewIncludes");
    QCOMPARE(seen, opensOn);
    QCOMPARE(listed, rows);
}

void WindowViewTest::accessKeysDistinct()
{
    Window win;
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("CORK", "CORE", "KBOT");
    win.addUnit("GOKK", "GOK", "KBOT");
    win.addUnit("ACK", "AC", "KBOT"); // A and C are taken: no key left
    win.addUnit("VANU", "vanu side", "KBOT");
    win.addUnit("GARM", "GARM", "KBOT"); // G taken: its A too, then R
    win.showPastLoad();
    // Each further side gets the first of its letters that is still free. Garm finds G with Gok
    // and A with Arm, so it takes R. Ac finds both its letters gone and stays without a key.
    QCOMPARE(captions(sideMenu(*win.w)),
             (QStringList{"&Arm", "&Core", "-", "&Gok", "Ac", "&Vanu Side", "Ga&rm"}));
    // All holds A, so Aircraft moves on to I; the other captions keep their first letter.
    QCOMPARE(captions(childNamed<QMenu>(*win.w, "mnuType")),
             (QStringList{"&All", "-", "A&ircraft", "&Commanders", "&Defenses", "&Kbots", "&Navy",
                          "&Plants", "&Resources", "&Specials", "&Vehicles", "&Workers"}));
    for (QMenu *menu : {sideMenu(*win.w), childNamed<QMenu>(*win.w, "mnuType")}) {
        // A fresh set for each menu: letters must differ within one menu, while A may serve Arm in
        // one and All in the other.
        QSet<QChar> keys;
        for (QAction *a : menu->actions()) {
            const QChar key = accessKeyOf(a->text());
            // An item without a key, such as Ac, cannot clash, and a hidden one cannot be chosen
            // by its letter.
            if (!a->isVisible() || key.isNull())
                continue;
            QVERIFY2(!keys.contains(key), qPrintable(a->text()));
            keys.insert(key);
        }
    }
    // The side an item stands for is its name as it reads.
    const QByteArray sides[] = {"GOK", "AC", "VANU SIDE", "GARM"};
    for (int i = 1; i <= 4; ++i) {
        sideItem(*win.w, i)->trigger();
        // Side items are counted from 1 and the array from 0. The name kept is in capitals, so
        // "vanu side" becomes VANU SIDE while its item reads Vanu Side.
        QCOMPARE(win.defs.CurrentSide, sides[i - 1]);
    }
    typeItem(*win.w, kKbots)->trigger();
    // The loop ended on the fourth item, so Garm is the side whose Kbots are shown.
    QCOMPARE(win.names(), QList<QByteArray>{"GARM"});
    QCOMPARE(win.status().mid(0, 2), (QStringList{"Garm", "Kbots"}));
}

void WindowViewTest::accessKeyChoosesItem()
{
    Window win;
    win.addUnit("ARMK", "ARM", "KBOT");
    win.addUnit("ARMV", "ARM", "VTOL");
    win.addUnit("CORV", "CORE", "VTOL");
    win.showPastLoad();
    // In the open menu the letter chooses the item.
    auto press = [&](const char *menuName, Qt::Key key) {
        QMenu *menu = childNamed<QMenu>(*win.w, menuName);
        // popup returns at once, where exec would block before the key could be sent.
        menu->popup(win.w->mapToGlobal(QPoint(10, 10)));
        // The key is sent only when the menu is on the screen and can take it.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, key);
        // The menu closing by itself shows that the letter chose an item and did not just
        // highlight it.
        QTRY_VERIFY(!menu->isVisible());
    };
    press("mnuType", Qt::Key_I);
    QCOMPARE(win.checkedType(), kAircraft);
    QCOMPARE(win.names(), QList<QByteArray>{"ARMV"});
    // The category stays Aircraft through the change of side, so Core's one aircraft appears.
    press("mnuSide", Qt::Key_C);
    QCOMPARE(win.defs.CurrentSide, QByteArray("CORE"));
    QCOMPARE(win.names(), QList<QByteArray>{"CORV"});
    press("mnuType", Qt::Key_K);
    QCOMPARE(win.checkedType(), kKbots);
}

void WindowViewTest::placeAside_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("keep");
    QTest::addColumn<QPoint>("at");
    // Rectangles are x, y, width, height on a screen of 800 by 600. These two do not touch, so the
    // box stays put.
    QTest::newRow("clear already")
        << QRect(500, 0, 200, 100) << QRect(0, 0, 300, 100) << QPoint(500, 0);
    // The kept area ends at 300, and 300 + 200 = 500 fits in 800. Only x changes.
    QTest::newRow("to the right") << QRect(100, 50, 200, 100) << QRect(0, 0, 300, 100)
                                  << QPoint(300, 50);
    // On the right, 750 + 200 = 950 is past the edge, so the box goes left to 450 - 200 = 250.
    QTest::newRow("left when the right is short")
        << QRect(500, 50, 200, 100) << QRect(450, 0, 300, 100) << QPoint(250, 50);
    // Right would end at 920 and left would start at -620. Below starts at 40 + 90 = 130 and ends
    // at 530, which fits in 600.
    QTest::newRow("below when both sides are short")
        << QRect(100, 50, 620, 400) << QRect(0, 40, 300, 90) << QPoint(100, 130);
    // Below would end at 490 + 300 = 790, so the box goes above, at 400 - 300 = 100.
    QTest::newRow("above near the bottom")
        << QRect(100, 300, 620, 300) << QRect(0, 400, 300, 90) << QPoint(100, 100);
    // The right would end at 700 + 150 = 850, past the screen, so the left is taken at 500 - 150 =
    // 350.
    QTest::newRow("kept on the screen")
        << QRect(600, 50, 150, 100) << QRect(500, 0, 200, 100) << QPoint(350, 50);
    // A box as large as the screen has no free place to go, so it is not moved at all.
    QTest::newRow("stays when nothing covers less")
        << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 100) << QPoint(0, 0);
}

void WindowViewTest::placeAside()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, keep);
    QFETCH(QPoint, at);
    // The leading :: picks the free function, as this test method has the same name and would be
    // found first.
    const QPoint got = ::placeAside(frame, keep, QRect(0, 0, 800, 600));
    QCOMPARE(got, at);
}

void WindowViewTest::findBoxBesideFoundPanel()
{
    Window win;
    // Named Kbot 10 to Kbot 17, so none of them matches the "targ" typed later and the search has
    // one possible result.
    for (int i = 0; i < 8; ++i)
        win.addUnit("Kbot " + QByteArray::number(i + 10), "ARM", "KBOT");
    const int target = win.addUnit("Target", "ARM", "KBOT");
    win.showPastLoad();
    typeItem(*win.w, kKbots)->trigger();
    // Focus can be checked only in the active window, so the test waits for it before sending
    // Ctrl+F.
    win.w->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(win.w.get()));
    QTest::keyClick(win.w.get(), Qt::Key_F, Qt::ControlModifier);
    FindUnitDialog *box = win.w->findChild<FindUnitDialog *>();
    QVERIFY(box);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box->txtFind));
    // Over the whole window, where it hides any panel (and small enough to
    // stand beside it on the test's screen).
    box->resize(win.w->size());
    box->move(win.w->pos());
    // A window system may carry out the move later, so the place is waited for. The search must
    // not start before the box is there.
    QTRY_COMPARE(box->pos(), win.w->pos());
    QVERIFY(box->frameGeometry().intersects(win.w->geometry()));

    // Typing filters and leaves the focus in the box.
    QTest::keyClicks(box->txtFind, QStringLiteral("targ"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box->txtFind));
    // While typing, the column keeps its active panel; Return is what goes to the unit found.
    QCOMPARE(win.column().activePanel(), 0);
    QTest::keyClick(box->txtFind, Qt::Key_Return);
    const int active = win.column().activePanel();
    QVERIFY(active >= 0);
    QCOMPARE(win.column()[std::size_t(active)].UnitIndex(), std::int16_t(target));
    UnitPanel *panel = win.column().boundWidget(active);
    QVERIFY(panel);
    // Turned into screen coordinates, because the box's frame is measured in those.
    const QRect shown(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    // The box may move after the key press has been handled, so this waits. On failure it prints
    // both rectangles.
    QTRY_VERIFY2(!box->frameGeometry().intersects(shown),
                 qPrintable(QStringLiteral("box %1,%2 %3x%4 panel %5,%6 %7x%8")
                                .arg(box->frameGeometry().x())
                                .arg(box->frameGeometry().y())
                                .arg(box->frameGeometry().width())
                                .arg(box->frameGeometry().height())
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(shown.width())
                                .arg(shown.height())));
    QVERIFY(box->isVisible());
    // Moving aside must not push the box partly off the screen or under a task bar.
    QVERIFY(box->screen()->availableGeometry().contains(box->frameGeometry()));
}

void WindowViewTest::typedDecimalMark_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("limitBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inBox");
    QTest::addColumn<float>("stored");
    // The same rows run under a locale with a decimal point and one with a comma, and must give
    // the same results.
    for (const char *locale : {"C", "de_DE"}) {
        const QString l = QString::fromLatin1(locale);
        // Begins a row with the locale filled in and hands it back, so that each call below adds
        // the remaining four columns.
        auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s %s", locale, name) << l;
        };
        row("comma weight") << false << "2,5"
                            << "2,5" << 2.5f;
        row("point weight") << false << "2.5"
                            << "2.5" << 2.5f;
        // The first mark typed counts and a second is dropped as it is typed: "2,5.1" leaves
        // "2,51" in the box.
        row("second mark swallowed") << false << "2,5.1"
                                     << "2,51" << 2.51f;
        // The second mark is dropped even when it is the other kind, so "1.2,5" reads 1.25.
        row("other mark second") << false << "1.2,5"
                                 << "1.25" << 1.25f;
        // A limit is whole: the box shows "7,9" until Enter, which stores 7, cut and not rounded
        // to 8.
        row("comma limit, Enter cuts") << true << "7,9"
                                       << "7,9" << 7.0f;
        row("leading comma") << false << ",5"
                             << ",5" << 0.5f;
    }
}

void WindowViewTest::typedDecimalMark()
{
    QFETCH(QString, locale);
    QFETCH(bool, limitBox);
    QFETCH(QString, typed);
    QFETCH(QString, inBox);
    QFETCH(float, stored);
    // Declared before the window, so it is destroyed after it and the window lives wholly under
    // this locale.
    const LocaleForTest localeForTest(locale);
    Window win;
    win.addUnit("ALPHA", "ARM", "KBOT");
    win.showPastLoad();
    typeItem(*win.w, kKbots)->trigger();
    UnitPanel *panel = win.column().widget(0);
    QVERIFY(panel);
    QLineEdit *box = limitBox ? panel->txtLimit : panel->txtWeight;
    panel->focusPanel(box);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
    // Checked before Return, because accepting the value may rewrite the text in the box.
    QCOMPARE(box->text(), inBox);
    QTest::keyClick(box, Qt::Key_Return);
    const UnitRecord &u = win.defs.Units[1];
    // QCOMPARE allows floats a small relative difference, so values such as 2.51 need not match to
    // the last bit.
    QCOMPARE(limitBox ? u.Limit : u.Weight, stored);
}

void WindowViewTest::optionsRefuseMaximumBelowOne_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::newRow("weight max 0") << "txtWeightMax"
                                  << "0" << true;
    // Judged by its value and not by its text, so two zeros are refused like one.
    QTest::newRow("weight max 00") << "txtWeightMax"
                                   << "00" << true;
    QTest::newRow("limit max 0") << "txtLimitMax"
                                 << "0" << true;
    QTest::newRow("weight max 1") << "txtWeightMax"
                                  << "1" << false;
    QTest::newRow("limit max 1") << "txtLimitMax"
                                 << "1" << false;
    // The lower bound belongs to the two maxima; a percentage may be 0.
    QTest::newRow("percentage 0") << "txtEasy"
                                  << "0" << false;
}

void WindowViewTest::optionsRefuseMaximumBelowOne()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    Window win;
    win.make();
    // Taken before the dialog opens, for the comparison at the end with the options that must not
    // change.
    const auto before = win.defs.OptionValues;
    bool stillOpen = false;
    QString focused;
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<OptionsDialog *>(modal);
        QVERIFY(d);
        auto *edit = d->findChild<QLineEdit *>(box);
        retype(edit, typed);
        d->cmdOK->click();
        // A refused OK leaves the dialog open, which is how the test tells a refusal from an
        // acceptance.
        stillOpen = d->isVisible();
        // The focus widget may be null, for instance once the dialog is closed; the name is then
        // empty.
        focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        if (stillOpen) {
            // Mended, it is taken.
            retype(edit, QStringLiteral("5"));
            // This second OK must close the dialog, since the trigger below does not return while
            // it is open.
            d->cmdOK->click();
        }
    });
    trigger(*win.w, "mnuViewOptions");
    QCOMPARE(stillOpen, refused);
    QCOMPARE(win.questions.count(QStringLiteral("message")), refused ? 1 : 0);
    // Any box not named here counts as txtEasy, so a new row for another box needs its own branch.
    const int option = box == QLatin1String("txtWeightMax")  ? optWeightMax
                       : box == QLatin1String("txtLimitMax") ? optLimitMax
                                                             : optEasyLimit;
    if (refused) {
        const QString said = win.questions.asked.at(0).text;
        QVERIFY2(said.contains(QStringLiteral("at least 1")), qPrintable(said));
        // After the message the focus is back in the box at fault, ready for a new value.
        QCOMPARE(focused, box);
        // The 5 typed after the refusal is stored, so neither the 0 nor the earlier maximum is
        // left.
        QCOMPARE(win.defs.OptionValues[std::size_t(option)], 5);
    } else {
        QCOMPARE(win.defs.OptionValues[std::size_t(option)], typed.toInt());
    }
    // Options are counted from 1 up to and including optionCount. Each one but the option edited
    // must be as it was, after a refusal as well.
    for (int i = 1; i <= optionCount; ++i)
        if (i != option)
            QCOMPARE(win.defs.OptionValues[std::size_t(i)], before[std::size_t(i)]);
}

QTEST_MAIN(WindowViewTest)
#include "ui_window_view_test.moc"
