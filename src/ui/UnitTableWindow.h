#pragma once

#include <QWidget>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QUndoStack;
class Questions;
class UnitColumn;
class UnitTableModel;
class UnitTableSteps;
struct Definitions;

// View > Table: every unit of the catalogue in one sortable, filterable
// table. Its edits are the panels' own steps (a Weight or Limit typed into
// a cell is the step the panel makes), and each command on the selected
// rows is one step. The window follows the undo stack and the main
// window's changes, so it and the column show the same records.
class UnitTableWindow : public QWidget {
    Q_OBJECT
public:
    // main: the main window, whose changes the table follows and with which
    // it goes.
    UnitTableWindow(Definitions &defs, QUndoStack &undo, UnitColumn &column, Questions &questions,
                    QWidget *main);
    ~UnitTableWindow() override;

    // Shows the window with the records as they are now.
    void present();

    UnitTableModel &model() { return *m_model; }
    QTableView *table() const { return m_table; }

    // The units of the selected rows, in the rows' order.
    std::vector<int> selectedUnits() const;

    // The commands on the selected rows.
    void setWeight();
    void setLimit();
    void scaleWeights();
    void include();
    void exclude();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createActions();
    void createFilter(QWidget *bar);
    void applyFilter();
    void updateCount();
    void updateActions();
    // An input box for a number of the user's; false when cancelled or not
    // a number (then said so).
    bool askNumber(const QString &prompt, const QString &title, const QString &initial,
                   double *number);
    void includeUnits(const std::vector<int> &units, bool include);

    Definitions &m_defs;
    QUndoStack &m_undo;
    UnitColumn &m_column;
    Questions &m_questions;
    UnitTableModel *m_model = nullptr;
    std::unique_ptr<UnitTableSteps> m_steps;
    QTableView *m_table = nullptr;
    QLineEdit *m_text = nullptr;
    QComboBox *m_side = nullptr;
    QComboBox *m_group = nullptr;
    QLabel *m_count = nullptr;
    std::vector<QAction *> m_rowActions;
};
