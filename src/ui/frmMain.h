/*
 * Declares the main window, which works on objects that others own.
 */
#pragma once

#include <QMainWindow>

struct Definitions;
class Progress;
class Questions;
class SettingsStore;

// The main window.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(Definitions &defs, SettingsStore &settings, Progress &progress, Questions &questions,
            QWidget *parent = nullptr);

private:
    // Held by reference, so these objects must outlive the window.
    Definitions &m_defs;
    SettingsStore &m_settings;
    Progress &m_progress;
    Questions &m_questions;
};
