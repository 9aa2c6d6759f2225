#pragma once

#include "profiles/ProfileDiff.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

struct Definitions;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// File > Compare With...: what a save of the profile on screen and one of
// another profile would write differently, one row per difference (unit,
// side, section, field, here, there), sortable by every column and
// filtered by text. The other profile lives in a table of its own; the
// window's records are only read. Not modal: the user keeps editing while
// it is open, and the list follows.
class CompareDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { columnUnit, columnSide, columnSection, columnField, columnHere, columnThere };

    explicit CompareDialog(const Definitions &here, QWidget *parent = nullptr);
    ~CompareDialog() override;

    // Compares with other, the profile at path as File > Open reads it.
    void compareWith(const QString &path, std::unique_ptr<Definitions> other);
    // Lists the differences again, keeping the sort and the filter.
    void refresh();

    const Definitions *other() const { return m_other.get(); }
    const std::vector<ProfileDifference> &differences() const { return m_diffs; }
    // The differences of the selected rows, in the order shown.
    std::vector<ProfileDifference> selectedDifferences() const;
    // What Copy puts on the clipboard: the selected rows, one tab-separated
    // line each, in the order shown.
    QString copyText() const;

    // Take theirs: the window gives its units the other profile's values
    // of these differences, as one undo step.
    std::function<void(const std::vector<ProfileDifference> &, const Definitions &)> takeTheirs;

    QLabel *lblSummary = nullptr;
    QLineEdit *txtFilter = nullptr;
    QTableView *tblDifferences = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdTakeTheirs = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    void updateButtons();

    const Definitions &m_here;
    std::unique_ptr<Definitions> m_other;
    QString m_path;
    std::vector<ProfileDifference> m_diffs;
    QStandardItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
};
