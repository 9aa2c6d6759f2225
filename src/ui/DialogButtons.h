#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

// The "&OK" (default) and "&Cancel" buttons of a dialog, named cmdOK and
// cmdCancel, right-aligned in a row.
QHBoxLayout *okCancelRow(QWidget *dialog, QPushButton **ok, QPushButton **cancel);
