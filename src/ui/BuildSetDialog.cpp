/*
 * Lists the units of one category as rows with check boxes and writes each tick straight into the
 * unit's record. Choosing a category runs cboType_Click(), which rebuilds the rows together with
 * m_rowUnits, the table from row to unit number. lstMain_ItemCheck() reads that table to find the
 * record, so rows and table must keep the same order. While the rows are being rebuilt, m_filling
 * keeps item changes from being taken for the user's ticks.
 */
#include "ui/BuildSetDialog.h"
#include "ui/DialogButtons.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/TextRules.h"
#include "ui/BusyCursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

BuildSetDialog::BuildSetDialog(Definitions &defs, QWidget *parent, const QString &category)
    : QDialog(parent), m_defs(defs)
{
    setObjectName(QStringLiteral("frmBuild"));
    setWindowTitle(tr("Build Set"));
    setModal(true);

    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->setToolTip(tr("Unit category"));
    lstMain = new QListWidget(this);
    lstMain->setObjectName(QStringLiteral("lstMain"));
    lstMain->setToolTip(tr("Check off units you do not want to include in your AI"));
    lblHint =
        new QLabel(tr("Check off units you do not want to include in your final profile"), this);
    lblHint->setWordWrap(true);
    QHBoxLayout *buttons = okCancelRow(this, &cmdOK, &cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(cboType);
    layout->addWidget(lblHint);
    layout->addWidget(lstMain, 1);
    layout->addLayout(buttons);
    resize(320, 420);

    // The item shows the translated caption but carries the untranslated one as its data, so
    // findCategory() works in whatever language is shown.
    for (const Category &c : categoryTable())
        cboType->addItem(QCoreApplication::translate("Category", c.caption),
                         QString::fromLatin1(c.caption));

    connect(cboType, &QComboBox::currentIndexChanged, this, &BuildSetDialog::cboType_Click);
    connect(lstMain, &QListWidget::itemChanged, this, &BuildSetDialog::lstMain_ItemCheck);
    connect(cmdOK, &QPushButton::clicked, this, &BuildSetDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &BuildSetDialog::cmdCancel_Click);

    const Category *shown = findCategory(category);
    const int first = shown ? cboType->findData(QString::fromLatin1(shown->caption)) : -1;
    // Selecting the entry would run cboType_Click() only if the index changed, so the signal is
    // blocked and the list filled by one direct call. A category that was not found gives -1,
    // which becomes the first entry.
    const QSignalBlocker quiet(cboType);
    cboType->setCurrentIndex(std::max(first, 0));
    cboType_Click();
    BusyCursor busy;
    if (lstMain->count() > 0)
        lstMain->setCurrentRow(0);
}

void BuildSetDialog::cboType_Click()
{
    m_filling = true;
    lstMain->clear();
    const Category *category = findCategory(cboType->currentData().toString());
    {
        BusyCursor busy;
        // Entry 0 is a placeholder, so row k belongs to entry k + 1. If units 4 and 9 match, the
        // table is {0, 4, 9} and row 1 leads to unit 9.
        m_rowUnits.assign(1, 0);
        if (category) {
            for (int i = 1; i <= m_defs.unitCount(); ++i) {
                const UnitRecord &unit = m_defs.Units[std::size_t(i)];
                if (!inCategory(unit.TEDClass, *category))
                    continue;
                auto *row =
                    new QListWidgetItem(fromCp1252(properCase(unit.Side + ' ' + unit.Name)));
                row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                row->setCheckState(unit.Include ? Qt::Checked : Qt::Unchecked);
                lstMain->addItem(row);
                m_rowUnits.push_back(i);
            }
        }
        if (lstMain->count() > 0)
            lstMain->setCurrentRow(0);
    }
    m_filling = false;
}

void BuildSetDialog::lstMain_ItemCheck(QListWidgetItem *item)
{
    // itemChanged reports other changes to an item too, so those made while filling or before the
    // dialog is shown must not reach the records.
    if (m_filling || !isVisible() || !item)
        return;
    const int k = lstMain->row(item);
    if (k < 0 || std::size_t(k) + 1 >= m_rowUnits.size())
        return;
    const int unit = m_rowUnits[std::size_t(k) + 1];
    if (unit < 1 || unit > m_defs.unitCount())
        return;
    m_defs.Units[std::size_t(unit)].Include = item->checkState() == Qt::Checked;
}

void BuildSetDialog::cmdOK_Click()
{
    QDialog::accept();
}

// Puts no Include back; it only closes the dialog with the rejected result.
void BuildSetDialog::cmdCancel_Click()
{
    reject();
}
