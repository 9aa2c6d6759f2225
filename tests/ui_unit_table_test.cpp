// View > Table: the table and the panel column show the same records, its
// edits are the panels' steps, each command on many rows is one step, and
// its filter and sort.
#include "PcxWriter.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/UnitTableRows.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/UnitColumn.h"
#include "ui/UnitPanel.h"
#include "ui/UnitTableModel.h"
#include "ui/UnitTableWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>
#include <cstring>

namespace {

constexpr int kKbots = 5;
constexpr int kWeight = int(UnitTableColumn::Weight);
constexpr int kLimit = int(UnitTableColumn::Limit);
constexpr int kIncluded = int(UnitTableColumn::Included);

// Compares the bits, with no tolerance: 3.76f passes just when the stored value is the very float
// that the literal gives. Zero and negative zero would differ here, though == calls them equal.
bool same(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Construction prepares the catalogue and show() opens the windows, so a test that needs other
// records or files changes them between the two. The helpers that go through tableWindow() need
// show() first, since the table doesn't exist until its menu command has run.
struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_unit_table_test")) { addEditedCatalogue(); }

    // The window past its load with ARM's Kbots column (PIKEMAN, R&D), and
    // the table open beside it.
    void show()
    {
        showPastLoad();
        // A failed Qt Test check returns just from the function it stands in, so a failure inside
        // showPastLoad() has to be asked for here before the window is used.
        if (QTest::currentTestFailed())
            return;
        // The two panels are those of units 1 and 2. ZIPPER (3) and CORAK (4) have table rows but
        // no panel, which is why the panel checks below keep to the first two units.
        typeItem(*w, kKbots)->trigger();
        QCOMPARE(view().panelCount(), 2);
        trigger(*w, "mnuViewTable");
        QVERIFY(tableWindow());
        QVERIFY(QTest::qWaitForWindowExposed(tableWindow()));
    }

    UnitTableWindow *tableWindow() const { return w->findChild<UnitTableWindow *>(); }
    QTableView *table() const { return childNamed<QTableView>(*tableWindow(), "tblUnits"); }
    UnitTableModel &model() const { return tableWindow()->model(); }
    QUndoStack &stack() { return w->undoStack(); }
    QAction *action(const char *name) const { return childNamed<QAction>(*tableWindow(), name); }

    // Looks up the row afresh at each call, because sorting and filtering move units to other
    // rows. An index kept from before such a change may point at another unit.
    QModelIndex cell(int unit, int column) const
    {
        return model().index(model().rowOf(unit), column);
    }
    QString shown(int unit, int column) const
    {
        return model().data(cell(unit, column)).toString();
    }
    // Reads the record itself rather than the model or a panel, so the checks compare what both
    // views show with the data beneath them.
    float value(int unit, bool weight) const
    {
        return weight ? defs.Units[std::size_t(unit)].Weight : defs.Units[std::size_t(unit)].Limit;
    }

    // The panel of a unit, and that it shows the record's value.
    UnitPanel *panelOf(int unit) { return column().widget(view().panelOf(unit)); }
    // Expects the label and the edit box to hold the same text, written by the same numberText()
    // that checkTableShows() uses. The unit must have a panel; without one the check fails before
    // the pointer is used.
    void checkPanelShows(int unit, bool weight)
    {
        UnitPanel *p = panelOf(unit);
        QVERIFY(p);
        const QString text = QString::fromLatin1(numberText(value(unit, weight)));
        QCOMPARE((weight ? p->lblWeight : p->lblLimit)->text(), text);
        QCOMPARE((weight ? p->txtWeight : p->txtLimit)->text(), text);
    }
    void checkTableShows(int unit, bool weight)
    {
        QCOMPARE(shown(unit, weight ? kWeight : kLimit),
                 QString::fromLatin1(numberText(value(unit, weight))));
    }

    // Selects the rows of units in the table.
    void select(const std::vector<int> &units)
    {
        // Takes one range per unit, since the units need not be neighbours. Sorted by Name, units
        // 1, 3 and 4 are on rows 1, 3 and 0, with R&D between them on row 2.
        QItemSelection selection;
        for (int u : units)
            selection.select(cell(u, 0), cell(u, unitTableColumnCount - 1));
        table()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    }
};

// Types into a cell's editor as a user does: the editor opened, the text
// typed over what it shows, Enter.
void typeIntoCell(QTableView *table, const QModelIndex &index, const QString &text)
{
    table->setCurrentIndex(index);
    table->edit(index);
    QLineEdit *editor = nullptr;
    // The view makes its editor as a child of the viewport, so it can be found there without
    // knowing the delegate. The extra brackets hold an assignment whose result is tested on each
    // try.
    QTRY_VERIFY((editor = table->viewport()->findChild<QLineEdit *>()) != nullptr);
    // Typing replaces selected text; without the selection, the new digits would be mixed with the
    // old value.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    // The view hides a closed editor and deletes it later, so the wait below takes either a
    // missing or a hidden editor as the end of the edit.
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits once the key has been handled.
    QTRY_VERIFY(!table->viewport()->findChild<QLineEdit *>() ||
                !table->viewport()->findChild<QLineEdit *>()->isVisible());
}

} // namespace

// Each test builds its own Window, so its undo counts start from an empty stack and no edit
// carries over into the next test.
class UnitTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableEditShowsInPanel_data();
    void tableEditShowsInPanel();
    void panelEditShowsInTable();
    void excludedUnitsValuesAreNotEdited();
    void rowCommandsAreOneStep_data();
    void rowCommandsAreOneStep();
    void includeCheckIsOneStep();
    void filterAndSort();
    void picturesAreReadWhenAsked();
};

// Weights are rounded to hundredths and held to at most 10; limits lose their fraction and are
// held to at most 50. So 3.756 becomes 3.76, while 7.9 becomes 7 where rounding would give 8.
void UnitTableTest::tableEditShowsInPanel_data()
{
    QTest::addColumn<bool>("weight");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("expected");

    QTest::newRow("weight") << true << "3.75" << 3.75f;
    QTest::newRow("weight in the slider's steps") << true << "3.756" << 3.76f;
    QTest::newRow("weight above the maximum") << true << "25" << 10.0f;
    QTest::newRow("limit, its fraction cut off") << false << "7.9" << 7.0f;
    QTest::newRow("limit above the maximum") << false << "80" << 50.0f;
}

void UnitTableTest::tableEditShowsInPanel()
{
    QFETCH(bool, weight);
    QFETCH(QString, typed);
    QFETCH(float, expected);
    Window win;
    win.show();
    const float before = win.value(1, weight);

    // Goes through the real editor rather than setData(), so the delegate's commit is tested along
    // with the model.
    typeIntoCell(win.table(), win.cell(1, weight ? kWeight : kLimit), typed);
    QVERIFY(same(win.value(1, weight), expected));
    win.checkTableShows(1, weight);
    win.checkPanelShows(1, weight);
    // A single step also shows that refreshing the panel after the table's edit didn't push a
    // second one.
    QCOMPARE(win.stack().count(), 1);
    QVERIFY(win.w->isWindowModified());

    // The panel's own step: its undo gives back the value in both.
    trigger(*win.w, "mnuEditUndo");
    QVERIFY(same(win.value(1, weight), before));
    win.checkTableShows(1, weight);
    win.checkPanelShows(1, weight);
    // Undoing the only step brings the stack back to its loaded state, and the window loses its
    // modified mark with it.
    QVERIFY(!win.w->isWindowModified());
    trigger(*win.w, "mnuEditRedo");
    QVERIFY(same(win.value(1, weight), expected));
    win.checkPanelShows(1, weight);
    win.checkTableShows(1, weight);
}

void UnitTableTest::panelEditShowsInTable()
{
    Window win;
    win.show();
    UnitPanel *p = win.panelOf(2);
    QVERIFY(p);
    // Key focus needs an active window, and the table window was opened last, so the main window
    // is brought forward before its box is given the focus.
    win.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
    win.column().focusPanel(win.view().panelOf(2));
    p->txtLimit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(p->txtLimit->hasFocus());
    // The box holds 1 at this point; selecting it makes the typed 9 the whole value.
    p->txtLimit->selectAll();
    QTest::keyClicks(p->txtLimit, QStringLiteral("9"));
    QTest::keyClick(p->txtLimit, Qt::Key_Return);
    QVERIFY(same(win.value(2, false), 9.0f));
    QCOMPARE(win.stack().count(), 1);
    // Nothing asks the table to refresh: the model has to give the new limit as soon as the
    // panel's step is on the stack.
    QCOMPARE(win.shown(2, kLimit), QStringLiteral("9"));

    trigger(*win.w, "mnuEditUndo");
    QCOMPARE(win.shown(2, kLimit), QStringLiteral("1"));
}

void UnitTableTest::excludedUnitsValuesAreNotEdited()
{
    // As the panel of an excluded unit shows no values to edit.
    Window win;
    // Set before show(), so the unit is excluded from the start and no undo step is spent on it.
    win.defs.Units[3].Include = false;
    win.show();
    QVERIFY(!(win.model().flags(win.cell(3, kWeight)) & Qt::ItemIsEditable));
    QVERIFY(win.model().flags(win.cell(1, kWeight)) & Qt::ItemIsEditable);
    // Calls setData() directly, past the flags that keep a view from opening an editor, to show
    // that the model refuses the edit by itself. ZIPPER keeps its weight of 4.
    QVERIFY(!win.model().setData(win.cell(3, kWeight), QStringLiteral("2")));
    QVERIFY(same(win.value(3, true), 4.0f));
    // Passing through a cell without typing changes nothing either.
    QVERIFY(!win.model().setData(win.cell(1, kWeight), win.shown(1, kWeight)));
    // Neither the refused edit nor the unchanged one may leave an empty step for the user to undo.
    QCOMPARE(win.stack().count(), 0);
}

void UnitTableTest::rowCommandsAreOneStep_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("field");         // weight, limit or include
    QTest::addColumn<QList<float>>("expected"); // PIKEMAN, ZIPPER, CORAK

    // 6.125 lies halfway between two hundredths and is expected to go down to 6.12. The edit
    // test's 3.756, which is past the halfway point, goes up to 3.76.
    QTest::newRow("set weight") << "mnuTableSetWeight"
                                << "6.125"
                                << "weight" << QList<float>{6.12f, 6.12f, 6.12f};
    QTest::newRow("set weight above the maximum") << "mnuTableSetWeight"
                                                  << "11"
                                                  << "weight" << QList<float>{10, 10, 10};
    QTest::newRow("set limit") << "mnuTableSetLimit"
                               << "12.5"
                               << "limit" << QList<float>{12, 12, 12};
    // The starting weights are 2.5, 4 and 5, so a factor of 1.5 gives 3.75, 6 and 7.5.
    QTest::newRow("scale weights") << "mnuTableScaleWeights"
                                   << "1.5"
                                   << "weight" << QList<float>{3.75f, 6, 7.5f};
    // The maximum applies to each row by itself: 2.5 becomes 7.5, while 4 and 5 would reach 12 and
    // 15 and stop at 10.
    QTest::newRow("scale weights to the maximum") << "mnuTableScaleWeights"
                                                  << "3"
                                                  << "weight" << QList<float>{7.5f, 10, 10};
    // The empty answer marks a command that asks nothing, and an expected 0 stands for Include
    // being false.
    QTest::newRow("exclude") << "mnuTableExclude"
                             << ""
                             << "include" << QList<float>{0, 0, 0};
}

void UnitTableTest::rowCommandsAreOneStep()
{
    QFETCH(QString, action);
    QFETCH(QString, answer);
    QFETCH(QString, field);
    QFETCH(QList<float>, expected);
    Window win;
    win.show();
    const std::vector<int> units{1, 3, 4};
    // Reads the field under test as a float, with Include as 0 or 1, so one expected list serves
    // all three fields.
    auto get = [&](int u) {
        const UnitRecord &r = win.defs.Units[std::size_t(u)];
        return field == QLatin1String("weight")  ? r.Weight
               : field == QLatin1String("limit") ? r.Limit
                                                 : float(r.Include);
    };
    std::vector<float> before;
    for (int u : units)
        before.push_back(get(u));
    // R&D's row lies between the selected ones, so a command that worked on the whole span of rows
    // would change it.
    const float untouched = win.value(2, true);

    win.select(units);
    // Sorted before comparing, as the test doesn't depend on the order in which the table gives
    // its selected units.
    std::vector<int> selected = win.tableWindow()->selectedUnits();
    std::sort(selected.begin(), selected.end());
    QCOMPARE(selected, units);
    QVERIFY(win.action(action.toLatin1().constData())->isEnabled());
    // Queued before the trigger, because the command runs to its end inside trigger() and needs
    // the answer waiting.
    if (!answer.isEmpty())
        win.questions.inputAnswers << answer;
    win.action(action.toLatin1().constData())->trigger();
    QCOMPARE(win.stack().count(), 1);
    for (std::size_t k = 0; k < units.size(); ++k)
        QVERIFY2(
            same(get(units[k]), expected[qsizetype(k)]),
            qPrintable(QStringLiteral("unit %1: %2").arg(units[k]).arg(double(get(units[k])))));
    QVERIFY(same(win.value(2, true), untouched));
    // Unit 1 is checked in its panel and unit 4 in the table, since CORAK has no panel in the open
    // column.
    if (field != QLatin1String("include")) {
        win.checkPanelShows(1, field == QLatin1String("weight"));
        win.checkTableShows(4, field == QLatin1String("weight"));
    } else {
        QVERIFY(win.column()[std::size_t(win.view().panelOf(1))].excludedLook);
        QCOMPARE(win.model().data(win.cell(4, kIncluded), Qt::CheckStateRole).toInt(),
                 int(Qt::Unchecked));
    }

    // One undo gives back every row.
    trigger(*win.w, "mnuEditUndo");
    for (std::size_t k = 0; k < units.size(); ++k)
        QVERIFY(same(get(units[k]), before[k]));
    if (field != QLatin1String("include")) {
        win.checkPanelShows(1, field == QLatin1String("weight"));
        win.checkTableShows(3, field == QLatin1String("weight"));
    } else {
        QVERIFY(!win.column()[std::size_t(win.view().panelOf(1))].excludedLook);
    }
    trigger(*win.w, "mnuEditRedo");
    for (std::size_t k = 0; k < units.size(); ++k)
        QVERIFY(same(get(units[k]), expected[qsizetype(k)]));
}

void UnitTableTest::includeCheckIsOneStep()
{
    Window win;
    win.show();
    // Kept across the edit and its undo. That works because the rows are sorted by Name, which a
    // change of Include doesn't move.
    const QModelIndex box = win.cell(2, kIncluded);
    QVERIFY(win.model().flags(box) & Qt::ItemIsUserCheckable);
    // The check box is written through the check state role; the same call without a role would be
    // an edit of the cell's text.
    QVERIFY(win.model().setData(box, Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!win.defs.Units[2].Include);
    QCOMPARE(win.stack().count(), 1);
    QCOMPARE(win.stack().text(0), QStringLiteral("Exclude R&D"));
    // A reference, not a copy, so the check after the undo reads the panel's new state. It relies
    // on the undo leaving the column's panels in place.
    const UnitPanelState &panel = win.column()[std::size_t(win.view().panelOf(2))];
    QVERIFY(panel.excludedLook);
    // Asks whether the label is shown within its panel, which holds even when the panel itself is
    // scrolled away or covered.
    QVERIFY(win.panelOf(2)->lblExclude->isVisibleTo(win.panelOf(2)));

    trigger(*win.w, "mnuEditUndo");
    QVERIFY(win.defs.Units[2].Include);
    QVERIFY(!panel.excludedLook);
    QCOMPARE(win.model().data(box, Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

void UnitTableTest::filterAndSort()
{
    Window win;
    win.show();
    UnitTableWindow *t = win.tableWindow();
    // Joins the names from the top row down, so one comparison checks both which units pass the
    // filter and their order.
    auto rows = [&] {
        QStringList names;
        for (int r = 0; r < win.model().rowCount(); ++r)
            names << win.model().data(win.model().index(r, int(UnitTableColumn::Name))).toString();
        return names.join(QLatin1Char(','));
    };
    // By Name at first.
    QCOMPARE(rows(), QStringLiteral("CORAK,PIKEMAN,R&D,ZIPPER"));
    auto *text = childNamed<QLineEdit>(*t, "txtTableFilter");
    QTest::keyClicks(text, QStringLiteral("r"));
    QCOMPARE(rows(), QStringLiteral("CORAK,R&D,ZIPPER"));
    // These keys follow the r already in the box, so the filter is now "r&d u". Lower case finds
    // the upper-case name.
    QTest::keyClicks(text, QStringLiteral("&d u"));
    QCOMPARE(rows(), QStringLiteral("R&D"));
    QCOMPARE(childNamed<QLabel>(*t, "lblTableCount")->text(), QStringLiteral("1 of 4 units"));
    // Each filter is cleared before the next is tried, so that a result comes from one filter
    // alone.
    text->clear();

    auto *side = childNamed<QComboBox>(*t, "cboTableSide");
    side->setCurrentIndex(side->findText(QStringLiteral("Core")));
    QCOMPARE(rows(), QStringLiteral("CORAK"));
    side->setCurrentIndex(0);
    auto *group = childNamed<QComboBox>(*t, "cboTableGroup");
    group->setCurrentIndex(group->findText(QStringLiteral("Section: Aircraft")));
    QCOMPARE(rows(), QStringLiteral("ZIPPER"));
    group->setCurrentIndex(group->findText(QStringLiteral("Category: Kbots")));
    QCOMPARE(rows(), QStringLiteral("CORAK,PIKEMAN,R&D"));

    // A click on a header sorts by its column, a second the other way.
    QHeaderView *header = win.table()->horizontalHeader();
    // Aims at the middle of the Weight header, since a press near its edge would take hold of the
    // resize handle instead of sorting.
    const int x = header->sectionViewportPosition(kWeight) + header->sectionSize(kWeight) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    // Lightest first: PIKEMAN's 2.5 comes before CORAK's 5. ZIPPER stays out because the Kbots
    // filter is still set.
    QCOMPARE(rows(), QStringLiteral("R&D,PIKEMAN,CORAK"));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCOMPARE(rows(), QStringLiteral("CORAK,PIKEMAN,R&D"));

    // The selection stays with its unit across a sort.
    win.select({2});
    win.table()->sortByColumn(int(UnitTableColumn::Name), Qt::AscendingOrder);
    QCOMPARE(t->selectedUnits(), std::vector<int>{2});
}

void UnitTableTest::picturesAreReadWhenAsked()
{
    Window win;
    // Red rises by 60 with each x, from 0 to 180 across four pixels, so the picture isn't one flat
    // colour.
    const QByteArray pcx = pcx24(4, 4, 4, [](int x, int) { return qRgb(x * 60, 0, 0); });
    // Written before show(), under the unit's name, so the file is there whenever the table first
    // asks for the picture.
    QVERIFY(win.dir.writeFile(QStringLiteral("Units/PIKEMAN.PCX"), pcx));
    win.show();
    UnitPictureCache &pictures = win.model().pictures();
    // Counted after show(), when painting the table may already have read the picture. That is why
    // the later check allows one more read or none, rather than exactly one.
    const int before = pictures.decoded();
    const QModelIndex pike = win.cell(1, int(UnitTableColumn::Picture));
    const QVariant shown = win.model().data(pike, Qt::DecorationRole);
    QVERIFY(shown.canConvert<QPixmap>());
    QVERIFY(!shown.value<QPixmap>().isNull());
    QVERIFY(shown.value<QPixmap>().width() <= UnitTableModel::kPictureSide);
    // Once read, it is kept; a unit without a picture shows none.
    win.model().data(pike, Qt::DecorationRole);
    QVERIFY(pictures.decoded() <= before + 1);
    // ZIPPER has no picture file, and the model gives an invalid value for it, not an empty
    // pixmap.
    QVERIFY(!win.model()
                 .data(win.cell(3, int(UnitTableColumn::Picture)), Qt::DecorationRole)
                 .isValid());
}

// The class is declared in this source file, so the moc output has to be included here, after it,
// for its meta-object code to be built.
QTEST_MAIN(UnitTableTest)
#include "ui_unit_table_test.moc"
