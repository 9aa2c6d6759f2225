/*
 * Edits the name and author in m_defs.identity, which are Windows-1252 bytes there and Unicode in
 * the boxes. Typing goes to m_defs at once, while loadTexts() brings the texts back on
 * construction and on each show. OK also hands the name to the main window and, in new mode,
 * resets the units. New mode lasts until the dialog is next closed: both OK and reject() clear it.
 */
#include "ui/SettingsDialog.h"
#include "ui/DialogButtons.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "ui/MainWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The limit stops typing; a longer text put in from a file is shown whole.
void setLimitedText(QLineEdit *box, const QString &text, int limit)
{
    // Raised before the text goes in, because setText() would cut at the old limit: limit 20 and a
    // text of 26 give 26.
    box->setMaxLength(std::max(limit, int(text.size())));
    box->setText(text);
    box->setMaxLength(std::max(limit, int(box->text().size())));
}

} // namespace

SettingsDialog::SettingsDialog(Definitions &defs, MainWindow &main)
    : QDialog(&main), m_defs(defs), m_main(main)
{
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(tr("Settings"));
    setModal(true);

    // The boxes' first texts, unless something put texts in already.
    if (m_defs.identity.name.isEmpty())
        m_defs.identity.name = "New";
    if (m_defs.identity.author.isEmpty())
        m_defs.identity.author = "N/A";

    txtAIname = new QLineEdit(this);
    txtAIname->setObjectName(QStringLiteral("txtAIname"));
    txtAIname->setToolTip(tr("Enter AI Name Here"));
    txtAuthor = new QLineEdit(this);
    txtAuthor->setObjectName(QStringLiteral("txtAuthor"));
    txtAuthor->setToolTip(tr("Enter Author of AI Here"));

    auto *nameLabel = new QLabel(tr("AI &Name"), this);
    nameLabel->setBuddy(txtAIname);
    auto *authorLabel = new QLabel(tr("&Author"), this);
    authorLabel->setBuddy(txtAuthor);

    QHBoxLayout *buttons = okCancelRow(this, &cmdOK, &cmdCancel);

    auto *grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(txtAIname, 0, 1);
    grid->addWidget(authorLabel, 1, 0);
    grid->addWidget(txtAuthor, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // textChanged also fires for setText(), textEdited only for the user's edits. Loading thus
    // updates the OK button without writing the texts back to m_defs.
    connect(txtAIname, &QLineEdit::textChanged, this, &SettingsDialog::txtAIname_Change);
    connect(txtAIname, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_defs.identity.name = toCp1252(text); });
    connect(txtAuthor, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_defs.identity.author = toCp1252(text); });
    connect(cmdOK, &QPushButton::clicked, this, &SettingsDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &SettingsDialog::cmdCancel_Click);

    // Runs after okCancelRow(), since it ends in txtAIname_Change(), which needs cmdOK.
    loadTexts();
}

void SettingsDialog::loadTexts()
{
    setLimitedText(txtAIname, fromCp1252(m_defs.identity.name), TextLimit);
    setLimitedText(txtAuthor, fromCp1252(m_defs.identity.author), TextLimit);
    // Called directly as well, because setText() with an unchanged text emits no textChanged.
    txtAIname_Change();
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    // The readers and File > New change the texts while the dialog is hidden.
    loadTexts();
    txtAIname->setFocus();
    txtAIname->selectAll();
    QDialog::showEvent(event);
}

void SettingsDialog::txtAIname_Change()
{
    cmdOK->setEnabled(!trimBlanks(txtAIname->text()).isEmpty());
}

void SettingsDialog::cmdOK_Click()
{
    // Covers calls that do not come from the button: a name of blanks alone is not accepted that
    // way either.
    if (!cmdOK->isEnabled())
        return;
    // Read from the boxes again, since a text set by code does not pass through textEdited.
    m_defs.identity.name = toCp1252(txtAIname->text());
    m_defs.identity.author = toCp1252(txtAuthor->text());
    // "New" reaches the main window as "New AI"; identity.name keeps the bare form.
    m_main.setAiName(m_defs.identity.name + " AI");
    if (m_newMode) {
        // Units are counted from 1 here, so entry 0 is left alone.
        for (int i = 1; i <= m_defs.unitCount(); ++i) {
            UnitRecord &unit = m_defs.Units[std::size_t(i)];
            unit.Weight = 0;
            unit.Limit = 0;
            unit.Include = true;
        }
    }
    // Cleared so that a later OK on the same dialog keeps the units' weights and limits.
    m_newMode = false;
    QDialog::accept();
}

void SettingsDialog::cmdCancel_Click()
{
    reject();
}

// QDialog also calls this for Escape and for closing the window, so new mode ends on those ways
// out too, not just on the Cancel button.
void SettingsDialog::reject()
{
    m_newMode = false;
    QDialog::reject();
}
