// The main window's menus, their item arrays and the load sequence.
#include "TestSupport.h"
#include "WindowFixture.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/SettingsStore.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <map>

namespace {

// Flattens a menu into one string, so that a single comparison covers captions, order, separators
// and hidden items. The Side menu, for example, gives "&Arm|&Core|-|&Units(hidden)".
QString menuText(const QMenu *menu)
{
    QStringList items;
    for (const QAction *a : menu->actions()) {
        QString t = a->isSeparator() ? QStringLiteral("-") : a->text();
        // This is the action's own flag, not whether it is on screen, so it can be read although
        // the menu was never opened.
        if (!a->isVisible())
            t += QStringLiteral("(hidden)");
        items << t;
    }
    return items.join(QLatin1Char('|'));
}

// How many connections an item's triggered signal has. receivers() is
// protected: its member pointer is taken through a subclass, so no object is
// cast to a type it does not have.
struct ReceiverCount : QAction {
    using QAction::receivers;
};
int triggeredReceivers(const QAction *a)
{
    // The using declaration names a member of QObject, so the pointer has QObject's type and can
    // be applied to a plain QAction.
    const auto count = &ReceiverCount::receivers;
    return (a->*count)(SIGNAL(triggered(bool)));
}

} // namespace

class MainMenusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menuTree_data();
    void menuTree();
    void itemArrays();
    void everyItemConnectedStandardKeys();
    void loadOrder();
};

void MainMenusTest::menuTree_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("items");
    // The number is the menu's position in the menu bar, and the items are written in the notation
    // of menuText().
    QTest::newRow("File") << 0 << "&File"
                          << "&New|&Open...|Open &Recent|&Save|Save &As...|&Check Profile...|-|"
                             "&Merge...|Com&pare With...|-|&Quit";
    QTest::newRow("Edit") << 1 << "&Edit"
                          << "&Undo|&Redo|-|&Find Unit...";
    QTest::newRow("View")
        << 2 << "&View"
        << "&Options...|-|&Build Set...|&Settings...|&External...|&Randomize...|-|&Table...|"
           "Build &Mix...";
    QTest::newRow("Side") << 3 << "&Side"
                          << "&Arm|&Core|-|&Units(hidden)";
    QTest::newRow("Type") << 4 << "&Type"
                          << "&All|-|A&ircraft|&Commanders|&Defenses|&Kbots|&Navy|&Plants|"
                             "&Resources|&Specials|&Vehicles|&Workers";
    QTest::newRow("Help") << 5 << "&Help"
                          << "&Contents...|&About...";
}

void MainMenusTest::menuTree()
{
    QFETCH(int, menu);
    QFETCH(QString, caption);
    QFETCH(QString, items);
    WindowFixture win(QStringLiteral("ui_main_menus_test"));
    MainWindow &w = win.make();

    const QList<QAction *> bar = w.menuBar()->actions();
    // The count is checked before at(menu), which must not be called with an index out of range.
    QCOMPARE(bar.size(), 6);
    QMenu *m = bar.at(menu)->menu();
    QVERIFY(m);
    QCOMPARE(bar.at(menu)->text(), caption);
    QCOMPARE(menuText(m), items);
    // Listed in the order of the menu bar, because the same number indexes both. Comparing
    // pointers then shows that the object name belongs to the very menu on the bar.
    const QMenu *named[] = {childNamed<QMenu>(w, "mnuFile"), childNamed<QMenu>(w, "mnuEdit"),
                            childNamed<QMenu>(w, "mnuView"), sideMenu(w),
                            childNamed<QMenu>(w, "mnuType"), childNamed<QMenu>(w, "mnuHelp")};
    QCOMPARE(named[menu], m);
}

void MainMenusTest::itemArrays()
{
    WindowFixture win(QStringLiteral("ui_main_menus_test"));
    MainWindow &w = win.make();

    QCOMPARE(childNamed<QAction>(w, "mnuFileNew")->text(), QStringLiteral("&New"));
    QCOMPARE(childNamed<QAction>(w, "mnuFileMerge")->text(), QStringLiteral("&Merge..."));
    // Object names do not always follow the captions: mnuViewIncludes is the Build Set item.
    QCOMPARE(childNamed<QAction>(w, "mnuViewIncludes")->text(), QStringLiteral("&Build Set..."));
    QCOMPARE(childNamed<QAction>(w, "mnuViewRandomize")->text(), QStringLiteral("&Randomize..."));
    QCOMPARE(childNamed<QAction>(w, "mnuHelpContents")->text(), QStringLiteral("&Contents..."));

    // Four slots for three entries, as this array is used from index 1: Arm, Core and the
    // separator. The hidden Units item is in a second array that starts at 0.
    QCOMPARE(int(sideItemsA(w).size()), 4);
    QCOMPARE(sideItemA(w, 1)->text(), QStringLiteral("&Arm"));
    QCOMPARE(sideItemA(w, 2)->text(), QStringLiteral("&Core"));
    QVERIFY(sideItemA(w, 3)->isSeparator());
    QCOMPARE(int(sideItems(w).size()), 1);
    QCOMPARE(sideItem(w, 0)->text(), QStringLiteral("&Units"));
    QVERIFY(!sideItem(w, 0)->isVisible());

    // The separator counts as an entry, so an index equals the position in the Type menu: All 0,
    // Kbots 5, Workers 11.
    QCOMPARE(int(typeItems(w).size()), 12);
    QVERIFY(typeItem(w, 1)->isSeparator());
    QCOMPARE(typeItem(w, 0)->text(), QStringLiteral("&All"));
    QCOMPARE(typeItem(w, 5)->text(), QStringLiteral("&Kbots"));
    QCOMPARE(typeItem(w, 11)->text(), QStringLiteral("&Workers"));

    // Check marks are state; none is set before load.
    for (QAction *a : {sideItemA(w, 1), sideItemA(w, 2), sideItem(w, 0)}) {
        QVERIFY(a->isCheckable());
        QVERIFY(!a->isChecked());
    }
    for (std::size_t i = 0; i < typeItems(w).size(); ++i) {
        // Entry 1 is the separator, which carries no check mark.
        if (i == 1)
            continue;
        QVERIFY(typeItem(w, i)->isCheckable());
        QVERIFY(!typeItem(w, i)->isChecked());
    }
}

// The File and Help items take the platform's standard keys; the View,
// Side and Type items have none.
void MainMenusTest::everyItemConnectedStandardKeys()
{
    WindowFixture win(QStringLiteral("ui_main_menus_test"));
    MainWindow &w = win.make();

    // Keyed by object name. An action that is not listed here must have no shortcut at all, which
    // also holds for separators.
    const std::map<QString, QKeySequence::StandardKey> standard{
        {"mnuFileNew", QKeySequence::New},   {"mnuFileOpen", QKeySequence::Open},
        {"mnuFileSave", QKeySequence::Save}, {"mnuFileSaveAs", QKeySequence::SaveAs},
        {"mnuFileExit", QKeySequence::Quit}, {"mnuHelpContents", QKeySequence::HelpContents},
    };
    // The Edit menu is left out, since its shortcuts are fixed and are compared one by one at the
    // end.
    for (QMenu *m : {childNamed<QMenu>(w, "mnuFile"), childNamed<QMenu>(w, "mnuView"), sideMenu(w),
                     childNamed<QMenu>(w, "mnuType"), childNamed<QMenu>(w, "mnuHelp")}) {
        for (QAction *a : m->actions()) {
            const auto key = standard.find(a->objectName());
            if (key == standard.end()) {
                QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
            } else {
                QVERIFY2(!a->shortcuts().isEmpty(), qPrintable(a->text()));
                // Save As and Quit fall back to the usual keys where the
                // platform binds none.
                QList<QKeySequence> expected = QKeySequence::keyBindings(key->second);
                if (expected.isEmpty() && key->second == QKeySequence::SaveAs)
                    expected << QKeySequence(QStringLiteral("Ctrl+Shift+S"));
                if (expected.isEmpty() && key->second == QKeySequence::Quit)
                    expected << QKeySequence(QStringLiteral("Ctrl+Q"));
                // The whole list is compared, so alternative keys that the platform binds must be
                // there too, in the same order.
                QCOMPARE(a->shortcuts(), expected);
            }
            // Separators and submenus such as Open Recent carry no command of their own; their
            // shortcuts have been checked by this point.
            if (a->isSeparator() || a->menu())
                continue;
            QVERIFY2(triggeredReceivers(a) >= 1, qPrintable(a->text()));
        }
    }
    QCOMPARE(childNamed<QAction>(w, "mnuFileSaveAs")->text(), QStringLiteral("Save &As..."));
    QCOMPARE(childNamed<QAction>(w, "mnuFileExit")->text(), QStringLiteral("&Quit"));

    using Keys = QList<QKeySequence>;
    // Literal keys, not StandardKey values, so the Edit shortcuts are the same on each platform.
    // For Redo the order counts as well: Ctrl+Shift+Z comes before Ctrl+Y.
    QCOMPARE(childNamed<QAction>(w, "mnuEditUndo")->shortcuts(), Keys{QKeySequence("Ctrl+Z")});
    QCOMPARE(childNamed<QAction>(w, "mnuEditRedo")->shortcuts(),
             (Keys{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    QCOMPARE(childNamed<QAction>(w, "mnuEditFind")->shortcuts(), Keys{QKeySequence("Ctrl+F")});
    QVERIFY(triggeredReceivers(childNamed<QAction>(w, "mnuEditFind")) >= 1);
    // Nothing to undo or redo before the user changes something.
    QVERIFY(!childNamed<QAction>(w, "mnuEditUndo")->isEnabled());
    QVERIFY(!childNamed<QAction>(w, "mnuEditRedo")->isEnabled());
}

void MainMenusTest::loadOrder()
{
    WindowFixture win(QStringLiteral("ui_main_menus_test"));
    // Set before make(), like LastDir below, so that the window finds the state of a first run
    // when it is built and loaded.
    win.firstView = true;
    Definitions &defs = win.defs;
    defs.LastDir = QStringLiteral("/some/folder/");
    MainWindow &w = win.make();
    // Placed away from the top on purpose: the later check for y = 0 then shows that the load
    // moved the window.
    w.move(40, 120);

    // Load ends with the Settings dialog, modal over the shown window.
    QString firstModal;
    bool windowShownFirst = false;
    // Has to be registered before show(), because the load opens the dialog and then waits for it.
    // The callback notes what it sees in locals of this test, which outlive it.
    whenModal([&](QWidget *modal) {
        firstModal = modal->objectName();
        windowShownFirst = w.isVisible() && modal->parentWidget() == &w;
        // Load has run up to here.
        QCOMPARE(defs.CurrentSideIndex, std::int16_t(1));
        // Closes the dialog without OK, so the load goes on with the defaults. The cast relies on
        // the modal widget being a QDialog.
        static_cast<QDialog *>(modal)->reject();
    });
    w.show();
    // Keeps processing events until the callback has run, as the dialog need not be open when
    // show() returns.
    QTRY_COMPARE(firstModal, QStringLiteral("frmSettings"));
    QVERIFY(windowShownFirst);
    // The column is opened after the dialog has closed, so the state below may be read from here
    // on.
    QTRY_VERIFY(!w.settingsDialog().isVisible());

    QCOMPARE(w.y(), 0);
    // The name and the index must agree: 1 is also Arm's slot in the side items checked below.
    QCOMPARE(defs.CurrentSide, QByteArray("ARM"));
    QCOMPARE(defs.CurrentSideIndex, std::int16_t(1));
    QVERIFY(sideItemA(w, 1)->isChecked());
    QVERIFY(!sideItemA(w, 2)->isChecked());
    // A first run shows Arm Kbots once the dialog is closed (no unit here).
    for (std::size_t i = 0; i < typeItems(w).size(); ++i)
        QCOMPARE(typeItem(w, int(i))->isChecked(), i == 5);
    // The full list is compared, so an extra status report fails the test just as a missing one
    // does.
    QCOMPARE(win.progress.statuses, QStringList{"Getting units..."});
    QCOMPARE(w.categoryView().panelCount(), 0);
    // The folder remembered in LastDir is taken over unchanged, with its trailing slash.
    QCOMPARE(w.cdlMainInitDir, QStringLiteral("/some/folder/"));
    QCOMPARE(aiNameLabel(w)->text(), QStringLiteral("New AI"));

    // No unit of the column: the work area is empty and there is nothing
    // to scroll.
    QVERIFY(columnArea(w)->findChildren<QWidget *>().isEmpty());
    QCOMPARE(columnScroll(w)->minimum(), 0);
    QCOMPARE(columnScroll(w)->maximum(), 0);

    // Load runs once; a second show opens nothing.
    w.hide();
    w.show();
    // Nothing is expected to happen, so there is no condition to wait for; the fixed 50 ms give a
    // queued dialog time to appear.
    QTest::qWait(50);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(MainMenusTest)
#include "ui_main_menus_test.moc"
