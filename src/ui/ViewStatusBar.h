#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status bar: the side and category on show, how many
// units the column shows and how many of those are excluded.
class ViewStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit ViewStatusBar(QWidget *parent = nullptr);

    // category: empty while no category is shown.
    void showView(const QString &side, const QString &category, int shown, int excluded);

    QLabel *lblSide = nullptr;
    QLabel *lblCategory = nullptr;
    QLabel *lblShown = nullptr;
    QLabel *lblExcluded = nullptr;
};
