/*
 * Builds the main window's widgets and answers its close and resize events. The constructor keeps
 * references to the objects it is handed, makes a central widget with its children, then calls
 * createView; the destructor undoes that with destroyView.
 */
#include "ui/frmMain.h"

#include "core/Definitions.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>

struct frmMain::DialogState {
};

frmMain::frmMain(Definitions &defs, SettingsStore &settings, Progress &progress,
                 Questions &questions, QWidget *parent)
    : QMainWindow(parent), m_defs(defs), m_settings(settings), m_progress(progress),
      m_questions(questions), m_dialogs(std::make_unique<DialogState>())
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quarnel"));
    auto *central = new QWidget(this);
    setCentralWidget(central);
    picBorder = new QWidget(central);
    lblAIName = new QLabel(QStringLiteral("New AI"), picBorder);
    picScreen = new QWidget(central);
    Vscroll1 = new QScrollBar(Qt::Vertical, central);
    createView();
    resize(640, 480);
}

frmMain::~frmMain()
{
    destroyView();
}

void frmMain::ResizeMe() {}
void frmMain::setAIName(const QByteArray &) {}
void frmMain::mnuViewOptions_Click() {}
void frmMain::mnuViewIncludes_Click() {}
void frmMain::mnuViewSettings_Click() {}
void frmMain::mnuHelpContents_Click() {}
void frmMain::mnuHelpAbout_Click() {}

void frmMain::closeEvent(QCloseEvent *event)
{
    // An ignored close event leaves the window open, so a false from Form_QueryUnload cancels the
    // close.
    if (Form_QueryUnload())
        event->accept();
    else
        event->ignore();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    // The base class gets the event before ResizeMe runs.
    QMainWindow::resizeEvent(event);
    ResizeMe();
}
