#pragma once

#include "ProfileFixtures.h"
#include "TestSupport.h"

#include "core/Definitions.h"
#include "core/SettingsStore.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"
#include "ui/UnitColumn.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

// The main window's parts, found by their object names. For the widget
// tests only (they link the windows).
inline QAction *menuItem(const MainWindow &w, const QString &name)
{
    return childNamed<QAction>(w, name);
}
inline QAction *typeItem(const MainWindow &w, int index)
{
    return menuItem(w, QStringLiteral("mnuTypes%1").arg(index));
}
inline QAction *sideItemA(const MainWindow &w, int index)
{
    return menuItem(w, QStringLiteral("mnuSideOptionA%1").arg(index));
}
inline QAction *sideItem(const MainWindow &w, int index)
{
    return menuItem(w, QStringLiteral("mnuSideOption%1").arg(index));
}
// A menu item array by its name (name0, name1, ...), from first on; the
// places before first stay empty, as in the window's own arrays.
inline std::vector<QAction *> menuArray(const MainWindow &w, const QString &name, int first)
{
    std::vector<QAction *> items(std::size_t(first), nullptr);
    while (QAction *a = w.findChild<QAction *>(name + QString::number(int(items.size()))))
        items.push_back(a);
    return items;
}
inline std::vector<QAction *> typeItems(const MainWindow &w)
{
    return menuArray(w, QStringLiteral("mnuTypes"), 0);
}
inline std::vector<QAction *> sideItemsA(const MainWindow &w)
{
    return menuArray(w, QStringLiteral("mnuSideOptionA"), 1);
}
inline std::vector<QAction *> sideItems(const MainWindow &w)
{
    return menuArray(w, QStringLiteral("mnuSideOption"), 0);
}
inline QMenu *sideMenu(const MainWindow &w)
{
    return childNamed<QMenu>(w, "mnuSide");
}
inline QScrollBar *columnScroll(const MainWindow &w)
{
    return childNamed<QScrollBar>(w, "Vscroll1");
}
inline QWidget *columnArea(const MainWindow &w)
{
    return childNamed<QWidget>(w, "picScreen");
}
inline QWidget *headerStrip(const MainWindow &w)
{
    return childNamed<QWidget>(w, "picBorder");
}
inline QLabel *aiNameLabel(const MainWindow &w)
{
    return childNamed<QLabel>(w, "lblAIName");
}
// Runs a menu item as a click on it does.
inline void trigger(const MainWindow &w, const char *name)
{
    childNamed<QAction>(w, name)->trigger();
}

// Runs fn on the next modal window once it is up.
inline void whenModal(std::function<void(QWidget *)> fn)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, fn] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            fn(modal);
        }
    });
    timer->start();
}

// Drags data over target and drops it, as the desktop does: the drop goes
// to the widget that took the drag.
inline void dropOn(QWidget &target, const QMimeData &data)
{
    const QPoint at(20, 20);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
}

// A unit as the loader leaves one: its unit name the name in lower case,
// described as "NAME unit", built when included.
inline UnitRecord loadedUnit(const QByteArray &name, const QByteArray &side,
                             const QByteArray &tedClass, float weight = 1.0f, float limit = 1.0f,
                             bool include = true)
{
    UnitRecord u;
    u.Name = name;
    u.UnitName = name.toLower();
    u.Side = side;
    u.TEDClass = tedClass;
    u.Description = name + " unit";
    u.Weight = weight;
    u.Limit = limit;
    u.Include = u.Build = include;
    return u;
}

// Shows the main window past its load, whose Settings dialog is cancelled
// once it is up, and waits until the window is exposed and active.
inline void showPastLoad(MainWindow &w)
{
    MainWindow *m = &w;
    QTimer::singleShot(0, m,
                       [m] { QTimer::singleShot(0, m, [m] { m->settingsDialog().reject(); }); });
    w.show();
    QTRY_VERIFY(!w.settingsDialog().isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A main window over a temporary program folder, with scripted answers and
// recorded progress. The window is made by make() or show(), so that a test
// may fill the Definitions first.
struct WindowFixture {
    TempProgramDir dir;
    Definitions defs;
    SettingsStore settings;
    RecordingProgress progress;
    ScriptedQuestions questions;
    std::unique_ptr<MainWindow> w;

    // Whether the load ends with the first view (the last run's side and
    // category, Arm Kbots at first). Off, the window starts with Arm and no
    // column, so a test builds what it looks at.
    bool firstView = false;

    // The settings go under a name of the test's own; every fixture starts
    // as a first run, whatever windows before it remembered.
    explicit WindowFixture(const QString &settingsName) : settings(settingsName)
    {
        defs.ProgramDir = dir.programDir();
        settings.forgetWindowValues();
    }

    // Adds a unit to the catalogue (its side too when new), with its place
    // among the merge's units; gives its index.
    int addUnit(const UnitRecord &unit)
    {
        appendUnit(defs, unit);
        defs.MergeUnits.resize(defs.Units.size());
        return defs.unitCount();
    }
    int addUnit(const QByteArray &name, const QByteArray &side, const QByteArray &tedClass,
                float weight = 1.0f, float limit = 1.0f, bool include = true)
    {
        return addUnit(loadedUnit(name, side, tedClass, weight, limit, include));
    }

    // ARM's Kbots PIKEMAN and R&D, its VTOL ZIPPER and CORE's Kbot CORAK,
    // each with its own weight and limit.
    void addEditedCatalogue()
    {
        addUnit("PIKEMAN", "ARM", "KBOT", 2.5f, 3);
        addUnit("R&D", "ARM", "KBOT", 1, 1);
        addUnit("ZIPPER", "ARM", "VTOL", 4, 4);
        addUnit("CORAK", "CORE", "KBOT", 5, 5);
    }

    MainWindow &make()
    {
        w = std::make_unique<MainWindow>(defs, settings, progress, questions);
        w->firstViewAtLoad = firstView;
        // The machine's own free memory plays no part in what is built.
        w->categoryView().freeResources = [](int) { return 100; };
        return *w;
    }

    // Makes the window on the format's example catalogue with ARM chosen,
    // its file dialogs starting in the program folder.
    MainWindow &makeOnExampleCatalogue()
    {
        defs.LastDir = dir.programDir();
        defs.CurrentSide = "ARM";
        defs.CurrentSideIndex = 1;
        exampleCatalogue(defs);
        make();
        w->cdlMainInitDir = defs.LastDir;
        return *w;
    }

    // Makes the window when there is none yet and shows it past its load.
    void showPastLoad()
    {
        if (!w)
            make();
        ::showPastLoad(*w);
    }

    // Resizes so that the inner area is size (pixels).
    void setInnerPixels(const QSize &size)
    {
        const QSize inner = w->centralWidget()->size();
        w->resize(w->width() + size.width() - inner.width(),
                  w->height() + size.height() - inner.height());
        QTRY_COMPARE(w->centralWidget()->size(), size);
    }

    // File > Open, its dialog answered with path and the filter's index.
    void openThroughMenu(const QString &path, int filter = 0)
    {
        questions.fileAnswers << path;
        questions.filterAnswers << filter;
        trigger(*w, "mnuFileOpen");
    }

    // The text of the window's last question of that kind ("message",
    // "url", ...), "<none>" when it asked none.
    QString last(const QString &kind) const { return questions.lastAsked(kind); }

    CategoryView &view() { return w->categoryView(); }
    UnitColumn &column() { return w->categoryView().column(); }
    QScrollBar *scrollBar() const { return columnScroll(*w); }
    QWidget *area() const { return columnArea(*w); }
};
