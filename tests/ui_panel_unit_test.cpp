/*
 * Drives unit panels with simulated keys, clicks, focus changes and scripted answers, then
 * compares the widgets, the panel's state and the stored unit record. Each test starts with
 * reset(), which renews the shared definitions, questions and host window, and then creates its
 * panels as children of that host. Showing or activating a panel leaves its record alone; a slider
 * move, a committed text box or an answered input question changes it. One panel is active at a
 * time, so focusing a second one deactivates the first and commits what was typed there.
 */
#include "TestSupport.h"

#include "core/Definitions.h"
#include "ui/ReadableColours.h"
#include "ui/Twips.h"
#include "ui/UnitPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTest>

namespace {

UnitRecord makeUnit(const QByteArray &name, float weight, float limit, bool include = true)
{
    UnitRecord u;
    u.Name = name;
    u.UnitName = name.toLower();
    u.Side = "ARM";
    u.TEDClass = "KBOT";
    u.Description = "Test " + name;
    u.Weight = weight;
    u.Limit = limit;
    u.Include = include;
    u.Build = include;
    return u;
}

// The category view's set-up of one panel, without the view.
void setUp(UnitPanel &panel, std::int16_t index)
{
    // Form_Load() comes first because it gives the empty design look, with 0 in both labels.
    // buildFor() then ties the state to a record, which unit() needs, and sync() comes last so
    // that the widgets show everything set before it.
    panel.Form_Load();
    UnitPanelState &s = panel.state();
    s.buildFor(index);
    const UnitRecord &u = s.unit();
    s.imgUnitToolTip = u.Name + " - " + u.Description;
    s.unitNameText = u.Name;
    s.boldValues = s.boldCaptions = false;
    panel.sync();
}

} // namespace

class PanelTest : public QObject {
    Q_OBJECT

private:
    // One PanelTest object serves all the tests, so these members outlast each of them. The panels
    // work on this very defs, which is why the tests can read a panel's edits straight from it.
    Definitions defs;
    ScriptedQuestions questions;
    QWidget *host = nullptr;

    // The host owns the panel, so no test deletes one. Panels are 91 pixels high, and a top of 100
    // places a second one below the first without overlap.
    UnitPanel *panel(std::int16_t index, int top = 0)
    {
        auto *p = new UnitPanel(defs, questions, host);
        p->setGeometry(0, top, 300, 91);
        setUp(*p, index);
        p->show();
        return p;
    }

    // The old host goes first, and its panels with it, before the records they show are replaced.
    // Entry 0 is a blank placeholder, so the first unit passed in gets index 1.
    void reset(std::vector<UnitRecord> units, int weightMax = 10, int limitMax = 50)
    {
        delete host;
        defs = Definitions();
        defs.Units = {UnitRecord()};
        for (UnitRecord &u : units)
            defs.Units.push_back(u);
        defs.OptionValues[optWeightMax] = weightMax;
        defs.OptionValues[optLimitMax] = limitMax;
        questions = ScriptedQuestions();
        host = new QWidget;
        host->resize(320, 400);
        host->show();
        // QApplication::focusWidget() gives a widget only while one of the application's windows
        // is active, and many checks here rest on it.
        host->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host));
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row. The pointer is cleared
    // because the next reset() deletes host again, and deleting null does nothing.
    void cleanup()
    {
        delete host;
        host = nullptr;
    }
    void loadAndBuildKeepRecord();
    void largeCatalogue();
    void sliderMapping_data();
    void sliderMapping();
    void stepsFromOptions_data();
    void stepsFromOptions();
    void textCommits_data();
    void textCommits();
    void typedValueCommittedWhenMenuOpens();
    void keyFilter();
    void sliderKeys_data();
    void sliderKeys();
    void activationLooks();
    void excludedLook();
    void noUnitHidesItself();
    void manualEdit_data();
    void manualEdit();
    void manualEditByDoubleClick();
    void clicksActivate();
    void resizeLayout();
};

void PanelTest::loadAndBuildKeepRecord()
{
    // With maxima of 5 and 20 the sliders must end at 500 and 20 instead of the design's 1000 and
    // 50. Both weights fall between slider positions, so a write-back from the slider would show
    // up as a changed record.
    reset({makeUnit("ALPHA", 2.555f, 3.0f), makeUnit("ZERO", 0.004f, 0.0f)}, 5, 20);
    auto *p = new UnitPanel(defs, questions, host);
    p->Form_Load();
    QCOMPARE(p->lblWeight->text(), QStringLiteral("0"));
    QCOMPARE(p->lblLimit->text(), QStringLiteral("0"));
    // The panel has not been shown yet, so isVisible() would be false for any child; isVisibleTo()
    // asks whether the box would appear along with the panel.
    QVERIFY(!p->txtWeight->isVisibleTo(p));
    QCOMPARE(p->sldPriority->maximum(), 1000);
    QCOMPARE(p->sldNumbers->maximum(), 50);
    QVERIFY(!defs.Modified);
    // Building shows the record as stored, on the options' scale, and
    // writes nothing: the slider at the nearest position.
    setUp(*p, 1);
    QCOMPARE(defs.Units[1].Weight, 2.555f);
    QCOMPARE(p->lblWeight->text(), QStringLiteral("2.555"));
    QCOMPARE(p->lblLimit->text(), QStringLiteral("3"));
    QCOMPARE(p->sldPriority->maximum(), 500);
    QCOMPARE(p->sldNumbers->maximum(), 20);
    QCOMPARE(p->sldPriority->tickInterval(), 50);
    // A priority position is the weight times 100: 2.555 gives about 255.5 and lands on 256. In
    // the same way 0.004 gives 0.4 and lands on 0, while the labels go on showing the stored
    // values.
    QCOMPARE(p->sldPriority->value(), 256);
    QCOMPARE(p->sldNumbers->value(), 3);
    QVERIFY(!defs.Modified);
    auto *q = new UnitPanel(defs, questions, host);
    setUp(*q, 2);
    QCOMPARE(defs.Units[2].Weight, 0.004f);
    QCOMPARE(q->lblWeight->text(), QStringLiteral("0.004"));
    QCOMPARE(q->sldPriority->value(), 0);
    // Activation shows the same and writes nothing either.
    p->show();
    p->focusPanel();
    QVERIFY(p->state().active);
    QCOMPARE(p->txtWeight->text(), QStringLiteral("2.555"));
    QCOMPARE(p->sldPriority->value(), 256);
    QCOMPARE(defs.Units[1].Weight, 2.555f);
    QVERIFY(!defs.Modified);
    // Only the user's own move writes.
    QTest::keyClick(p->sldPriority, Qt::Key_Left);
    // Left goes from position 256 to 255, and the record takes the new position divided by 100.
    // The third decimal of 2.555 is therefore lost at the first move.
    QCOMPARE(defs.Units[1].Weight, 2.55f);
    QVERIFY(defs.Modified);
}

void PanelTest::largeCatalogue()
{
    // A table past 32767 entries still shows its first units.
    reset({});
    // 32769 entries run up to index 32768, one more than a 16-bit signed integer can hold. A table
    // size or upper bound squeezed into that type would come out negative, though index 7 itself
    // fits easily.
    defs.Units.resize(32769, makeUnit("FILLER", 1.0f, 1.0f));
    defs.Units[7] = makeUnit("SEVENTH", 2.5f, 4.0f);
    UnitPanel *p = panel(7);
    QCOMPARE(p->state().unit().Name, QByteArray("SEVENTH"));
    QCOMPARE(p->lblWeight->text(), QStringLiteral("2.5"));
    QCOMPARE(p->lblLimit->text(), QStringLiteral("4"));
    QCOMPARE(p->sldPriority->value(), 250);
}

// Each row gives the maxima and the stored values, an optional drag, and then what the sliders,
// the record and the texts must show. Without a drag the stored values equal the starting ones,
// even where the slider can't represent them.
void PanelTest::sliderMapping_data()
{
    QTest::addColumn<int>("weightMax");
    QTest::addColumn<int>("limitMax");
    QTest::addColumn<float>("weight");
    QTest::addColumn<float>("limit");
    QTest::addColumn<int>("dragTo"); // priority position after activation, -1 none
    QTest::addColumn<int>("priority");
    QTest::addColumn<int>("numbers");
    QTest::addColumn<float>("storedWeight");
    QTest::addColumn<float>("storedLimit");
    QTest::addColumn<QString>("weightText");
    QTest::addColumn<QString>("limitText");

    QTest::newRow("2.5 and 7") << 10 << 50 << 2.5f << 7.0f << -1 << 250 << 7 << 2.5f << 7.0f
                               << "2.5"
                               << "7";
    // The drag sets priority position 333, which is stored as 3.33. The limit isn't touched and
    // keeps its 7.
    QTest::newRow("dragged to 333")
        << 10 << 50 << 2.5f << 7.0f << 333 << 333 << 7 << 3.33f << 7.0f << "3.33"
        << "7";
    // The nearest position, a half to even; the record keeps its value.
    QTest::newRow("halves to even")
        << 10 << 50 << 0.125f << 2.5f << -1 << 12 << 2 << 0.125f << 2.5f << "0.125"
        << "2.5";
    QTest::newRow("zero") << 10 << 50 << 0.0f << 0.0f << -1 << 0 << 0 << 0.0f << 0.0f << "0"
                          << "0";
    // Above the options' maxima: the slider at its end, the record kept.
    QTest::newRow("above maxima kept")
        << 5 << 20 << 8.0f << 30.0f << -1 << 500 << 20 << 8.0f << 30.0f << "8"
        << "30";
    QTest::newRow("beyond design maxima")
        << 20 << 80 << 15.0f << 70.0f << -1 << 1500 << 70 << 15.0f << 70.0f << "15"
        << "70";
    // A weight of -1 would be position -100, so the slider stops at 0. The record and both texts
    // still say -1, because stopping at an end is not an edit.
    QTest::newRow("negative kept")
        << 10 << 50 << -1.0f << -3.0f << -1 << 0 << 0 << -1.0f << -3.0f << "-1"
        << "-3";
    // The weight of 8 starts with the slider at its end, 500. The drag to 100 replaces it with 1,
    // so a value above the maximum lasts only until the user moves the slider.
    QTest::newRow("dragged from above max")
        << 5 << 50 << 8.0f << 1.0f << 100 << 100 << 1 << 1.0f << 1.0f << "1"
        << "1";
}

void PanelTest::sliderMapping()
{
    QFETCH(int, weightMax);
    QFETCH(int, limitMax);
    QFETCH(float, weight);
    QFETCH(float, limit);
    QFETCH(int, dragTo);
    reset({makeUnit("ALPHA", weight, limit)}, weightMax, limitMax);
    UnitPanel *p = panel(1);
    p->focusPanel();
    QVERIFY(p->state().active);
    if (dragTo >= 0)
        p->sldPriority->setValue(dragTo); // as a drag does
    QTEST(p->sldPriority->value(), "priority");
    QTEST(p->sldNumbers->value(), "numbers");
    // The state keeps its own copy of the position, which has to agree with the widget after the
    // drag as well as after the build.
    QTEST(p->state().sldPriority.position, "priority");
    QTEST(defs.Units[1].Weight, "storedWeight");
    QTEST(defs.Units[1].Limit, "storedLimit");
    QTEST(p->lblWeight->text(), "weightText");
    QTEST(p->lblLimit->text(), "limitText");
    QTEST(p->txtWeight->text(), "weightText");
    QTEST(p->txtLimit->text(), "limitText");
}

// The expected steps fit a tenth of the option for the large step and a hundredth for the small
// one, with halves going to the even number. A weight maximum of 25 gives 2.5 and so 2; a limit
// maximum of 150 gives 15, and 1.5 becomes 2; a limit maximum of 50 gives 0.5 and so 0. Ticks are
// a tenth of the slider's own maximum.
void PanelTest::stepsFromOptions_data()
{
    QTest::addColumn<int>("weightMax");
    QTest::addColumn<int>("limitMax");
    QTest::addColumn<QList<int>>("priority"); // maximum, large, small, ticks
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("defaults") << 10 << 50 << QList<int>{1000, 1, 0, 100} << QList<int>{50, 5, 0, 5};
    QTest::newRow("weight 5") << 5 << 20 << QList<int>{500, 0, 0, 50} << QList<int>{20, 2, 0, 2};
    QTest::newRow("large") << 25 << 150 << QList<int>{2500, 2, 0, 250}
                           << QList<int>{150, 15, 2, 15};
}

void PanelTest::stepsFromOptions()
{
    QFETCH(int, weightMax);
    QFETCH(int, limitMax);
    QFETCH(QList<int>, priority);
    QFETCH(QList<int>, numbers);
    reset({makeUnit("ALPHA", 1.0f, 1.0f)}, weightMax, limitMax);
    UnitPanel *p = panel(1);
    // Cleared after the build, so that the check at the end speaks for the activation below.
    defs.Modified = false;
    p->focusPanel();
    const SliderState &sp = p->state().sldPriority;
    const SliderState &sn = p->state().sldNumbers;
    QCOMPARE((QList<int>{sp.maximum, sp.largeStep, sp.smallStep, sp.tickSpacing}), priority);
    QCOMPARE((QList<int>{sn.maximum, sn.largeStep, sn.smallStep, sn.tickSpacing}), numbers);
    QCOMPARE(p->sldPriority->maximum(), priority[0]);
    QCOMPARE(p->sldPriority->pageStep(), priority[1]);
    QCOMPARE(p->sldPriority->tickInterval(), priority[3]);
    QCOMPARE(p->sldNumbers->maximum(), numbers[0]);
    QCOMPARE(p->sldNumbers->pageStep(), numbers[1]);
    QCOMPARE(p->sldNumbers->singleStep(), numbers[2]);
    // Setting the maxima wrote nothing.
    QVERIFY(!defs.Modified);
}

void PanelTest::textCommits_data()
{
    QTest::addColumn<bool>("limitBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<float>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");

    QTest::newRow("weight above max, Enter") << false << "12" << true << 10.0f << 1000 << "10";
    QTest::newRow("weight 3.33, leave") << false << "3.33" << false << 3.33f << 333 << "3.33";
    QTest::newRow("weight 3.337, Enter") << false << "3.337" << true << 3.34f << 334 << "3.34";
    QTest::newRow("weight ending on the point") << false << "5." << true << 5.0f << 500 << "5";
    // An empty box commits nothing: the weight of 2 and the limit of 5 that textCommits() starts
    // with come back into the box.
    QTest::newRow("weight empty, Enter") << false << "" << true << 2.0f << 200 << "2";
    QTest::newRow("limit 7.9, Enter") << true << "7.9" << true << 7.0f << 7 << "7";
    QTest::newRow("limit 7.9, leave") << true << "7.9" << false << 8.0f << 8 << "8";
    QTest::newRow("limit 2.5, Enter") << true << "2.5" << true << 2.0f << 2 << "2";
    QTest::newRow("limit 2.5, leave") << true << "2.5" << false << 2.0f << 2 << "2";
    QTest::newRow("limit 3.5, Enter") << true << "3.5" << true << 3.0f << 3 << "3";
    QTest::newRow("limit 3.5, leave") << true << "3.5" << false << 4.0f << 4 << "4";
    QTest::newRow("limit above max, Enter") << true << "80" << true << 50.0f << 50 << "50";
    QTest::newRow("limit empty, leave") << true << "" << false << 5.0f << 5 << "5";
}

void PanelTest::textCommits()
{
    QFETCH(bool, limitBox);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    reset({makeUnit("ALPHA", 2.0f, 5.0f), makeUnit("BETA", 1.0f, 1.0f)});
    UnitPanel *p = panel(1);
    // This second panel is there to take the focus in the rows that leave the box without Enter.
    UnitPanel *other = panel(2, 100);
    QLineEdit *box = limitBox ? p->txtLimit : p->txtWeight;
    QSlider *slider = limitBox ? p->sldNumbers : p->sldPriority;
    p->focusPanel(box);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    box->selectAll();
    // Emptying the box by key is what makes the rows with nothing typed differ from a box that was
    // never edited.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, typed);
    // Nothing has been reformatted yet: "5." still has its point here and becomes "5" only on
    // commit.
    QCOMPARE(box->text(), typed);
    if (enter) {
        QTest::keyClick(box, Qt::Key_Return);
        // Enter moves the focus on to the matching slider, except with an empty box, where it
        // stays for another try.
        if (typed.isEmpty())
            QCOMPARE(QApplication::focusWidget(), box);
        else
            QCOMPARE(QApplication::focusWidget(), slider);
    } else {
        other->focusPanel();
        QCOMPARE(QApplication::focusWidget(), other->txtWeight);
    }
    const UnitRecord &u = defs.Units[1];
    // One commit has to bring four places into line: the record, the slider, the box and the label
    // under it.
    QTEST(limitBox ? u.Limit : u.Weight, "stored");
    QTEST(slider->value(), "position");
    QTEST(box->text(), "text");
    QTEST((limitBox ? p->lblLimit : p->lblWeight)->text(), "text");
}

void PanelTest::typedValueCommittedWhenMenuOpens()
{
    reset({makeUnit("ALPHA", 2.0f, 5.0f)});
    UnitPanel *p = panel(1);
    p->focusPanel(p->txtLimit);
    QTRY_COMPARE(QApplication::focusWidget(), p->txtLimit);
    p->txtLimit->selectAll();
    QTest::keyClicks(p->txtLimit, QStringLiteral("9"));
    // A menu opening (File > Save, say) finds the value in the record.
    QMenu menu;
    menu.addAction(QStringLiteral("Save"));
    // popup() returns at once, unlike exec(), so the record can be read while the menu is still
    // open. No Enter was pressed and no other panel was focused, so the menu's opening alone must
    // have committed the 9.
    menu.popup(host->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu.isVisible());
    QCOMPARE(defs.Units[1].Limit, 9.0f);
    menu.close();
    QVERIFY(p->state().active);
}

void PanelTest::keyFilter()
{
    reset({makeUnit("ALPHA", 2.0f, 5.0f)});
    UnitPanel *p = panel(1);
    p->focusPanel(p->txtWeight);
    QTRY_COMPARE(QApplication::focusWidget(), p->txtWeight);
    p->txtWeight->clear();
    // Letters, a second point, a minus and blanks are swallowed.
    QTest::keyClicks(p->txtWeight, QStringLiteral("1a.2.-3 x"));
    // Of the nine characters typed, 1, the first point, 2 and 3 get through.
    QCOMPARE(p->txtWeight->text(), QStringLiteral("1.23"));
    QTest::keyClick(p->txtWeight, Qt::Key_Backspace);
    QCOMPARE(p->txtWeight->text(), QStringLiteral("1.2"));
    // From the end of "1.2" the cursor moves to just behind the point, and Backspace removes it.
    // The cursor is then between 1 and 2, so the point typed next gives "1.2" again.
    QTest::keyClick(p->txtWeight, Qt::Key_Left);
    QTest::keyClick(p->txtWeight, Qt::Key_Backspace);
    QCOMPARE(p->txtWeight->text(), QStringLiteral("12"));
    // With the point gone it may be typed again.
    QTest::keyClicks(p->txtWeight, QStringLiteral("."));
    QCOMPARE(p->txtWeight->text(), QStringLiteral("1.2"));
    // Ctrl+V, Ctrl+X and Ctrl+C do nothing.
    QApplication::clipboard()->setText(QStringLiteral("999"));
    // The clipboard holds digits only, so filtering characters would not keep a paste out. With
    // everything selected, a paste would replace the text and a cut would empty it, so either
    // would show.
    p->txtWeight->selectAll();
    QTest::keyClick(p->txtWeight, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(p->txtWeight, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(p->txtWeight->text(), QStringLiteral("1.2"));
    // Nor do the other keys of paste and cut.
    QTest::keyClick(p->txtWeight, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(p->txtWeight, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(p->txtWeight->text(), QStringLiteral("1.2"));
    // Ctrl with a moving key types nothing and moves: a word back.
    p->txtWeight->setText(QStringLiteral("12"));
    // The cursor starts at the end, and a word back from there is the front of "12". The 3 that
    // follows shows where it went: "312", not "123".
    p->txtWeight->end(false);
    QTest::keyClick(p->txtWeight, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClicks(p->txtWeight, QStringLiteral("3"));
    QCOMPARE(p->txtWeight->text(), QStringLiteral("312"));
    // Nothing is committed by typing alone.
    QCOMPARE(defs.Units[1].Weight, 2.0f);
}

// All rows use the default maxima of 10 and 50, for which the page steps are 1 and 5. Page Up
// nevertheless moves the priority by 101 and the limit by 10, so a key moves further than the
// slider's own page step. Left and Right move by one position.
void PanelTest::sliderKeys_data()
{
    QTest::addColumn<bool>("limitSlider");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("priority Page Up") << false << 0 << int(Qt::Key_PageUp) << 101;
    QTest::newRow("priority Page Down") << false << 500 << int(Qt::Key_PageDown) << 399;
    QTest::newRow("priority Up") << false << 500 << int(Qt::Key_Up) << 510;
    QTest::newRow("priority Down") << false << 500 << int(Qt::Key_Down) << 490;
    QTest::newRow("priority Left") << false << 500 << int(Qt::Key_Left) << 499;
    QTest::newRow("priority Right") << false << 500 << int(Qt::Key_Right) << 501;
    // 950 plus 101 would be 1051, so the slider stops at its maximum of 1000. The next row does
    // the same at the lower end, where 5 minus 10 stops at 0.
    QTest::newRow("priority Page Up at the end") << false << 950 << int(Qt::Key_PageUp) << 1000;
    QTest::newRow("priority Down at 0") << false << 5 << int(Qt::Key_Down) << 0;
    QTest::newRow("priority End") << false << 5 << int(Qt::Key_End) << 1000;
    QTest::newRow("priority other key") << false << 5 << int(Qt::Key_A) << 5;
    QTest::newRow("limit Page Up") << true << 0 << int(Qt::Key_PageUp) << 10;
    QTest::newRow("limit Page Down") << true << 45 << int(Qt::Key_PageDown) << 35;
    QTest::newRow("limit Right at the end") << true << 50 << int(Qt::Key_Right) << 50;
    QTest::newRow("limit Home") << true << 30 << int(Qt::Key_Home) << 0;
}

void PanelTest::sliderKeys()
{
    QFETCH(bool, limitSlider);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    // The start position is turned into a record value, so that building the panel puts the slider
    // there: 950 becomes a weight of 9.5.
    reset({makeUnit("ALPHA", limitSlider ? 1.0f : start / 100.0f,
                    limitSlider ? float(start) : 1.0f)});
    UnitPanel *p = panel(1);
    QSlider *slider = limitSlider ? p->sldNumbers : p->sldPriority;
    p->focusPanel(slider);
    QTRY_COMPARE(QApplication::focusWidget(), slider);
    QCOMPARE(slider->value(), start);
    defs.Modified = false;
    QTest::keyClick(slider, Qt::Key(key));
    QCOMPARE(slider->value(), expected);
    if (limitSlider) {
        QCOMPARE(defs.Units[1].Limit, float(expected));
        QCOMPARE(p->txtLimit->text(), QString::number(expected));
    } else {
        // Dividing as double and narrowing afterwards gives the float nearest to the decimal
        // value, so position 399 is compared with exactly 3.99f.
        QCOMPARE(defs.Units[1].Weight, float(expected / 100.0));
    }
    // A key that leaves the slider where it was, such as Right at 50 or a letter, must not mark
    // the definitions as modified.
    QCOMPARE(defs.Modified, expected != start);
}

void PanelTest::activationLooks()
{
    reset({makeUnit("ALPHA", 2.5f, 5.0f), makeUnit("BETA", 1.25f, 9.0f)});
    UnitPanel *a = panel(1);
    UnitPanel *b = panel(2, 100);
    // The expected colours are worked out from the current palette with the same readableText()
    // helper the panel colours are held to, so the test isn't tied to one desktop theme. Highlight
    // is the back of an active panel and Mid that of an inactive one; the name also changes its
    // preferred text colour, from white to the Button colour.
    const QColor active = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = QApplication::palette().color(QPalette::Active, QPalette::Mid);
    const QColor face = QApplication::palette().color(QPalette::Active, QPalette::Button);
    // Text in the design's colours where they read on the back, else in the
    // palette's text for it.
    const QColor onSelection =
        QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
    const QColor onWindow = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    // Built: inactive, nothing bold, no text boxes.
    for (UnitPanel *p : {a, b}) {
        QVERIFY(!p->txtWeight->isVisible());
        QVERIFY(!p->lblWeight->font().bold());
    }
    a->focusPanel();
    QVERIFY(a->txtWeight->isVisible() && a->txtLimit->isVisible());
    QCOMPARE(a->lblUnitName->palette().color(QPalette::Window), active);
    QCOMPARE(a->lblUnitName->palette().color(QPalette::WindowText),
             readableText(active, QColor(Qt::white), onSelection));
    QCOMPARE(a->lblPriority->palette().color(QPalette::Window), active);
    QCOMPARE(a->lblPriority->palette().color(QPalette::WindowText),
             readableText(active, QColor(Qt::black), onSelection));
    for (QLabel *l : {a->lblWeight, a->lblLimit, a->lblPriority, a->lblNumbers})
        QVERIFY(l->font().bold());
    QCOMPARE(a->imgUnit->toolTip(), QStringLiteral("ALPHA - Test ALPHA"));

    b->focusPanel();
    QVERIFY(!a->txtWeight->isVisible() && !a->txtLimit->isVisible());
    QCOMPARE(a->lblUnitName->palette().color(QPalette::Window), inactive);
    QCOMPARE(a->lblUnitName->palette().color(QPalette::WindowText),
             readableText(inactive, face, onWindow));
    QCOMPARE(a->lblNumbers->palette().color(QPalette::Window), inactive);
    for (QLabel *l : {a->lblWeight, a->lblLimit, a->lblPriority, a->lblNumbers})
        QVERIFY(!l->font().bold());
    QVERIFY(b->txtWeight->isVisible());
    QCOMPARE(b->txtWeight->text(), b->lblWeight->text());
    QCOMPARE(b->txtLimit->text(), b->lblLimit->text());
    QCOMPARE(b->txtWeight->text(), QStringLiteral("1.25"));
    QCOMPARE(b->txtLimit->text(), QStringLiteral("9"));
    // A message box taking the focus changes neither panel.
    QWidget box;
    // This separate top-level window takes the activation away from the host. A panel stays active
    // until another panel takes over, so an open message box must not count as leaving it.
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QVERIFY(b->state().active);
    QVERIFY(!a->state().active);
}

void PanelTest::excludedLook()
{
    reset({makeUnit("ALPHA", 2.5f, 5.0f, false), makeUnit("BETA", 1.0f, 1.0f)});
    UnitPanel *p = panel(1);
    // The result isn't needed; the host keeps the second panel.
    panel(2, 100);
    // Excluded from the moment it is built, before any activation.
    QVERIFY(!p->state().active);
    QVERIFY(p->lblExclude->isVisible());
    QVERIFY(!p->sldPriority->isVisible() && !p->lblWeight->isVisible());
    p->focusPanel();
    QVERIFY(p->state().active);
    QVERIFY(p->lblExclude->isVisible());
    QCOMPARE(p->lblExclude->text(), QStringLiteral("This unit has been excluded"));
    QVERIFY(p->lblUnitName->isVisible() && p->imgUnit->isVisible());
    for (QWidget *w : std::initializer_list<QWidget *>{p->txtWeight, p->txtLimit, p->lblWeight,
                                                       p->lblLimit, p->lblPriority, p->lblNumbers,
                                                       p->sldPriority, p->sldNumbers})
        QVERIFY(!w->isVisible());
    // Half of the space right of the picture; half the height.
    const QSize inner = Twips::sizeInTwips(p->size());
    // A worked case at 15 twips to the pixel: 300 pixels are 4500 twips, less 1200 leaves 3300,
    // and half of that is 1650 twips or 110 pixels.
    QCOMPARE(p->lblExclude->x(), Twips::toPixels((inner.width() - 1200) / 2.0));
    QCOMPARE(p->lblExclude->y(), Twips::toPixels(inner.height() / 2.0));
    // The panel itself holds the focus; the look stays after deactivation.
    QCOMPARE(QApplication::focusWidget(), p);
    QCOMPARE(defs.Units[1].Weight, 2.5f);
}

// The panel is loaded but never given a unit, so it still has the design's placeholder name. It is
// visible until it is activated, and then hides because it has no record to edit.
void PanelTest::noUnitHidesItself()
{
    reset({makeUnit("ALPHA", 1.0f, 1.0f)});
    auto *p = new UnitPanel(defs, questions, host);
    p->Form_Load();
    p->show();
    QCOMPARE(p->lblUnitName->text(), QStringLiteral("Unit Name goes here"));
    p->focusPanel();
    QVERIFY(!p->isVisible());
}

// A number is rounded to two decimals with halves to even and then kept within 0 and the maximum
// of 10: 0.125 is 12.5 hundredths and becomes 0.12, 255 becomes 10 and -4 becomes 0. An invalid
// QVariant stands for Cancel and a valid one with an empty string for OK on an empty box; neither
// changes the record or marks it modified.
void PanelTest::manualEdit_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<float>("stored");
    QTest::addColumn<bool>("modified");
    QTest::newRow("number") << QVariant(QStringLiteral("3.337")) << 3.34f << true;
    QTest::newRow("half to even") << QVariant(QStringLiteral("0.125")) << 0.12f << true;
    QTest::newRow("above WeightMax") << QVariant(QStringLiteral("255")) << 10.0f << true;
    QTest::newRow("negative") << QVariant(QStringLiteral("-4")) << 0.0f << true;
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << 2.0f << false;
    QTest::newRow("empty") << QVariant(QString()) << 2.0f << false;
    QTest::newRow("cancelled") << QVariant() << 2.0f << false;
}

void PanelTest::manualEdit()
{
    QFETCH(QVariant, answer);
    reset({makeUnit("ALPHA", 2.0f, 5.0f)});
    UnitPanel *p = panel(1);
    p->focusPanel();
    defs.Modified = false;
    // The answer is queued before the call, because the question is asked and answered inside
    // lblWeight_DblClick(). reset() has emptied the list of questions, so asked[0] is this one.
    questions.inputAnswers << answer;
    p->lblWeight_DblClick();
    QCOMPARE(questions.count(QStringLiteral("input")), 1);
    QCOMPARE(questions.asked[0].title, QStringLiteral("Manual Edit"));
    QCOMPARE(questions.asked[0].text,
             QStringLiteral("Please enter a Build Priority for this unit.\r\n\r\n0 to 10"));
    QCOMPARE(questions.asked[0].extra.value(0), QString());
    QTEST(defs.Units[1].Weight, "stored");
    QTEST(defs.Modified, "modified");
    QCOMPARE(p->sldPriority->value(), int(std::nearbyint(defs.Units[1].Weight * 100)));
    QCOMPARE(p->lblWeight->text(), QString::number(double(defs.Units[1].Weight)));
}

void PanelTest::manualEditByDoubleClick()
{
    reset({makeUnit("ALPHA", 2.0f, 5.0f), makeUnit("BETA", 1.0f, 1.0f)});
    UnitPanel *p = panel(1);
    UnitPanel *other = panel(2, 100);
    // The other panel is made active first so that the weight label is uncovered, as it is when a
    // user double-clicks an inactive panel.
    other->focusPanel();
    questions.inputAnswers << QVariant(QStringLiteral("4.5"));
    // The first press activates the panel and brings the box over the label;
    // the second lands on the box.
    const QPoint at = p->lblWeight->rect().center();
    QTest::mousePress(p->lblWeight, Qt::LeftButton, {}, at);
    QTest::mouseRelease(p->lblWeight, Qt::LeftButton, {}, at);
    QVERIFY(p->state().active);
    // The double-click event goes to the text box because that now lies where the label was
    // pressed. It must ask exactly once and store the 4.5.
    QTest::mouseDClick(p->txtWeight, Qt::LeftButton, {}, p->txtWeight->rect().center());
    QCOMPARE(questions.count(QStringLiteral("input")), 1);
    QCOMPARE(defs.Units[1].Weight, 4.5f);
}

void PanelTest::clicksActivate()
{
    reset({makeUnit("ALPHA", 2.0f, 5.0f), makeUnit("BETA", 1.0f, 1.0f)});
    UnitPanel *a = panel(1);
    UnitPanel *b = panel(2, 100);
    // lblLimit has to stay last in this list, since the focus check after the loop looks at what
    // the final click did.
    for (QWidget *target : std::initializer_list<QWidget *>{
             b->imgUnit, b->lblUnitName, b->lblPriority, b->lblNumbers, b->lblLimit}) {
        // The first panel is focused again in every round, so that each click meets an inactive
        // second panel and has to activate it itself.
        a->focusPanel();
        QVERIFY(!b->state().active);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY2(b->state().active, qPrintable(target->objectName()));
        QVERIFY(!a->state().active);
    }
    // A click on lblLimit puts the focus in the box over it.
    QCOMPARE(QApplication::focusWidget(), b->txtLimit);
    a->focusPanel();
    QTest::mouseClick(b->sldNumbers, Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(b->state().active);
}

void PanelTest::resizeLayout()
{
    reset({makeUnit("ALPHA", 2.0f, 5.0f)});
    UnitPanel *p = panel(1);
    // At 15 twips to the pixel, 400 pixels are 6000 twips. The sliders begin 1200 twips from the
    // left and reach the right edge, which makes them 4800 twips or 320 pixels wide.
    p->resize(400, 90);
    const int w = p->width();
    QCOMPARE(p->Frame1->geometry(), QRect(0, 0, w, 90));
    QCOMPARE(p->lblUnitName->width(), w);
    QCOMPARE(p->sldPriority->x() + p->sldPriority->width(), w);
    QCOMPARE(p->sldPriority->width(), Twips::toPixels(Twips::fromPixels(w) - 1200.0));
    QCOMPARE(p->sldNumbers->geometry().left(), p->sldPriority->geometry().left());
    // The caption is placed from the right: its own width and a margin of 250 twips are taken off
    // the panel's width.
    QCOMPARE(
        p->lblPriority->x(),
        Twips::toPixels(Twips::fromPixels(w) - Twips::fromPixels(p->lblPriority->width()) - 250.0));
    // A width too small for the sliders skips their move and goes on.
    p->resize(50, 90);
    // 50 pixels are about 750 twips, less than the 1200 kept free before the sliders, so their
    // width would be negative. The frame and the name must still follow the new width.
    QCOMPARE(p->Frame1->width(), 50);
    QCOMPARE(p->lblUnitName->width(), 50);
}

QTEST_MAIN(PanelTest)
#include "ui_panel_unit_test.moc"
