#include "ui/CategoryView.h"

#include "core/Categories.h"
#include "core/CategoryOrder.h"
#include "core/Definitions.h"
#include "core/FolderLookup.h"
#include "core/Numbers.h"
#include "core/Progress.h"
#include "core/Questions.h"
#include "core/ResourceGuard.h"
#include "core/SystemFiles.h"
#include "core/TextRules.h"
#include "core/WorkerPool.h"
#include "imaging/PcxDecoder.h"
#include "ui/BusyCursor.h"
#include "ui/Twips.h"
#include "ui/UnitPanel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <future>
#include <new>

namespace {

constexpr int kHeaderHeight = 255;       // the work area's top below the header strip
constexpr int kBuildPanelHeight = 1365;  // a panel's height as the build stacks it
constexpr int kLayoutPanelHeight = 1350; // ... and as the layout re-stacks it

QString allQuestion()
{
    return QCoreApplication::translate(
        "CategoryView", "This process may take a few minutes to complete and may cause your "
                        "system to not respond temporarily.\r\n\r\nContinue?");
}

QString lowResourcesQuestion()
{
    return QCoreApplication::translate(
        "CategoryView", "Not all units have been loaded due to decrease in available "
                        "resources.\r\n\r\nYES to display currently loaded unit\r\nNO to "
                        "attempt to finish all units\r\n\r\nDisplay currently loaded units?");
}

QString outOfMemoryMessage()
{
    return QCoreApplication::translate("CategoryView",
                                       "Not enough system resources (GDI) to finish operation.");
}

} // namespace

CategoryView::CategoryView(Definitions &defs, Progress &progress, Questions &questions,
                           QWidget *columnArea, QScrollBar *scroll, QWidget *innerArea,
                           std::function<void()> layOut)
    : freeResources(systemFreeResources()), m_defs(defs), m_progress(progress),
      m_questions(questions), m_area(columnArea), m_scroll(scroll), m_inner(innerArea),
      m_layOut(std::move(layOut))
{
    m_column.attach(defs, questions, columnArea, scroll, innerArea);
}

void CategoryView::restack(double panelWidth)
{
    nextPanelTop = 0;
    for (int i = 0; i < m_panelCount; ++i) {
        m_column.place(std::size_t(i), 0, nextPanelTop, panelWidth, kLayoutPanelHeight);
        nextPanelTop += kLayoutPanelHeight;
    }
}

void CategoryView::fitScrollRange()
{
    if (!m_built)
        return; // no column yet: the bar keeps its first settings
    const int innerHeight = Twips::fromPixels(m_inner->height());
    const int column = nextPanelTop;
    // Scrolls as soon as any of the column is below the window's edge.
    const bool scrolls = column > innerHeight - kHeaderHeight;
    m_scroll->setMinimum(-kHeaderHeight);
    m_scroll->setMaximum(scrolls ? column - (innerHeight - kHeaderHeight) : column);
    if (!scrolls)
        m_scroll->setValue(-kHeaderHeight);
    m_scroll->setEnabled(scrolls);
    // The work area holds the whole column, however it was built.
    const int areaHeight = Twips::toPixels(double(column));
    if (m_area->height() < areaHeight)
        m_area->resize(m_area->width(), areaHeight);
    m_column.revealActive();
}

namespace {

// A run of entries whose pictures a worker probes while the build goes on
// with the entries before them.
constexpr std::size_t kPerBatch = 64;
struct ProbeBatch {
    std::size_t first = 0;
    std::size_t count = 0;
    QString files[kPerBatch]; // "" unless it is a picture the panel can show
    bool noPalette[kPerBatch] = {};
    QByteArray toolTips[kPerBatch];
};

// The folder of the units' pictures as the probes read it.
struct PictureFolder {
    PictureFolder(const CaseBlindFolder &listed, const QString &path)
        : names(listed), dir(path), files(path)
    {
    }
    const CaseBlindFolder &names;
    const QDir dir;
    const FolderFiles files;
};

// The column's order, made while the pool lists the pictures' folder (listed
// here when the pool has no thread free or ran short of memory).
std::vector<CategoryEntry> orderListingPictures(const Definitions &defs, const Category *category,
                                                CategoryOrderCache &orders, const QString &unitsDir,
                                                CaseBlindFolder &names)
{
    std::promise<bool> listing;
    std::future<bool> listed = listing.get_future();
    const bool listingOnPool = workerPool().tryStart([&] {
        try {
            names = CaseBlindFolder(unitsDir, FolderEntries::Files, NameCase::CodePage);
            listing.set_value(true);
        } catch (const std::bad_alloc &) {
            listing.set_value(false);
        }
    });
    std::vector<CategoryEntry> order =
        category ? orders.order(defs, *category, defs.CurrentSide) : std::vector<CategoryEntry>();
    if (!listingOnPool || !listed.get())
        names = CaseBlindFolder(unitsDir, FolderEntries::Files, NameCase::CodePage);
    return order;
}

// A worker's look at the pictures of a batch, and the names of their tips.
void probeBatch(ProbeBatch &b, const std::vector<CategoryEntry> &order, const Definitions &defs,
                const PictureFolder &pictures)
{
    const QDir dir(pictures.dir);
    for (std::size_t k = 0; k < b.count; ++k) {
        b.files[k].clear();
        b.noPalette[k] = false;
        b.toolTips[k].clear();
        const CategoryEntry &entry = order[b.first + k];
        if (!entry.onSide)
            continue;
        try {
            const UnitRecord &u = defs.Units[std::size_t(entry.unit)];
            b.toolTips[k] = u.Name + " - " + u.Description;
            const QString name = pictures.names.existing(fromCp1252(u.UnitName + ".pcx"));
            if (name.isEmpty())
                continue;
            const PcxResult::Status status =
                probePcxStatus(pictures.files, QFile::encodeName(name));
            if (status == PcxResult::Picture)
                b.files[k] = dir.filePath(name);
            b.noPalette[k] = status == PcxResult::NoPalette;
        } catch (const std::bad_alloc &) {
            b.files[k].clear(); // the panel goes without its picture
            b.toolTips[k].clear();
        }
    }
}

// The build's progress bar. It is set where it is painted and before any
// question, and repainted at most every 30 ms: thousands of entries take no
// longer to show than to build.
class BuildProgress {
public:
    explicit BuildProgress(Progress &progress) : m_progress(progress), m_value(progress.value())
    {
        m_sinceRepaint.start();
    }

    void show()
    {
        if (m_progress.value() != m_value)
            m_progress.setValue(m_value);
    }

    // One entry more is done; the last one is always painted.
    void step(bool last)
    {
        ++m_value;
        if (m_sinceRepaint.elapsed() >= 30 || last) {
            show();
            m_progress.repaint();
            m_sinceRepaint.restart();
        }
    }

private:
    Progress &m_progress;
    int m_value;
    QElapsedTimer m_sinceRepaint;
};

} // namespace

void CategoryView::build(const Category *category)
{
    m_built = true;
    nextPanelTop = 0;
    m_area->move(m_area->x(), Twips::toPixels(kHeaderHeight));
    BusyCursor busy;

    // From here a failing step is skipped; only running out of memory stops
    // the build, at the start of the next entry.
    m_end = BuildEnd::Complete;
    m_column.clear();
    m_panelCount = 0;

    if (isAllCategory(category) && !allConfirmed()) {
        m_end = BuildEnd::Declined;
        return;
    }
    startProgress();
    const QString unitsDir = m_defs.unitsDir();
    CaseBlindFolder pictures;
    const std::vector<CategoryEntry> order =
        orderListingPictures(m_defs, category, m_orders, unitsDir, pictures);
    if (buildPanels(order, pictures, unitsDir))
        showBuilt(busy);
    else
        reportOutOfMemory(busy);
}

bool CategoryView::allConfirmed()
{
    if (!m_allConfirmed)
        m_allConfirmed = m_questions.message(allQuestion(), Questions::Buttons::YesNo,
                                             Questions::Icon::Question) != Questions::Answer::No;
    return m_allConfirmed;
}

void CategoryView::reportOutOfMemory(BusyCursor &busy)
{
    m_end = BuildEnd::OutOfMemory;
    m_progress.close();
    busy.restore();
    m_questions.message(outOfMemoryMessage(), Questions::Buttons::Ok, Questions::Icon::None);
}

void CategoryView::showBuilt(BusyCursor &busy)
{
    m_progress.repaint();
    if (m_layOut)
        m_layOut();
    m_column.showPanels(m_panelCount);
    if (m_panelCount > 0)
        m_column.focusPanel(0);
    busy.restore();
    m_progress.close();

    if (m_panelCount >= 2)
        setUpScrolling();
}

void CategoryView::startProgress()
{
    m_progress.setStatus(tr("Getting units..."));
    m_progress.show();
    m_progress.setMinimum(0);
    m_progress.setMaximum(m_defs.unitCount());
}

bool CategoryView::buildPanels(const std::vector<CategoryEntry> &order,
                               const CaseBlindFolder &pictureNames, const QString &unitsDir)
{
    const PictureFolder pictures(pictureNames, unitsDir);
    const double panelWidth = Twips::fromPixels(m_area->contentsRect().width());
    // Once a build: the locale may change between builds, not during one.
    const QChar separator = userDecimalSeparator();
    BuildProgress progress(m_progress);
    ResourceGuard guard(freeResources, [&] {
        progress.show();
        return m_questions.message(lowResourcesQuestion(), Questions::Buttons::YesNo,
                                   Questions::Icon::Information,
                                   QStringLiteral("Quarnel")) == Questions::Answer::Yes;
    });
    const std::size_t entries = order.size();
    bool stopped = false; // out of memory: nothing is shown

    // The pictures are probed on the pool, a window of batches ahead of the
    // entries being built; the names are looked up by the workers too.
    auto prepare = [&](ProbeBatch &b, std::size_t i) {
        b.first = i * kPerBatch;
        b.count = std::min(kPerBatch, entries - b.first);
        return true;
    };
    auto probe = [&](ProbeBatch &b) { probeBatch(b, order, m_defs, pictures); };
    auto buildBatch = [&](ProbeBatch &b, std::size_t) {
        for (std::size_t k = 0; k < b.count; ++k) {
            const ResourceGuard::Step step = guard.beforeEntry();
            if (step == ResourceGuard::Step::StopEarly) {
                m_end = BuildEnd::StoppedEarly;
                m_progress.processEvents();
                return false;
            }
            if (step == ResourceGuard::Step::OutOfMemory) {
                progress.show();
                stopped = true;
                return false;
            }
            try {
                const CategoryEntry &entry = order[b.first + k];
                if (entry.onSide) {
                    if (b.noPalette[k])
                        progress.show();
                    addPanel(entry.unit, panelWidth, b.toolTips[k], b.files[k], b.noPalette[k],
                             separator);
                }
            } catch (const std::bad_alloc &) {
                guard.ranOutOfMemory();
            }
            progress.step(b.first + k + 1 == entries);
        }
        return true;
    };
    std::vector<ProbeBatch> window(std::size_t(std::clamp(2 * fileJobThreads(), 2, 64)));
    runInOrder((entries + kPerBatch - 1) / kPerBatch, window, prepare, probe, buildBatch,
               fileJobThreads());
    progress.show();
    return !stopped;
}

int CategoryView::panelOf(int unit) const
{
    for (int i = 0; i < m_panelCount && std::size_t(i) < m_column.size(); ++i)
        if (m_column[std::size_t(i)].shown && m_column[std::size_t(i)].UnitIndex() == unit)
            return i;
    return -1;
}

void CategoryView::showPanel(int i)
{
    if (i < 0 || i >= m_panelCount)
        return;
    m_column.focusPanel(i);
    m_column.revealActive();
}

void CategoryView::addPanel(int unit, double panelWidth, const QByteArray &toolTip,
                            const QString &picture, bool noPalette, QChar decimalSeparator)
{
    const UnitRecord &u = m_defs.Units[std::size_t(unit)];
    UnitPanelState &panel = m_column.append();
    m_column.place(std::size_t(m_panelCount), 0, nextPanelTop, panelWidth, kBuildPanelHeight);
    nextPanelTop += kBuildPanelHeight;
    // Shown as stored: building a column changes no record.
    panel.buildFor(std::int16_t(unit), decimalSeparator);
    // Made by the worker that probed the picture, unless it ran short.
    panel.imgUnitToolTip = toolTip.isNull() ? u.Name + " - " + u.Description : toolTip;
    panel.unitNameText = u.Name;
    // The file was looked at before the build; its missing palette is
    // reported in the column's order, and it is decoded when shown.
    if (noPalette)
        m_questions.message(pcxNoPaletteMessage(), Questions::Buttons::Ok,
                            Questions::Icon::Exclamation);
    panel.pictureFile = picture;
    panel.boldValues = false;
    panel.boldCaptions = false;
    if (UnitPanel *w = m_column.boundWidget(m_panelCount))
        w->sync();
    ++m_panelCount;
}

void CategoryView::setUpScrolling()
{
    m_progress.processEvents();
    m_column.focusPanel(0);
    m_area->resize(m_area->width(), Twips::toPixels(2.0 * nextPanelTop));
    const int innerHeight = Twips::fromPixels(m_inner->height());
    const int column = nextPanelTop;
    m_scroll->setMinimum(-kHeaderHeight);
    m_scroll->setMaximum(innerHeight < column ? column - (innerHeight - kHeaderHeight) : column);
    m_scroll->setValue(-kHeaderHeight);
    m_progress.processEvents();
    m_scroll->setEnabled(innerHeight < column);
}
