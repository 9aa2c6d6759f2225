/*
 * Measures how well the text of a unit panel's labels stands out from the colour behind it, under
 * several application palettes. Each row sets the application palette first and then builds three
 * panels, so that they take their colours from it; the labels are measured as built, while their
 * panel is active and after another panel has taken over. A second test pins exact colours for a
 * palette on which most of the design's own colours can stay. The application palette is shared by
 * the whole process, so it is saved once at the start and put back at the end.
 */
#include "TestSupport.h"

#include "core/Definitions.h"
#include "ui/ReadableColours.h"
#include "ui/UnitPanel.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

Q_DECLARE_METATYPE(QPalette)

namespace {

// The weight of 2.5 and limit of 7 lie inside the maxima of 10 and 50 that labelsRead sets.
// Passing false clears both Include and Build, which gives the panel its excluded look.
UnitRecord unit(const QByteArray &name, bool include)
{
    UnitRecord u;
    u.Name = name;
    u.UnitName = name.toLower();
    u.Side = "ARM";
    u.Description = "Test " + name;
    u.Weight = 2.5f;
    u.Limit = 7.0f;
    u.Include = include;
    u.Build = include;
    return u;
}

// The usual dark palette of Fusion themes.
QPalette fusionDark()
{
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), white(255, 255, 255);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, white);
    p.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Text, white);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, white);
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x42, 0x42, 0x42));
    p.setColor(QPalette::Mid, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::Dark, QColor(0x19, 0x19, 0x19));
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, white);
    return p;
}

// What a label's text is drawn on: the back of the nearest widget that
// fills its own.
QColor drawnOn(const QWidget *w, QPalette::ColorGroup group)
{
    // A label that fills no background shows its ancestor's, so the climb goes on to the first
    // widget that fills. It ends at the top-level window, which has no parent to move on to.
    while (w->parentWidget() && !w->autoFillBackground())
        w = w->parentWidget();
    return w->palette().color(group, w->backgroundRole());
}

} // namespace

class PanelPaletteTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void labelsRead_data();
    void labelsRead();
    void designColoursKeptWhereTheyRead();

private:
    QPalette m_original;
};

void PanelPaletteTest::initTestCase()
{
    // Fusion paints from the palette on every platform. The style is set before the palette is
    // saved, since changing the style can change the application's palette.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    m_original = QApplication::palette();
}

void PanelPaletteTest::cleanupTestCase()
{
    QApplication::setPalette(m_original);
}

void PanelPaletteTest::labelsRead_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("Fusion light") << QApplication::style()->standardPalette();
    QTest::newRow("Fusion dark") << fusionDark();
    // A desktop's dark style gives the palette from its button colour.
    QTest::newRow("from a dark button") << QPalette(QColor(0x31, 0x36, 0x3B));
    QTest::newRow("from a light button") << QPalette(QColor(0xD4, 0xD0, 0xC8));
    // A dark palette whose selection is light with light text on it.
    QPalette light = fusionDark();
    // HighlightedText stays white from fusionDark(). By the WCAG formula white on this light blue
    // is only about 1.8:1, so the panel cannot use the palette's pair as it stands.
    light.setColor(QPalette::Highlight, QColor(0x9A, 0xC8, 0xF0));
    QTest::newRow("dark, light selection") << light;
}

void PanelPaletteTest::labelsRead()
{
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    Definitions defs;
    // Entry 0 is a blank placeholder; units count from 1, as the panel indexes below do. The third
    // unit is the excluded one.
    defs.Units = {UnitRecord(), unit("ALPHA", true), unit("BETA", true), unit("GAMMA", false)};
    defs.OptionValues[optWeightMax] = 10;
    defs.OptionValues[optLimitMax] = 50;
    ScriptedQuestions questions;
    // Declared after defs and questions, so it is destroyed first and takes its child panels with
    // it while both still exist.
    QWidget host;
    host.resize(320, 400);
    std::vector<UnitPanel *> panels;
    for (std::int16_t i = 1; i <= 3; ++i) {
        auto *p = new UnitPanel(defs, questions, &host);
        p->setGeometry(0, 100 * (i - 1), 300, 91);
        p->Form_Load();
        p->setUnitIndex(i);
        // The name is put into the panel's state by hand; sync() then carries the state over to
        // the widgets.
        p->state().unitNameText = defs.Units[std::size_t(i)].Name;
        p->sync();
        panels.push_back(p);
    }
    host.show();
    host.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    // A failing QVERIFY2 in here returns from the lambda only, so the test runs on;
    // currentTestFailed() below is what ends it.
    auto check = [&](UnitPanel *p, const char *state) {
        for (QLabel *l : {p->lblUnitName, p->lblWeight, p->lblLimit, p->lblPriority, p->lblNumbers,
                          p->lblExclude}) {
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                const QColor text = l->palette().color(group, l->foregroundRole());
                const QColor back = drawnOn(l, group);
                const double ratio = contrastRatio(text, back);
                QVERIFY2(ratio >= kReadableContrast,
                         qPrintable(QStringLiteral("%1 %2 (%3): %4 on %5 is %6:1")
                                        .arg(QLatin1String(state), l->objectName(),
                                             QString::number(int(group)), text.name(), back.name(),
                                             QString::number(ratio, 'f', 2))));
            }
        }
    };
    for (UnitPanel *p : panels)
        check(p, "built");
    // Focusing a panel deactivates the one before it. After this loop only the last is active, and
    // the next loop measures the others as they look once deactivated.
    for (UnitPanel *p : panels) {
        p->focusPanel();
        QVERIFY(p->state().active);
        check(p, "active");
    }
    for (UnitPanel *p : panels) {
        QVERIFY(!p->state().active || p == panels.back());
        if (p != panels.back())
            check(p, "inactive");
    }
    if (QTest::currentTestFailed())
        return;
    QVERIFY(panels[2]->lblExclude->isVisible());
}

void PanelPaletteTest::designColoursKeptWhereTheyRead()
{
    // Back colours on which the design's white name and black captions read:
    // both stay as the design has them.
    QPalette p = fusionDark();
    // Highlight lies behind an active panel's labels and Mid behind an inactive one's, while
    // Button colours the inactive name. Here that name is 0x20 grey on 0xC0 grey, about 9:1.
    p.setColor(QPalette::Highlight, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Mid, QColor(0xC0, 0xC0, 0xC0));
    p.setColor(QPalette::Button, QColor(0x20, 0x20, 0x20));
    QApplication::setPalette(p);
    Definitions defs;
    defs.Units = {UnitRecord(), unit("ALPHA", true), unit("BETA", true)};
    ScriptedQuestions questions;
    QWidget host;
    auto *a = new UnitPanel(defs, questions, &host);
    a->setUnitIndex(1);
    a->state().unitNameText = "ALPHA";
    a->sync();
    // Inactive: black captions on the light grey read; the design's face
    // colour for the name (now dark) does, too.
    QCOMPARE(a->lblUnitName->palette().color(QPalette::WindowText), QColor(0x20, 0x20, 0x20));
    QCOMPARE(a->lblNumbers->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    // Active on a middle grey: black reads (5.3:1), white does not (3.9:1)
    // and gives way to the palette's text for a selection, darkened.
    a->state().Form_Activate();
    // The host is never shown, so the state is activated directly instead of through the focus;
    // the labels' palettes follow on sync().
    a->sync();
    QCOMPARE(a->lblPriority->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    const QColor name = a->lblUnitName->palette().color(QPalette::WindowText);
    QVERIFY(name != QColor(255, 255, 255));
    QVERIFY(contrastRatio(name, QColor(0x80, 0x80, 0x80)) >= kReadableContrast);
}

QTEST_MAIN(PanelPaletteTest)
#include "ui_panel_palette_test.moc"
