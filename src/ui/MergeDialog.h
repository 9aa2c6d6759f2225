#pragma once

#include <QDialog>

struct Definitions;
class Progress;
class QLabel;
class QListWidget;
class QPushButton;

// The merge dialog: the second parent's traits, one per side and category,
// each with a check box. OK copies the checked traits into the catalogue.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    MergeDialog(Definitions &defs, Progress &progress, const QByteArray &aiNameCaption,
                QWidget *parent = nullptr);

    QLabel *lblLoad = nullptr;
    QListWidget *lstMain = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void reject() override;

private:
    Definitions &m_defs;
    Progress &m_progress;
};
