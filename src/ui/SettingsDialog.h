#pragma once

#include <QDialog>

struct Definitions;
class MainWindow;
class QLineEdit;
class QPushButton;

// The AI name and author. Created once by the main window and only hidden
// between uses, so the boxes keep what was typed. The texts themselves live
// in Definitions (identity.name, identity.author); the boxes show and edit them.
class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int TextLimit = 28;

    SettingsDialog(Definitions &defs, MainWindow &main);

    // The "New" mode (the tag "New"): OK then also clears every unit's
    // Weight and Limit and includes it. OK and Cancel end the mode. File >
    // New sets Definitions::identity.name to "New", switches the mode on and
    // shows the dialog through MainWindow::mnuViewSettings_Click.
    void setNewMode(bool on) { m_newMode = on; }
    bool newMode() const { return m_newMode; }

    QLineEdit *txtAIname = nullptr;
    QLineEdit *txtAuthor = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

    // Any close that is not OK (Cancel, Escape, the window's close box).
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void txtAIname_Change();
    void loadTexts();

    Definitions &m_defs;
    MainWindow &m_main;
    bool m_newMode = false;
};
