/*
 * Builds a dialog's button row and hands both buttons back through pointers that must not be null;
 * connecting their clicks is left to the caller.
 */
#include "ui/DialogButtons.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout *okCancelRow(QWidget *dialog, QPushButton **ok, QPushButton **cancel)
{
    *ok = new QPushButton(QCoreApplication::translate("Dialog", "&OK"), dialog);
    (*ok)->setObjectName(QStringLiteral("cmdOK"));
    (*ok)->setDefault(true);
    *cancel = new QPushButton(QCoreApplication::translate("Dialog", "&Cancel"), dialog);
    (*cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // The row has no parent yet: the caller must add it to a layout, while the dialog already owns
    // the buttons.
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(*cancel);
    return row;
}
