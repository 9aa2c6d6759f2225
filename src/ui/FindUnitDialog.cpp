/*
 * Lets the user filter the catalogue by typing and open a match. Each text change runs refilter,
 * which searches the index built in the constructor, hands the matching unit indices to the table
 * model and makes the first row current. Enter, a double click or the Show button leads to
 * showCurrent, which passes the current unit to the showUnit callback and displays any error in
 * the box. An event filter on the text field and the table lets the keyboard work across both.
 */
#include "ui/FindUnitDialog.h"

#include "core/AccessKeys.h"
#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/TextRules.h"
#include "ui/PlaceAside.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order is the order on screen, and the last enumerator serves as the column count. A new
// column goes before it and needs a case in data and in headerData.
enum Column { columnName, columnUnitName, columnSide, columnCategory, columnDescription, columns };

// The caption a unit's column has in the Type menu, without its "&".
QString categoryCaption(const QByteArray &tedClass)
{
    // A class without an entry in the Type menu gives a negative index, which must not reach the
    // caption list.
    const int item = typeMenuIndexOf(tedClass);
    if (item < 0)
        return QCoreApplication::translate("FindUnitDialog", "(none)");
    // The caption without its access key is the lookup key for the translation, so it must match
    // the "Category" source text exactly.
    return QCoreApplication::translate(
        "Category", withoutAccessKey(typeMenuCaptions()[std::size_t(item)]).toLatin1().constData());
}

} // namespace

// The matches: unit indices, the texts made only for the rows on show.
class FoundUnitsModel : public QAbstractTableModel {
public:
    explicit FoundUnitsModel(const Definitions &defs, QObject *parent)
        : QAbstractTableModel(parent), m_defs(defs)
    {
    }

    // The reset makes the view drop its current row and selection, so the caller has to choose a
    // current row again.
    void setUnits(std::vector<int> units)
    {
        beginResetModel();
        m_units = std::move(units);
        endResetModel();
    }
    const std::vector<int> &units() const { return m_units; }

    int rowCount(const QModelIndex &parent) const override
    {
        // A flat table: only the invisible root has rows, so a valid parent reports none.
        return parent.isValid() ? 0 : int(m_units.size());
    }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : columns;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || std::size_t(index.row()) >= m_units.size())
            return {};
        // Goes from the row to a unit index and from there to the live record, so a repaint shows
        // edited values. The index itself is not checked here: setUnits must be given valid ones.
        const UnitRecord &u = m_defs.Units[std::size_t(m_units[std::size_t(index.row())])];
        // The same text for every column, so name and description can be read in full even where a
        // cell cuts them off.
        if (role == Qt::ToolTipRole)
            return fromCp1252(u.Name + " - " + u.Description);
        if (role != Qt::DisplayRole)
            return {};
        switch (index.column()) {
        case columnName:
            return fromCp1252(u.Name);
        case columnUnitName:
            return fromCp1252(u.UnitName);
        case columnSide:
            return fromCp1252(sideName(m_defs, u.Side));
        case columnCategory:
            return categoryCaption(u.TEDClass);
        case columnDescription:
            return fromCp1252(u.Description);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case columnName:
            return FindUnitDialog::tr("Name");
        case columnUnitName:
            return FindUnitDialog::tr("Unit name");
        case columnSide:
            return FindUnitDialog::tr("Side");
        case columnCategory:
            return FindUnitDialog::tr("Category");
        case columnDescription:
            return FindUnitDialog::tr("Description");
        default:
            return {};
        }
    }

private:
    // A reference, so the catalogue must outlive the model.
    const Definitions &m_defs;
    std::vector<int> m_units;
};

FindUnitDialog::FindUnitDialog(const Definitions &defs, QWidget *parent)
    : QDialog(parent), m_defs(defs)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowTitle(tr("Find Unit"));
    setModal(false);

    auto *prompt = new QLabel(tr("&Look for:"), this);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setPlaceholderText(tr("Part of a name, unit name or description"));
    txtFind->setClearButtonEnabled(true);
    prompt->setBuddy(txtFind);

    m_model = new FoundUnitsModel(defs, this);
    // A table rather than a tree: it lays out no item per row, so a list of
    // thousands of units is shown anew in the time of a few.
    lstFound = new QTableView(this);
    lstFound->setObjectName(QStringLiteral("lstFound"));
    lstFound->setModel(m_model);
    lstFound->setShowGrid(false);
    lstFound->setWordWrap(false);
    // Tab then moves on to the next control instead of from cell to cell.
    lstFound->setTabKeyNavigation(false);
    lstFound->verticalHeader()->hide();
    // One fixed height for all rows spares the view from measuring them.
    lstFound->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstFound->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    lstFound->setSelectionMode(QAbstractItemView::SingleSelection);
    lstFound->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstFound->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths fixed up front: measuring thousands of rows at every key press
    // would cost more than the search.
    QHeaderView *header = lstFound->horizontalHeader();
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The description is last and takes the width left over, which is why only the four columns
    // before it are sized below.
    header->setStretchLastSection(true);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    header->resizeSection(columnName, 11 * em);
    header->resizeSection(columnUnitName, 8 * em);
    header->resizeSection(columnSide, 4 * em);
    header->resizeSection(columnCategory, 7 * em);

    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblMessage->hide();

    cmdShow = new QPushButton(tr("&Show"), this);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    cmdShow->setToolTip(tr("Show the unit's panel (Enter)"));
    cmdClose = new QPushButton(tr("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Enter belongs to the list, never to a button.
    for (QPushButton *b : {cmdShow, cmdClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdShow, &QPushButton::clicked, this, &FindUnitDialog::showCurrent);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    auto *top = new QHBoxLayout;
    top->addWidget(prompt);
    top->addWidget(txtFind, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(lblCount, 1);
    buttons->addWidget(cmdShow);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstFound, 1);
    layout->addWidget(lblMessage);
    layout->addLayout(buttons);
    resize(620, 400);

    connect(txtFind, &QLineEdit::textChanged, this, &FindUnitDialog::refilter);
    connect(lstFound, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            showCurrent();
    });
    // Both widgets' keys pass through eventFilter before the widgets handle them.
    txtFind->installEventFilter(this);
    lstFound->installEventFilter(this);

    // The catalogue is read once at start-up, before any box exists.
    m_index = UnitSearchIndex(m_defs, unitsByName(m_defs));
    // No text change has fired yet, so the first list is filled by hand. This needs the index, the
    // model and both labels to be ready.
    refilter();
}

FindUnitDialog::~FindUnitDialog() = default;

void FindUnitDialog::present()
{
    show();
    raise();
    activateWindow();
    txtFind->setFocus(Qt::ShortcutFocusReason);
    txtFind->selectAll();
}

void FindUnitDialog::keepClearOf(const QRect &area)
{
    const QScreen *on = screen();
    if (!on || area.isEmpty())
        return;
    const QRect frame = frameGeometry();
    // Uses the frame, title bar included, because move() also positions a window by its frame.
    const QPoint at = placeAside(frame, area, on->availableGeometry());
    if (at != frame.topLeft())
        move(at);
}

const std::vector<int> &FindUnitDialog::listedUnits() const
{
    return m_model->units();
}

int FindUnitDialog::currentUnit() const
{
    const QModelIndex current = lstFound->currentIndex();
    // 0 can stand for "no unit" because unit indices start at 1.
    if (!current.isValid() || std::size_t(current.row()) >= m_model->units().size())
        return 0;
    return m_model->units()[std::size_t(current.row())];
}

void FindUnitDialog::refilter()
{
    // A message about the previous text or unit would no longer apply.
    say(QString());
    m_model->setUnits(m_index.find(m_defs, UnitSearch(txtFind->text())));
    const int found = int(m_model->units().size());
    // The model reset left no current row. Choosing the first lets Enter show the best-placed
    // match without going through the list.
    if (found > 0)
        lstFound->setCurrentIndex(m_model->index(0, 0));
    // With text typed, 3 matches among 250 units read "3 of 250 units"; with an empty field only
    // the number listed is given.
    if (!txtFind->text().isEmpty())
        lblCount->setText(tr("%1 of %2 units").arg(found).arg(m_defs.unitCount()));
    else
        lblCount->setText(found == 1 ? tr("1 unit") : tr("%1 units").arg(found));
}

void FindUnitDialog::showCurrent()
{
    int unit = currentUnit();
    // Falls back to the first row when none is current. If unit is still 0 after this, the list is
    // empty.
    if (!unit && !m_model->units().empty()) {
        lstFound->setCurrentIndex(m_model->index(0, 0));
        unit = currentUnit();
    }
    if (!unit) {
        say(txtFind->text().isEmpty() ? tr("There are no units to show.")
                                      : tr("No unit matches \"%1\".").arg(txtFind->text()));
        return;
    }
    // The callback is optional; calling an empty std::function would throw.
    if (!showUnit)
        return;
    const Result shown = showUnit(unit);
    // A failure stays readable in the box, which remains open; a success clears the earlier
    // message.
    say(shown ? QString() : shown.error);
}

void FindUnitDialog::say(const QString &message)
{
    lblMessage->setText(message);
    // Hidden when empty, so that the layout gives its space to the list.
    lblMessage->setVisible(!message.isEmpty());
}

bool FindUnitDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Shift is left out on purpose of the test: capitals and shifted signs still count as plain
    // typing, while Ctrl and Alt combinations go on to the normal handling.
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        showCurrent();
        return true;
    }
    if (watched == txtFind && plain &&
        (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up || key->key() == Qt::Key_PageDown ||
         key->key() == Qt::Key_PageUp)) {
        // From the filter into the list: the first key lands on the current
        // row, the next ones move it.
        if (m_model->units().empty())
            return true;
        // With row 0 current, Down only moves the focus and the row stays; with row 4 current,
        // Down is passed on and moves to row 5. The forwarded event comes through this filter
        // again with the list as its target, so Up on row 0 ends up back in the text field.
        lstFound->setFocus(Qt::TabFocusReason);
        if (!lstFound->currentIndex().isValid())
            lstFound->setCurrentIndex(m_model->index(0, 0));
        else if (key->key() != Qt::Key_Down || lstFound->currentIndex().row() != 0)
            QCoreApplication::sendEvent(lstFound, event);
        return true;
    }
    // An invalid index has row -1, so this also covers a list without a current row.
    if (watched == lstFound && plain && key->key() == Qt::Key_Up &&
        lstFound->currentIndex().row() <= 0) {
        txtFind->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Typing in the list goes on filtering.
    if (watched == lstFound && plain &&
        (key->key() == Qt::Key_Backspace ||
         (!key->text().isEmpty() && key->text().at(0).isPrint()))) {
        // The key is handed over as well as the focus, so the first character typed is not lost.
        // It passes this filter a second time, now for the text field, and reaches the field's own
        // handling. Backspace is tested by key code above because its text is not printable.
        txtFind->setFocus(Qt::TabFocusReason);
        QCoreApplication::sendEvent(txtFind, event);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
