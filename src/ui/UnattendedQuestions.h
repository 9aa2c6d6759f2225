#pragma once

#include "ui/DialogQuestions.h"

// For a run without a person (a check of an installation): shows nothing,
// writes each message to standard error and takes the answer that does
// nothing (Cancel, No), cancels every dialog. Programs and documents still start.
class UnattendedQuestions : public DialogQuestions {
public:
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    bool inputText(const QString &prompt, const QString &title, const QString &initial,
                   QString *answer) override;
    QString openFileName(const QString &title, const QString &folder, const QStringList &filters,
                         int *selectedFilter) override;
    QString saveFileName(const QString &title, const QString &folder, const QString &proposedName,
                         const QStringList &filters, const QString &defaultSuffix,
                         int *selectedFilter) override;
    QString folderName(const QString &title, const QString &folder) override;
};
