/*
 * Shows the traits of a merge as a list with check boxes and carries the merge out on OK.
 * MergeTraitModel holds the traits and their marks side by side; cmdOK_Click hands both to
 * mergeCheckedTraits, which works on the caller's Definitions. The second profile must have been
 * read before the dialog is made, as the constructor builds the list from the Definitions. The
 * merge itself runs before exec returns, so a caller who wants to undo it takes its snapshot
 * before exec.
 */
#include "ui/MergeDialog.h"
#include "ui/DialogButtons.h"

#include "core/Definitions.h"
#include "core/MergeTraits.h"
#include "core/Progress.h"
#include "core/TextRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

// m_checked takes its size from m_traits, since traits has been moved from by then; m_traits must
// therefore be declared first. Each row starts unchecked.
MergeTraitModel::MergeTraitModel(QList<QByteArray> traits, QObject *parent)
    : QAbstractListModel(parent), m_traits(std::move(traits)),
      m_checked(std::size_t(m_traits.size()))
{
}

int MergeTraitModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_traits.size());
}

QVariant MergeTraitModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_traits.size())
        return {};
    if (role == Qt::DisplayRole)
        return fromCp1252(m_traits.at(index.row()));
    if (role == Qt::CheckStateRole)
        return m_checked[std::size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool MergeTraitModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_traits.size() || role != Qt::CheckStateRole)
        return false;
    // Only a full check counts; a partial one is stored as unchecked.
    m_checked[std::size_t(index.row())] = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags MergeTraitModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

// Unchecked rows are included, so the size is that of the whole list, which cmdOK_Click uses as
// the progress maximum.
QList<QPair<QByteArray, bool>> MergeTraitModel::checkedTraits() const
{
    QList<QPair<QByteArray, bool>> out;
    out.reserve(m_traits.size());
    for (qsizetype i = 0; i < m_traits.size(); ++i)
        out.append({m_traits.at(i), m_checked[std::size_t(i)]});
    return out;
}

MergeDialog::MergeDialog(Definitions &defs, Progress &progress, const QByteArray &aiNameCaption,
                         QWidget *parent)
    : QDialog(parent), m_defs(defs), m_progress(progress)
{
    setObjectName(QStringLiteral("frmMerge"));
    setWindowTitle(tr("Merge"));
    setModal(true);

    lblLoad = new QLabel(this);
    lblLoad->setObjectName(QStringLiteral("lblLoad"));
    lblLoad->setWordWrap(true);
    lblLoad->setText(tr("Merging %1 with %2.  Please select the traits you would like to use.")
                         .arg(fromCp1252(defs.FileAIName), fromCp1252(aiNameCaption)));

    lstMain = new QListView(this);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    lstMain->setToolTip(tr("Check the side and category whose weights and limits "
                           "come from the second profile"));
    // Rows of one height: the view never measures every row.
    lstMain->setUniformItemSizes(true);
    m_traits = new MergeTraitModel(mergeTraits(defs), this);
    lstMain->setModel(m_traits);
    lstMain->setCurrentIndex(m_traits->index(0));

    // okCancelRow sets cmdOK and cmdCancel, so the connects have to follow it.
    QHBoxLayout *buttons = okCancelRow(this, &cmdOK, &cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &MergeDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &MergeDialog::cmdCancel_Click);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblLoad);
    layout->addWidget(lstMain, 1);
    layout->addLayout(buttons);
    resize(360, 420);
}

void MergeDialog::cmdOK_Click()
{
    // Runs even if no trait is checked, so OK alone can change the Definitions.
    addParentAi(m_defs);
    // Hiding ends the event loop of exec, but exec returns only after this slot, so done below
    // still sets its result.
    hide();
    const QList<QPair<QByteArray, bool>> traits = m_traits->checkedTraits();
    m_progress.show();
    m_progress.setStatus(tr("Merging Hybrid AI..."));
    m_progress.setMinimum(0);
    m_progress.setMaximum(int(traits.size()));
    m_progress.setValue(0);
    mergeCheckedTraits(m_defs, traits, m_progress);
    m_progress.close();
    done(QDialog::Accepted);
}

void MergeDialog::cmdCancel_Click()
{
    reject();
}
