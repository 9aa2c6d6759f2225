#include "ui/MainWindow.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/Questions.h"
#include "profiles/ProfileDiff.h"
#include "profiles/ProfileFormat.h"
#include "ui/CompareDialog.h"
#include "ui/EditCommands.h"
#include "ui/FileDialogs.h"

#include <QFileInfo>
#include <QUndoStack>

void MainWindow::mnuFileCompare_Click()
{
    QString path;
    ProfileFormat format = ProfileFormat::AiText;
    if (!chooseOtherProfile(&path, &format))
        return;

    // A copy of the catalogue and the options takes the other profile as
    // Open would, its build-set file too; the window's records, merge table
    // and AI name stay as they are. Nothing reads parents from a file.
    auto other = std::make_unique<Definitions>(m_defs);
    other->MergeUnits.assign(1, UnitRecord());
    other->ParentAIs.clear();
    setEnabled(false);
    m_progress.show();
    const Result read = readProfile(*other, path, format, false, m_progress);
    m_progress.close();
    setEnabled(true);
    activateWindow();
    storeLastDir(m_settings, path);
    if (!read) {
        m_questions.message(read.error, Questions::Buttons::Ok, Questions::Icon::Exclamation);
        return;
    }

    if (!m_compare) {
        m_compare = new CompareDialog(m_defs, this);
        m_compare->takeTheirs = [this](const std::vector<ProfileDifference> &chosen,
                                       const Definitions &theirs) {
            const CatalogueSnapshot before(m_defs);
            takeDifferences(m_defs, theirs, chosen);
            pushCatalogueStep(tr("Take Theirs"), before);
            refreshView();
            m_compare->refresh();
        };
        // Every edit, undo and redo may change what differs.
        // The dialog itself, not this window, is captured: the stack also
        // signals while the window's children are being destroyed.
        CompareDialog *dialog = m_compare;
        connect(m_undo, &QUndoStack::indexChanged, dialog, [dialog] {
            if (dialog->isVisible())
                dialog->refresh();
        });
    }
    m_compare->compareWith(path, std::move(other));
    m_compare->show();
    m_compare->raise();
    m_compare->activateWindow();
}
