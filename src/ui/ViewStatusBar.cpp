/*
 * Builds a status bar of four permanent labels and refills them together; the constructor makes
 * the labels first because showView writes through their pointers.
 */
#include "ui/ViewStatusBar.h"

#include <QLabel>

namespace {

// The bar is the label's parent and so deletes it. A stretch above 0 lets a label take the spare
// width.
QLabel *addField(QStatusBar *bar, const char *name, int stretch)
{
    auto *label = new QLabel(bar);
    label->setObjectName(QLatin1String(name));
    bar->addPermanentWidget(label, stretch);
    return label;
}

} // namespace

ViewStatusBar::ViewStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("statusBar"));
    // The window is resized from its edges; a grip would cover the counts.
    setSizeGripEnabled(false);
    lblSide = addField(this, "lblStatusSide", 0);
    lblCategory = addField(this, "lblStatusCategory", 1);
    lblShown = addField(this, "lblStatusShown", 0);
    lblExcluded = addField(this, "lblStatusExcluded", 0);
    // Starts with a blank side, "No category", "0 units shown" and "0 excluded".
    showView(QString(), QString(), 0, 0);
}

void ViewStatusBar::showView(const QString &side, const QString &category, int shown, int excluded)
{
    lblSide->setText(side);
    lblCategory->setText(category.isEmpty() ? tr("No category") : category);
    lblShown->setText(shown == 1 ? tr("1 unit shown") : tr("%1 units shown").arg(shown));
    lblExcluded->setText(tr("%1 excluded").arg(excluded));
}
