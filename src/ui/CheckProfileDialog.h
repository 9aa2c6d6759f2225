#pragma once

#include "profiles/ProfileFindings.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// File > Check Profile...: what a save of the profile last opened would drop
// or change, one row per finding, sortable by line and kind. Not modal: the
// user keeps editing while it is open.
class CheckProfileDialog : public QDialog {
    Q_OBJECT
public:
    explicit CheckProfileDialog(QWidget *parent = nullptr);

    // The findings of the profile at path, or why it could not be read.
    void showFindings(const QString &path, const std::vector<ProfileFinding> &findings);
    void showFailure(const QString &path, const QString &error);

    // What Copy puts on the clipboard: one tab-separated line per row, in
    // the order shown, then the summary.
    QString copyText() const;

    QLabel *lblSummary = nullptr;
    QTreeWidget *lstFindings = nullptr;
    QPushButton *cmdCopy = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    QString m_summary;
};
