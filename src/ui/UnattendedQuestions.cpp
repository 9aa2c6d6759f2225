/*
 * Each override returns at once with a fixed result, so no caller waits for input, and only
 * message() leaves a trace.
 */
#include "ui/UnattendedQuestions.h"

#include <cstdio>

Questions::Answer UnattendedQuestions::message(const QString &text, Buttons buttons, Icon,
                                               const QString &title)
{
    // The temporaries behind qPrintable live until the call ends, so both pointers stay valid
    // while printing.
    std::fprintf(stderr, "%s: %s\n",
                 qPrintable(title.isEmpty() ? QStringLiteral("Quarnel") : title), qPrintable(text));
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::SaveSaveAsCancel:
        return Answer::Cancel;
    // Without a Cancel button, No is the declining answer.
    case Buttons::YesNo:
        return Answer::No;
    }
    return Answer::Cancel;
}

bool UnattendedQuestions::inputText(const QString &, const QString &, const QString &, QString *)
{
    // The answer pointer is left unwritten, so callers must test the result first, as
    // UnitPanel::lblWeight_DblClick does.
    return false;
}

QString UnattendedQuestions::openFileName(const QString &, const QString &, const QStringList &,
                                          int *)
{
    return QString();
}

QString UnattendedQuestions::saveFileName(const QString &, const QString &, const QString &,
                                          const QStringList &, const QString &, int *)
{
    // An empty name stands for a cancelled dialog; the filter index is not set.
    return QString();
}

QString UnattendedQuestions::folderName(const QString &, const QString &)
{
    return QString();
}
