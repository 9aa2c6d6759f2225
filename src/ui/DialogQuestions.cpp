/*
 * Puts the program's questions to the user through Qt's standard dialogs, and passes links, beeps
 * and program starts to the desktop. The dialog calls block until the user answers, and their
 * results come back as plain values: an Answer, a bool or a path, with an empty path for a
 * cancelled file or folder dialog. Filters travel as indexes into the caller's list, read before
 * the dialog opens and written back afterwards.
 */
#include "ui/DialogQuestions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>

Questions::Answer DialogQuestions::message(const QString &text, Buttons buttons, Icon icon,
                                           const QString &title)
{
    QMessageBox box(m_parent);
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Quarnel") : title);
    box.setText(text);
    switch (icon) {
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    // Save and Save As are relabelled Yes and No buttons, so the caller gets Answer::Yes for Save
    // and Answer::No for Save As. The buttons exist only once setStandardButtons has run. Cancel
    // is the default, so a stray Enter writes nothing.
    case Buttons::SaveSaveAsCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.button(QMessageBox::Yes)->setText(QObject::tr("&Save"));
        box.button(QMessageBox::No)->setText(QObject::tr("Save &As..."));
        box.setDefaultButton(QMessageBox::Cancel);
        break;
    }
    // Closing the box counts as its escape button: Cancel where there is one, No in a YesNo box,
    // Ok when it stands alone.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

bool DialogQuestions::inputText(const QString &prompt, const QString &title, const QString &initial,
                                QString *answer)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, initial, &ok);
    // After a cancel *answer keeps its old value. An empty text confirmed with OK still returns
    // true.
    if (ok && answer)
        *answer = text;
    return ok;
}

QString DialogQuestions::openFileName(const QString &title, const QString &folder,
                                      const QStringList &filters, int *selectedFilter)
{
    // value() yields an empty string for an index outside the list, which leaves the choice of
    // filter to the dialog.
    QString chosen = filters.value(selectedFilter ? *selectedFilter : 0);
    const QString name = QFileDialog::getOpenFileName(m_parent, title, folder,
                                                      filters.join(QStringLiteral(";;")), &chosen);
    // indexOf gives -1 for a filter not in the list, and max turns that into 0, the first one.
    // This runs after a cancel too, unlike in saveFileName.
    if (selectedFilter)
        *selectedFilter = std::max(0, int(filters.indexOf(chosen)));
    return name;
}

QString DialogQuestions::saveFileName(const QString &title, const QString &folder,
                                      const QString &proposedName, const QStringList &filters,
                                      const QString &defaultSuffix, int *selectedFilter)
{
    // A folder "/p" and a name "a.txt" start the dialog at "/p/a.txt", so it opens in the folder
    // with the name filled in.
    const QString start = proposedName.isEmpty() ? folder : QDir(folder).filePath(proposedName);
    QFileDialog dialog(m_parent, title, start, filters.join(QStringLiteral(";;")));
    dialog.setObjectName(QStringLiteral("cdlMain"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog's own replace question then sees the name with its suffix.
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectNameFilter(filters.value(selectedFilter ? *selectedFilter : 0));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Reached only after an accepted dialog, so a cancel leaves the caller's filter index alone.
    if (selectedFilter)
        *selectedFilter = std::max(0, int(filters.indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().value(0);
}

bool DialogQuestions::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

void DialogQuestions::beep()
{
    QApplication::beep();
}

QString DialogQuestions::folderName(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(m_parent, title, folder);
}

// True means only that the program started; it runs on independently and its exit code is not seen
// here.
bool DialogQuestions::startProgram(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}
