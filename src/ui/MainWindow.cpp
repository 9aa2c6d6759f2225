#include "ui/MainWindow.h"

#include "core/AccessKeys.h"
#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/Questions.h"
#include "core/TextRules.h"
#include "profiles/ProfileFindings.h"
#include "profiles/ProfileFormat.h"
#include "ui/AboutDialog.h"
#include "ui/BuildMixWindow.h"
#include "ui/BuildSetDialog.h"
#include "ui/CategoryView.h"
#include "ui/CheckProfileDialog.h"
#include "ui/CurrentFile.h"
#include "ui/EditCommands.h"
#include "ui/FindUnitDialog.h"
#include "ui/OptionsDialog.h"
#include "ui/ProfileDrop.h"
#include "ui/SettingsDialog.h"
#include "ui/Twips.h"
#include "ui/UnitPanel.h"
#include "ui/UnitTableWindow.h"
#include "ui/UnsavedChanges.h"
#include "ui/ViewStatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTimer>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace {

// Design sizes, in twips.
constexpr int kInnerWidth = 4335;
constexpr int kInnerHeight = 6510;
constexpr int kBorderHeight = 255;
constexpr int kLabelLeft = 1680;
constexpr int kLabelWidth = 630;
constexpr int kLabelHeight = 195;
constexpr int kScreenTop = 255;
// Only the starting width: relayout sets the work area to the inner width less the scroll bar,
// about 4335 - 255 = 4080 at the design size.
constexpr int kScreenWidth = 4090;
// Taller than the inner area: it would end at 255 + 7275 = 7530, past 6510, so the parent clips
// its lower end.
constexpr int kScreenHeight = 7275;
constexpr int kScrollWidth = 255;
// The steps are in twips, as is the scroll bar's value; Vscroll1_Change converts to pixels.
constexpr int kScrollSmallStep = 136;
constexpr int kScrollLargeStep = 1365;

const char kHelpFileName[] = "quarnel-help.html";

// Changes only the Window role of the widget's palette. The colour comes from the application's
// palette, not the widget's own, so a repeated call picks up new system colours. Without auto fill
// a plain child widget would not paint this background.
void fillWith(QWidget *widget, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, QApplication::palette().color(group, role));
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

// The workspace colour behind everything, the active caption colour in the
// header.
void applySystemColours(QWidget *inner, QWidget *screen, QWidget *header)
{
    fillWith(inner, QPalette::Active, QPalette::Dark);
    fillWith(screen, QPalette::Active, QPalette::Dark);
    fillWith(header, QPalette::Active, QPalette::Highlight);
}

// Where the help page may be, in order: beside the program (the build tree),
// then the data folder of an installed program, found from the program's
// folder so a relocated install works too.
QStringList helpFilePlaces()
{
    const QDir exe(QCoreApplication::applicationDirPath());
    const QString name = QString::fromLatin1(kHelpFileName);
    // The help command's error message names the first two entries, so the list must keep at least
    // two. cleanPath folds any ".." out of the second path, which keeps it readable there.
    return {QDir::toNativeSeparators(exe.filePath(name)),
            QDir::toNativeSeparators(
                QDir::cleanPath(exe.filePath(QStringLiteral(QUARNEL_DATA_FROM_BIN "/") + name)))};
}

// The first place that holds the page, or "" when none does.
QString helpFilePath()
{
    for (const QString &place : helpFilePlaces()) {
        // isFile is false for a folder of that name, so the search goes on to the next place.
        if (QFileInfo(place).isFile())
            return place;
    }
    return QString();
}

// Centred in the strip, in floating point; the label keeps its size.
void centreHeader(QWidget *strip, QLabel *label)
{
    // Dividing by 2.0 keeps the half twip: a strip of 4335 and a label of 630 give a left edge of
    // 1852.5. A label wider than the strip gets a negative edge and overhangs both sides equally.
    const QSize outer = Twips::sizeInTwips(strip->size());
    const QSize inner = Twips::sizeInTwips(label->size());
    label->move(Twips::toPixels((outer.width() - inner.width()) / 2.0),
                Twips::toPixels((outer.height() - inner.height()) / 2.0));
}

// Runs a function whenever the application's palette changes.
class PaletteWatcher : public QObject {
public:
    PaletteWatcher(QObject *parent, std::function<void()> changed)
        : QObject(parent), m_changed(std::move(changed))
    {
        // A filter on the application object sees the events of the program's other objects too,
        // so eventFilter must test the receiver as well as the type.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
            m_changed();
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }

private:
    std::function<void()> m_changed;
};

// The header strip re-centres its label whenever its size changes.
class HeaderStrip : public QWidget {
public:
    using QWidget::QWidget;
    QLabel *label = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The label is assigned after the strip is built, so a resize before that has nothing to
        // centre.
        if (label)
            centreHeader(this, label);
    }
};

} // namespace

struct MainWindow::DialogState {
    SettingsDialog *settings = nullptr; // child of the window, only hidden
    QDialog *help = nullptr;            // the help viewer, made on first use
    QTextBrowser *helpBrowser = nullptr;
    QString helpFile;      // prepared at load
    QString profileToOpen; // after the load's Settings dialog
    bool loaded = false;
    bool placed = false;                 // where the last run left it
    CheckProfileDialog *check = nullptr; // made on first use, only hidden
    QString checkedPath;                 // the profile last opened
    ProfileFormat checkedFormat = ProfileFormat::AiText;
};

MainWindow::MainWindow(Definitions &defs, SettingsStore &settings, Progress &progress,
                       Questions &questions, QWidget *parent)
    : QMainWindow(parent), m_defs(defs), m_settings(settings), m_progress(progress),
      m_questions(questions), m_dialogs(std::make_unique<DialogState>())
{
    setObjectName(QStringLiteral("frmMain"));
    // A profile file dropped on the window opens as File > Open does.
    setAcceptDrops(true);
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(AboutDialog::logo(size));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("org.quarnel_project.Quarnel"), icon));

    // The side on show until the load picks one.
    m_selection.side = m_defs.CurrentSide;
    m_selection.sideItem = m_defs.CurrentSideIndex;

    m_undo = new QUndoStack(this);
    m_file = std::make_unique<CurrentFile>();
    m_changes = new UnsavedChanges(m_defs, *m_undo, this);
    connect(m_changes, &UnsavedChanges::modifiedChanged, this, &QWidget::setWindowModified);
    createMenus();
    createWorkArea();
    m_dialogs->settings = new SettingsDialog(m_defs, *this);

    // A build may store values in the sliders' steps: a change of its own.
    m_view = std::make_unique<CategoryView>(m_defs, m_progress, m_questions, m_columnArea,
                                            m_columnScroll, centralWidget(), [this] {
                                                relayout();
                                                m_changes->takeInFlag();
                                            });
    recordEdits();

    // No narrower than a panel whose captions clear its values, with the
    // scroll bar beside it.
    {
        UnitPanel probe(m_defs, m_questions);
        setMinimumWidth(probe.minimumUsableWidth() + m_columnScroll->width() +
                        (m_columnArea->width() - m_columnArea->contentsRect().width()));
    }

    // The design size of the inner area; the menu bar and the status bar
    // come on top. The last run's size and place replace it.
    resize(Twips::toPixels(kInnerWidth), Twips::toPixels(kInnerHeight) +
                                             menuBar()->sizeHint().height() +
                                             m_status->sizeHint().height());
    m_dialogs->placed = restoreWindow();
}

namespace {

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *m = bar->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    return m;
}

// An item whose click runs a handler of the window.
QAction *addItem(MainWindow *main, QMenu *menu, const char *name, const QString &caption,
                 void (MainWindow::*handler)())
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    QObject::connect(a, &QAction::triggered, main, [main, handler] { (main->*handler)(); });
    return a;
}

// The platform's keys for a standard command; fallback where it has none
// (not every desktop binds Save As and Quit).
QList<QKeySequence> standardKeys(QKeySequence::StandardKey key, const QKeySequence &fallback = {})
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (keys.isEmpty() && !fallback.isEmpty())
        keys << fallback;
    return keys;
}

// Side and Type items carry check marks drawn from the view selection; a
// click leaves the mark to the handler, which decides.
QAction *addArrayItem(MainWindow *main, QMenu *menu, const QString &name, const QString &caption,
                      int index, void (MainWindow::*handler)(int))
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    a->setCheckable(true);
    QObject::connect(a, &QAction::triggered, main, [main, a, index, handler](bool checked) {
        a->setChecked(!checked);
        (main->*handler)(index);
    });
    return a;
}

} // namespace

// "&" marks the access letter. The shortcut keys are the platform's own
// standard keys where there is one.
void MainWindow::createMenus()
{
    createFileMenu();
    createEditMenu();
    createViewMenu();
    createSideMenu();
    createTypeMenu();
    createHelpMenu();
}

void MainWindow::createFileMenu()
{
    QMenu *file = addMenu(menuBar(), "mnuFile", tr("&File"));
    addItem(this, file, "mnuFileNew", tr("&New"), &MainWindow::mnuFileNew_Click)
        ->setShortcuts(QKeySequence::New);
    addItem(this, file, "mnuFileOpen", tr("&Open..."), &MainWindow::mnuFileOpen_Click)
        ->setShortcuts(QKeySequence::Open);
    mnuFileRecent = file->addMenu(tr("Open &Recent"));
    mnuFileRecent->setObjectName(QStringLiteral("mnuFileRecent"));
    // Another window of the program may have changed the list meanwhile.
    connect(mnuFileRecent, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    fillRecentMenu();
    addItem(this, file, "mnuFileSave", tr("&Save"), &MainWindow::mnuFileSave_Click)
        ->setShortcuts(QKeySequence::Save);
    addItem(this, file, "mnuFileSaveAs", tr("Save &As..."), &MainWindow::mnuFileSaveAs_Click)
        ->setShortcuts(
            standardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    QAction *check = addItem(this, file, "mnuFileCheck", tr("&Check Profile..."),
                             &MainWindow::mnuFileCheck_Click);
    // Until a profile has been opened there is nothing to check.
    check->setEnabled(false);
    file->addSeparator();
    addItem(this, file, "mnuFileMerge", tr("&Merge..."), &MainWindow::mnuFileMerge_Click);
    addItem(this, file, "mnuFileCompare", tr("Com&pare With..."),
            &MainWindow::mnuFileCompare_Click);
    file->addSeparator();
    addItem(this, file, "mnuFileExit", tr("&Quit"), &MainWindow::mnuFileExit_Click)
        ->setShortcuts(standardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
}

void MainWindow::createEditMenu()
{
    QMenu *edit = addMenu(menuBar(), "mnuEdit", tr("&Edit"));
    QAction *undo = m_undo->createUndoAction(edit, tr("&Undo"));
    undo->setObjectName(QStringLiteral("mnuEditUndo"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    edit->addAction(undo);
    QAction *redo = m_undo->createRedoAction(edit, tr("&Redo"));
    redo->setObjectName(QStringLiteral("mnuEditRedo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(redo);
    edit->addSeparator();
    QAction *find =
        addItem(this, edit, "mnuEditFind", tr("&Find Unit..."), &MainWindow::mnuEditFind_Click);
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
}

void MainWindow::createViewMenu()
{
    QMenu *view = addMenu(menuBar(), "mnuView", tr("&View"));
    addItem(this, view, "mnuViewOptions", tr("&Options..."), &MainWindow::mnuViewOptions_Click);
    view->addSeparator();
    addItem(this, view, "mnuViewIncludes", tr("&Build Set..."), &MainWindow::mnuViewIncludes_Click);
    addItem(this, view, "mnuViewSettings", tr("&Settings..."), &MainWindow::mnuViewSettings_Click);
    addItem(this, view, "mnuViewExternal", tr("&External..."), &MainWindow::mnuViewExternal_Click);
    addItem(this, view, "mnuViewRandomize", tr("&Randomize..."),
            &MainWindow::mnuViewRandomize_Click);
    view->addSeparator();
    addItem(this, view, "mnuViewTable", tr("&Table..."), &MainWindow::mnuViewTable_Click);
    addItem(this, view, "mnuViewBuildMix", tr("Build &Mix..."), &MainWindow::mnuViewBuildMix_Click);
}

void MainWindow::createSideMenu()
{
    mnuSide = addMenu(menuBar(), "mnuSide", tr("&Side"));
    mnuSideOptionA.assign(4, nullptr);
    mnuSideOptionA[1] = addArrayItem(this, mnuSide, QStringLiteral("mnuSideOptionA1"), tr("&Arm"),
                                     1, &MainWindow::mnuSideOptionA_Click);
    mnuSideOptionA[2] = addArrayItem(this, mnuSide, QStringLiteral("mnuSideOptionA2"), tr("&Core"),
                                     2, &MainWindow::mnuSideOptionA_Click);
    mnuSideOptionA[3] = mnuSide->addSeparator();
    mnuSideOptionA[3]->setObjectName(QStringLiteral("mnuSideOptionA3"));
    mnuSideOption.assign(1, nullptr);
    mnuSideOption[0] = mnuSide->addAction(tr("&Units"));
    mnuSideOption[0]->setObjectName(QStringLiteral("mnuSideOption0"));
    mnuSideOption[0]->setCheckable(true);
    mnuSideOption[0]->setVisible(false);
    connectSideOption(0);
}

void MainWindow::createTypeMenu()
{
    QMenu *type = addMenu(menuBar(), "mnuType", tr("&Type"));
    const std::vector<QString> &types = typeMenuCaptions();
    mnuTypes.assign(types.size(), nullptr);
    // The captions in the window's language, given their access keys in the
    // menu's order as the English ones are.
    QString taken;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const QString name = QStringLiteral("mnuTypes%1").arg(i);
        if (types[i].isEmpty()) {
            mnuTypes[i] = type->addSeparator();
            mnuTypes[i]->setObjectName(name);
        } else {
            const QString caption = withAccessKey(
                QCoreApplication::translate("Category", withoutAccessKey(types[i]).toLatin1()),
                &taken);
            mnuTypes[i] =
                addArrayItem(this, type, name, caption, int(i), &MainWindow::mnuTypes_Click);
        }
    }
}

void MainWindow::createHelpMenu()
{
    QMenu *help = addMenu(menuBar(), "mnuHelp", tr("&Help"));
    addItem(this, help, "mnuHelpContents", tr("&Contents..."), &MainWindow::mnuHelpContents_Click)
        ->setShortcuts(QKeySequence::HelpContents);
    addItem(this, help, "mnuHelpAbout", tr("&About..."), &MainWindow::mnuHelpAbout_Click);
}

// The inner area: header strip, work area, scroll bar.
void MainWindow::createWorkArea()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("innerArea"));
    setCentralWidget(central);

    m_columnArea = new QWidget(central);
    m_columnArea->setObjectName(QStringLiteral("picScreen"));
    Twips::place(m_columnArea, 0, kScreenTop, kScreenWidth, kScreenHeight);

    // The header is made after the work area so it stays above the column
    // while that scrolls.
    createHeader(central);
    createScrollBar(central);

    m_status = new ViewStatusBar(this);
    setStatusBar(m_status);

    applySystemColours(central, m_columnArea, m_header);
    // The system colours follow a change of the desktop's palette.
    new PaletteWatcher(this,
                       [this] { applySystemColours(centralWidget(), m_columnArea, m_header); });
}

void MainWindow::createHeader(QWidget *central)
{
    auto *strip = new HeaderStrip(central);
    m_header = strip;
    m_header->setObjectName(QStringLiteral("picBorder"));
    Twips::place(m_header, 0, 0, kInnerWidth, kBorderHeight);

    lblAIName = new QLabel(m_header);
    lblAIName->setObjectName(QStringLiteral("lblAIName"));
    QFont font = lblAIName->font();
    font.setPointSizeF(8.25);
    font.setBold(true);
    lblAIName->setFont(font);
    QPalette labelPalette = lblAIName->palette();
    labelPalette.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF));
    lblAIName->setPalette(labelPalette);
    Twips::place(lblAIName, kLabelLeft, 0, kLabelWidth, kLabelHeight);
    strip->label = lblAIName;
    setAiName(m_defs.identity.caption.isEmpty() ? QByteArray("New AI") : m_defs.identity.caption);
}

void MainWindow::createScrollBar(QWidget *central)
{
    m_columnScroll = new QScrollBar(Qt::Vertical, central);
    m_columnScroll->setObjectName(QStringLiteral("Vscroll1"));
    m_columnScroll->setRange(0, 0);
    m_columnScroll->setSingleStep(kScrollSmallStep);
    m_columnScroll->setPageStep(kScrollLargeStep);
    Twips::place(m_columnScroll, kInnerWidth - kScrollWidth, kScreenTop, kScrollWidth,
                 kScreenHeight);
    // valueChanged covers both the change and the drag (tracking is on).
    connect(m_columnScroll, &QScrollBar::valueChanged, this, &MainWindow::Vscroll1_Change);
}

// Defined here, where DialogState and CategoryView are complete types; the unique_ptr members
// could not delete them from the header.
MainWindow::~MainWindow() = default;

SettingsDialog &MainWindow::settingsDialog()
{
    return *m_dialogs->settings;
}

void MainWindow::connectSideOption(int index)
{
    // An index outside the array, or an empty slot, is ignored.
    if (index < 0 || std::size_t(index) >= mnuSideOption.size() ||
        !mnuSideOption[std::size_t(index)])
        return;
    QAction *a = mnuSideOption[std::size_t(index)];
    a->setCheckable(true);
    // The lambda holds the action itself, so the array may grow afterwards. Call this once for
    // each item: a second connection would run the handler twice per click.
    connect(a, &QAction::triggered, this, [this, a, index](bool checked) {
        a->setChecked(!checked);
        mnuSideOption_Click(index);
    });
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_dialogs->loaded || event->spontaneous())
        return;
    m_dialogs->loaded = true;

    // Load, in its order; a window the last run placed stays there.
    if (!m_dialogs->placed)
        move(x(), 0);
    m_dialogs->helpFile = helpFilePath();
    cdlMainInitDir = m_defs.LastDir;
    addSideItems();
    // Arm is on show from now on; nothing is built until a category is chosen.
    ViewSelection arm = m_selection;
    arm.side = upperCase(toCp1252(withoutAccessKey(mnuSideOptionA[1]->text())));
    arm.sideItem = 1;
    adoptSelection(arm);
    // Once the window is up, the user names the AI first and then sees the
    // view of the last run; a profile named on the command line then
    // replaces that name, as File > Open does.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        mnuViewSettings_Click();
        // Naming the AI at start is where the profile begins, no change.
        m_changes->markUnchanged();
        if (firstViewAtLoad && isVisible())
            showFirstView();
        const QString profile = std::exchange(m_dialogs->profileToOpen, QString());
        if (!profile.isEmpty() && isVisible())
            openProfile(profile, formatForPath(profile));
    });
}

void MainWindow::relayout()
{
    // A minimized window has no useful size; changeEvent lays it out once it is restored.
    if (isMinimized())
        return;

    const QSize inner = Twips::sizeInTwips(centralWidget()->size());
    const double innerWidth = inner.width();
    const double innerHeight = inner.height();
    // The three rectangles are read before anything moves, so the steps below work from the old
    // sizes.
    const QRect bar = Twips::rectInTwips(m_columnScroll->geometry());
    const QRect border = Twips::rectInTwips(m_header->geometry());
    const QRect screen = Twips::rectInTwips(m_columnArea->geometry());

    // Each move on its own: one that fails does not stop the rest.
    Twips::place(m_columnScroll, innerWidth - bar.width(), border.height(), bar.width(),
                 innerHeight - border.height());
    // screen.y() is where scrolling left the work area, so a resize does not move the column up or
    // down. The bar's width is read back in pixels, after its own placement.
    Twips::place(m_columnArea, 0, screen.y(),
                 innerWidth - Twips::fromPixels(m_columnScroll->width()), screen.height());
    // A change of width reaches HeaderStrip::resizeEvent, which centres the label again.
    Twips::place(m_header, 0, 0, innerWidth, border.height());

    if (m_view)
        m_view->restack(Twips::fromPixels(m_columnArea->contentsRect().width()));
}

void MainWindow::setAiName(const QByteArray &caption)
{
    m_defs.identity.caption = caption;
    lblAIName->setText(fromCp1252(caption));
    lblAIName->adjustSize();
    centreHeader(m_header, lblAIName);
    updateTitle();
}

void MainWindow::Vscroll1_Change(int value)
{
    // The value is the distance scrolled, in twips: one small step from 0 gives 136 and puts the
    // top at -136. The header is not a child of the work area, so it stays put.
    m_columnArea->move(m_columnArea->x(), Twips::toPixels(-double(value)));
}

void MainWindow::mnuViewOptions_Click()
{
    OptionsDialog dialog(m_defs, m_settings, m_questions, this);
    if (dialog.exec() == QDialog::Accepted)
        refreshView();
}

void MainWindow::mnuViewIncludes_Click()
{
    const CatalogueSnapshot before(m_defs);
    // On the category shown, where the user is looking.
    const QAction *shown =
        m_selection.hasCategory() && std::size_t(m_selection.category) < mnuTypes.size()
            ? mnuTypes[std::size_t(m_selection.category)]
            : nullptr;
    BuildSetDialog dialog(
        m_defs, this, shown ? typeMenuCaptions()[std::size_t(m_selection.category)] : QString());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The checks took effect at once, so Cancel keeps them too: either way
    // they are one step.
    pushCatalogueStep(tr("Build Set"), before);
    if (ok)
        refreshView();
    else
        updateStatusBar(); // the excluded count
}

void MainWindow::mnuViewTable_Click()
{
    if (!m_table)
        m_table = new UnitTableWindow(m_defs, *m_undo, m_view->column(), m_questions, this);
    m_table->present();
}

void MainWindow::openAfterLoad(const QString &path)
{
    // Only stored here; the timer of the first show picks it up when the Settings dialog closes,
    // so a later call opens nothing.
    m_dialogs->profileToOpen = path;
}

// Made on first use and only hidden between uses; it follows the edits
// while shown.
void MainWindow::mnuViewBuildMix_Click()
{
    auto *mix = findChild<BuildMixWindow *>(QStringLiteral("frmBuildMix"));
    if (!mix)
        mix = new BuildMixWindow(m_defs, *m_undo, m_questions, this);
    mix->show();
    mix->raise();
    mix->activateWindow();
}

void MainWindow::mnuViewSettings_Click()
{
    const ProfileIdentity before = m_defs.identity;
    m_dialogs->settings->exec();
    // The name and author are saved, but they are no undo step.
    if (m_defs.identity.caption != before.caption || m_defs.identity.author != before.author)
        m_changes->changedOutsideSteps();
}

void MainWindow::mnuHelpContents_Click()
{
    // The page may have been moved, removed or put back since the load, so a path that no longer
    // leads to a file is searched for again.
    if (!QFileInfo(m_dialogs->helpFile).isFile())
        m_dialogs->helpFile = helpFilePath();
    const QString path = m_dialogs->helpFile;
    if (path.isEmpty()) {
        const QStringList places = helpFilePlaces();
        m_questions.message(tr("The help page could not be found, neither at %1 nor at %2. "
                               "Reinstalling Quarnel puts it back.")
                                .arg(places.at(0), places.at(1)),
                            Questions::Buttons::Ok, Questions::Icon::Exclamation);
        return;
    }
    if (!m_dialogs->help) {
        auto *help = new QDialog(this);
        help->setObjectName(QStringLiteral("frmHelp"));
        help->setWindowTitle(tr("Quarnel Help"));
        auto *browser = new QTextBrowser(help);
        browser->setObjectName(QStringLiteral("helpBrowser"));
        // Stops the browser from following links itself; the handler below decides where each one
        // goes.
        browser->setOpenLinks(false);
        // Pages of our own stay in the viewer; anything else goes to the desktop.
        connect(browser, &QTextBrowser::anchorClicked, this, [this, browser](const QUrl &url) {
            // Relative links are resolved against the page shown. A bare "#menus" has an empty
            // path and only scrolls, while "more.html" becomes a local file beside that page.
            const QUrl target = browser->source().resolved(url);
            if (url.isRelative() && url.path().isEmpty())
                browser->scrollToAnchor(url.fragment());
            else if (target.isLocalFile())
                browser->setSource(target);
            else
                openOrReport(m_questions, target);
        });
        auto *close = new QPushButton(tr("&Close"), help);
        // Hiding keeps the viewer for its next use.
        connect(close, &QPushButton::clicked, help, &QDialog::hide);
        auto *layout = new QVBoxLayout(help);
        layout->addWidget(browser);
        layout->addWidget(close, 0, Qt::AlignRight);
        help->resize(560, 600);
        m_dialogs->help = help;
        m_dialogs->helpBrowser = browser;
    }
    // Set on each call, so the command leads back to the help page even after a link has gone
    // elsewhere.
    m_dialogs->helpBrowser->setSource(QUrl::fromLocalFile(path));
    // show does not block, so the main window can be used beside the help; raise and
    // activateWindow bring forward a viewer that is already open.
    m_dialogs->help->show();
    m_dialogs->help->raise();
    m_dialogs->help->activateWindow();
}

void MainWindow::mnuFileCheck_Click()
{
    DialogState &d = *m_dialogs;
    if (d.checkedPath.isEmpty())
        return;
    if (!d.check)
        d.check = new CheckProfileDialog(this);
    std::vector<ProfileFinding> findings;
    const Result read = profileFindings(m_defs, d.checkedPath, d.checkedFormat, &findings);
    if (read)
        d.check->showFindings(d.checkedPath, findings);
    else
        d.check->showFailure(d.checkedPath, read.error);
    d.check->show();
    d.check->raise();
    d.check->activateWindow();
}

void MainWindow::profileOpened(const QString &path, ProfileFormat format,
                               const ProfileRecord &record)
{
    DialogState &d = *m_dialogs;
    d.checkedPath = QFileInfo(path).absoluteFilePath();
    d.checkedFormat = format;
    findChild<QAction *>(QStringLiteral("mnuFileCheck"))->setEnabled(true);
    const std::vector<ProfileFinding> findings =
        recordedFindings(m_defs, format, record, d.checkedPath);
    if (d.check && d.check->isVisible())
        d.check->showFindings(d.checkedPath, findings);
    const std::array<int, findingKindCount> counts = countFindings(findings);
    m_file->dropped = counts[std::size_t(FindingKind::NotKept)];
    m_file->changed = counts[std::size_t(FindingKind::Changed)];
    const QString note = openFindingsMessage(findings, QFileInfo(path).fileName());
    if (!note.isEmpty())
        m_questions.message(note, Questions::Buttons::Ok, Questions::Icon::Exclamation);
}

void MainWindow::mnuHelpAbout_Click()
{
    AboutDialog dialog(m_questions, this);
    dialog.exec();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!Form_QueryUnload()) {
        event->ignore();
        return;
    }
    // Every window of the program goes, the hidden ones too.
    if (m_dialogs->help)
        m_dialogs->help->close();
    if (m_find)
        m_find->close();
    m_dialogs->settings->hide();
    rememberWindow();
    event->accept();
}

// Every drop is taken, so that one that is no single profile file is told
// why it opens nothing.
void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    QString path;
    const Result dropped = droppedProfile(*event->mimeData(), &path);
    event->acceptProposedAction();
    // Asked once the drop has ended, so the program it came from is free.
    QTimer::singleShot(0, this, [this, dropped, path] {
        if (!dropped)
            m_questions.message(dropped.error, Questions::Buttons::Ok,
                                Questions::Icon::Exclamation);
        else
            openAfterQuestion(path, formatForPath(path));
    });
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A restored window is laid out again, as after a resize.
    if (event->type() == QEvent::WindowStateChange) {
        // The cast is valid because Qt sends this event type as a QWindowStateChangeEvent. It
        // carries only the old state; the new one is asked of the window.
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !isMinimized()) {
            // Makes up for the resizes that relayout skipped while minimized. The column is
            // restacked first, so the scroll range is fitted to its new layout.
            relayout();
            if (m_view)
                m_view->fitScrollRange();
        }
    }
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The same order as after a restore: lay out, then fit the range.
    relayout();
    if (m_view && !isMinimized())
        m_view->fitScrollRange();
}
