/*
 * Keeps the status text, range and value in members and copies them to the widgets in present().
 * The setters load the window if needed and change only the members; repaint() then shows them and
 * runs events(), at most once per repaintInterval. While long work holds the thread, Cancel clicks
 * arrive inside events(), so that work has to call repaint() and then ask cancelled(). After
 * close() the next use builds the window anew.
 */
#include "ui/ProgressWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

ProgressWindow::~ProgressWindow()
{
    delete m_window;
}

// Const because the getters call it too, which is why the members it sets are mutable. Building
// resets text, range and value, so callers load before they write.
void ProgressWindow::load() const
{
    if (m_window)
        return;
    m_window = new QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    m_window->setObjectName(QStringLiteral("frmLoad"));
    m_window->setWindowTitle(progressCaption());
    auto *layout = new QVBoxLayout(m_window);
    m_statusText = QCoreApplication::translate("ProgressWindow", "Loading....");
    m_status = new QLabel(m_statusText, m_window);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setMinimumWidth(360);
    m_bar = new QProgressBar(m_window);
    m_bar->setObjectName(QStringLiteral("prbMain"));
    // Starts empty: the import's counting passes add to the maximum.
    m_min = m_max = m_value = 0;
    m_bar->setRange(0, 0);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QCoreApplication::translate("ProgressWindow", "Cancel"), m_window);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setVisible(m_cancelOffered);
    auto *self = const_cast<ProgressWindow *>(this);
    QObject::connect(m_cancel, &QPushButton::clicked, m_window, [self] {
        self->m_cancelled = true;
        self->m_cancel->setEnabled(false);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    m_window->adjustSize();
}

void ProgressWindow::present() const
{
    load();
    if (m_status->text() != m_statusText)
        m_status->setText(m_statusText);
    // The range goes before the value, because the bar refuses a value outside the range it has at
    // that moment.
    if (m_bar->minimum() != m_min || m_bar->maximum() != m_max)
        m_bar->setRange(m_min, m_max);
    // A value below the minimum stands for "not started"; setValue() would ignore it, so the bar
    // is reset instead.
    if (m_value < m_min)
        m_bar->reset();
    else
        m_bar->setValue(m_value);
}

void ProgressWindow::events() const
{
    // Input only while the Cancel button is there to take it; otherwise a
    // click would reach windows whose work is under way.
    QApplication::processEvents(m_cancelOffered ? QEventLoop::AllEvents
                                                : QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::show()
{
    present();
    m_window->show();
    m_window->raise();
    events();
    m_lastRepaint.start();
}

void ProgressWindow::close()
{
    // This deletes the child widgets as well and clears the QPointer. The plain pointers have to
    // be cleared by hand, as offerCancel() tests m_cancel.
    delete m_window;
    m_status = nullptr;
    m_bar = nullptr;
    m_cancel = nullptr;
}

void ProgressWindow::setStatus(const QString &text)
{
    // Has to come first: a fresh load() would overwrite the new text with its own.
    load();
    m_statusText = text;
}

void ProgressWindow::setRange(int minimum, int maximum)
{
    // As the bar takes them, which long work relies on: a value left outside
    // the range resets it to "not started", one below the minimum.
    m_min = minimum;
    m_max = std::max(minimum, maximum);
    // Value 50 in a new range of 0 to 10 becomes -1, while a value already at -1 is kept. Both
    // steps avoid computing minimum - 1 as an int when the minimum is the lowest int.
    if (qint64(m_value) < qint64(m_min) - 1 || m_value > m_max)
        m_value = m_min == std::numeric_limits<int>::min() ? m_min : m_min - 1;
}

void ProgressWindow::setMinimum(int value)
{
    load();
    // A minimum above the maximum drags the maximum along: 5 on a range of 0 to 0 gives 5 to 5.
    // setMaximum() does the same downwards.
    setRange(value, std::max(m_max, value));
}

void ProgressWindow::setMaximum(int value)
{
    load();
    setRange(std::min(m_min, value), value);
}

void ProgressWindow::setValue(int value)
{
    load();
    // Out of range is refused, except while the range is the empty 0 to 0.
    if ((value > m_max || value < m_min) && (m_max != 0 || m_min != 0))
        return;
    m_value = value;
}

int ProgressWindow::minimum() const
{
    // After close() the members still hold the old numbers; loading resets them before the answer.
    load();
    return m_min;
}

int ProgressWindow::maximum() const
{
    load();
    return m_max;
}

int ProgressWindow::value() const
{
    load();
    return m_value;
}

void ProgressWindow::repaint()
{
    load();
    if (!m_window->isVisible())
        return;
    // A call that comes too early loses nothing: its values stay in the members for a later
    // repaint.
    if (m_lastRepaint.isValid() && m_lastRepaint.elapsed() < repaintInterval)
        return;
    present();
    m_window->repaint();
    events();
    m_lastRepaint.start();
}

// Works before the window is loaded, since load() reads m_cancelOffered when it makes the button.
// close() leaves both flags alone, so cancelled() still answers after it.
void ProgressWindow::offerCancel(bool offered)
{
    m_cancelOffered = offered;
    m_cancelled = false;
    if (m_cancel) {
        m_cancel->setEnabled(true);
        m_cancel->setVisible(offered);
    }
}

QLabel *ProgressWindow::lblStatus()
{
    present();
    return m_status;
}

QProgressBar *ProgressWindow::prbMain()
{
    present();
    return m_bar;
}

QPushButton *ProgressWindow::cmdCancel()
{
    present();
    return m_cancel;
}
