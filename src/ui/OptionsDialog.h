#pragma once

#include <QDialog>

struct Definitions;
class Questions;
class SettingsStore;
class QCheckBox;
class QLineEdit;
class QPushButton;

// The seven numeric options. OK stores them in memory and in the settings
// store at once and accepts; Cancel changes nothing.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int TextLimit = 3;

    OptionsDialog(Definitions &defs, SettingsStore &settings, Questions &questions,
                  QWidget *parent = nullptr);

    QLineEdit *txtEasy = nullptr;
    QLineEdit *txtMedium = nullptr;
    QLineEdit *txtHard = nullptr;
    QLineEdit *txtWeightMax = nullptr;
    QLineEdit *txtLimitMax = nullptr;
    QCheckBox *chkLoad = nullptr;
    QCheckBox *chkRandom = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QLineEdit *numberBox(const char *name, int option);

    Definitions &m_defs;
    SettingsStore &m_settings;
    Questions &m_questions;
};
