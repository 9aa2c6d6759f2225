/*
 * Makes changes to the catalogue's stored values undoable and brings the panels in the column back
 * in line with the records. A single-value step writes one record and then refreshes the panels of
 * that unit. A catalogue step compares a snapshot with the present records when it is built, keeps
 * the differences, and leaves the refresh to a callback. Both steps address units by index and
 * check that index whenever they are applied.
 */
#include "ui/EditCommands.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "ui/UnitColumn.h"
#include "ui/UnitPanel.h"

#include <QCoreApplication>
#include <cstring>
#include <utility>

namespace {

// Compares the bits, not the values: a NaN equals an identical NaN and so makes no false change,
// while 0.0 and -0.0 count as different, so undo can restore the exact number.
bool sameNumber(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameValues(const CatalogueSnapshot::Values &a, const CatalogueSnapshot::Values &b)
{
    return sameNumber(a.weight, b.weight) && sameNumber(a.limit, b.limit) && a.include == b.include;
}

} // namespace

QString unitValueStepText(const QByteArray &unitName, bool weight)
{
    const QString name = fromCp1252(unitName);
    const QString plain = weight ? QCoreApplication::translate("EditCommands", "Weight of %1")
                                 : QCoreApplication::translate("EditCommands", "Limit of %1");
    // Before the line break: the plain text; after it: the menu item's.
    QString menu = name;
    // QUndoCommand splits its text at the line break. For a unit named "A&B" the result is "Weight
    // of A&B", the break, then "Weight of A&&B", which a menu draws with one ampersand.
    menu.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return plain.arg(name) + QLatin1Char('\n') + plain.arg(menu);
}

UnitValueCommand::UnitValueCommand(Definitions &defs, UnitColumn &column, const UnitValueEdit &edit)
    : m_defs(defs), m_column(column), m_edit(edit)
{
    // Valid units run from 1 to Units.size() - 1; with any other index the step's text has an
    // empty name.
    const QByteArray name = edit.unit >= 1 && std::size_t(edit.unit) < defs.Units.size()
                                ? defs.Units[std::size_t(edit.unit)].Name
                                : QByteArray();
    setText(unitValueStepText(name, edit.weight));
}

void UnitValueCommand::undo()
{
    apply(m_edit.before);
}

void UnitValueCommand::redo()
{
    // QUndoStack::push calls redo at once. m_pushed starts true and is cleared by that call, so
    // later calls get past this line.
    if (std::exchange(m_pushed, false))
        return; // the panel made the change already
    apply(m_edit.after);
}

void UnitValueCommand::apply(float value)
{
    if (m_edit.unit < 1 || std::size_t(m_edit.unit) >= m_defs.Units.size())
        return;
    UnitRecord &u = m_defs.Units[std::size_t(m_edit.unit)];
    (m_edit.weight ? u.Weight : u.Limit) = value;
    // Must follow the write, because the panels are told to show what is stored.
    showStoredInColumn(m_column, m_edit.unit, m_edit.weight);
}

void showStoredInColumn(UnitColumn &column, int unit, bool weight)
{
    // Only the panels in the column exist; a unit not shown has its record.
    for (std::size_t i = 0; i < column.size(); ++i) {
        UnitPanelState &panel = column[i];
        if (int(panel.UnitIndex()) != unit)
            continue;
        panel.showStored(weight);
        // The panel's state is updated even when no widget is bound to it; only the repaint
        // depends on the widget.
        if (UnitPanel *w = column.boundWidget(int(i)))
            w->sync();
    }
}

void showRecordsInColumn(UnitColumn &column, const std::vector<char> &units)
{
    for (std::size_t i = 0; i < column.size(); ++i) {
        UnitPanelState &panel = column[i];
        const int unit = panel.UnitIndex();
        // The marks may be shorter than the catalogue: a unit beyond their end counts as unmarked.
        if (!panel.shown || unit < 1 || std::size_t(unit) >= units.size() || !units[size_t(unit)])
            continue;
        // The active panel keeps its look (text boxes, bold captions).
        if (panel.active)
            panel.Form_Activate();
        else
            panel.buildFor(std::int16_t(unit));
        if (UnitPanel *w = column.boundWidget(int(i)))
            w->sync();
    }
}

CatalogueSnapshot::CatalogueSnapshot(const Definitions &defs) : parentAIs(defs.ParentAIs)
{
    units.reserve(defs.Units.size());
    // Entry 0 is copied too, so that positions in the snapshot match those in Units.
    for (const UnitRecord &u : defs.Units)
        units.push_back(Values{u.Weight, u.Limit, u.Include});
}

// Build this after the change has been made: the "after" values and parent AIs are read from defs
// here.
CatalogueCommand::CatalogueCommand(const QString &text, Definitions &defs,
                                   const CatalogueSnapshot &before, std::function<void()> refresh)
    : QUndoCommand(text), m_defs(defs), m_parentsBefore(before.parentAIs),
      m_parentsAfter(defs.ParentAIs), m_refresh(std::move(refresh))
{
    // Only indices present in both lists are compared, from 1 on. With 5 entries before and 7 now,
    // units 1 to 4 are checked.
    const std::size_t n = std::min(before.units.size(), defs.Units.size());
    for (std::size_t i = 1; i < n; ++i) {
        const UnitRecord &u = defs.Units[i];
        const CatalogueSnapshot::Values now{u.Weight, u.Limit, u.Include};
        if (!sameValues(before.units[i], now))
            m_changes.push_back(Change{int(i), before.units[i], now});
    }
}

void CatalogueCommand::undo()
{
    apply(false);
}

void CatalogueCommand::redo()
{
    if (std::exchange(m_pushed, false))
        return; // made already, and the command refreshed the column itself
    apply(true);
}

void CatalogueCommand::apply(bool after)
{
    for (const Change &c : m_changes) {
        if (std::size_t(c.unit) >= m_defs.Units.size())
            continue;
        const CatalogueSnapshot::Values &v = after ? c.after : c.before;
        UnitRecord &u = m_defs.Units[std::size_t(c.unit)];
        u.Weight = v.weight;
        u.Limit = v.limit;
        u.Include = v.include;
    }
    // Restored even when no unit differs, and before the callback, so that the refresh sees the
    // whole state.
    m_defs.ParentAIs = after ? m_parentsAfter : m_parentsBefore;
    if (m_refresh)
        m_refresh();
}
