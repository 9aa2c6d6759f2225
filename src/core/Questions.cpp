/*
 * Hands a URL to the desktop through Questions and, when that fails, beeps and names the target in
 * a message, a local file by its native path.
 */
#include "core/Questions.h"

#include <QCoreApplication>
#include <QDir>

bool openOrReport(Questions &questions, const QUrl &url)
{
    if (questions.openUrl(url))
        return true;
    questions.beep();
    const QString target =
        url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    questions.message(
        QCoreApplication::translate("Questions", "Nothing on this system could open '%1'.")
            .arg(target),
        Questions::Buttons::Ok, Questions::Icon::Exclamation);
    return false;
}
