/*
 * Puts changes to single units and to the whole catalogue on the undo stack, and opens the boxes
 * for merging and finding. Randomize and Merge take one path: a CatalogueSnapshot is made, m_defs
 * is changed in place, pushCatalogueStep turns the difference into a step, and refreshView shows
 * the result. The snapshot must come before the change, or there is no difference left to undo.
 */
#include "ui/MainWindow.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/Questions.h"
#include "core/Randomize.h"
#include "core/SettingsStore.h"
#include "profiles/ProfileFormat.h"
#include "ui/BusyCursor.h"
#include "ui/CategoryView.h"
#include "ui/EditCommands.h"
#include "ui/FileDialogs.h"
#include "ui/FindUnitDialog.h"
#include "ui/MergeDialog.h"
#include "ui/UnsavedChanges.h"

#include <QFileInfo>
#include <QUndoStack>

void MainWindow::recordEdits()
{
    m_view->column().edited = [this](const UnitValueEdit &edit) {
        // QUndoStack::push runs the command's redo at once, so m_changes has to hear of the step
        // first.
        m_changes->stepFollows();
        m_undo->push(new UnitValueCommand(m_defs, m_view->column(), edit));
    };
}

void MainWindow::pushCatalogueStep(const QString &text, const CatalogueSnapshot &before)
{
    // Built before it is known to be needed, as the command itself tells whether a unit changed.
    // One that is not pushed is freed here; a pushed one belongs to the stack.
    auto step = std::make_unique<CatalogueCommand>(text, m_defs, before, [this] { refreshView(); });
    if (step->changesUnits())
        m_undo->push(step.release());
    else if (before.parentAIs != m_defs.ParentAIs)
        m_changes->changedOutsideSteps(); // saved too, though no step
}

void MainWindow::mnuViewRandomize_Click()
{
    if (m_questions.message(tr("This will overwrite current weights and limits.  "
                               "Continue?"),
                            Questions::Buttons::YesNo, Questions::Icon::Question,
                            tr("Random")) != Questions::Answer::Yes)
        return;
    const CatalogueSnapshot before(m_defs);
    {
        BusyCursor busy;
        randomizeUnits(m_defs);
    }
    pushCatalogueStep(tr("Randomize"), before);
    refreshView();
}

// False covers both a failed choice, already reported here, and an empty path; callers just
// return.
bool MainWindow::chooseOtherProfile(QString *path, ProfileFormat *format)
{
    if (const Result chosen = chooseProfile(m_questions, cdlMainInitDir, path, format); !chosen) {
        m_questions.message(chosen.error, Questions::Buttons::Ok, Questions::Icon::Exclamation);
        return false;
    }
    if (path->isEmpty())
        return false;
    cdlMainInitDir = QFileInfo(*path).absolutePath();
    return true;
}

void MainWindow::mnuFileMerge_Click()
{
    QString path;
    ProfileFormat format = ProfileFormat::AiText;
    if (!chooseOtherProfile(&path, &format))
        return;

    setEnabled(false);
    m_progress.show();
    const Result read = readProfile(m_defs, path, format, true, m_progress);
    m_progress.close();
    if (!read) {
        // Nothing was read: no dialog, no parent name, the catalogue as it was.
        setEnabled(true);
        m_questions.message(read.error, Questions::Buttons::Ok, Questions::Icon::Exclamation);
        storeLastDir(m_settings, path);
        return;
    }

    // Taken after the read, so that the step covers only what the dialog does; the dialog merges
    // into m_defs before exec returns.
    const CatalogueSnapshot before(m_defs);
    MergeDialog dialog(m_defs, m_progress, m_defs.identity.caption, this);
    const bool merged = dialog.exec() == QDialog::Accepted;
    pushCatalogueStep(tr("Merge"), before);
    refreshView();
    setEnabled(true);
    activateWindow();

    storeLastDir(m_settings, path);
    if (merged)
        m_questions.message(tr("Merge complete"), Questions::Buttons::Ok,
                            Questions::Icon::Information, tr("Merge"));
}

void MainWindow::mnuEditFind_Click()
{
    // Made on first use and kept, owned by this window; later calls present the same box.
    if (!m_find) {
        m_find = new FindUnitDialog(m_defs, this);
        m_find->showUnit = [this](int unit) { return showUnit(unit); };
    }
    m_find->present();
}
