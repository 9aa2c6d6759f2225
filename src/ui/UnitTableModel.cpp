/*
 * Serves the unit records to a Qt table view and takes edits back into them. m_rows translates
 * between row numbers and unit numbers under the current filter and sort order, so a request first
 * turns its row into a unit and then reads m_defs directly. A typed Weight or Limit goes from
 * setData through editValue to a temporary panel state, and valueEdited reports the result. A
 * check of the Included cell only calls includeWanted: the receiver changes the record and has the
 * rows shown again.
 */
#include "ui/UnitTableModel.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/TextRules.h"
#include "profiles/AiProfileWriter.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>
#include <cstring>

namespace {

UnitTableColumn columnOf(const QModelIndex &index)
{
    return UnitTableColumn(index.column());
}

std::vector<int> sectionsOf(const Definitions &defs)
{
    // Units are numbered from 1, so the list is as long as defs.Units and slot 0 keeps -1; a unit
    // number then indexes it without an offset.
    std::vector<int> sections(defs.Units.size(), -1);
    for (int u = 1; u <= defs.unitCount(); ++u)
        sections[std::size_t(u)] = profileSectionOf(defs.Units[std::size_t(u)].TEDClass);
    return sections;
}

} // namespace

UnitTableModel::UnitTableModel(Definitions &defs, QObject *parent)
    : QAbstractTableModel(parent), m_defs(defs)
{
    rebuild();
}

UnitTableModel::~UnitTableModel() = default;

// Replaces the row map and the picture cache, as both are built for one set of units. Row numbers
// held by a view mean nothing afterwards, so a caller with views attached has to wrap this in a
// model reset, as recordsChanged() does.
void UnitTableModel::rebuild()
{
    // Copied before m_rows is replaced, because the filter lives in the old object. On the
    // constructor's call there is no old object and a default filter is used.
    const UnitTableFilter filter = m_rows ? m_rows->filter() : UnitTableFilter();
    m_rows = std::make_unique<UnitTableRows>(m_defs, sectionsOf(m_defs));
    m_rows->sort(UnitTableColumn(m_sortColumn), m_sortOrder);
    m_rows->setFilter(filter);
    m_pictures = std::make_unique<UnitPictureCache>(m_defs, kPictureSide);
}

QString UnitTableModel::sectionCaption(int section)
{
    QString heading = QString::fromLatin1(profileSectionHeading(section));
    if (heading.isEmpty())
        return tr("(none)");
    // "/ Workers /" reads "Workers".
    if (heading.startsWith(QLatin1String("/ ")))
        heading.remove(0, 2);
    if (heading.endsWith(QLatin1String(" /")))
        heading.chop(2);
    return heading;
}

int UnitTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a cell has no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_rows->count();
}

int UnitTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : unitTableColumnCount;
}

QVariant UnitTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (UnitTableColumn(section)) {
    case UnitTableColumn::Picture:
        return tr("Picture");
    case UnitTableColumn::Name:
        return tr("Name");
    case UnitTableColumn::UnitName:
        return tr("UnitName");
    case UnitTableColumn::Side:
        return tr("Side");
    case UnitTableColumn::Section:
        return tr("Section");
    case UnitTableColumn::Weight:
        return tr("Weight");
    case UnitTableColumn::Limit:
        return tr("Limit");
    case UnitTableColumn::Included:
        return tr("Included");
    }
    return QVariant();
}

QVariant UnitTableModel::data(const QModelIndex &index, int role) const
{
    const int unit = m_rows->unitAt(index.row());
    if (!index.isValid() || unit < 1 || unit > m_defs.unitCount())
        return QVariant();
    const UnitRecord &u = m_defs.Units[std::size_t(unit)];
    const UnitTableColumn column = columnOf(index);
    if (role == UnitRole)
        return unit;
    // This comparison leans on the order of the enumerators: UnitName and the columns before it
    // show the tip.
    if (role == Qt::ToolTipRole && column <= UnitTableColumn::UnitName)
        return fromCp1252(u.Name + " - " + u.Description);
    if (role == Qt::DecorationRole && column == UnitTableColumn::Picture) {
        const QPixmap picture = m_pictures->picture(unit);
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    if (role == Qt::CheckStateRole && column == UnitTableColumn::Included)
        return u.Include ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole &&
        (column == UnitTableColumn::Weight || column == UnitTableColumn::Limit))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // An excluded unit's values stand as its panel hides them: not to edit.
    if (role == Qt::ForegroundRole && !u.Include &&
        (column == UnitTableColumn::Weight || column == UnitTableColumn::Limit))
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    // Display and edit roles share the texts below. The cell editor therefore opens with the same
    // text that editValue() compares against to see whether the user typed anything.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    switch (column) {
    case UnitTableColumn::Picture:
    case UnitTableColumn::Included:
        return QVariant();
    case UnitTableColumn::Name:
        return fromCp1252(u.Name);
    case UnitTableColumn::UnitName:
        return fromCp1252(u.UnitName);
    case UnitTableColumn::Side:
        return fromCp1252(properCase(sideName(m_defs, u.Side)));
    case UnitTableColumn::Section:
        return sectionCaption(m_rows->sectionOf(unit));
    case UnitTableColumn::Weight:
        return fromCp1252(numberText(u.Weight));
    case UnitTableColumn::Limit:
        return fromCp1252(numberText(u.Limit));
    }
    return QVariant();
}

// Weight and Limit can be edited only while the unit is included, the same condition under which
// data() leaves them ungreyed. setData() asks this method again, so the rule also holds for calls
// that come from no editor.
Qt::ItemFlags UnitTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int unit = m_rows->unitAt(index.row());
    if (!index.isValid() || unit < 1 || unit > m_defs.unitCount())
        return f;
    const UnitTableColumn column = columnOf(index);
    if (column == UnitTableColumn::Included)
        f |= Qt::ItemIsUserCheckable;
    if ((column == UnitTableColumn::Weight || column == UnitTableColumn::Limit) &&
        m_defs.Units[std::size_t(unit)].Include)
        f |= Qt::ItemIsEditable;
    return f;
}

bool UnitTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int unit = m_rows->unitAt(index.row());
    if (!index.isValid() || unit < 1 || unit > m_defs.unitCount())
        return false;
    const UnitTableColumn column = columnOf(index);
    // The record is not written here. False means that the box already stood so or that nobody
    // listens; otherwise the hook makes the change and the refresh comes from there.
    if (column == UnitTableColumn::Included && role == Qt::CheckStateRole) {
        const bool include = value.toInt() == Qt::Checked;
        if (include == m_defs.Units[std::size_t(unit)].Include || !includeWanted)
            return false;
        includeWanted(unit, include);
        return true;
    }
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    return editValue(unit, column == UnitTableColumn::Weight, value.toString());
}

// Needs a unit number already checked by setData(). The text is not parsed here: a temporary panel
// state commits it, so a cell follows the panel's rules for odd or out-of-range input. As u refers
// to the record itself, reading it again after the commit shows what those rules stored.
bool UnitTableModel::editValue(int unit, bool weight, const QString &typed)
{
    UnitRecord &u = m_defs.Units[std::size_t(unit)];
    const float before = weight ? u.Weight : u.Limit;
    // Merely passing through the cell changes nothing, as with the panel's
    // box: the text it was given may stand for a value between the steps.
    if (typed == fromCp1252(numberText(before)))
        return false;
    // The panel's own commit of a typed text, Enter ending it.
    UnitPanelState panel(m_defs);
    panel.buildFor(std::int16_t(unit));
    if (weight) {
        panel.txtWeight = toCp1252(typed);
        panel.txtWeightEdited = true;
        panel.txtWeight_Commit(true);
    } else {
        panel.txtLimit = toCp1252(typed);
        panel.txtLimitEdited = true;
        panel.txtLimit_Commit(true);
    }
    const float after = weight ? u.Weight : u.Limit;
    // Compares the bits, not the numbers: a NaN that stayed the same counts as unchanged, which ==
    // would deny.
    if (std::memcmp(&before, &after, sizeof before) == 0)
        return false;
    const int row = m_rows->rowOf(unit);
    // No sort runs here, so the edited row keeps its place even when its new value belongs
    // elsewhere in the order.
    Q_EMIT dataChanged(index(row, int(UnitTableColumn::Weight)),
                       index(row, int(UnitTableColumn::Limit)));
    if (valueEdited)
        valueEdited(UnitValueEdit{unit, weight, before, after});
    return true;
}

void UnitTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= unitTableColumnCount)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The selection and the current cell stay with their units.
    const QModelIndexList before = persistentIndexList();
    // Persistent indexes know only rows, so their units are noted before the sort and looked up
    // after it. If the current cell is in row 5 on unit 12 and the sort moves unit 12 to row 2,
    // its index becomes row 2 in the same column.
    std::vector<int> units;
    units.reserve(std::size_t(before.size()));
    for (const QModelIndex &i : before)
        units.push_back(m_rows->unitAt(i.row()));
    m_rows->sort(UnitTableColumn(column), order);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype k = 0; k < before.size(); ++k) {
        const int row = m_rows->rowOf(units[std::size_t(k)]);
        after << (row < 0 ? QModelIndex() : index(row, before[k].column()));
    }
    // Has to come before layoutChanged, on which the views take up their moved indexes.
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void UnitTableModel::setFilter(const UnitTableFilter &filter)
{
    // Rows may come and go anywhere, so the whole model is reset; views lose their selection and
    // current cell by this.
    beginResetModel();
    m_rows->setFilter(filter);
    endResetModel();
}

void UnitTableModel::recordsChanged()
{
    // A different number of units means another catalogue, for which the sections and pictures
    // must be built afresh. With the same number only the cells from Weight to Included are
    // announced, and rows are neither filtered nor sorted again.
    if (m_rows->unitCount() != m_defs.unitCount()) {
        beginResetModel();
        rebuild();
        endResetModel();
        return;
    }
    if (m_rows->count() == 0)
        return;
    Q_EMIT dataChanged(index(0, int(UnitTableColumn::Weight)),
                       index(m_rows->count() - 1, int(UnitTableColumn::Included)));
}

void UnitTableModel::unitsChanged(const std::vector<int> &units)
{
    for (int u : units) {
        // A unit that the filter hides has no row and needs no signal.
        const int row = m_rows->rowOf(u);
        if (row >= 0)
            Q_EMIT dataChanged(index(row, int(UnitTableColumn::Weight)),
                               index(row, int(UnitTableColumn::Included)));
    }
}
