// The Type and Side menus and the refresh of the main window's category view.
#include "ui/MainWindow.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/TextRules.h"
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
    QAction *chosen = itemAt(mnuTypes, index);
    if (!chosen || chosen->isChecked())
        return;
    for (QAction *item : mnuTypes)
        if (item && item->isCheckable())
            item->setChecked(false);
    chosen->setChecked(true);

    const std::vector<QString> &captions = typeMenuCaptions();
    const Category *category = findCategory(chosen->text());
    if (!category && std::size_t(index) < captions.size())
        category = findCategory(captions[std::size_t(index)]);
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

namespace {

// The side command of either array; chosen may be missing (a failing step
// is skipped).
void sideCommand(MainWindow &w, QAction *chosen, int index)
{
    Definitions &defs = w.defs();
    defs.CurrentSideIndex = std::int16_t(index);
    for (std::size_t i = 1; i < w.mnuSideOption.size(); ++i)
        if (w.mnuSideOption[i])
            w.mnuSideOption[i]->setChecked(false);
    for (std::size_t i = 1; i <= 2 && i < w.mnuSideOptionA.size(); ++i)
        if (w.mnuSideOptionA[i])
            w.mnuSideOptionA[i]->setChecked(false);
    if (chosen) {
        chosen->setChecked(true);
        defs.CurrentSide = upperCase(toCp1252(chosen->text()));
    }
    for (std::size_t i = 0; i < w.mnuTypes.size(); ++i) {
        QAction *item = w.mnuTypes[i];
        if (item && item->isChecked()) {
            item->setChecked(false);
            w.mnuTypes_Click(int(i));
            return;
        }
    }
}

} // namespace

void MainWindow::mnuSideOptionA_Click(int index)
{
    sideCommand(*this, itemAt(mnuSideOptionA, index), index);
}

void MainWindow::mnuSideOption_Click(int index)
{
    sideCommand(*this, itemAt(mnuSideOption, index), index);
}

void MainWindow::refreshView()
{
    const QByteArray side = upperCase(m_defs.CurrentSide);
    if (side == "ARM" || side == "CORE")
        mnuSideOptionA_Click(m_defs.CurrentSideIndex);
    else
        mnuSideOption_Click(m_defs.CurrentSideIndex);
}
