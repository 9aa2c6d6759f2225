/*
 * Lists the differences between the window's profile and another one, and hands chosen ones back
 * through takeTheirs. refresh computes m_diffs and fills a source model with one row each; a proxy
 * sorts and filters that model for the table. Each row carries its index into m_diffs, which is
 * how selectedDifferences gets from the shown rows back to the data, so m_diffs and the rows must
 * be replaced together.
 */
#include "ui/CompareDialog.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/TextRules.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Set on the first cell of a row only, so it has to be read through columnUnit.
constexpr int kDiffRole = Qt::UserRole + 1; // the row's index into the differences
constexpr int kSortRole = Qt::UserRole + 2; // numbers sort as numbers

// Builds a read-only cell whose sort value is a double when fileNumber accepts the text, and the
// text itself otherwise. So "9" sorts before "10", which plain text would reverse.
QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    double number = 0;
    const QByteArray bytes = text.toLatin1();
    if (!text.isEmpty() && fileNumber(bytes.constData(), bytes.size(), &number))
        item->setData(number, kSortRole);
    else
        item->setData(text, kSortRole);
    return item;
}

} // namespace

// here is kept as a reference, so it must outlive the dialog; refresh reads its current values
// each time.
CompareDialog::CompareDialog(const Definitions &here, QWidget *parent)
    : QDialog(parent), m_here(here)
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(tr("Compare With"));
    setModal(false);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    txtFilter = new QLineEdit(this);
    txtFilter->setObjectName(QStringLiteral("txtFilter"));
    txtFilter->setPlaceholderText(tr("Filter"));
    txtFilter->setClearButtonEnabled(true);

    m_model = new QStandardItemModel(0, 6, this);
    m_model->setHorizontalHeaderLabels(
        {tr("Unit"), tr("Side"), tr("Section"), tr("Field"), tr("Here"), tr("There")});
    m_proxy = new QSortFilterProxyModel(this);
    m_proxy->setSourceModel(m_model);
    m_proxy->setSortRole(kSortRole);
    // Column -1 makes the filter look in every column, so a row stays if one of its six cells
    // contains the text. It matches the text shown, not kSortRole.
    m_proxy->setFilterKeyColumn(-1);
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    connect(txtFilter, &QLineEdit::textChanged, m_proxy,
            [this](const QString &text) { m_proxy->setFilterFixedString(text); });

    tblDifferences = new QTableView(this);
    tblDifferences->setObjectName(QStringLiteral("tblDifferences"));
    tblDifferences->setModel(m_proxy);
    tblDifferences->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblDifferences->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblDifferences->setSortingEnabled(true);
    // Has to follow setSortingEnabled, which itself sorts by the header's current column. Column
    // -1 takes the sort off, leaving the rows in the order of m_diffs.
    tblDifferences->sortByColumn(-1, Qt::AscendingOrder); // the catalogue's order
    tblDifferences->verticalHeader()->hide();
    tblDifferences->horizontalHeader()->setStretchLastSection(true);
    // Must come after setModel, which gives the table a new selection model; a connection to an
    // earlier one would miss the selection changes.
    connect(tblDifferences->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CompareDialog::updateButtons);

    cmdCopy = new QPushButton(tr("&Copy"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdCopy->setToolTip(tr("Copy the selected rows as tab-separated text"));
    cmdTakeTheirs = new QPushButton(tr("&Take Theirs"), this);
    cmdTakeTheirs->setObjectName(QStringLiteral("cmdTakeTheirs"));
    cmdTakeTheirs->setToolTip(tr("Give the selected units the other profile's values"));
    cmdClose = new QPushButton(tr("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdCopy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(copyText()); });
    connect(cmdTakeTheirs, &QPushButton::clicked, this, [this] {
        // The chosen differences are copies, so they stay valid if the callback leads to a refresh
        // that replaces m_diffs.
        const std::vector<ProfileDifference> chosen = selectedDifferences();
        if (takeTheirs && m_other && !chosen.empty())
            takeTheirs(chosen, *m_other);
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdTakeTheirs);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(txtFilter);
    layout->addWidget(tblDifferences, 1);
    layout->addLayout(buttons);
    resize(720, 480);
    updateButtons();
}

// Defined here, where Definitions is a complete type, because the unique_ptr member needs that to
// delete it.
CompareDialog::~CompareDialog() = default;

// Takes ownership of other and frees the previous one, so pointers obtained earlier from other()
// end here.
void CompareDialog::compareWith(const QString &path, std::unique_ptr<Definitions> other)
{
    m_path = path;
    m_other = std::move(other);
    refresh();
}

void CompareDialog::refresh()
{
    m_diffs = m_other ? profileDifferences(m_here, *m_other) : std::vector<ProfileDifference>();
    // removeRows keeps the header labels, which clear() would drop. The proxy stays in place and
    // with it the sort and filter, but the selection goes with the rows.
    m_model->removeRows(0, m_model->rowCount());
    for (size_t i = 0; i < m_diffs.size(); ++i) {
        const ProfileDifference &d = m_diffs[i];
        // A header difference belongs to no unit, so its side stays blank and d.unit is not used
        // as an index.
        const QString side = d.isHeader()
                                 ? QString()
                                 : fromCp1252(sideName(m_here, m_here.Units[size_t(d.unit)].Side));
        QList<QStandardItem *> row{cell(fromCp1252(d.unitName)),
                                   cell(side),
                                   cell(diffSectionName(d.section)),
                                   cell(diffFieldName(d.field)),
                                   cell(fromCp1252(d.a)),
                                   cell(fromCp1252(d.b))};
        row.first()->setData(int(i), kDiffRole);
        m_model->appendRow(row);
    }
    const QString where = QDir::toNativeSeparators(m_path);
    lblSummary->setText(m_diffs.empty() ? tr("%1\nA save of each would write the same.").arg(where)
                                        : tr("%1\n%2").arg(where, differencesSummary(m_diffs)));
    updateButtons();
}

// Walks the proxy's rows, so the result follows the sort on screen and leaves out rows the filter
// hides.
std::vector<ProfileDifference> CompareDialog::selectedDifferences() const
{
    std::vector<ProfileDifference> chosen;
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const QModelIndex index = m_proxy->index(r, columnUnit);
        if (!tblDifferences->selectionModel()->isRowSelected(r, QModelIndex()))
            continue;
        // A row without the role would read as 0 and pass for the first difference, so refresh
        // must give every row its index.
        const int i = index.data(kDiffRole).toInt();
        // refresh replaces m_diffs before it removes the old rows; the range check keeps a
        // leftover index from reading past a shorter list.
        if (i >= 0 && size_t(i) < m_diffs.size())
            chosen.push_back(m_diffs[size_t(i)]);
    }
    return chosen;
}

QString CompareDialog::copyText() const
{
    QString text;
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        if (!tblDifferences->selectionModel()->isRowSelected(r, QModelIndex()))
            continue;
        // Reads the cells as displayed, with a tab before each but the first: six cells, five
        // tabs. With nothing selected the result is empty.
        for (int c = 0; c < m_proxy->columnCount(); ++c)
            text += (c ? QStringLiteral("\t") : QString()) +
                    escapedField(m_proxy->index(r, c).data().toString());
        text += QLatin1Char('\n');
    }
    return text;
}

void CompareDialog::updateButtons()
{
    const std::vector<ProfileDifference> chosen = selectedDifferences();
    cmdCopy->setEnabled(!chosen.empty());
    // One unit row is enough. With two header rows and one unit row selected the button is on, and
    // takeTheirs receives all three differences.
    bool units = false;
    for (const ProfileDifference &d : chosen)
        units = units || !d.isHeader();
    // The header fields are the Settings dialog's, no undo step's.
    cmdTakeTheirs->setEnabled(units);
}
