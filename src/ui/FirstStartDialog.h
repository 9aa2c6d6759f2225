#pragma once

#include "import/FirstStart.h"

#include <QDialog>

class Questions;
class QLabel;
class QPushButton;

// "Welcome to Quarnel": where to take units from when there are none. The
// folder of each way is chosen through the question interface.
class FirstStartDialog : public QDialog {
    Q_OBJECT
public:
    // unitsDir: the Units folder that was found empty; gameGuess: where the
    // game's folder dialog starts.
    FirstStartDialog(Questions &questions, const QString &unitsDir, const QString &gameGuess,
                     QWidget *parent = nullptr);

    // The way taken; Quit until one is.
    FirstStartChoice choice() const { return m_choice; }

    QLabel *lblWelcome = nullptr;
    QPushButton *cmdGame = nullptr;
    QPushButton *cmdFolder = nullptr;
    QPushButton *cmdSample = nullptr;
    QPushButton *cmdQuit = nullptr;

    void cmdGame_Click();
    void cmdFolder_Click();
    void cmdSample_Click();

private:
    void take(FirstStartWay way, const QString &folder);

    Questions &m_questions;
    QString m_gameGuess;
    FirstStartChoice m_choice;
};

// Shows the dialog and returns the way taken (Quit when it is closed).
FirstStartChoice askFirstStart(Questions &questions, const QString &unitsDir,
                               const QString &gameGuess, QWidget *parent = nullptr);

// The bundled sample units of this program (a folder holding Units), or ""
// when none is found.
QString bundledSampleFolder();
