/*
 * Runs the File menu: starting, opening and saving a profile, the recent files, the title and the
 * question before unsaved work is lost. New, Open and a recent file first pass offerToSave, as
 * does Form_QueryUnload. Reads end in openProfile and saves of the current file in writeProfile;
 * on success both set m_file, mark the profile unchanged and renew the recent menu and the title,
 * so that these stay in step. A failed read or save leaves m_file pointing at the same file.
 */
#include "ui/MainWindow.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "core/TextRules.h"
#include "profiles/AiProfileReader.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileFormat.h"
#include "profiles/ProfileShape.h"
#include "ui/CurrentFile.h"
#include "ui/FileDialogs.h"
#include "ui/RecentFiles.h"
#include "ui/SettingsDialog.h"
#include "ui/UnsavedChanges.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QUndoStack>
#include <QUrl>

namespace {

// saveAiProfile with the main window disabled; the writer shows and closes the
// progress window.
Result saveDisabled(MainWindow &main, const QString &path)
{
    main.setEnabled(false);
    const Result saved = saveAiProfile(main.defs(), path, main.progress());
    main.setEnabled(true);
    main.activateWindow();
    return saved;
}

// An empty name stays empty and an ending in any case is kept: "New" becomes "New.txt", "a.TXT"
// stays.
QString withTxt(QString name)
{
    if (!name.isEmpty() && !name.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        name += QStringLiteral(".txt");
    return name;
}

QString lines(int n)
{
    return n == 1 ? MainWindow::tr("1 line") : MainWindow::tr("%1 lines").arg(n);
}

// A file name as a menu item's text: an ampersand shows as one.
QString menuText(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// True means that the caller may drop the current profile.
bool MainWindow::offerToSave()
{
    if (!m_changes->modified())
        return true;
    const Questions::Answer answer =
        m_questions.message(tr("Save Changes to %1 now?").arg(fromCp1252(m_defs.identity.caption)),
                            Questions::Buttons::YesNoCancel, Questions::Icon::Question, tr("Save"));
    if (answer == Questions::Answer::Cancel)
        return false;
    // No goes on without saving; after Yes, a save that fails or is cancelled counts as a refusal,
    // so the profile is kept.
    return answer != Questions::Answer::Yes || saveCurrent();
}

void MainWindow::mnuFileNew_Click()
{
    if (!offerToSave())
        return;
    // Emptied before the dialog runs; the old list is kept only to see below whether it differed.
    const QByteArray parents = std::exchange(m_defs.ParentAIs, QByteArray());
    m_defs.identity.name = "New";
    settingsDialog().setNewMode(true);
    mnuViewSettings_Click();
    refreshView();
    if (settingsDialog().result() == QDialog::Accepted) {
        // OK has reset every unit: nothing before it can be undone, and the
        // fresh profile belongs to no file yet.
        m_undo->clear();
        *m_file = CurrentFile();
        m_changes->markUnchanged();
        updateTitle();
    } else if (parents != m_defs.ParentAIs) {
        // Parents are saved but are no undo step, so without OK a change to them has to be flagged
        // apart.
        m_changes->changedOutsideSteps();
    }
}

void MainWindow::mnuFileOpen_Click()
{
    QString path;
    ProfileFormat format = ProfileFormat::AiText;
    if (const Result chosen = chooseProfile(m_questions, cdlMainInitDir, &path, &format); !chosen) {
        m_questions.message(chosen.error, Questions::Buttons::Ok, Questions::Icon::Critical);
        return;
    }
    // The question about unsaved changes comes only once a file is picked.
    if (!path.isEmpty())
        openAfterQuestion(path, format);
}

void MainWindow::openAfterQuestion(const QString &path, ProfileFormat format)
{
    if (offerToSave())
        openProfile(path, format);
}

void MainWindow::openProfile(const QString &path, ProfileFormat format)
{
    // The next Open or Save starts where this one ended.
    cdlMainInitDir = QFileInfo(path).absolutePath();

    setEnabled(false);
    m_progress.show();
    // The record spares the findings a second read of the file.
    ProfileRecord record;
    const Result read = readProfileRecorded(m_defs, path, format, m_progress, &record);
    if (read) {
        // Every unit now holds the profile's values.
        m_undo->clear();
        setAiName(m_defs.identity.caption);
        refreshView();
        *m_file = CurrentFile{QFileInfo(path).absoluteFilePath(), format};
        m_changes->markUnchanged();
        // m_file->path is absolute by now, so the entry does not depend on the working folder.
        addRecentFile(m_settings, RecentFile{m_file->path, format});
        fillRecentMenu();
        updateTitle();
    }
    // Closed only now, so that the progress window also covers the rebuild of the view.
    m_progress.close();
    setEnabled(true);
    activateWindow();
    if (!read)
        m_questions.message(read.error, Questions::Buttons::Ok, Questions::Icon::Critical);
    storeLastDir(m_settings, path);
    if (!read)
        return;
    profileOpened(path, format, record);
    // Read as any file is, but a file without a single line a profile holds
    // was most likely opened by mistake.
    if (holdsNoProfileLine(record.text))
        m_questions.message(notAProfileMessage(displayPath(path)), Questions::Buttons::Ok,
                            Questions::Icon::Exclamation);
}

void MainWindow::mnuFileSave_Click()
{
    saveCurrent();
}

void MainWindow::mnuFileSaveAs_Click()
{
    saveAs(tr("Save As"));
}

// True only if the profile has been written; offerToSave relies on that.
bool MainWindow::saveCurrent()
{
    CurrentFile &file = *m_file;
    if (!file.savesInPlace())
        return saveAs(tr("Save"));
    // Asked only if something would be lost: with dropped 2 and changed 1 the text speaks of "2
    // lines" and "1 line".
    if (!file.lossAccepted && file.dropped + file.changed > 0) {
        const Questions::Answer answer = m_questions.message(
            tr("Saving '%1' in place would drop %2 and change %3 of it; "
               "File > Check Profile... lists them.\n\n"
               "Save over it, or save it under another name?")
                .arg(QFileInfo(file.path).fileName(), lines(file.dropped), lines(file.changed)),
            Questions::Buttons::SaveSaveAsCancel, Questions::Icon::Exclamation, tr("Save"));
        if (answer == Questions::Answer::No)
            return saveAs(tr("Save As"));
        if (answer != Questions::Answer::Yes)
            return false;
        // Set before the write: if that fails, the next Save does not ask again. A write that
        // succeeds replaces the whole CurrentFile.
        file.lossAccepted = true;
    }
    return writeProfile(file.path);
}

bool MainWindow::saveAs(const QString &title)
{
    // The one filter: the game, Open and Merge see only "*.txt" files.
    QString folder = cdlMainInitDir;
    // Stands only while there is no file, as "New.txt" for the name "New"; otherwise the file's
    // own folder and name take over below.
    QString proposed = withTxt(fromCp1252(m_defs.identity.name));
    if (!m_file->isNone()) {
        const QFileInfo current(m_file->path);
        folder = current.absolutePath();
        // A file that cannot be saved in place keeps its name up to the last dot: "a.b.dat" is
        // proposed as "a.b.txt".
        proposed = m_file->savesInPlace() ? current.fileName()
                                          : current.completeBaseName() + QStringLiteral(".txt");
    }
    int chosen = 0;
    const QString path =
        m_questions.saveFileName(title, folder, proposed, {QStringLiteral("AI Text Files (*.txt)")},
                                 QStringLiteral("txt"), &chosen);
    if (path.isEmpty())
        return false;
    return writeProfile(path);
}

bool MainWindow::writeProfile(const QString &path)
{
    const Result saved = saveDisabled(*this, path);
    storeLastDir(m_settings, path);
    if (!saved) {
        m_questions.message(saved.error, Questions::Buttons::Ok, Questions::Icon::Critical);
        return false;
    }
    // The file now holds what Quarnel writes: a later save loses nothing.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    *m_file = CurrentFile{absolute, ProfileFormat::AiText};
    m_changes->markUnchanged();
    // Takes absolute, not path: on a save in place, path refers to m_file->path itself, which the
    // assignment above has just replaced.
    addRecentFile(m_settings, RecentFile{absolute, ProfileFormat::AiText});
    fillRecentMenu();
    updateTitle();
    return true;
}

// Rebuilt from the settings each time, so a change to the stored list must be followed by a call
// of this.
void MainWindow::fillRecentMenu()
{
    mnuFileRecent->clear();
    const std::vector<RecentFile> files = readRecentFiles(m_settings);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const RecentFile file = files[i];
        // The path and the label go in with one arg call, which fills %2 and %3 together; a "%3"
        // inside a file name is thus left alone.
        QAction *a = mnuFileRecent->addAction(
            QStringLiteral("&%1 %2 (%3)")
                .arg(i + 1)
                .arg(menuText(QDir::toNativeSeparators(file.path)), formatLabel(file.format)));
        a->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i + 1));
        // file is captured by value, since files ends with this method while the action lives on.
        connect(a, &QAction::triggered, this, [this, file] { openRecent(file.path, file.format); });
    }
    if (files.empty()) {
        QAction *none = mnuFileRecent->addAction(tr("No recent files"));
        none->setObjectName(QStringLiteral("mnuFileRecentNone"));
        none->setEnabled(false);
    }
    mnuFileRecent->addSeparator();
    QAction *clear = mnuFileRecent->addAction(tr("&Clear List"));
    clear->setObjectName(QStringLiteral("mnuFileRecentClear"));
    clear->setEnabled(!files.empty());
    connect(clear, &QAction::triggered, this, [this] {
        writeRecentFiles(m_settings, {});
        fillRecentMenu();
    });
}

void MainWindow::openRecent(const QString &path, ProfileFormat format)
{
    // A folder of that name counts as gone too. The check comes before offerToSave, so a missing
    // file raises no question about saving.
    if (!QFileInfo(path).isFile()) {
        removeRecentFile(m_settings, path);
        fillRecentMenu();
        m_questions.message(tr("'%1' is no longer there; it is taken off the recent "
                               "files.")
                                .arg(QDir::toNativeSeparators(path)),
                            Questions::Buttons::Ok, Questions::Icon::Exclamation);
        return;
    }
    openAfterQuestion(path, format);
}

void MainWindow::updateTitle()
{
    // The platform adds the program's name after the title.
    if (m_file->isNone()) {
        setWindowFilePath(QString());
        setWindowTitle(fromCp1252(m_defs.identity.caption) + QStringLiteral("[*]"));
    } else {
        // Qt makes the title from the file path only while no title is set, so the title is
        // cleared first.
        setWindowTitle(QString());
        setWindowFilePath(m_file->path);
    }
    setWindowModified(m_defs.Modified);
}

void MainWindow::mnuFileExit_Click()
{
    close();
}

void MainWindow::mnuViewExternal_Click()
{
    // ProgramDir must end with a separator, as the name is added directly. m_file and the change
    // mark are left alone: this is a copy to look at, not a save of the current file.
    const QString path = m_defs.ProgramDir + QStringLiteral("AI.txt");
    const Result saved = saveDisabled(*this, path);
    if (!saved) {
        // Never show a stale AI.txt as if it were the current profile.
        m_questions.message(saved.error, Questions::Buttons::Ok, Questions::Icon::Critical);
        return;
    }
    openOrReport(m_questions, QUrl::fromLocalFile(path));
}

bool MainWindow::Form_QueryUnload()
{
    if (!offerToSave())
        return false;
    // Saved, or given up with No: nothing is left to ask about.
    m_changes->markUnchanged();
    return true;
}
