#include "ui/MergeDialog.h"
#include "ui/DialogButtons.h"

#include "core/Definitions.h"
#include "core/MergeTraits.h"
#include "core/Progress.h"
#include "core/TextRules.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

MergeDialog::MergeDialog(Definitions &defs, Progress &progress, const QByteArray &aiNameCaption,
                         QWidget *parent)
    : QDialog(parent), m_defs(defs), m_progress(progress)
{
    setObjectName(QStringLiteral("frmMerge"));
    setWindowTitle(QStringLiteral("Merge"));
    setModal(true);

    lblLoad = new QLabel(this);
    lblLoad->setObjectName(QStringLiteral("lblLoad"));
    lblLoad->setWordWrap(true);
    lblLoad->setText(QStringLiteral("Merging ") + fromCp1252(defs.FileAIName) +
                     QStringLiteral(" with ") + fromCp1252(aiNameCaption) +
                     QStringLiteral(".  Please select the traits you would like to use."));

    lstMain = new QListWidget(this);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    lstMain->setToolTip(QStringLiteral("Check the side and category whose weights and limits "
                                       "come from the second profile"));
    for (const QByteArray &trait : mergeTraits(defs)) {
        auto *item = new QListWidgetItem(fromCp1252(trait), lstMain);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    lstMain->setCurrentRow(0);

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
    addParentAI(m_defs);
    m_defs.DialogOK = true;
    hide();
    QList<QPair<QByteArray, bool>> traits;
    for (int i = 0; i < lstMain->count(); ++i) {
        const QListWidgetItem *item = lstMain->item(i);
        traits.append({toCp1252(item->text()), item->checkState() == Qt::Checked});
    }
    m_progress.show();
    m_progress.setStatus(QStringLiteral("Merging Hybrid AI..."));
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

void MergeDialog::reject()
{
    m_defs.DialogOK = false;
    QDialog::reject();
}
