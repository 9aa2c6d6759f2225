// The Type and Side menus and the refresh of the main window's category view.
#include "ui/MainWindow.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/Result.h"
#include "core/TextRules.h"
#include "core/UnitSearch.h"
#include "core/ViewSelection.h"
#include "ui/CategoryView.h"

#include <QAction>
#include <QMenu>

namespace {

// The item of a menu array at index; none for a separator or a gap.
QAction *itemAt(const std::vector<QAction *> &items, int index)
{
    if (index < 0 || std::size_t(index) >= items.size())
        return nullptr;
    QAction *a = items[std::size_t(index)];
    return a && !a->isSeparator() ? a : nullptr;
}

} // namespace

void MainWindow::mnuTypes_Click(int index)
{
    if (!itemAt(mnuTypes, index) || index == m_selection.category)
        return;
    ViewSelection next = m_selection;
    next.category = index;
    setViewSelection(next);
}

void MainWindow::adoptSelection(const ViewSelection &selection)
{
    m_selection = selection;
    // The column's build reads the side from the Definitions.
    m_defs.CurrentSide = selection.side;
    m_defs.CurrentSideIndex = std::int16_t(selection.sideItem);

    QAction *side =
        itemAt(selection.onMainSide() ? mnuSideOptionA : mnuSideOption, selection.sideItem);
    for (const std::vector<QAction *> *items : {&mnuSideOptionA, &mnuSideOption})
        for (QAction *item : *items)
            if (item && item->isCheckable())
                item->setChecked(item == side);
    QAction *type = itemAt(mnuTypes, selection.category);
    for (QAction *item : mnuTypes)
        if (item && item->isCheckable())
            item->setChecked(item == type);
}

void MainWindow::setViewSelection(const ViewSelection &selection)
{
    adoptSelection(selection);
    QAction *type = itemAt(mnuTypes, selection.category);
    if (!type)
        return;
    const std::vector<QString> &captions = typeMenuCaptions();
    const Category *category = findCategory(type->text());
    if (!category && std::size_t(selection.category) < captions.size())
        category = findCategory(captions[std::size_t(selection.category)]);
    m_view->build(category);
}

void MainWindow::addSideItems()
{
    int n = 1;
    for (int r = 1; r <= m_defs.sideCount(); ++r) {
        const QByteArray &name = m_defs.Races[std::size_t(r)].Name;
        if (isMainSide(name))
            continue; // one of the fixed sides (or a part of their names)
        auto *item = new QAction(fromCp1252(properCase(name)), mnuSide);
        item->setObjectName(QStringLiteral("mnuSideOption%1").arg(n));
        mnuSide->addAction(item);
        item->setCheckable(true);
        item->setVisible(true);
        mnuSideOption.resize(std::size_t(n) + 1, nullptr);
        mnuSideOption[std::size_t(n)] = item;
        connectSideOption(n);
        ++n;
    }
}

void MainWindow::chooseSide(const std::vector<QAction *> &items, int index)
{
    ViewSelection next = m_selection;
    next.sideItem = index;
    // A missing item (a failing step) keeps the side's name.
    if (QAction *chosen = itemAt(items, index))
        next.side = upperCase(toCp1252(chosen->text()));
    setViewSelection(next);
}

void MainWindow::mnuSideOptionA_Click(int index)
{
    chooseSide(mnuSideOptionA, index);
}

void MainWindow::mnuSideOption_Click(int index)
{
    chooseSide(mnuSideOption, index);
}

void MainWindow::refreshView()
{
    chooseSide(m_selection.onMainSide() ? mnuSideOptionA : mnuSideOption, m_selection.sideItem);
}

Result MainWindow::showUnit(int unit)
{
    if (unit < 1 || unit > m_defs.unitCount())
        return Result::failure(tr("There is no unit %1.").arg(unit));
    const UnitRecord &u = m_defs.Units[std::size_t(unit)];
    const QString who = tr("%1 (%2)").arg(fromCp1252(u.Name), fromCp1252(u.UnitName));
    auto shown = [this](int panel) {
        m_view->showPanel(panel);
        raise();
        activateWindow();
        return Result::success();
    };
    const int panel = m_view->panelOf(unit);
    if (panel >= 0)
        return shown(panel);

    // The side item whose caption names the unit's Side, whatever the case,
    // as the column's test wants it.
    int sideIndex = -1;
    QByteArray itemSide;
    QStringList sides;
    for (std::vector<QAction *> *array : {&mnuSideOptionA, &mnuSideOption}) {
        for (std::size_t i = 1; i < array->size(); ++i) {
            QAction *item = itemAt(*array, int(i));
            if (!item || !item->isVisible())
                continue;
            const QByteArray side = upperCase(toCp1252(item->text()));
            sides << fromCp1252(side);
            if (sideIndex < 0 && sameSide(side, u.Side)) {
                sideIndex = int(i);
                itemSide = side;
            }
        }
    }
    if (sideIndex < 0)
        return Result::failure(tr("%1 cannot be shown: its side \"%2\" has no item in the Side "
                                  "menu, which holds the sides %3.")
                                   .arg(who, fromCp1252(u.Side), sides.join(tr(", "))));
    const int typeIndex = typeMenuIndexOf(u.TEDClass);
    if (!itemAt(mnuTypes, typeIndex))
        return Result::failure(
            tr("%1 cannot be shown: its class \"%2\" belongs to no category of the Type menu.")
                .arg(who, fromCp1252(u.TEDClass)));

    // One build of the unit's side and category, as a refresh runs it.
    ViewSelection next;
    next.side = itemSide;
    next.sideItem = sideIndex;
    next.category = typeIndex;
    setViewSelection(next);

    const int built = m_view->panelOf(unit);
    if (built >= 0)
        return shown(built);
    const QString column =
        tr("the %1 column of %2")
            .arg(mnuTypes[std::size_t(typeIndex)]->text().remove(QLatin1Char('&')),
                 fromCp1252(properCase(u.Side)));
    switch (m_view->lastBuildEnd()) {
    case CategoryView::BuildEnd::Declined:
        return Result::failure(
            tr("%1 is not shown: %2 was not built, as its question was answered No.")
                .arg(who, column));
    case CategoryView::BuildEnd::StoppedEarly:
        return Result::failure(tr("%1 is not shown: the build of %2 was stopped at low "
                                  "resources before it reached this unit.")
                                   .arg(who, column));
    case CategoryView::BuildEnd::OutOfMemory:
        return Result::failure(
            tr("%1 is not shown: the build of %2 ran out of memory before it reached this unit.")
                .arg(who, column));
    case CategoryView::BuildEnd::Complete:
        break;
    }
    return Result::failure(tr("%1 is not shown: %2 does not hold it.").arg(who, column));
}
