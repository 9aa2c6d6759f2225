#pragma once

#include "core/Result.h"
#include "core/UnitSearch.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
struct Definitions;
class FoundUnitsModel;

// Edit > Find Unit...: the catalogue filtered as one types by Name, UnitName
// and Description, each match with its side and category. Enter or a double
// click shows the unit's panel. Not modal: it stays open while one edits.
class FindUnitDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindUnitDialog(const Definitions &defs, QWidget *parent = nullptr);
    ~FindUnitDialog() override;

    // Shows a unit (an index into Units): success, or why it cannot be shown.
    std::function<Result(int unit)> showUnit;

    // Shows the box with the filter text selected, ready for typing.
    void present();

    // Moves the box aside from an area of the screen (global coordinates),
    // such as the panel just shown, staying on the screen.
    void keepClearOf(const QRect &area);

    // The units listed, in their order.
    const std::vector<int> &listedUnits() const;
    // The unit of the current row, or 0.
    int currentUnit() const;
    // Shows the current row's unit (the first row's when none is current).
    void showCurrent();

    QLineEdit *txtFind = nullptr;
    QTableView *lstFound = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblMessage = nullptr;
    QPushButton *cmdShow = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refilter();
    void say(const QString &message);

    const Definitions &m_defs;
    FoundUnitsModel *m_model = nullptr;
    UnitSearchIndex m_index; // every unit, in the list's order
};
