#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPair>
#include <vector>

struct Definitions;
class Progress;
class QLabel;
class QListView;
class QPushButton;

// The traits of the merge list with their check boxes: text and a check
// state the user sets, nothing else.
class MergeTraitModel : public QAbstractListModel {
public:
    MergeTraitModel(QList<QByteArray> traits, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Every trait with its check mark, in the list's order.
    QList<QPair<QByteArray, bool>> checkedTraits() const;

private:
    QList<QByteArray> m_traits; // Windows-1252, as the merge compares them
    std::vector<bool> m_checked;
};

// The merge dialog: the second parent's traits, one per side and category,
// each with a check box. OK copies the checked traits into the catalogue.
// The list is a view on a model, so hundreds of thousands of traits open at
// once.
class MergeDialog : public QDialog {
    Q_OBJECT
public:
    MergeDialog(Definitions &defs, Progress &progress, const QByteArray &aiNameCaption,
                QWidget *parent = nullptr);

    QLabel *lblLoad = nullptr;
    QListView *lstMain = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    Definitions &m_defs;
    Progress &m_progress;
    MergeTraitModel *m_traits = nullptr;
};
