#pragma once

#include "core/CategoryOrder.h"
#include "core/FreeResources.h"
#include "ui/UnitColumn.h"

#include <QCoreApplication>
#include <functional>
#include <vector>

class BusyCursor;
class CaseBlindFolder;
struct Category;
struct CategoryEntry;
struct Definitions;
class Progress;
class Questions;
class QScrollBar;
class QWidget;

// The main window's category view: the column of unit panels of one
// category and side, its build (the "&All" question, the ordering, the
// resource guard, the panels, the scroll range) and its stacking.
class CategoryView {
    Q_DECLARE_TR_FUNCTIONS(CategoryView)
public:
    // The work area the panels live in, the scroll bar that moves it, the
    // window's inner area, and the window's layout, run once the panels of a
    // build exist (it stacks them through restack).
    CategoryView(Definitions &defs, Progress &progress, Questions &questions, QWidget *columnArea,
                 QScrollBar *scroll, QWidget *innerArea, std::function<void()> layOut);

    UnitColumn &column() { return m_column; }

    // Panels built by the last build (entries 0 to panelCount() - 1).
    int panelCount() const { return m_panelCount; }

    // Builds the column of a category (none: an empty column) for the side
    // on show (CurrentSide).
    void build(const Category *category);

    // How the last build ended: every panel made, the "&All" question
    // answered No, stopped by the user at low resources, or out of memory.
    enum class BuildEnd { Complete, Declined, StoppedEarly, OutOfMemory };
    BuildEnd lastBuildEnd() const { return m_end; }

    // The panel showing a unit (its index into Units), or -1.
    int panelOf(int unit) const;
    // Scrolls panel i into view and activates it.
    void showPanel(int i);

    // Stacks the panels top down at the layout's height, as wide as given.
    void restack(double panelWidth);

    // After the window was resized or restored: the scroll range for the
    // column's height and the visible height (the steps stay), the value
    // kept within it, and the focused panel brought into view.
    void fitScrollRange();

    // The free-resource figure the build's guard asks; tests inject theirs.
    FreeResourceQuery freeResources;

    // The layout cursor: the top of the next panel, in twips.
    int nextPanelTop = 0;

    // The "&All" question: false when answered No. After a Yes it is not
    // asked again: a column of every unit builds in well under a second.
    bool allConfirmed();

private:
    void startProgress();
    // The panels of the column's entries; false when memory ran out.
    bool buildPanels(const std::vector<CategoryEntry> &order, const CaseBlindFolder &pictureNames,
                     const QString &unitsDir);
    // The two ends of a build that got to its last entry or ran out of memory.
    void showBuilt(BusyCursor &busy);
    void reportOutOfMemory(BusyCursor &busy);
    void addPanel(int unit, double panelWidth, const QByteArray &toolTip, const QString &picture,
                  bool noPalette, QChar decimalSeparator);
    void setUpScrolling();

    Definitions &m_defs;
    Progress &m_progress;
    Questions &m_questions;
    QWidget *m_area;
    QScrollBar *m_scroll;
    QWidget *m_inner;
    std::function<void()> m_layOut;
    UnitColumn m_column;
    CategoryOrderCache m_orders;
    int m_panelCount = 0;
    bool m_built = false;
    bool m_allConfirmed = false;
    BuildEnd m_end = BuildEnd::Complete;
};
