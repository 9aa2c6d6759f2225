// The Type and Side menus and the refresh of the main window's category view.
#include "ui/MainWindow.h"

#include "core/AccessKeys.h"
#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/Result.h"
#include "core/SettingsStore.h"
#include "core/TextRules.h"
#include "core/UnitSearch.h"
#include "core/ViewSelection.h"
#include "ui/CategoryView.h"
#include "ui/FindUnitDialog.h"
#include "ui/UnitPanel.h"
#include "ui/ViewStatusBar.h"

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

// The side an item stands for: its caption as it reads, upper-cased.
QByteArray sideOfItem(const QAction *item)
{
    // A caption "&Arm" gives ARM, the form in which sides are compared and remembered.
    return upperCase(toCp1252(withoutAccessKey(item->text())));
}

// Keys of what the window shows, beside its geometry.
const char kSideKey[] = "Side";
const char kCategoryKey[] = "Category";

} // namespace

void MainWindow::mnuTypes_Click(int index)
{
    if (!itemAt(mnuTypes, index) || index == m_selection.category)
        return;
    ViewSelection next = m_selection;
    next.category = index;
    setViewSelection(next);
}

// Puts a selection into force everywhere but in the column: m_selection, the Definitions, the
// check marks and the status bar. Building the column is left to the caller and has to come
// afterwards.
void MainWindow::adoptSelection(const ViewSelection &selection)
{
    m_selection = selection;
    // The column's build reads the side from the Definitions.
    m_defs.CurrentSide = selection.side;
    m_defs.CurrentSideIndex = std::int16_t(selection.sideItem);

    // An index counts only within its own array: item 1 of mnuSideOptionA and item 1 of
    // mnuSideOption are different sides.
    QAction *side =
        itemAt(selection.onMainSide() ? mnuSideOptionA : mnuSideOption, selection.sideItem);
    // Both arrays are walked, so that a move from one to the other clears the old mark. If side is
    // null, every mark goes.
    for (const std::vector<QAction *> *items : {&mnuSideOptionA, &mnuSideOption})
        for (QAction *item : *items)
            if (item && item->isCheckable())
                item->setChecked(item == side);
    QAction *type = itemAt(mnuTypes, selection.category);
    for (QAction *item : mnuTypes)
        if (item && item->isCheckable())
            item->setChecked(item == type);
    updateStatusBar();
}

// Returns false only when the "&All" column is not confirmed; nothing has changed then. True does
// not mean that the column is whole: lastBuildEnd tells how a build ended. A category index
// without an item is adopted, but nothing is built for it.
bool MainWindow::setViewSelection(const ViewSelection &selection)
{
    QAction *type = itemAt(mnuTypes, selection.category);
    const Category *category = nullptr;
    if (type) {
        const std::vector<QString> &captions = typeMenuCaptions();
        // The item's text may be translated, so the caption at the same index in typeMenuCaptions
        // is the second try.
        category = findCategory(type->text());
        if (!category && std::size_t(selection.category) < captions.size())
            category = findCategory(captions[std::size_t(selection.category)]);
    }
    // Asked before anything changes: a No keeps the column on show and its
    // check mark.
    if (isAllCategory(category) && !m_view->allConfirmed())
        return false;
    adoptSelection(selection);
    if (type)
        m_view->build(category);
    // adoptSelection counted the panels of the old column; this counts those just built.
    updateStatusBar();
    return true;
}

// Compares the categories that the captions lead to, not the texts. typeMenuCaptions must reach as
// far as the items of mnuTypes, as both are read at the same index.
int MainWindow::typeIndexOf(const QString &caption) const
{
    const Category *wanted = findCategory(caption);
    if (!wanted)
        return ViewSelection::kNoCategory;
    for (std::size_t i = 0; i < mnuTypes.size(); ++i) {
        QAction *item = itemAt(mnuTypes, int(i));
        if (item && findCategory(typeMenuCaptions()[i]) == wanted)
            return int(i);
    }
    return ViewSelection::kNoCategory;
}

// Gives 0 for no match, which is free because the search starts at item 1; *mainSide is then left
// as it was. Hidden items do not count, and mnuSideOptionA is searched first.
int MainWindow::sideItemOf(const QByteArray &side, bool *mainSide) const
{
    const QByteArray wanted = upperCase(side);
    for (const std::vector<QAction *> *items : {&mnuSideOptionA, &mnuSideOption}) {
        for (std::size_t i = 1; i < items->size(); ++i) {
            QAction *item = itemAt(*items, int(i));
            if (item && item->isVisible() && sideOfItem(item) == wanted) {
                *mainSide = items == &mnuSideOptionA;
                return int(i);
            }
        }
    }
    return 0;
}

void MainWindow::showFirstView()
{
    ViewSelection first = m_selection;
    bool mainSide = true;
    const QByteArray side =
        toCp1252(m_settings.readWindowValue(QLatin1String(kSideKey)).toString());
    // A side no unit has any more: Arm, as on a first run.
    if (const int item = sideItemOf(side, &mainSide); item > 0 && !side.isEmpty()) {
        first.sideItem = item;
        first.side = sideOfItem((mainSide ? mnuSideOptionA : mnuSideOption)[std::size_t(item)]);
    } else {
        first.sideItem = 1;
        first.side = sideOfItem(mnuSideOptionA[1]);
    }
    const int kbots = typeIndexOf(QLatin1String(categoryTable()[catKbots].caption));
    const int remembered =
        typeIndexOf(m_settings.readWindowValue(QLatin1String(kCategoryKey)).toString());
    // A remembered caption that leads to no item gives the Kbots column.
    first.category = remembered != ViewSelection::kNoCategory ? remembered : kbots;
    if (setViewSelection(first))
        return;
    // "&All" declined with no column before it: the first run's column.
    first.category = kbots;
    // This one cannot be declined, as setViewSelection asks only for "&All".
    setViewSelection(first);
}

void MainWindow::updateStatusBar()
{
    int shown = 0;
    int excluded = 0;
    const UnitColumn &column = m_view->column();
    for (int i = 0; i < m_view->panelCount() && std::size_t(i) < column.size(); ++i) {
        const UnitPanelState &panel = column[std::size_t(i)];
        if (!panel.shown)
            continue;
        ++shown;
        // Excluded units are a part of the shown ones: ten panels, three of them with Include off,
        // give 10 and 3.
        if (!panel.unit().Include)
            ++excluded;
    }
    QAction *side =
        itemAt(m_selection.onMainSide() ? mnuSideOptionA : mnuSideOption, m_selection.sideItem);
    QAction *type = itemAt(mnuTypes, m_selection.category);
    // Without a side item the name kept in the selection is shown; without a category item the
    // text is empty.
    m_status->showView(side ? withoutAccessKey(side->text())
                            : fromCp1252(properCase(m_selection.side)),
                       type ? withoutAccessKey(type->text()) : QString(), shown, excluded);
}

bool MainWindow::restoreWindow()
{
    const QByteArray geometry =
        m_settings.readWindowValue(QStringLiteral("Geometry")).toByteArray();
    // False means that nothing was restored, whether no geometry was stored or Qt refused it;
    // State is then not tried either.
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        return false;
    restoreState(m_settings.readWindowValue(QStringLiteral("State")).toByteArray());
    return true;
}

void MainWindow::rememberWindow()
{
    m_settings.writeWindowValue(QStringLiteral("Geometry"), saveGeometry());
    m_settings.writeWindowValue(QStringLiteral("State"), saveState());
    // Kept by name, not by index: addSideItems numbers its items from the sides in the
    // Definitions, so an index may mean another side next time.
    m_settings.writeWindowValue(QLatin1String(kSideKey), fromCp1252(m_selection.side));
    QAction *type = itemAt(mnuTypes, m_selection.category);
    // The English caption, whatever language the menu speaks.
    m_settings.writeWindowValue(
        QLatin1String(kCategoryKey),
        type ? withoutAccessKey(typeMenuCaptions()[std::size_t(m_selection.category)]) : QString());
}

// To be run once: a second run would number from 1 again and overwrite the slots, while the
// earlier items stayed in the menu.
void MainWindow::addSideItems()
{
    // Access keys while letters last, after those of Arm and Core.
    QString taken;
    for (const QAction *fixed : {mnuSideOptionA[1], mnuSideOptionA[2]})
        if (const QChar key = accessKeyOf(fixed->text()); !key.isNull())
            taken += key;
    // n counts the added items and r the sides: if sides 1 and 2 are main sides, side 3 becomes
    // item 1.
    int n = 1;
    for (int r = 1; r <= m_defs.sideCount(); ++r) {
        const QByteArray &name = m_defs.Races[std::size_t(r)].Name;
        if (isMainSide(name))
            continue; // one of the fixed sides (or a part of their names)
        auto *item = new QAction(withAccessKey(fromCp1252(properCase(name)), &taken), mnuSide);
        item->setObjectName(QStringLiteral("mnuSideOption%1").arg(n));
        mnuSide->addAction(item);
        item->setCheckable(true);
        item->setVisible(true);
        // Items start at slot 1, so item n needs n + 1 slots: the first one needs a size of 2.
        mnuSideOption.resize(std::size_t(n) + 1, nullptr);
        mnuSideOption[std::size_t(n)] = item;
        connectSideOption(n);
        ++n;
    }
}

// Changes only the side and keeps the category, then builds. With "&All" on show the question may
// therefore come again, and a No leaves the old side in force.
void MainWindow::chooseSide(const std::vector<QAction *> &items, int index)
{
    ViewSelection next = m_selection;
    next.sideItem = index;
    // A missing item (a failing step) keeps the side's name.
    if (QAction *chosen = itemAt(items, index))
        next.side = sideOfItem(chosen);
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

// Chooses the current side once more, which rebuilds the column from m_defs; needed after a change
// to the units that did not come through the column, such as a read or a merge.
void MainWindow::refreshView()
{
    chooseSide(m_selection.onMainSide() ? mnuSideOptionA : mnuSideOption, m_selection.sideItem);
}

// Brings the unit's panel into view, or fails with a text that says why. The column on show is
// tried first; then the one column that should hold the unit is built; if it has no panel there
// either, the end of that build gives the reason.
Result MainWindow::showUnit(int unit)
{
    if (unit < 1 || unit > m_defs.unitCount())
        return Result::failure(tr("There is no unit %1.").arg(unit));
    // A reference held across the build below, so the build must not resize Units.
    const UnitRecord &u = m_defs.Units[std::size_t(unit)];
    const QString who = tr("%1 (%2)").arg(fromCp1252(u.Name), fromCp1252(u.UnitName));
    auto shown = [this](int panel) {
        m_view->showPanel(panel);
        raise();
        activateWindow();
        // The box stays open over the window: it moves aside from the panel.
        if (UnitPanel *w = m_view->column().boundWidget(panel);
            w && m_find && m_find->isVisible()) {
            // Both rectangles are in screen coordinates; cutting the panel to the central widget
            // leaves out any part scrolled out of sight.
            const QRect area(centralWidget()->mapToGlobal(QPoint(0, 0)), centralWidget()->size());
            m_find->keepClearOf(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) & area);
        }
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
            const QByteArray side = sideOfItem(item);
            // Each visible side is gathered for the failure text, so the loop runs on after a
            // match; the test on sideIndex keeps the first one.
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
    // The side as the caption gives it, in capitals, just as chooseSide stores it, and not the
    // unit's own spelling.
    next.side = itemSide;
    next.sideItem = sideIndex;
    next.category = typeIndex;
    const bool built = setViewSelection(next);

    if (const int panel = built ? m_view->panelOf(unit) : -1; panel >= 0)
        return shown(panel);
    const QString column = tr("the %1 column of %2")
                               .arg(withoutAccessKey(mnuTypes[std::size_t(typeIndex)]->text()),
                                    fromCp1252(properCase(u.Side)));
    if (!built)
        return Result::failure(
            tr("%1 is not shown: %2 was not built, as its question was answered No.")
                .arg(who, column));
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
    // The build was complete, so the unit was simply not among those the column took in.
    return Result::failure(tr("%1 is not shown: %2 does not hold it.").arg(who, column));
}
