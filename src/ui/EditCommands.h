#pragma once

#include "ui/UnitPanelState.h"

#include <QByteArray>
#include <QString>
#include <QUndoCommand>
#include <functional>
#include <vector>

struct Definitions;
class UnitColumn;

// The steps of Edit > Undo and Redo. Each keeps the unit's index and the
// stored numbers before and after, so undo and redo give back exactly what
// was there. A command is pushed once its change has been made: its first
// redo does nothing. Whether the profile then differs from its saved state
// is the undo stack's clean state, not the steps' business.

// One unit's Weight or Limit, changed in its panel. Undo and redo write the
// record and show it in the unit's panel if one is in the column.
class UnitValueCommand : public QUndoCommand {
public:
    UnitValueCommand(Definitions &defs, UnitColumn &column, const UnitValueEdit &edit);

    void undo() override;
    void redo() override;

    const UnitValueEdit &edit() const { return m_edit; }

private:
    void apply(float value);

    Definitions &m_defs;
    UnitColumn &m_column;
    UnitValueEdit m_edit;
    bool m_pushed = true;
};

// Weight, Limit and Include of every unit, and the parent AIs: what the
// commands that change many units at once (Build Set, Randomize, Merge) may
// change.
struct CatalogueSnapshot {
    struct Values {
        float weight = 0;
        float limit = 0;
        bool include = false;
    };
    explicit CatalogueSnapshot(const Definitions &defs);
    std::vector<Values> units; // 1-based, as Units
    QByteArray parentAIs;
};

// A command that changed many units at once. It keeps only the units whose
// values differ between the snapshot taken before and the catalogue now.
// Undo and redo write them back and refresh the column.
class CatalogueCommand : public QUndoCommand {
public:
    CatalogueCommand(const QString &text, Definitions &defs, const CatalogueSnapshot &before,
                     std::function<void()> refresh);

    // False when no unit's values changed (nothing worth a step).
    bool changesUnits() const { return !m_changes.empty(); }

    void undo() override;
    void redo() override;

private:
    struct Change {
        int unit = 0;
        CatalogueSnapshot::Values before;
        CatalogueSnapshot::Values after;
    };
    void apply(bool after);

    Definitions &m_defs;
    std::vector<Change> m_changes;
    QByteArray m_parentsBefore;
    QByteArray m_parentsAfter;
    std::function<void()> m_refresh;
    bool m_pushed = true;
};

// Shows a unit's stored Weight (or Limit) again in the column's panels that
// show it; a unit not shown has only its record.
void showStoredInColumn(UnitColumn &column, int unit, bool weight);

// Shows the records again in the panels of the units marked (by index into
// Units) after their values or Include changed from outside the panels.
void showRecordsInColumn(UnitColumn &column, const std::vector<char> &units);

// The menu item's words for a step: "Weight of Pikeman" (an ampersand in a
// unit's name shows as one, not as an access key).
QString unitValueStepText(const QByteArray &unitName, bool weight);
