// The category view, side selection and the refresh of the main window.
#include "ui/MainWindow.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/Questions.h"
#include "core/TextRules.h"
#include "imaging/PcxDecoder.h"
#include "ui/Twips.h"
#include "ui/UnitColumn.h"
#include "ui/UnitPanel.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <algorithm>
#include <new>

namespace {

constexpr int kHeaderHeight = 255; // m_columnArea's top below the header strip
constexpr int kBuildPanelHeight = 1365;
constexpr int kFirstThreshold = 20; // percent

QString allQuestion()
{
    return QStringLiteral("This process may take a few minutes to complete and may cause your "
                          "system to not respond temporarily.\r\n\r\nContinue?");
}

QString lowResourcesQuestion()
{
    return QStringLiteral("Not all units have been loaded due to decrease in available "
                          "resources.\r\n\r\nYES to display currently loaded unit\r\nNO to "
                          "attempt to finish all units\r\n\r\nDisplay currently loaded units?");
}

QString outOfMemoryMessage()
{
    return QStringLiteral("Not enough system resources (GDI) to finish operation.");
}

// The busy pointer for as long as a build runs, whichever way it ends.
class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { restore(); }
    void restore()
    {
        if (m_on)
            QGuiApplication::restoreOverrideCursor();
        m_on = false;
    }

private:
    bool m_on = true;
};

// The unit index of an ordering entry: the digits after its ";".
int entryIndex(const QByteArray &entry)
{
    const int at = entry.lastIndexOf(';');
    if (at < 0)
        return 0;
    int value = 0;
    for (int i = at + 1; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
        value = value * 10 + (entry[i] - '0');
        if (value > 1000000)
            return 0;
    }
    return value;
}

} // namespace

struct MainWindow::ViewState {
    UnitColumn column;
    int firstPanel = -1;
};

void MainWindow::createView()
{
    m_view = new ViewState;
    m_view->column.attach(m_defs, m_questions, m_columnArea, m_columnScroll, centralWidget());
    // The layout places the column's entries; widgets put into Panels by
    // hand are still moved as before.
    placePanel = [this](int index, double left, double top, double width, double height) {
        if (index < 0)
            return;
        m_view->column.place(std::size_t(index), left, top, width, height);
        if (std::size_t(index) < Panels.size() && Panels[std::size_t(index)] && width >= 0 &&
            height >= 0)
            Panels[std::size_t(index)]->setGeometry(Twips::toPixels(left, top, width, height));
    };
}

void MainWindow::destroyView()
{
    placePanel = nullptr;
    delete m_view;
    m_view = nullptr;
}

UnitColumn &MainWindow::column()
{
    return m_view->column;
}

void MainWindow::mnuTypes_Click(int index)
{
    UnitColumn &panels = m_view->column;
    m_defs.NextPanelTop = 0;
    if (index < 0 || std::size_t(index) >= mnuTypes.size() || !mnuTypes[std::size_t(index)])
        return;
    QAction *chosen = mnuTypes[std::size_t(index)];
    if (chosen->isSeparator() || chosen->isChecked())
        return;

    m_columnArea->move(m_columnArea->x(), Twips::toPixels(kHeaderHeight));
    BusyPointer busy;
    for (QAction *item : mnuTypes)
        if (item && item->isCheckable())
            item->setChecked(false);
    chosen->setChecked(true);

    // From here a failing step is skipped; only running out of memory stops
    // the build, at the start of the next entry.
    bool outOfMemory = false;
    panels.clear();
    PanelCount = 0;

    const std::vector<QString> &captions = typeMenuCaptions();
    const Category *category = findCategory(chosen->text());
    if (!category && std::size_t(index) < captions.size())
        category = findCategory(captions[std::size_t(index)]);
    const bool all = category && QLatin1String(category->menuCaption) == QLatin1String("&All");

    if (all && m_questions.message(allQuestion(), Questions::Buttons::YesNo,
                                   Questions::Icon::Question) == Questions::Answer::No)
        return;

    PanelCount = 0;
    m_progress.setStatus(tr("Getting units..."));
    m_progress.show();
    m_progress.setMinimum(0);
    m_progress.setMaximum(m_defs.unitCount());

    // The ordering list: sorted ignoring case (bytes after upper-casing,
    // ties by the raw bytes), a later equal entry after the earlier ones;
    // the keys are made once instead of at every comparison.
    struct Entry {
        QByteArray key;
        QByteArray text;
        int index;
    };
    std::vector<Entry> order;
    if (category) {
        for (int i = 1; i <= m_defs.unitCount(); ++i) {
            const UnitRecord &u = m_defs.Units[std::size_t(i)];
            if (!inCategory(u.TEDClass, *category))
                continue;
            QByteArray text =
                properCase(u.Side) + ' ' + properCase(u.Name) + ';' + QByteArray::number(i);
            QByteArray key = upperCase(text);
            order.push_back(Entry{std::move(key), std::move(text), i});
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const Entry &a, const Entry &b) {
        return a.key != b.key ? a.key < b.key : a.text < b.text;
    });

    const UnitFileIndex pictures(m_defs.unitsDir());
    const double panelWidth = Twips::fromPixels(m_columnArea->contentsRect().width());
    int threshold = kFirstThreshold;
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    const int entries = int(order.size());
    for (int p = 0; p < entries; ++p) {
        int gdi = 100;
        int system = 100;
        int user = 100;
        try {
            if (panels.freeResources) {
                gdi = panels.freeResources(1);
                system = panels.freeResources(0);
                user = panels.freeResources(2);
            }
        } catch (const std::bad_alloc &) {
            outOfMemory = true; // stops the build just below
        }
        if (!outOfMemory && !(gdi > threshold && system > threshold && user > threshold)) {
            if (m_questions.message(lowResourcesQuestion(), Questions::Buttons::YesNo,
                                    Questions::Icon::Information,
                                    QStringLiteral("Quarnel")) == Questions::Answer::Yes) {
                QCoreApplication::processEvents();
                break;
            }
            threshold = int(intPart(threshold / 2.0));
        }
        if (outOfMemory) {
            m_progress.close();
            busy.restore();
            m_questions.message(outOfMemoryMessage(), Questions::Buttons::Ok,
                                Questions::Icon::None);
            return;
        }
        try {
            const int i = entryIndex(order[std::size_t(p)].text);
            if (i >= 1 && i <= m_defs.unitCount() &&
                m_defs.Units[std::size_t(i)].Side == m_defs.CurrentSide) {
                const UnitRecord &u = m_defs.Units[std::size_t(i)];
                if (m_view->firstPanel < 0)
                    m_view->firstPanel = PanelCount;
                UnitPanelState &panel = panels.append();
                panels.place(std::size_t(PanelCount), 0, m_defs.NextPanelTop, panelWidth,
                             kBuildPanelHeight);
                m_defs.NextPanelTop += kBuildPanelHeight;
                panel.setUnitIndex(std::int16_t(i));
                // Within the sliders' design maxima only: a value above them
                // stays in the record until the panel's activation.
                panel.setPriorityPosition(UnitPanelState::toPosition(double(u.Weight * 100.0f)));
                panel.setNumbersPosition(UnitPanelState::toPosition(double(u.Limit)));
                panel.imgUnitToolTip = u.Name + " - " + u.Description;
                panel.lblUnitName = u.Name;
                // The file is looked at now (its missing palette is reported
                // during the build) and decoded when the panel is shown.
                const QString file = pictures.find(u.UnitName + ".pcx");
                if (!file.isEmpty() && checkPCX(file, &m_questions))
                    panel.pictureFile = file;
                panel.boldValues = false;
                panel.boldCaptions = false;
                if (UnitPanel *w = panels.boundWidget(PanelCount))
                    w->sync();
                ++PanelCount;
            }
        } catch (const std::bad_alloc &) {
            outOfMemory = true;
        }
        m_progress.setValue(m_progress.value() + 1);
        // Repainted at most every 30 ms: thousands of entries take no longer
        // to show than to build.
        if (sinceRepaint.elapsed() >= 30 || p + 1 == entries) {
            m_progress.repaint();
            sinceRepaint.restart();
        }
    }

    // Finish.
    m_progress.repaint();
    order.clear();
    relayout();
    panels.showPanels(PanelCount);
    if (m_view->firstPanel >= 0) {
        panels.focusPanel(m_view->firstPanel);
        m_view->firstPanel = -1;
    }
    busy.restore();
    m_progress.close();

    if (PanelCount < 2)
        return;
    QCoreApplication::processEvents();
    panels.focusPanel(0);
    m_columnArea->resize(m_columnArea->width(), Twips::toPixels(2.0 * m_defs.NextPanelTop));
    const int innerHeight = Twips::fromPixels(centralWidget()->height());
    const int column = m_defs.NextPanelTop;
    m_columnScroll->setMinimum(-kHeaderHeight);
    m_columnScroll->setMaximum(innerHeight < column ? column - (innerHeight - kHeaderHeight)
                                                    : column);
    m_columnScroll->setValue(-kHeaderHeight);
    QCoreApplication::processEvents();
    m_columnScroll->setEnabled(innerHeight < column);
}

void MainWindow::addSideItems()
{
    int n = 1;
    for (int r = 1; r <= m_defs.sideCount(); ++r) {
        const QByteArray &name = m_defs.Races[std::size_t(r)].Name;
        if (QByteArray("ARM;CORE").contains(upperCase(name)))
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

QAction *itemAt(const std::vector<QAction *> &items, int index)
{
    if (index < 0 || std::size_t(index) >= items.size())
        return nullptr;
    QAction *a = items[std::size_t(index)];
    return a && !a->isSeparator() ? a : nullptr;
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
