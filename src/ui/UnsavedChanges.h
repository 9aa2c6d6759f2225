#pragma once

#include <QObject>

struct Definitions;
class QUndoStack;

// Whether the profile holds changes a save would write: the undo steps
// since the saved state, and the changes made outside them (the AI name and
// author, a value a column build or a panel stores in its slider's steps).
// Definitions::Modified mirrors it, so the panels' own "changed" flag is
// taken in as a change outside the steps.
class UnsavedChanges : public QObject {
    Q_OBJECT
public:
    UnsavedChanges(Definitions &defs, QUndoStack &undo, QObject *parent = nullptr);

    bool modified();

    // A change that is no undo step.
    void changedOutsideSteps();

    // The profile counts as unchanged from here: saved, opened, started
    // afresh, or its changes given up. Undoing back to here makes it
    // unchanged again.
    void markUnchanged();

    // Before an undo step is pushed for a change the panel flagged: the
    // flag is the step's, not a change of its own.
    void stepFollows();

    // Takes in a flag that a panel set without a step.
    void takeInFlag();

Q_SIGNALS:
    void modifiedChanged(bool modified);

private:
    void publish();

    Definitions &m_defs;
    QUndoStack &m_undo;
    int m_otherChanges = 0; // since the saved state
    bool m_published = false;
};
