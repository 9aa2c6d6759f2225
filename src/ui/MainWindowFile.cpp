#include "ui/MainWindow.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "core/TextRules.h"
#include "profiles/AiProfileReader.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/ProfileFormat.h"
#include "profiles/ProfileShape.h"
#include "ui/FileDialogs.h"
#include "ui/SettingsDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QUndoStack>
#include <QUrl>

namespace {

enum class SaveOutcome { Saved, Cancelled, Failed };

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

// File > Save: the dialog, the writer, LastDir. The close question and New
// need to know whether the profile really was saved.
SaveOutcome saveCommand(MainWindow &main)
{
    Definitions &defs = main.defs();
    // The one filter: the game, Open and Merge see only "*.txt" files.
    int chosen = 0;
    QString proposed = fromCp1252(defs.identity.name);
    if (!proposed.isEmpty() && !proposed.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
        proposed += QStringLiteral(".txt");
    const QString path = main.questions().saveFileName(
        QStringLiteral("Save"), main.cdlMainInitDir, proposed,
        {QStringLiteral("AI Text Files (*.txt)")}, QStringLiteral("txt"), &chosen);
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    defs.Modified = true;
    const Result saved = saveDisabled(main, path);
    storeLastDir(main.settings(), path);
    if (!saved) {
        main.questions().message(saved.error, Questions::Buttons::Ok, Questions::Icon::Critical);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

// The close question, for the close request and New. False: stop (Cancel,
// or a save that was cancelled or failed); Modified then stays set.
bool offerToSave(MainWindow &main)
{
    Definitions &defs = main.defs();
    if (!defs.Modified)
        return true;
    defs.Modified = false;
    const Questions::Answer answer = main.questions().message(
        QStringLiteral("Save Changes to ") + fromCp1252(defs.identity.caption) +
            QStringLiteral(" now?"),
        Questions::Buttons::YesNoCancel, Questions::Icon::Question, QStringLiteral("Save"));
    if (answer == Questions::Answer::Cancel) {
        defs.Modified = true;
        return false;
    }
    if (answer == Questions::Answer::Yes && saveCommand(main) != SaveOutcome::Saved) {
        defs.Modified = true;
        return false;
    }
    return true;
}

} // namespace

void MainWindow::mnuFileNew_Click()
{
    if (!offerToSave(*this))
        return;
    m_defs.ParentAIs.clear();
    m_defs.identity.name = "New";
    settingsDialog().setNewMode(true);
    mnuViewSettings_Click();
    // OK has reset every unit: nothing before it can be undone.
    if (settingsDialog().result() == QDialog::Accepted)
        m_undo->clear();
    refreshView();
}

void MainWindow::mnuFileOpen_Click()
{
    QString path;
    ProfileFormat format = ProfileFormat::AiText;
    if (const Result chosen = chooseProfile(m_questions, cdlMainInitDir, &path, &format); !chosen) {
        m_questions.message(chosen.error, Questions::Buttons::Ok, Questions::Icon::Critical);
        return;
    }
    if (!path.isEmpty())
        openProfile(path, format);
}

void MainWindow::openProfile(const QString &path, ProfileFormat format)
{
    // The next Open or Save starts where this one ended.
    cdlMainInitDir = QFileInfo(path).absolutePath();
    m_defs.Modified = true;

    setEnabled(false);
    m_progress.show();
    const Result read = readProfile(m_defs, path, format, false, m_progress);
    if (read) {
        // Every unit now holds the profile's values.
        m_undo->clear();
        setAiName(m_defs.identity.caption);
        refreshView();
    }
    m_progress.close();
    setEnabled(true);
    activateWindow();
    if (!read)
        m_questions.message(read.error, Questions::Buttons::Ok, Questions::Icon::Critical);
    storeLastDir(m_settings, path);
    if (read)
        profileOpened(path, format);
    // Read as any file is, but a file without a single line a profile holds
    // was most likely opened by mistake.
    if (const QString note = read ? notAProfileNote(path) : QString(); !note.isEmpty())
        m_questions.message(note, Questions::Buttons::Ok, Questions::Icon::Exclamation);
}

void MainWindow::mnuFileSave_Click()
{
    saveCommand(*this);
}

void MainWindow::mnuFileExit_Click()
{
    close();
}

void MainWindow::mnuViewExternal_Click()
{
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
    return offerToSave(*this);
}
