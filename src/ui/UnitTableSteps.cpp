/*
 * Runs a change of many units as one undo step: snapshot the catalogue, let the change write the
 * records, then push a command built from the snapshot. The same show function serves the first
 * run and is handed to the command.
 */
#include "ui/UnitTableSteps.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "ui/EditCommands.h"

#include <QUndoStack>
#include <memory>

UnitTableSteps::UnitTableSteps(Definitions &defs, QUndoStack &undo, UnitColumn &column,
                               std::function<void()> showInTable)
    : m_defs(defs), m_undo(undo), m_column(column), m_showInTable(std::move(showInTable))
{
}

int UnitTableSteps::run(const QString &text, const std::vector<int> &units,
                        const std::function<int(Definitions &, const std::vector<int> &)> &change)
{
    const CatalogueSnapshot before(m_defs);
    const int changed = change(m_defs, units);
    if (changed == 0)
        return 0;
    std::vector<char> marked(m_defs.Units.size(), 0);
    for (int u : units)
        if (u >= 1 && std::size_t(u) < marked.size())
            marked[std::size_t(u)] = 1;
    // The function captures the column's address and a copy of the table hook, not this, because
    // the command on the undo stack keeps it. The column must outlive those commands.
    UnitColumn *column = &m_column;
    std::function<void()> table = m_showInTable;
    auto show = [column, marked, table] {
        showRecordsInColumn(*column, marked);
        if (table)
            table();
    };
    auto step = std::make_unique<CatalogueCommand>(text, m_defs, before, show);
    // The stack owns a pushed command; one that changes no unit is deleted here.
    if (step->changesUnits())
        m_undo.push(step.release());
    show(); // the step's first redo leaves that to its maker
    return changed;
}

QString unitTableStepText(const QString &pattern, const QByteArray &unitName)
{
    const QString name = fromCp1252(unitName);
    QString menu = name;
    // "A & B" in "Include %1" gives "Include A & B", a line break and "Include A && B"; a single
    // ampersand would mark a menu shortcut.
    menu.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return pattern.arg(name) + QLatin1Char('\n') + pattern.arg(menu);
}
