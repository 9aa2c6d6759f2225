/*
 * Builds the window around one UnitTableModel: a tool bar, a filter row and a sortable view. A
 * command collects the selected units, asks for a number where it needs one, and hands a change
 * function to m_steps, which makes one undo step of it. Edits in a cell arrive through the two
 * hooks set on the model. The filter boxes are gathered into one UnitTableFilter, and the model
 * reset that follows updates the count and the actions. Undo steps, events of the main window and
 * this window's own activation make the model show the records again.
 */
#include "ui/UnitTableWindow.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/Questions.h"
#include "core/TextRules.h"
#include "core/UnitBulkEdits.h"
#include "profiles/AiProfileWriter.h"
#include "ui/EditCommands.h"
#include "ui/UnitColumn.h"
#include "ui/UnitTableModel.h"
#include "ui/UnitTableSteps.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

namespace {

// Groups of the section box: sections as their number, categories after.
constexpr int kCategoryBase = 1000;

// A typed number in the user's format; "5." counts as 5, as in the panels.
bool readTyped(const QString &typed, double *number)
{
    const QByteArray text = toCp1252(typed.trimmed());
    if (parseUserNumber(text, number))
        return true;
    // "5." fails the first parse, ends with the separator and is tried again as "5.0". The size
    // test refuses a separator standing alone, which would otherwise read as ".0".
    const QByteArray sep = toCp1252(QString(userDecimalSeparator()));
    return text.endsWith(sep) && text.size() > sep.size() && parseUserNumber(text + "0", number);
}

} // namespace

UnitTableWindow::UnitTableWindow(Definitions &defs, QUndoStack &undo, UnitColumn &column,
                                 Questions &questions, QWidget *main)
    : QWidget(main, Qt::Window), m_defs(defs), m_undo(undo), m_column(column),
      m_questions(questions)
{
    setObjectName(QStringLiteral("frmUnitTable"));
    setWindowTitle(tr("Units"));

    m_model = new UnitTableModel(defs, this);
    m_steps =
        std::make_unique<UnitTableSteps>(defs, undo, column, [this] { m_model->recordsChanged(); });
    m_model->valueEdited = [this](const UnitValueEdit &edit) {
        // The step the panel's own edit makes, and the panel shows it.
        if (m_column.edited)
            m_column.edited(edit);
        showStoredInColumn(m_column, edit.unit, edit.weight);
    };
    // A single check takes the same way as the Include and Exclude commands, with a list of one
    // unit.
    m_model->includeWanted = [this](int unit, bool include) { includeUnits({unit}, include); };

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbrUnitTable"));
    layout->addWidget(bar);
    // Must come before both uses of actions() below. Tool bar and context menu share the same
    // action objects, so enabling one there shows in both places.
    createActions();
    bar->addActions(actions());
    auto *filterRow = new QWidget(this);
    layout->addWidget(filterRow);
    createFilter(filterRow);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tblUnits"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_table->addActions(actions());
    m_table->setWordWrap(false);
    // Rows of one height and no sizing to contents: the view never walks
    // every row, so a catalogue of any size opens at once.
    QHeaderView *rows = m_table->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(UnitTableModel::kPictureSide + 4);
    rows->hide();
    QHeaderView *columns = m_table->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // Widths in column order, the first being 24 + 12 = 36 pixels. A new column needs its own
    // entry here; the last one is stretched to fill the window.
    const int widths[] = {UnitTableModel::kPictureSide + 12, 160, 100, 70, 130, 70, 60, 70};
    for (int c = 0; c < int(std::size(widths)); ++c)
        columns->resizeSection(c, widths[c]);
    columns->setStretchLastSection(true);
    // Set before sorting is enabled, since enabling it sorts at once by the indicator: column 1,
    // Name, which is also the model's starting order.
    columns->setSortIndicator(1, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    layout->addWidget(m_table, 1);

    // The selection model exists only since setModel() above, so this connection cannot be made
    // earlier.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UnitTableWindow::updateActions);
    // A reset clears the selection without a selectionChanged signal, so the actions have to be
    // updated here as well.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        updateCount();
        updateActions();
    });
    // Undo, redo and every step: the rows show the records again.
    connect(&m_undo, &QUndoStack::indexChanged, m_model, &UnitTableModel::recordsChanged);
    if (main)
        main->installEventFilter(this);
    updateCount();
    updateActions();
    resize(780, 540);
}

UnitTableWindow::~UnitTableWindow() = default;

void UnitTableWindow::createActions()
{
    // Makes one command as a child of this window, adds it to actions() and keeps it in
    // m_rowActions, whose members are enabled only while rows are selected.
    auto add = [this](const char *name, const QString &caption, void (UnitTableWindow::*run)()) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, run);
        addAction(a);
        m_rowActions.push_back(a);
        return a;
    };
    add("mnuTableSetWeight", tr("Set &Weight..."), &UnitTableWindow::setWeight);
    add("mnuTableSetLimit", tr("Set &Limit..."), &UnitTableWindow::setLimit);
    add("mnuTableScaleWeights", tr("&Scale Weights by..."), &UnitTableWindow::scaleWeights);
    add("mnuTableInclude", tr("&Include"), &UnitTableWindow::include);
    add("mnuTableExclude", tr("E&xclude"), &UnitTableWindow::exclude);
}

void UnitTableWindow::createFilter(QWidget *row)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(tr("&Filter:"), row);
    m_text = new QLineEdit(row);
    m_text->setObjectName(QStringLiteral("txtTableFilter"));
    m_text->setPlaceholderText(tr("Name, UnitName or description"));
    m_text->setClearButtonEnabled(true);
    label->setBuddy(m_text);

    m_side = new QComboBox(row);
    m_side->setObjectName(QStringLiteral("cboTableSide"));
    // The item data carries the choice, not the caption: 0 for no restriction, otherwise the
    // side's index into Races, which starts at 1.
    m_side->addItem(tr("All sides"), 0);
    for (int r = 1; r <= m_defs.sideCount(); ++r)
        m_side->addItem(fromCp1252(properCase(m_defs.Races[std::size_t(r)].Name)), r);

    m_group = new QComboBox(row);
    m_group->setObjectName(QStringLiteral("cboTableGroup"));
    m_group->addItem(tr("All sections"), UnitTableFilter::kAnyGroup);
    for (int s = 0; s < profileSectionCount; ++s)
        m_group->addItem(tr("Section: %1").arg(UnitTableModel::sectionCaption(s)), s);
    m_group->addItem(tr("Section: %1").arg(UnitTableModel::sectionCaption(-1)),
                     UnitTableFilter::kNoSection);
    m_group->insertSeparator(m_group->count());
    for (const QString &caption : typeMenuCaptions()) {
        const Category *c = findCategory(caption);
        // Captions without a category are skipped, and so is the one for all, which "All sections"
        // already covers.
        if (!c || isAllCategory(c))
            continue;
        // The pointer difference gives the category's index in categoryTable(), so findCategory()
        // has to return an entry of that same table.
        m_group->addItem(tr("Category: %1").arg(tr(c->caption)),
                         kCategoryBase + int(c - categoryTable().data()));
    }

    m_count = new QLabel(row);
    m_count->setObjectName(QStringLiteral("lblTableCount"));
    layout->addWidget(label);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_side);
    layout->addWidget(m_group);
    layout->addWidget(m_count);

    // Each key press filters at once.
    connect(m_text, &QLineEdit::textChanged, this, &UnitTableWindow::applyFilter);
    // Connected after the boxes are filled: adding the first item moves a box's current index from
    // -1 to 0, which would run applyFilter() too early.
    connect(m_side, &QComboBox::currentIndexChanged, this, &UnitTableWindow::applyFilter);
    connect(m_group, &QComboBox::currentIndexChanged, this, &UnitTableWindow::applyFilter);
}

void UnitTableWindow::applyFilter()
{
    UnitTableFilter f;
    f.text = m_text->text();
    f.side = m_side->currentData().toInt();
    const int group = m_group->currentData().toInt();
    // One number holds both kinds of group. 1003 is category 3, as 1003 - 1000 = 3, while 3 is
    // section 3; this works as long as section numbers stay below 1000.
    f.category = group >= kCategoryBase;
    f.group = f.category ? group - kCategoryBase : group;
    m_model->setFilter(f);
}

void UnitTableWindow::updateCount()
{
    m_count->setText(tr("%1 of %2 units").arg(m_model->rowCount()).arg(m_defs.unitCount()));
}

void UnitTableWindow::updateActions()
{
    const bool any = m_table && m_table->selectionModel()->hasSelection();
    for (QAction *a : m_rowActions)
        a->setEnabled(any);
}

void UnitTableWindow::present()
{
    // While the window is hidden, eventFilter() does not refresh the rows, so they are brought up
    // to date before showing.
    m_model->recordsChanged();
    show();
    raise();
    activateWindow();
}

std::vector<int> UnitTableWindow::selectedUnits() const
{
    // Ranges come in the order they were selected, so the rows are sorted first: rows 7 to 8
    // picked before row 2 give 2, 7, 8. The marks keep a unit from being listed twice, which would
    // apply a change to it twice and falsify the count in the prompts.
    std::vector<char> seen(m_defs.Units.size(), 0);
    std::vector<int> rows;
    for (const QItemSelectionRange &range : m_table->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    std::vector<int> units;
    units.reserve(rows.size());
    for (int row : rows) {
        const int u = m_model->unitAt(row);
        if (u >= 1 && std::size_t(u) < seen.size() && !seen[std::size_t(u)]) {
            seen[std::size_t(u)] = 1;
            units.push_back(u);
        }
    }
    return units;
}

bool UnitTableWindow::askNumber(const QString &prompt, const QString &title, const QString &initial,
                                double *number)
{
    // The caller may use *number only after true. Cancelling is silent, while an unreadable text
    // gets a message. The range named in a prompt is not tested here; the number goes on as typed.
    QString answer;
    if (!m_questions.inputText(prompt, title, initial, &answer))
        return false;
    if (readTyped(answer, number))
        return true;
    m_questions.message(tr("\"%1\" is not a number.").arg(answer), Questions::Buttons::Ok,
                        Questions::Icon::Exclamation, title);
    return false;
}

void UnitTableWindow::setWeight()
{
    // The units are fixed before the question is asked, and the empty test also guards front()
    // below. The box starts with the first selected row's value, whatever the other rows hold.
    const std::vector<int> units = selectedUnits();
    if (units.empty())
        return;
    const int n = int(units.size());
    double number = 0;
    if (!askNumber(tr("Build Priority (Weight) for the %n selected units, 0 to %1:", "", n)
                       .arg(m_defs.OptionValues[optWeightMax]),
                   tr("Set Weight"),
                   fromCp1252(numberText(m_defs.Units[std::size_t(units.front())].Weight)),
                   &number))
        return;
    m_steps->run(
        tr("Set Weight of %n units", "", n), units,
        [number](Definitions &d, const std::vector<int> &u) { return setWeights(d, u, number); });
}

void UnitTableWindow::setLimit()
{
    const std::vector<int> units = selectedUnits();
    if (units.empty())
        return;
    const int n = int(units.size());
    double number = 0;
    if (!askNumber(tr("Limit for the %n selected units, 0 to %1:", "", n)
                       .arg(m_defs.OptionValues[optLimitMax]),
                   tr("Set Limit"),
                   fromCp1252(numberText(m_defs.Units[std::size_t(units.front())].Limit)), &number))
        return;
    m_steps->run(
        tr("Set Limit of %n units", "", n), units,
        [number](Definitions &d, const std::vector<int> &u) { return setLimits(d, u, number); });
}

void UnitTableWindow::scaleWeights()
{
    const std::vector<int> units = selectedUnits();
    if (units.empty())
        return;
    const int n = int(units.size());
    // The box opens with 1, the factor that leaves the Weights as they are.
    double factor = 1;
    if (!askNumber(tr("Multiply the Weights of the %n selected units by:", "", n),
                   tr("Scale Weights"), fromCp1252(numberText(1.0f)), &factor))
        return;
    m_steps->run(tr("Scale Weights of %n units", "", n), units,
                 [factor](Definitions &d, const std::vector<int> &u) {
                     // The leading :: is needed: without it the name finds this class's own
                     // scaleWeights(), which takes no arguments.
                     return ::scaleWeights(d, u, factor);
                 });
}

void UnitTableWindow::include()
{
    includeUnits(selectedUnits(), true);
}

void UnitTableWindow::exclude()
{
    includeUnits(selectedUnits(), false);
}

void UnitTableWindow::includeUnits(const std::vector<int> &units, bool include)
{
    if (units.empty())
        return;
    QString text;
    // One unit is named in the step's text, with its ampersands treated for menus; several are
    // only counted.
    if (units.size() == 1)
        text = unitTableStepText(include ? tr("Include %1") : tr("Exclude %1"),
                                 m_defs.Units[std::size_t(units.front())].Name);
    else
        text = include ? tr("Include %n units", "", int(units.size()))
                       : tr("Exclude %n units", "", int(units.size()));
    // The returned count matters: when it is 0, run() leaves the undo stack alone.
    m_steps->run(text, units, [include](Definitions &d, const std::vector<int> &u) {
        return setIncluded(d, u, include);
    });
}

bool UnitTableWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::Hide:
            // This is a window of its own, so it follows the main window's hiding through this
            // event.
            hide(); // the table goes with the main window
            break;
        case QEvent::WindowTitleChange:
        case QEvent::ModifiedChange:
        case QEvent::EnabledChange:
            // A profile read, a new profile or a save: what the steps do not
            // say.
            if (isVisible())
                m_model->recordsChanged();
            break;
        default:
            break;
        }
    }
    // The event is only watched, not consumed, so the main window still handles it.
    return QWidget::eventFilter(watched, event);
}

void UnitTableWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The event also comes when the window loses activation; only gaining it refreshes the rows.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_model->recordsChanged();
}
