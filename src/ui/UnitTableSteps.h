#pragma once

#include <QString>
#include <functional>
#include <vector>

class QUndoStack;
class UnitColumn;
struct Definitions;

// The unit table's changes of many units as undo steps: each change is one
// step of the kind Build Set and Randomize make (a catalogue command), and
// its undo and redo show the units again in the column's panels and in the
// table.
class UnitTableSteps {
public:
    UnitTableSteps(Definitions &defs, QUndoStack &undo, UnitColumn &column,
                   std::function<void()> showInTable);

    // Runs change (which returns how many units it changed) on units, and
    // pushes one step named text when it changed any. Returns that count.
    int run(const QString &text, const std::vector<int> &units,
            const std::function<int(Definitions &, const std::vector<int> &)> &change);

private:
    Definitions &m_defs;
    QUndoStack &m_undo;
    UnitColumn &m_column;
    std::function<void()> m_showInTable;
};

// A step's words as the menus take them: the plain text, a line break, and
// the text with any ampersand of a unit's name doubled.
QString unitTableStepText(const QString &pattern, const QByteArray &unitName);
