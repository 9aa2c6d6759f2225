// The main window's layout in twips, the header centring and the scrolling.
#include "TestSupport.h"
#include "WindowFixture.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/SettingsStore.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"
#include "ui/Twips.h"
#include "ui/UnitPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Geometry in twips, as the layout computes it.
QRect twips(const QWidget *w)
{
    return Twips::rectInTwips(w->geometry());
}

struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_main_layout_test")) { make(); }

    // Shows the window and answers the Settings dialog of the load.
    void show()
    {
        // The layout's numbers at any width, below the window's minimum too
        // (which the column test checks).
        w->setMinimumWidth(0);
        showPastLoad();
    }
    // Resizes so that the inner area is width x height pixels.
    void setInner(int width, int height) { setInnerPixels(QSize(width, height)); }
    // A Kbots column of count panels, each then moved to a scattered place.
    void addPanels(int count)
    {
        for (int i = 0; i < count; ++i) {
            UnitRecord u;
            u.Name = u.UnitName = "UNIT" + QByteArray::number(i + 10);
            u.Side = "ARM";
            u.TEDClass = "KBOT";
            defs.Units.push_back(u);
        }
        w->categoryView().freeResources = [](int) { return 100; };
        typeItem(*w, 5)->trigger();
        QCOMPARE(w->categoryView().panelCount(), count);
        for (int i = 0; i < count; ++i)
            column().place(std::size_t(i), 0, 45 + 615 * i, 750, 300);
    }
    // Panel i's place in twips, whether or not a widget shows it.
    QRect placed(int i)
    {
        const UnitPanelState &s = column()[std::size_t(i)];
        return QRect(0, s.top, s.width, s.height);
    }
};

bool centred(const MainWindow &w)
{
    const QRect strip = headerStrip(w)->geometry();
    const QRect label = aiNameLabel(w)->geometry();
    return label.x() == Twips::toPixels(Twips::fromPixels(strip.width() - label.width()) / 2.0) &&
           label.y() == Twips::toPixels(Twips::fromPixels(strip.height() - label.height()) / 2.0);
}

} // namespace

class MainLayoutTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twipConversion();
    void designSizes();
    void layoutNumbers_data();
    void layoutNumbers();
    void tooNarrowSkipsOnlyFailingMoves();
    void minimisedIsNotLaidOut();
    void headerCentredAfterRenameAndResize();
    void scrollMovesTheColumn();
};

void MainLayoutTest::twipConversion()
{
    QCOMPARE(Twips::toPixels(255), 17);
    QCOMPARE(Twips::toPixels(1350), 90);
    QCOMPARE(Twips::toPixels(4090), 273);
    // Halves go to the even neighbour: 7.5 px -> 8, 8.5 px -> 8.
    QCOMPARE(Twips::toPixels(112.5), 8);
    QCOMPARE(Twips::toPixels(127.5), 8);
    QCOMPARE(Twips::fromPixels(17), 255);
}

void MainLayoutTest::designSizes()
{
    Window win;
    MainWindow &w = *win.w;
    // The AI's name until a file is opened or saved; the platform adds the
    // program's name.
    QCOMPARE(w.windowTitle(), QStringLiteral("New AI[*]"));
    QVERIFY(!w.isWindowModified());
    QCOMPARE(twips(headerStrip(w)).height(), 255);
    QCOMPARE(twips(columnScroll(w)).width(), 255);
    QCOMPARE(columnScroll(w)->singleStep(), 136);
    QCOMPARE(columnScroll(w)->pageStep(), 1365);
    QCOMPARE(aiNameLabel(w)->text(), QStringLiteral("New AI"));
    QVERIFY(aiNameLabel(w)->font().bold());
    QCOMPARE(aiNameLabel(w)->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF));

    // Colours from the palette: the header in the active caption colour,
    // the work area in the workspace colour.
    const QPalette app = QApplication::palette();
    QCOMPARE(headerStrip(w)->palette().color(QPalette::Window),
             app.color(QPalette::Active, QPalette::Highlight));
    QCOMPARE(columnArea(w)->palette().color(QPalette::Window),
             app.color(QPalette::Active, QPalette::Dark));
    QCOMPARE(w.centralWidget()->palette().color(QPalette::Window),
             app.color(QPalette::Active, QPalette::Dark));
    // ... and follow a change of the desktop's palette.
    QPalette changed = app;
    changed.setColor(QPalette::Active, QPalette::Highlight, QColor(0x80, 0x00, 0x20));
    changed.setColor(QPalette::Active, QPalette::Dark, QColor(0x10, 0x40, 0x10));
    QApplication::setPalette(changed);
    QCOMPARE(headerStrip(w)->palette().color(QPalette::Window), QColor(0x80, 0x00, 0x20));
    QCOMPARE(columnArea(w)->palette().color(QPalette::Window), QColor(0x10, 0x40, 0x10));
    QApplication::setPalette(app);
    QCOMPARE(headerStrip(w)->palette().color(QPalette::Window),
             app.color(QPalette::Active, QPalette::Highlight));

    win.show();
    // The design inner area, 4335 x 6510.
    QCOMPARE(Twips::sizeInTwips(w.centralWidget()->size()), QSize(4335, 6510));
    QCOMPARE(twips(columnArea(w)).topLeft(), QPoint(0, 255));
}

void MainLayoutTest::layoutNumbers_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("panels");
    QTest::newRow("design") << 289 << 434 << 0;
    QTest::newRow("wide, three panels") << 600 << 500 << 3;
    QTest::newRow("small, one panel") << 120 << 60 << 1;
}

void MainLayoutTest::layoutNumbers()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, panels);
    Window win;
    MainWindow &w = *win.w;
    win.show();
    win.addPanels(panels);
    const int screenTop = twips(columnArea(w)).y();
    const int screenHeight = twips(columnArea(w)).height();
    win.setInner(width, height);
    w.relayout();

    const int W = width * 15;
    const int H = height * 15;
    // The bar fills the right edge from under the header to the bottom.
    QCOMPARE(twips(columnScroll(w)), QRect(W - 255, 255, 255, H - 255));
    // The work area: scrolling owns its top, the category view its height.
    QCOMPARE(twips(columnArea(w)), QRect(0, screenTop, W - 255, screenHeight));
    QCOMPARE(twips(headerStrip(w)), QRect(0, 0, W, 255));
    // Panels re-stacked at 1350 twips, as wide as the work area.
    for (int i = 0; i < panels; ++i) {
        QCOMPARE(win.placed(i), QRect(0, 1350 * i, W - 255, 1350));
        UnitPanel *shown = win.column().boundWidget(i);
        QVERIFY(shown);
        QCOMPARE(twips(shown), QRect(0, 1350 * i, W - 255, 1350));
    }
    QCOMPARE(w.categoryView().nextPanelTop, panels * 1350);
}

void MainLayoutTest::tooNarrowSkipsOnlyFailingMoves()
{
    Window win;
    MainWindow &w = *win.w;
    win.show();
    win.addPanels(2);
    // Narrower than the scroll bar, lower than the header strip.
    const QSize inner(10, 10);
    w.resize(w.width() - w.centralWidget()->width() + inner.width(),
             w.height() - w.centralWidget()->height() + inner.height());
    QTRY_VERIFY(w.centralWidget()->width() < 17);
    const QSize now = Twips::sizeInTwips(w.centralWidget()->size());
    QVERIFY(now.height() < 255);
    const QRect screenBefore = columnArea(w)->geometry();
    const QRect barBefore = columnScroll(w)->geometry();
    w.relayout();
    // The moves with a negative size fail and are skipped ...
    QCOMPARE(columnArea(w)->geometry(), screenBefore);
    QCOMPARE(columnScroll(w)->geometry(), barBefore);
    // ... the others still happen.
    QCOMPARE(twips(headerStrip(w)), QRect(0, 0, now.width(), 255));
    QCOMPARE(win.placed(1), QRect(0, 1350, twips(columnArea(w)).width(), 1350));
    QCOMPARE(w.categoryView().nextPanelTop, 2700);
}

void MainLayoutTest::minimisedIsNotLaidOut()
{
    Window win;
    MainWindow &w = *win.w;
    win.show();
    win.addPanels(2);
    const QRect scattered = win.placed(1);
    w.showMinimized();
    QTRY_VERIFY(w.isMinimized());
    w.categoryView().nextPanelTop = 4321;
    w.relayout();
    QCOMPARE(w.categoryView().nextPanelTop, 4321);
    QCOMPARE(win.placed(1), scattered);

    // Restoring lays the column out again.
    w.showNormal();
    QTRY_VERIFY(!w.isMinimized());
    QTRY_COMPARE(w.categoryView().nextPanelTop, 2700);
    QCOMPARE(win.placed(1), QRect(0, 1350, twips(columnArea(w)).width(), 1350));
}

void MainLayoutTest::headerCentredAfterRenameAndResize()
{
    Window win;
    MainWindow &w = *win.w;
    win.show();
    QVERIFY(centred(w));

    // The Settings dialog names the AI.
    SettingsDialog &dialog = w.settingsDialog();
    dialog.show();
    dialog.txtAIname->selectAll();
    QTest::keyClicks(dialog.txtAIname, QStringLiteral("Foo"));
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(aiNameLabel(w)->text(), QStringLiteral("Foo AI"));
    QCOMPARE(w.defs().identity.caption, QByteArray("Foo AI"));
    // The label sizes itself to its caption.
    QCOMPARE(aiNameLabel(w)->size(), aiNameLabel(w)->sizeHint());
    QVERIFY(centred(w));

    win.setInner(500, 400);
    QCOMPARE(headerStrip(w)->width(), 500);
    QVERIFY(centred(w));
    win.setInner(250, 400);
    QVERIFY(centred(w));

    // A long name wider than the strip still follows the rule.
    w.setAiName(QByteArray(60, 'W') + " AI");
    QVERIFY(aiNameLabel(w)->width() > headerStrip(w)->width());
    QVERIFY(aiNameLabel(w)->x() < 0);
    QVERIFY(centred(w));
}

void MainLayoutTest::scrollMovesTheColumn()
{
    Window win;
    MainWindow &w = *win.w;
    win.show();
    // As the category view sets the bar for a long column.
    columnScroll(w)->setRange(-255, 6000);
    columnScroll(w)->setValue(-255);
    QCOMPARE(twips(columnArea(w)).y(), 255);
    columnScroll(w)->setValue(1350);
    QCOMPARE(twips(columnArea(w)).y(), -1350);
    // Value 0 is no special case: the top follows -value throughout.
    columnScroll(w)->setValue(0);
    QCOMPARE(twips(columnArea(w)).y(), 0);
    columnScroll(w)->setValue(-1);
    QCOMPARE(columnArea(w)->y(), 0); // 1 twip rounds to 0 pixels
    // A step down moves the column 136 twips up (to the nearest pixel).
    columnScroll(w)->setValue(-255);
    columnScroll(w)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(columnScroll(w)->value(), -119);
    QCOMPARE(columnArea(w)->y(), Twips::toPixels(119));
    // The layout leaves the top to the scrolling.
    w.relayout();
    QCOMPARE(columnArea(w)->y(), Twips::toPixels(119));
}

QTEST_MAIN(MainLayoutTest)
#include "ui_main_layout_test.moc"
