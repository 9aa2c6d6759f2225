#pragma once

#include <QDialog>
#include <vector>

struct Definitions;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The build set: one checkable row per unit of the chosen category, of all
// sides. A check changes the unit's Include at once; OK and Cancel only
// decide whether the caller refreshes the view.
class BuildSetDialog : public QDialog {
    Q_OBJECT
public:
    // Opens on the category of that caption ("Kbots", "&Kbots"); on "All"
    // when it names none.
    explicit BuildSetDialog(Definitions &defs, QWidget *parent = nullptr,
                            const QString &category = QString());

    QComboBox *cboType = nullptr;
    QListWidget *lstMain = nullptr;
    QLabel *lblHint = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    // Row k lists unit rowUnits()[k + 1]; entry 0 unused.
    const std::vector<int> &rowUnits() const { return m_rowUnits; }

    void cboType_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    void lstMain_ItemCheck(QListWidgetItem *item);

    Definitions &m_defs;
    std::vector<int> m_rowUnits{0};
    bool m_filling = false;
};
