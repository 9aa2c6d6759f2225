#pragma once

#include "core/UnitTableRows.h"
#include "ui/UnitPanelState.h"
#include "ui/UnitPictureCache.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>

struct Definitions;

// Every unit of the catalogue as a table: Picture, Name, UnitName, Side,
// Section, Weight, Limit, Included. It reads the records as they are at
// each request, so it holds no copy of a value; what changes the records
// elsewhere tells it through recordsChanged(). Weight and Limit are edited
// as the unit's panel takes a typed value, Included as a check box; the
// steps themselves are the hooks' business.
class UnitTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kPictureSide = 24;
    static constexpr int UnitRole = Qt::UserRole; // the row's index into Units

    explicit UnitTableModel(Definitions &defs, QObject *parent = nullptr);
    ~UnitTableModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int unitAt(int row) const { return m_rows->unitAt(row); }
    int rowOf(int unit) const { return m_rows->rowOf(unit); }
    const UnitTableRows &rows() const { return *m_rows; }

    void setFilter(const UnitTableFilter &filter);
    const UnitTableFilter &filter() const { return m_rows->filter(); }

    // The records' Weight, Limit or Include may have changed (an undo, a
    // redo, an edit elsewhere, a profile read): the rows show them again.
    void recordsChanged();
    // The same for a few units.
    void unitsChanged(const std::vector<int> &units);

    // The caption of a section (0-based, as the save's table), or of none.
    static QString sectionCaption(int section);

    // After a cell's Weight or Limit changed the record.
    std::function<void(const UnitValueEdit &)> valueEdited;
    // A check of the Included cell: the unit is to be included or not.
    std::function<void(int unit, bool include)> includeWanted;

    UnitPictureCache &pictures() const { return *m_pictures; }

private:
    void rebuild();
    bool editValue(int unit, bool weight, const QString &typed);

    Definitions &m_defs;
    std::unique_ptr<UnitTableRows> m_rows;
    std::unique_ptr<UnitPictureCache> m_pictures; // mutable through the pointer
    int m_sortColumn = int(UnitTableColumn::Name);
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
