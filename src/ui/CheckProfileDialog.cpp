/*
 * Shows what a save would drop or change in a profile, one tree row per finding, with a summary
 * above. showFindings stores the summary and fills the tree with FindingItem rows; each keeps its
 * finding, so copyText can walk the rows in shown order and rebuild the text from them.
 * showFailure empties both and turns Copy off until the next showFindings.
 */
#include "ui/CheckProfileDialog.h"

#include "core/TextRules.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These values are the tree's column indexes: the header labels must stay in this order, and
// FindingItem::operator< compares them with sortColumn().
enum Column { columnLine, columnKind, columnText };

// A kind as the window shows it: the command line's word, translated.
QString kindText(FindingKind kind)
{
    switch (kind) {
    case FindingKind::NotKept:
        return CheckProfileDialog::tr("not-kept");
    case FindingKind::Changed:
        return CheckProfileDialog::tr("changed");
    case FindingKind::Misread:
        return CheckProfileDialog::tr("misread");
    case FindingKind::Absent:
        return CheckProfileDialog::tr("absent");
    case FindingKind::Clamped:
        return CheckProfileDialog::tr("clamped");
    case FindingKind::Duplicate:
        return CheckProfileDialog::tr("duplicate");
    case FindingKind::NotAProfile:
        return CheckProfileDialog::tr("not-a-profile");
    }
    // Reached by a kind with no case above; it then appears under its untranslated name.
    return findingKindName(kind);
}

// Rows sort by the column chosen, ties by line and then by kind, so a sort
// by kind keeps each kind in line order.
class FindingItem : public QTreeWidgetItem {
public:
    // The row holds its own copy of the finding, so the vector given to showFindings may go away
    // while the dialog stays open.
    FindingItem(const ProfileFinding &f) : m_finding(f)
    {
        setData(columnLine, Qt::DisplayRole, f.line);
        setText(columnKind, kindText(f.kind));
        setText(columnText, f.text);
        setToolTip(columnText, f.text);
    }
    const ProfileFinding &finding() const { return m_finding; }

    // The tree calls this for its sorting. Lines compare as numbers, so 9 comes before 12, where
    // text would put "12" first.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const ProfileFinding &a = m_finding;
        // The cast holds only because showFindings puts nothing but FindingItems into the tree; a
        // plain QTreeWidgetItem there would be undefined behaviour.
        const ProfileFinding &b = static_cast<const FindingItem &>(other).m_finding;
        // An item not yet in a tree has no sort column and falls back to line order.
        const int column = treeWidget() ? treeWidget()->sortColumn() : columnLine;
        // Kinds order by the translated word on show, so the order can differ between languages.
        if (column == columnKind && a.kind != b.kind)
            return text(columnKind) < other.text(columnKind);
        if (column == columnText && a.text != b.text)
            return a.text < b.text;
        if (a.line != b.line)
            return a.line < b.line;
        return a.kind < b.kind;
    }

private:
    ProfileFinding m_finding;
};

} // namespace

CheckProfileDialog::CheckProfileDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCheck"));
    setWindowTitle(tr("Check Profile"));
    setModal(false);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    lstFindings = new QTreeWidget(this);
    lstFindings->setObjectName(QStringLiteral("lstFindings"));
    lstFindings->setHeaderLabels({tr("Line"), tr("Kind"), tr("What a save does")});
    lstFindings->setRootIsDecorated(false);
    lstFindings->setUniformRowHeights(true);
    lstFindings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstFindings->setSortingEnabled(true);
    // Only the starting order: showFindings later sorts by whatever column the header then marks.
    lstFindings->sortByColumn(columnLine, Qt::AscendingOrder);
    lstFindings->header()->setSectionResizeMode(columnLine, QHeaderView::ResizeToContents);
    lstFindings->header()->setSectionResizeMode(columnKind, QHeaderView::ResizeToContents);
    lstFindings->header()->setStretchLastSection(true);

    cmdCopy = new QPushButton(tr("&Copy"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdCopy->setToolTip(tr("Copy the list as tab-separated text"));
    cmdClose = new QPushButton(tr("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdCopy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(copyText()); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSummary);
    layout->addWidget(lstFindings, 1);
    layout->addLayout(buttons);
    resize(640, 420);
}

void CheckProfileDialog::showFindings(const QString &path,
                                      const std::vector<ProfileFinding> &findings)
{
    m_summary = findingsSummary(findings);
    // Passing path and summary in one arg() call fills both places in a single pass, so a "%2"
    // inside a path is not taken for a placeholder.
    lblSummary->setText(
        findings.empty()
            ? tr("%1\nA save keeps every line of it.").arg(QDir::toNativeSeparators(path))
            : tr("%1\n%2").arg(QDir::toNativeSeparators(path), m_summary));
    // Sorting stays off while the rows go in, and turning it on again sorts them once by the
    // column and direction the user last chose.
    lstFindings->setSortingEnabled(false);
    lstFindings->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(qsizetype(findings.size()));
    for (const ProfileFinding &f : findings)
        rows << new FindingItem(f);
    // The tree takes ownership of the rows here; the next clear() deletes them.
    lstFindings->addTopLevelItems(rows);
    lstFindings->setSortingEnabled(true);
    cmdCopy->setEnabled(true);
}

void CheckProfileDialog::showFailure(const QString &path, const QString &error)
{
    Q_UNUSED(path);
    m_summary.clear();
    lblSummary->setText(error);
    lstFindings->clear();
    // With rows and summary gone, copyText would give a lone line break.
    cmdCopy->setEnabled(false);
}

QString CheckProfileDialog::copyText() const
{
    QString text;
    for (int r = 0; r < lstFindings->topLevelItemCount(); ++r) {
        const ProfileFinding &f =
            static_cast<const FindingItem *>(lstFindings->topLevelItem(r))->finding();
        text += kindText(f.kind) + QLatin1Char('\t') + QString::number(f.line) + QLatin1Char('\t') +
                escapedField(f.text) + QLatin1Char('\n');
    }
    return text + m_summary + QLatin1Char('\n');
}
