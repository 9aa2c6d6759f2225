#pragma once

#include <QWidget>

struct Definitions;
class BuildMixChart;
class Questions;
class QPushButton;
class QScrollArea;
class QUndoStack;

// View > Build Mix: the chart of the profile on screen. Not modal; it
// follows every change while shown: each undo step, undo and redo, and what
// the main window (its parent) shows as a change of its modified state or
// a return from a command that disabled it (Open, Merge) or from a dialog.
class BuildMixWindow : public QWidget {
    Q_OBJECT
public:
    BuildMixWindow(const Definitions &defs, QUndoStack &undo, Questions &questions, QWidget *main);

    // Works the mix out again and draws it, when shown.
    void refresh();

    BuildMixChart *chart = nullptr;
    QPushButton *cmdExportPng = nullptr;
    QPushButton *cmdExportSvg = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void exportAs(bool svg);

    const Definitions &m_defs;
    Questions &m_questions;
    QScrollArea *m_scroll = nullptr;
};
