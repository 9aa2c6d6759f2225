/*
 * Puts the program's questions to the user through widgets, behind the Questions interface, so
 * code that asks needs no widget headers. The parent widget may come with the constructor or later
 * through setParent, which lets the object exist before any window does.
 */
#pragma once

#include "core/Questions.h"

class QWidget;

// The questions as real dialogs, message boxes and desktop actions.
class DialogQuestions : public Questions {
public:
    explicit DialogQuestions(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    bool inputText(const QString &prompt, const QString &title, const QString &initial,
                   QString *answer) override;
    QString openFileName(const QString &title, const QString &folder, const QStringList &filters,
                         int *selectedFilter) override;
    QString saveFileName(const QString &title, const QString &folder, const QString &proposedName,
                         const QStringList &filters, const QString &defaultSuffix,
                         int *selectedFilter) override;
    QString folderName(const QString &title, const QString &folder) override;
    bool openUrl(const QUrl &url) override;
    void beep() override;
    bool startProgram(const QString &program, const QStringList &arguments) override;

private:
    // Not owned. Nothing here resets it, so when the widget goes first, setParent must replace the
    // pointer before the next use.
    QWidget *m_parent = nullptr;
};
