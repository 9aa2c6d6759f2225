// Edit > Undo and Redo: which user actions make a step, and that undo and
// redo give back the stored numbers exactly.
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/SettingsStore.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/ProfileFormat.h"
#include "ui/BuildSetDialog.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/MergeDialog.h"
#include "ui/SettingsDialog.h"
#include "ui/Twips.h"
#include "ui/UnitColumn.h"
#include "ui/UnitPanel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr int kAircraft = 2;
constexpr int kKbots = 5;

bool same(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

#define QCOMPARE_EXACT(actual, expected)                                                           \
    QVERIFY2(same((actual), (expected)), qPrintable(QStringLiteral("%1 is %2, expected %3")        \
                                                        .arg(QStringLiteral(#actual))              \
                                                        .arg(double(actual), 0, 'g', 9)            \
                                                        .arg(double(expected), 0, 'g', 9)))

// The slider's handle, through its protected style option.
struct SliderOption : QSlider {
    using QSlider::initStyleOption;
};
QPoint handleCentre(QSlider *slider)
{
    QStyleOptionSlider option;
    const auto init = &SliderOption::initStyleOption;
    (slider->*init)(&option);
    return slider->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
        .center();
}

// Runs f on the next modal dialog once it is shown.
template <typename Dialog> void onModal(std::function<void(Dialog *)> f)
{
    QTimer::singleShot(0, [f] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        QVERIFY(d);
        f(d);
    });
}

struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_undo_test")) { addEditedCatalogue(); }

    // Shows the window (the load's Settings dialog cancelled) with the Kbots
    // column of ARM built: PIKEMAN, then R&D.
    void show()
    {
        showPastLoad();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(w.get()));
        typeItem(*w, kKbots)->trigger();
        QCOMPARE(w->categoryView().panelCount(), 2);
    }

    UnitPanel *panel(int i) { return column().widget(i); }
    QUndoStack &stack() { return w->undoStack(); }
    QAction *undo() { return w->findChild<QAction *>(QStringLiteral("mnuEditUndo")); }
    QAction *redo() { return w->findChild<QAction *>(QStringLiteral("mnuEditRedo")); }
    float value(int unit, bool weight) const
    {
        return weight ? defs.Units[std::size_t(unit)].Weight : defs.Units[std::size_t(unit)].Limit;
    }

    // Panel i shows the record's value of its unit in its label, text box
    // and slider.
    void checkPanelShows(int i, bool weight)
    {
        UnitPanel *p = panel(i);
        QVERIFY(p);
        const float v = value(p->UnitIndex(), weight);
        const QString text = QString::fromLatin1(numberText(v));
        QCOMPARE((weight ? p->lblWeight : p->lblLimit)->text(), text);
        QCOMPARE((weight ? p->txtWeight : p->txtLimit)->text(), text);
        const int position = int(std::nearbyint(weight ? double(v * 100.0f) : double(v)));
        QCOMPARE((weight ? p->sldPriority : p->sldNumbers)->value(), position);
    }
};

// A drag: pressed on the handle, moved to position, released.
void drag(QSlider *slider, int position)
{
    const QPoint at = handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, at);
    slider->setSliderPosition(position);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, at);
}

// Types text into a box that has just taken the focus (all selected).
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTRY_COMPARE(box->selectedText(), box->text());
    QTest::keyClicks(box, text);
}

Qt::Key keyNamed(const QString &name)
{
    static const QHash<QString, Qt::Key> keys{
        {"Left", Qt::Key_Left}, {"Right", Qt::Key_Right},   {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down}, {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
        {"Home", Qt::Key_Home}, {"End", Qt::Key_End}};
    return keys.value(name, Qt::Key_unknown);
}

} // namespace

class UndoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelSteps_data();
    void panelSteps();
    void everyStepOfTheRange_data();
    void everyStepOfTheRange();
    void mouseDragIsOneStep();
    void stepNamesTheUnit();
    void unitNotShownUpdatesRecordOnly();
    void nothingButUserInputRecords();
    void textBoxKeepsItsOwnTyping_data();
    void textBoxKeepsItsOwnTyping();
    void buildSetStep_data();
    void buildSetStep();
    void randomizeStep();
    void mergeStep();
    void newAndOpenClearTheStack();

private:
    QTemporaryDir m_files;
    QString writeProfile(const QByteArray &aiName, float weight, float limit);
};

QString UndoTest::writeProfile(const QByteArray &aiName, float weight, float limit)
{
    Window source;
    for (int i = 1; i <= source.defs.unitCount(); ++i) {
        source.defs.Units[std::size_t(i)].Weight = weight + float(i);
        source.defs.Units[std::size_t(i)].Limit = limit + float(i);
    }
    source.defs.identity.name = aiName;
    source.defs.identity.caption = aiName + " AI";
    const QString path = m_files.filePath(QString::fromLatin1(aiName) + ".txt");
    SilentProgress progress;
    const Result saved = saveAiProfile(source.defs, path, progress, QDate(2026, 12, 18));
    if (!saved)
        qWarning() << saved.error;
    return path;
}

void UndoTest::panelSteps_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("weight");
    QTest::addColumn<float>("before");
    QTest::addColumn<QString>("input");
    QTest::addColumn<float>("after");

    QTest::newRow("drag weight") << "drag" << true << 2.5f << "333" << 3.33f;
    QTest::newRow("drag weight to 0") << "drag" << true << 0.01f << "0" << 0.0f;
    QTest::newRow("drag limit") << "drag" << false << 3.0f << "47" << 47.0f;
    QTest::newRow("key weight Right") << "key" << true << 2.5f << "Right" << 2.51f;
    QTest::newRow("key weight PageUp") << "key" << true << 0.0f << "PageUp" << 1.01f;
    QTest::newRow("key weight Down") << "key" << true << 0.29f << "Down" << 0.19f;
    QTest::newRow("key weight End") << "key" << true << 2.5f << "End" << 10.0f;
    QTest::newRow("key limit Up") << "key" << false << 3.0f << "Up" << 13.0f;
    QTest::newRow("key limit Home") << "key" << false << 3.0f << "Home" << 0.0f;
    QTest::newRow("Enter weight") << "enter" << true << 2.5f << "7.25" << 7.25f;
    QTest::newRow("Enter weight above maximum") << "enter" << true << 0.07f << "12" << 10.0f;
    QTest::newRow("Enter limit cuts") << "enter" << false << 3.0f << "7.9" << 7.0f;
    QTest::newRow("leave weight") << "leave" << true << 2.5f << "0.07" << 0.07f;
    QTest::newRow("leave limit rounds") << "leave" << false << 3.0f << "7.9" << 8.0f;
    QTest::newRow("manual weight") << "manual" << true << 2.5f << "9.99" << 9.99f;
    QTest::newRow("manual weight small") << "manual" << true << 0.1f << "0.01" << 0.01f;
}

// Each kind of step on the first panel (PIKEMAN): one step, named for the
// unit; undo gives back the stored number exactly and shows it, redo the new
// one. Undoing back to the start leaves nothing to save; redo sets Modified.
void UndoTest::panelSteps()
{
    QFETCH(QString, kind);
    QFETCH(bool, weight);
    QFETCH(float, before);
    QFETCH(QString, input);
    QFETCH(float, after);

    Window win;
    (weight ? win.defs.Units[1].Weight : win.defs.Units[1].Limit) = before;
    win.show();
    UnitPanel *p = win.panel(0);
    QCOMPARE(int(p->UnitIndex()), 1);
    QVERIFY(win.column()[0].active);
    QCOMPARE(win.stack().count(), 0);

    QSlider *slider = weight ? p->sldPriority : p->sldNumbers;
    QLineEdit *box = weight ? p->txtWeight : p->txtLimit;
    if (kind == QLatin1String("drag")) {
        drag(slider, input.toInt());
    } else if (kind == QLatin1String("key")) {
        slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slider, keyNamed(input));
    } else if (kind == QLatin1String("enter")) {
        typeInto(box, input);
        QTest::keyClick(box, Qt::Key_Return);
    } else if (kind == QLatin1String("leave")) {
        typeInto(box, input);
        (weight ? p->sldNumbers : p->sldPriority)->setFocus(Qt::TabFocusReason);
    } else {
        win.questions.inputAnswers = {input};
        p->lblWeight_DblClick();
    }

    QCOMPARE_EXACT(win.value(1, weight), after);
    QCOMPARE(win.stack().count(), 1);
    const QString step = QString::fromLatin1(weight ? "Weight of PIKEMAN" : "Limit of PIKEMAN");
    QCOMPARE(win.undo()->text(), QStringLiteral("&Undo ") + step);
    QVERIFY(win.undo()->isEnabled());
    QVERIFY(!win.redo()->isEnabled());

    QVERIFY(win.defs.Modified);
    win.undo()->trigger();
    QCOMPARE_EXACT(win.value(1, weight), before);
    QVERIFY(!win.defs.Modified);
    win.checkPanelShows(0, weight);
    QCOMPARE(win.redo()->text(), QStringLiteral("&Redo ") + step);
    QCOMPARE(win.stack().count(), 1); // undo itself records nothing

    win.defs.Modified = false;
    win.redo()->trigger();
    QCOMPARE_EXACT(win.value(1, weight), after);
    QVERIFY(win.defs.Modified);
    win.checkPanelShows(0, weight);
    QCOMPARE(win.stack().count(), 1);
    // The other value and the other unit are as they were.
    QCOMPARE_EXACT(win.value(1, !weight), weight ? 3.0f : 2.5f);
    QCOMPARE_EXACT(win.defs.Units[2].Weight, 1.0f);
}

void UndoTest::everyStepOfTheRange_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("weight");
    QTest::newRow("drags of the priority slider") << "drag" << true;
    QTest::newRow("drags of the limit slider") << "drag" << false;
    QTest::newRow("typed weights") << "enter" << true;
    QTest::newRow("typed limits") << "enter" << false;
}

// Every 0.01 of the priority slider's range and every count of the limit
// slider, each a step from the one before: undo and redo restore both
// exactly, in the record and in the panel.
void UndoTest::everyStepOfTheRange()
{
    QFETCH(QString, kind);
    QFETCH(bool, weight);
    Window win;
    win.defs.Units[1].Weight = 0;
    win.defs.Units[1].Limit = 0;
    win.defs.Units[1].Limit = 0;
    win.show();
    UnitPanel *p = win.panel(0);
    QSlider *slider = weight ? p->sldPriority : p->sldNumbers;
    QLineEdit *box = weight ? p->txtWeight : p->txtLimit;
    const int top = slider->maximum();
    QCOMPARE(top, weight ? 1000 : 50);
    // Every position upwards, then back down to 0 in the reverse order.
    float previous = 0.0f;
    for (int n = 1; n <= 2 * top; ++n) {
        const int position = n <= top ? n : 2 * top - n;
        const float expected = weight ? float(double(position) / 100.0) : float(position);
        if (kind == QLatin1String("drag")) {
            drag(slider, position);
        } else {
            box->setFocus(Qt::MouseFocusReason);
            box->selectAll();
            const QString typed =
                weight ? QString::number(position / 100.0, 'f', 2) : QString::number(position);
            QTest::keyClicks(box, typed);
            QTest::keyClick(box, Qt::Key_Return);
        }
        QCOMPARE_EXACT(win.value(1, weight), expected);
        QCOMPARE(win.stack().count(), n);
        win.stack().undo();
        QCOMPARE_EXACT(win.value(1, weight), previous);
        QCOMPARE(slider->value(), n <= top ? position - 1 : position + 1);
        win.stack().redo();
        QCOMPARE_EXACT(win.value(1, weight), expected);
        QCOMPARE(slider->value(), position);
        previous = expected;
    }
    // All the way back: the value the column was built with.
    while (win.stack().canUndo())
        win.stack().undo();
    QCOMPARE_EXACT(win.value(1, weight), 0.0f);
    win.checkPanelShows(0, weight);
}

// A real drag with the mouse, over several moves, is one step.
void UndoTest::mouseDragIsOneStep()
{
    Window win;
    win.show();
    QSlider *slider = win.panel(0)->sldPriority;
    const QPoint from = handleCentre(slider);
    QTest::mousePress(slider, Qt::LeftButton, {}, from);
    for (int dx = 5; dx <= 40; dx += 5)
        QTest::mouseMove(slider, from + QPoint(dx, 0));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, from + QPoint(40, 0));
    QVERIFY2(win.defs.Units[1].Weight > 2.5f, qPrintable(QString::number(slider->value())));
    const float after = win.defs.Units[1].Weight;
    QCOMPARE(win.stack().count(), 1);
    win.undo()->trigger();
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 2.5f);
    QCOMPARE(slider->value(), 250);
    win.redo()->trigger();
    QCOMPARE_EXACT(win.defs.Units[1].Weight, after);

    // A press and release that moves nothing is no step.
    QTest::mouseClick(slider, Qt::LeftButton, {}, handleCentre(slider));
    QCOMPARE(win.stack().count(), 1);
}

// The menu items name the step by the unit's Name; an ampersand in it is
// shown, not taken as an access key.
void UndoTest::stepNamesTheUnit()
{
    Window win;
    win.show();
    drag(win.panel(1)->sldNumbers, 12);
    QCOMPARE(win.undo()->text(), QStringLiteral("&Undo Limit of R&&D"));
    QCOMPARE(win.stack().command(0)->text(), QStringLiteral("Limit of R&D"));
    win.undo()->trigger();
    QCOMPARE(win.redo()->text(), QStringLiteral("&Redo Limit of R&&D"));
    QCOMPARE(win.undo()->text(), QStringLiteral("&Undo"));
}

// A unit whose panel is not in the column: undo and redo write its record,
// and the column on show stays as it is.
void UndoTest::unitNotShownUpdatesRecordOnly()
{
    Window win;
    win.show();
    drag(win.panel(0)->sldPriority, 480);
    drag(win.panel(0)->sldNumbers, 9);
    QCOMPARE(win.stack().count(), 2);
    typeItem(*win.w, kAircraft)->trigger();
    QCOMPARE(win.w->categoryView().panelCount(), 1);
    QCOMPARE(int(win.column()[0].UnitIndex()), 3);
    const QString zipperWeight = win.panel(0)->lblWeight->text();

    win.undo()->trigger(); // the Limit
    QCOMPARE_EXACT(win.defs.Units[1].Limit, 3.0f);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 4.8f);
    win.undo()->trigger();
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 2.5f);
    QCOMPARE(win.panel(0)->lblWeight->text(), zipperWeight);
    QCOMPARE_EXACT(win.defs.Units[3].Weight, 4.0f);

    win.redo()->trigger();
    typeItem(*win.w, kKbots)->trigger();
    QCOMPARE(win.panel(0)->lblWeight->text(), QStringLiteral("4.8"));
    QCOMPARE(win.panel(0)->lblLimit->text(), QStringLiteral("3"));
    // The Limit's step is still there to redo, and acts on the panel now.
    win.redo()->trigger();
    QCOMPARE(win.panel(0)->lblLimit->text(), QStringLiteral("9"));
    QCOMPARE(win.panel(0)->sldNumbers->value(), 9);
}

// Positions set by a build, by activation, by a commit that changes nothing,
// by the Options dialog or by undo and redo are never steps.
void UndoTest::nothingButUserInputRecords()
{
    Window win;
    win.defs.Units[1].Weight = 2.555f; // between the slider's steps: kept
    win.defs.Units[2].Limit = 70;      // above the maximum: kept
    win.show();
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 2.555f);
    UnitPanel *second = win.panel(1);
    second->focusPanel(); // activation
    QVERIFY(win.column()[1].active);
    // Passing through a box and leaving it.
    second->txtWeight->setFocus(Qt::TabFocusReason);
    second->sldPriority->setFocus(Qt::TabFocusReason);
    // Enter on what the box already shows.
    second->txtLimit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second->txtLimit, Qt::Key_Return);
    // A key that moves nothing, at the end of the range.
    second->sldNumbers->setFocus(Qt::TabFocusReason);
    QTest::keyClick(second->sldNumbers, Qt::Key_End);
    QCOMPARE(win.stack().count(), 0);
    // The manual edit cancelled.
    win.questions.inputAnswers = {QVariant()};
    second->lblWeight_DblClick();
    QCOMPARE(win.stack().count(), 0);
    win.w->refreshView();
    QCOMPARE(win.stack().count(), 0);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 2.555f);
    QCOMPARE_EXACT(win.defs.Units[2].Limit, 70.0f);

    // One step, undone and redone: still one.
    QTest::keyClick(win.panel(0)->sldPriority, Qt::Key_Left);
    QCOMPARE(win.stack().count(), 1);
    win.stack().undo();
    win.stack().redo();
    win.stack().undo();
    QCOMPARE(win.stack().count(), 1);
    QCOMPARE(win.stack().index(), 0);
}

void UndoTest::textBoxKeepsItsOwnTyping_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("redoModifiers");
    QTest::addColumn<int>("redoKey");
    QTest::newRow("Ctrl+Y") << Qt::KeyboardModifiers(Qt::ControlModifier) << int(Qt::Key_Y);
    QTest::newRow("Ctrl+Shift+Z") << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
                                  << int(Qt::Key_Z);
}

// In a focused text box with typing not yet committed, Ctrl+Z and the redo
// keys act on that typing; once committed, and in a box with nothing typed,
// they are the window's.
void UndoTest::textBoxKeepsItsOwnTyping()
{
    QFETCH(Qt::KeyboardModifiers, redoModifiers);
    QFETCH(int, redoKey);
    Window win;
    win.show();
    UnitPanel *p = win.panel(0);
    QLineEdit *box = p->txtWeight;
    typeInto(box, QStringLiteral("7"));
    QCOMPARE(box->text(), QStringLiteral("7"));

    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("2.5"));
    QTest::keyClick(box, Qt::Key(redoKey), redoModifiers);
    QCOMPARE(box->text(), QStringLiteral("7"));
    QCOMPARE(win.stack().count(), 0);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 2.5f);
    QVERIFY(box->hasFocus());

    // What the box now holds is what Enter commits.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key(redoKey), redoModifiers);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QStringLiteral("6"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 6.0f);
    QCOMPARE(win.stack().count(), 1);
    QVERIFY(p->sldPriority->hasFocus());

    // Typing anew: its undo goes back to the committed value, no further.
    typeInto(box, QStringLiteral("8"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("6"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 6.0f);
    QCOMPARE(win.stack().count(), 1);

    // On the slider the keys are the window's.
    QTest::keyClick(p->sldPriority, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 2.5f);
    QCOMPARE(p->sldPriority->value(), 250);
    QTest::keyClick(p->sldPriority, Qt::Key(redoKey), redoModifiers);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 6.0f);

    // A box that has the focus but holds nothing typed: the window's too.
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 2.5f);
    QCOMPARE(box->text(), QStringLiteral("2.5"));
    QTest::keyClick(box, Qt::Key(redoKey), redoModifiers);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 6.0f);
    QCOMPARE(box->text(), QStringLiteral("6"));
    QVERIFY(box->hasFocus());
    QCOMPARE(win.stack().count(), 1);
}

void UndoTest::buildSetStep_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// Build Set closed with a changed Include is one step, by OK or Cancel;
// undo and redo set the flags back and rebuild the column.
void UndoTest::buildSetStep()
{
    QFETCH(bool, ok);
    Window win;
    win.show();
    const auto uncheck = [ok](BuildSetDialog *d) {
        const QList<QListWidgetItem *> rows =
            d->lstMain->findItems(QStringLiteral("Arm Pikeman"), Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        rows.first()->setCheckState(Qt::Unchecked);
        (ok ? d->cmdOK : d->cmdCancel)->click();
    };
    onModal<BuildSetDialog>(uncheck);
    trigger(*win.w, "mnuViewIncludes");
    QVERIFY(!win.defs.Units[1].Include);
    QCOMPARE(win.stack().count(), 1);
    QCOMPARE(win.undo()->text(), QStringLiteral("&Undo Build Set"));

    QVERIFY(win.defs.Modified);
    win.column()[0].sldPriority.position = 999; // a rebuild starts afresh
    win.undo()->trigger();
    QVERIFY(win.defs.Units[1].Include);
    QVERIFY(!win.defs.Modified); // back where it started
    QCOMPARE(win.column()[0].sldPriority.position, 250);
    win.redo()->trigger();
    QVERIFY(win.defs.Modified);
    QVERIFY(!win.defs.Units[1].Include);
    QVERIFY(win.defs.Units[2].Include);
    win.panel(0)->focusPanel();
    QVERIFY(win.column()[0].excludedLook);

    // Closed with nothing changed: no step.
    onModal<BuildSetDialog>([](BuildSetDialog *d) { d->cmdOK->click(); });
    trigger(*win.w, "mnuViewIncludes");
    QCOMPARE(win.stack().count(), 1);
    // A row checked and unchecked again changes nothing either.
    onModal<BuildSetDialog>([](BuildSetDialog *d) {
        QListWidgetItem *row =
            d->lstMain->findItems(QStringLiteral("Arm R&d"), Qt::MatchExactly).first();
        row->setCheckState(Qt::Unchecked);
        row->setCheckState(Qt::Checked);
        d->cmdCancel->click();
    });
    trigger(*win.w, "mnuViewIncludes");
    QCOMPARE(win.stack().count(), 1);
}

// A Randomize that ran is one step over every unit, shown or not.
void UndoTest::randomizeStep()
{
    Window win;
    win.show();
    win.questions.messageAnswers = {Questions::Answer::No};
    trigger(*win.w, "mnuViewRandomize");
    QCOMPARE(win.stack().count(), 0);

    std::vector<std::pair<float, float>> before;
    for (const UnitRecord &u : win.defs.Units)
        before.emplace_back(u.Weight, u.Limit);
    win.questions.messageAnswers = {Questions::Answer::Yes};
    trigger(*win.w, "mnuViewRandomize");
    QCOMPARE(win.stack().count(), 1);
    QCOMPARE(win.undo()->text(), QStringLiteral("&Undo Randomize"));
    std::vector<std::pair<float, float>> after;
    for (const UnitRecord &u : win.defs.Units)
        after.emplace_back(u.Weight, u.Limit);

    win.undo()->trigger();
    for (std::size_t i = 1; i < before.size(); ++i) {
        QCOMPARE_EXACT(win.defs.Units[i].Weight, before[i].first);
        QCOMPARE_EXACT(win.defs.Units[i].Limit, before[i].second);
    }
    QCOMPARE(win.panel(0)->lblWeight->text(), QStringLiteral("2.5"));
    win.redo()->trigger();
    for (std::size_t i = 1; i < after.size(); ++i) {
        QCOMPARE_EXACT(win.defs.Units[i].Weight, after[i].first);
        QCOMPARE_EXACT(win.defs.Units[i].Limit, after[i].second);
    }
    QCOMPARE(win.panel(0)->lblLimit->text(), QString::fromLatin1(numberText(after[1].second)));
}

// A Merge that changed units is one step, ParentAIs with it; one that
// changed none is no step.
void UndoTest::mergeStep()
{
    const QString parent = writeProfile("Acid", 2, 3);
    Window win;
    win.defs.ParentAIs = "Old, ";
    win.show();
    win.questions.fileAnswers = {parent};
    win.questions.filterAnswers = {0};
    onModal<MergeDialog>([](MergeDialog *m) {
        QAbstractItemModel *list = m->lstMain->model();
        const QModelIndexList found = list->match(list->index(0, 0), Qt::DisplayRole,
                                                  QStringLiteral("Arm Kbots"), 1, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        list->setData(found.first(), Qt::Checked, Qt::CheckStateRole);
        m->cmdOK->click();
    });
    trigger(*win.w, "mnuFileMerge");
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 3.0f);
    QCOMPARE_EXACT(win.defs.Units[2].Limit, 5.0f);
    const QByteArray merged = win.defs.ParentAIs;
    QVERIFY(merged.startsWith("Old, ") && merged.size() > 5);
    QCOMPARE(win.stack().count(), 1);
    QCOMPARE(win.undo()->text(), QStringLiteral("&Undo Merge"));

    win.undo()->trigger();
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 2.5f);
    QCOMPARE_EXACT(win.defs.Units[1].Limit, 3.0f);
    QCOMPARE_EXACT(win.defs.Units[2].Limit, 1.0f);
    QCOMPARE_EXACT(win.defs.Units[3].Weight, 4.0f); // not merged
    QCOMPARE(win.defs.ParentAIs, QByteArray("Old, "));
    QCOMPARE(win.panel(0)->lblWeight->text(), QStringLiteral("2.5"));
    win.redo()->trigger();
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 3.0f);
    QCOMPARE(win.defs.ParentAIs, merged);
    QCOMPARE(win.panel(0)->lblWeight->text(), QStringLiteral("3"));

    // Nothing checked: the parent is named, but no unit changed.
    win.questions.fileAnswers = {writeProfile("Base", 1, 1)};
    onModal<MergeDialog>([](MergeDialog *m) { m->cmdOK->click(); });
    trigger(*win.w, "mnuFileMerge");
    QVERIFY(win.defs.ParentAIs.size() > merged.size());
    QCOMPARE(win.stack().count(), 1);
}

// New clears the steps once its Settings OK has reset the units, Open once
// a profile has been read; a Cancel or an unreadable file keeps them.
void UndoTest::newAndOpenClearTheStack()
{
    const QString profile = writeProfile("Other", 1, 1);
    Window win;
    win.show();
    drag(win.panel(0)->sldPriority, 100);
    QCOMPARE(win.stack().count(), 1);

    win.questions.messageAnswers = {Questions::Answer::No}; // do not save
    onModal<SettingsDialog>([](SettingsDialog *d) { d->cmdCancel->click(); });
    trigger(*win.w, "mnuFileNew");
    QCOMPARE(win.stack().count(), 1);
    win.questions.messageAnswers = {Questions::Answer::No};
    onModal<SettingsDialog>([](SettingsDialog *d) { d->cmdOK->click(); });
    trigger(*win.w, "mnuFileNew");
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 0.0f);
    QCOMPARE(win.stack().count(), 0);
    QVERIFY(!win.undo()->isEnabled());

    drag(win.panel(0)->sldPriority, 100);
    QCOMPARE(win.stack().count(), 1);
    win.questions.messageAnswers = {Questions::Answer::No, Questions::Answer::Ok,
                                    Questions::Answer::No}; // do not save, twice
    win.openThroughMenu(m_files.filePath(QStringLiteral("missing.txt")));
    QCOMPARE(win.stack().count(), 1);
    win.openThroughMenu(profile);
    QCOMPARE_EXACT(win.defs.Units[1].Weight, 2.0f);
    QCOMPARE(win.stack().count(), 0);
    QCOMPARE(win.undo()->text(), QStringLiteral("&Undo"));
}

QTEST_MAIN(UndoTest)
#include "ui_undo_test.moc"
