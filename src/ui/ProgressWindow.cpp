/*
 * Shows the status text and bar of a long task. Every method except close() and the destructor
 * calls load() first, which builds the window if it is absent, so callers need no set-up step.
 * show() and repaint() also let pending events run, because a busy task does not return to the
 * event loop by itself.
 */
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressWindow::~ProgressWindow()
{
    // The window has no parent, so nothing else in this class would delete it.
    delete m_window;
}

// Const because the getters need it too, which is why the pointers it fills are mutable.
void ProgressWindow::load() const
{
    if (m_window)
        return;
    m_window = new QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    m_window->setObjectName(QStringLiteral("frmLoad"));
    m_window->setWindowTitle(progressCaption());
    auto *layout = new QVBoxLayout(m_window);
    m_status = new QLabel(QStringLiteral("Loading...."), m_window);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setMinimumWidth(360);
    m_bar = new QProgressBar(m_window);
    m_bar->setObjectName(QStringLiteral("prbMain"));
    // Starts empty: the import's counting passes add to the maximum.
    m_bar->setRange(0, 0);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    m_window->adjustSize();
}

void ProgressWindow::show()
{
    load();
    m_window->show();
    m_window->raise();
    // Lets the window paint itself while holding back clicks and keys, which could otherwise start
    // another command in the middle of the task.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::close()
{
    // The label and bar die with the window as its children. The QPointer clears itself, but the
    // two plain pointers must be reset by hand.
    delete m_window;
    m_status = nullptr;
    m_bar = nullptr;
}

void ProgressWindow::setStatus(const QString &text)
{
    load();
    m_status->setText(text);
}

void ProgressWindow::setMinimum(int value)
{
    load();
    m_bar->setMinimum(value);
}

void ProgressWindow::setMaximum(int value)
{
    load();
    m_bar->setMaximum(value);
}

void ProgressWindow::setValue(int value)
{
    load();
    m_bar->setValue(value);
}

int ProgressWindow::minimum() const
{
    load();
    return m_bar->minimum();
}

int ProgressWindow::maximum() const
{
    load();
    return m_bar->maximum();
}

int ProgressWindow::value() const
{
    load();
    return m_bar->value();
}

void ProgressWindow::repaint()
{
    load();
    // A hidden window stays hidden, and no events are processed for it.
    if (m_window->isVisible()) {
        m_window->repaint();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

QLabel *ProgressWindow::lblStatus()
{
    load();
    return m_status;
}

// The pointer is good only until close(), which deletes the bar.
QProgressBar *ProgressWindow::prbMain()
{
    load();
    return m_bar;
}
