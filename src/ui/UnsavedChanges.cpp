/*
 * Tells whether there is something to save from two sources: the undo stack's clean state and a
 * count of changes without a step. publish() joins them, writes the answer to m_defs.Modified and
 * signals only when it turns.
 */
#include "ui/UnsavedChanges.h"

#include "core/Definitions.h"

#include <QUndoStack>
#include <utility>

UnsavedChanges::UnsavedChanges(Definitions &defs, QUndoStack &undo, QObject *parent)
    : QObject(parent), m_defs(defs), m_undo(undo), m_published(defs.Modified)
{
    if (defs.Modified)
        ++m_otherChanges;
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this] { publish(); });
}

bool UnsavedChanges::modified()
{
    publish();
    return m_published;
}

void UnsavedChanges::changedOutsideSteps()
{
    ++m_otherChanges;
    publish();
}

void UnsavedChanges::markUnchanged()
{
    m_undo.setClean();
    m_otherChanges = 0;
    m_defs.Modified = false;
    publish();
}

void UnsavedChanges::stepFollows()
{
    // Putting back the published value keeps publish() from counting the flag as a change without
    // a step.
    m_defs.Modified = m_published;
}

void UnsavedChanges::takeInFlag()
{
    publish();
}

void UnsavedChanges::publish()
{
    if (m_defs.Modified && !m_published)
        ++m_otherChanges;
    const bool now = !m_undo.isClean() || m_otherChanges > 0;
    m_defs.Modified = now;
    if (now == std::exchange(m_published, now))
        return;
    Q_EMIT modifiedChanged(now);
}
