/*
 * Drives a scrolling column of unit panels by lending a small pool of widgets to a longer list of
 * panel states. The owner calls attach first, then append and place for the entries, then
 * showPanels. From there a move or resize of the work area reaches eventFilter, and bindVisible
 * takes widgets back from entries out of view and gives them to entries coming in. Slot::entry and
 * m_widgetOf mirror each other, so bindSlot and releaseSlot change both together. Tab, wheel,
 * activation and Ctrl keys come back from the widgets through callbacks. Entry places and scroll
 * values are in twips, widget geometry in pixels.
 */
#include "ui/UnitColumn.h"

#include "ui/Twips.h"
#include "ui/UnitPanel.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>
#include <algorithm>

UnitColumn::UnitColumn() = default;

UnitColumn::~UnitColumn()
{
    // The widgets are children of the work area, which may go first.
    for (Slot &slot : m_widgets) {
        if (!slot.widget)
            continue;
        slot.widget->tabOut = nullptr;
        slot.widget->wheel = nullptr;
        slot.widget->activated = nullptr;
        slot.widget->columnKey = nullptr;
        slot.widget->edited = nullptr;
        slot.widget->bind(nullptr);
    }
}

void UnitColumn::attach(Definitions &defs, Questions &questions, QWidget *columnArea,
                        QScrollBar *bar, QWidget *innerArea)
{
    m_defs = &defs;
    m_questions = &questions;
    m_screen = columnArea;
    m_bar = bar;
    m_inner = innerArea;
    if (m_screen)
        m_screen->installEventFilter(this);
    if (m_inner)
        m_inner->installEventFilter(this);
}

UnitPanel *UnitColumn::makeWidget()
{
    auto *w = new UnitPanel(*m_defs, *m_questions, m_screen);
    w->hide();
    w->tabOut = [this](UnitPanel *from, bool next) { tabOut(from, next); };
    w->wheel = [this](QWheelEvent *event) { wheel(event); };
    w->activated = [this](UnitPanel *panel) { onActivated(panel); };
    w->columnKey = [this](int key) { return scrollKey(key); };
    // Looks up the column's own edited at the time of the call, so the owner may set or replace it
    // after widgets exist.
    w->edited = [this](const UnitValueEdit &edit) {
        if (edited)
            edited(edit);
    };
    return w;
}

void UnitColumn::placeWidget(UnitPanel *w, const UnitPanelState &s)
{
    Twips::place(w, 0, s.top, s.width, s.height);
}

// The slot must be an element of m_widgets itself, not a copy, because its index comes from its
// address.
void UnitColumn::bindSlot(Slot &slot, int entry)
{
    const int index = int(&slot - m_widgets.data());
    if (slot.entry >= 0 && std::size_t(slot.entry) < m_widgetOf.size())
        m_widgetOf[std::size_t(slot.entry)] = -1;
    slot.entry = entry;
    m_widgetOf[std::size_t(entry)] = index;
    UnitPanelState &s = m_states[std::size_t(entry)];
    slot.widget->bind(&s);
    placeWidget(slot.widget, s);
    slot.widget->setVisible(s.shown && !s.hidden);
}

void UnitColumn::releaseSlot(Slot &slot)
{
    if (slot.entry >= 0 && std::size_t(slot.entry) < m_widgetOf.size())
        m_widgetOf[std::size_t(slot.entry)] = -1;
    // Cleared before unbind hides the widget: a tabOut arriving meanwhile gets -1 from entryOf and
    // returns.
    slot.entry = -1;
    slot.widget->unbind();
}

void UnitColumn::clear()
{
    // Widgets point into m_states, so they let go before the states are destroyed. The slots stay
    // behind as spares for the next fill.
    for (Slot &slot : m_widgets)
        releaseSlot(slot);
    m_states.clear();
    m_widgetOf.clear();
    m_shownCount = 0;
    m_active = -1;
}

UnitPanelState &UnitColumn::append()
{
    // Growing a deque at its end leaves references to its elements valid, so widgets already bound
    // keep good state pointers. attach must have set m_defs by now.
    m_states.emplace_back(*m_defs);
    m_widgetOf.push_back(-1);
    UnitPanelState &s = m_states.back();
    s.Form_Load();
    return s;
}

void UnitColumn::place(std::size_t i, double left, double top, double width, double height)
{
    Q_UNUSED(left); // panels always stand at the left edge
    if (i >= m_states.size())
        return;
    UnitPanelState &s = m_states[i];
    s.top = int(top);
    s.width = int(width);
    s.height = int(height);
    if (UnitPanel *w = boundWidget(int(i)))
        placeWidget(w, s);
}

void UnitColumn::showPanels(int count)
{
    count = std::min<int>(count, int(m_states.size()));
    for (int i = 0; i < count; ++i)
        m_states[std::size_t(i)].shown = true;
    m_shownCount = count;
    bindVisible();
}

UnitPanel *UnitColumn::boundWidget(int i) const
{
    if (i < 0 || std::size_t(i) >= m_widgetOf.size())
        return nullptr;
    const int slot = m_widgetOf[std::size_t(i)];
    return slot < 0 ? nullptr : m_widgets[std::size_t(slot)].widget;
}

// Works for entries out of view too, but such a binding lasts only until the next bindVisible
// unless the panel is active or holds the focus.
UnitPanel *UnitColumn::widget(int i)
{
    if (i < 0 || std::size_t(i) >= m_states.size())
        return nullptr;
    if (UnitPanel *w = boundWidget(i))
        return w;
    for (Slot &slot : m_widgets) {
        if (slot.entry < 0) {
            bindSlot(slot, i);
            return slot.widget;
        }
    }
    m_widgets.push_back(Slot{makeWidget(), -1});
    bindSlot(m_widgets.back(), i);
    return m_widgets.back().widget;
}

int UnitColumn::entryOf(const UnitPanel *w) const
{
    for (const Slot &slot : m_widgets)
        if (slot.widget == w)
            return slot.entry;
    return -1;
}

void UnitColumn::onActivated(UnitPanel *w)
{
    // One active panel at a time, even where the focus change that would
    // deactivate the previous one is not reported (a window not yet active).
    const int entry = entryOf(w);
    if (m_active >= 0 && m_active != entry && std::size_t(m_active) < m_states.size() &&
        m_states[std::size_t(m_active)].active) {
        // The state is deactivated directly because the previous panel may have no widget; one
        // that is bound only needs to redraw from it.
        m_states[std::size_t(m_active)].Form_Deactivate();
        if (UnitPanel *previous = boundWidget(m_active))
            previous->sync();
    }
    m_active = entry;
}

int UnitColumn::activePanel() const
{
    // Asks the states, not m_active, which keeps its value after a panel is deactivated.
    for (std::size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].active)
            return int(i);
    return -1;
}

void UnitColumn::bindVisible()
{
    if (!m_screen || !m_inner || m_binding)
        return;
    // Showing and hiding widgets can lead back here through events. A nested run could grow
    // m_widgets and invalidate the Slot references in use below, so it returns at once.
    m_binding = true;
    // The part of the work area inside the window, in its own pixels, with
    // one panel to spare on either side.
    const int margin = Twips::toPixels(1365);
    // With the area at y -910, an inner height of 600 and a margin of 91, the range is 819 to
    // 1601. Panels 91 pixels high and stacked without gaps then get widgets for entries 9 to 17.
    const int from = -m_screen->y() - margin;
    const int to = -m_screen->y() + m_inner->height() + margin;
    // If nothing falls in the range, first stays above last: no entry counts as needed and the
    // binding loop does not run.
    int first = m_shownCount;
    int last = -1;
    {
        // Entries are stacked top down: find the first one reaching below
        // 'from', then walk while they start above 'to'.
        int lo = 0;
        int hi = m_shownCount;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            const UnitPanelState &s = m_states[std::size_t(mid)];
            if (Twips::toPixels(double(s.top) + s.height) <= from)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (int i = lo; i < m_shownCount; ++i) {
            if (Twips::toPixels(double(m_states[std::size_t(i)].top)) >= to)
                break;
            first = std::min(first, i);
            last = i;
        }
    }
    const auto needed = [&](int entry) { return entry >= first && entry <= last; };
    const QWidget *focus = QApplication::focusWidget();
    for (Slot &slot : m_widgets) {
        if (slot.entry < 0 || needed(slot.entry))
            continue;
        // The active panel and the one holding the focus keep their widget while scrolled away, so
        // typing and focus survive. This also keeps the sender of a tabOut bound while its call is
        // running.
        const bool pinned =
            m_states[std::size_t(slot.entry)].active || (focus && slot.widget->isAncestorOf(focus));
        if (!pinned)
            releaseSlot(slot);
    }
    // Runs after the release pass, so widgets just freed are reused before new ones are made.
    for (int i = first; i <= last; ++i) {
        if (boundWidget(i))
            continue;
        Slot *spare = nullptr;
        for (Slot &slot : m_widgets)
            if (slot.entry < 0) {
                spare = &slot;
                break;
            }
        if (!spare) {
            m_widgets.push_back(Slot{makeWidget(), -1});
            spare = &m_widgets.back();
        }
        bindSlot(*spare, i);
    }
    m_binding = false;
}

void UnitColumn::ensureVisible(int i)
{
    if (!m_bar || !m_inner || i < 0 || std::size_t(i) >= m_states.size() || !m_bar->isEnabled())
        return;
    const UnitPanelState &s = m_states[std::size_t(i)];
    // The top strip of the inner area, down to where the bar starts, counts as covered. With a
    // header of 300 and a value of 3000, a panel at 1500 is above 3300, so the value becomes 1200.
    const int header = Twips::fromPixels(m_bar->y());
    const int inner = Twips::fromPixels(m_inner->height());
    int v = m_bar->value();
    if (s.top < v + header)
        v = s.top - header;
    else if (s.top + s.height > v + inner)
        v = s.top + s.height - inner;
    m_bar->setValue(std::clamp(v, m_bar->minimum(), m_bar->maximum()));
}

void UnitColumn::revealActive()
{
    ensureVisible(activePanel());
    bindVisible();
}

bool UnitColumn::scrollKey(int key)
{
    if (!m_bar || !m_inner)
        return false;
    // One page is the height below the header: 600 pixels less a bar top of 20 gives 580, or 8700
    // twips.
    const int visible = Twips::fromPixels(m_inner->height() - m_bar->y());
    int v = m_bar->value();
    switch (key) {
    case Qt::Key_PageUp:
        v -= visible;
        break;
    case Qt::Key_PageDown:
        v += visible;
        break;
    case Qt::Key_Home:
        v = m_bar->minimum();
        break;
    case Qt::Key_End:
        v = m_bar->maximum();
        break;
    default:
        return false;
    }
    if (m_bar->isEnabled())
        m_bar->setValue(std::clamp(v, m_bar->minimum(), m_bar->maximum()));
    bindVisible();
    // True even when the bar is disabled, so the key counts as handled and goes no further.
    return true;
}

void UnitColumn::focusPanel(int i, bool fromEnd)
{
    UnitPanel *w = widget(i);
    if (!w)
        return;
    // Going backwards asks for the last slider; if that is not visible, the panel falls back to
    // its first usable control, or to itself.
    w->focusPanel(fromEnd ? static_cast<QWidget *>(w->sldNumbers) : nullptr);
}

void UnitColumn::tabOut(UnitPanel *from, bool next)
{
    const int count = m_shownCount;
    const int at = entryOf(from);
    if (count <= 0 || at < 0)
        return;
    // Adding count keeps the left side of % from going negative. Of 5 panels, Tab from 4 gives 10
    // % 5 = 0 and Shift+Tab from 0 gives 4 % 5 = 4.
    const int to = (at + (next ? 1 : -1) + count) % count;
    // Scrolling comes before the focus, so the target is in view and normally has its widget when
    // focusPanel asks for it.
    ensureVisible(to);
    bindVisible();
    focusPanel(to, !next);
}

void UnitColumn::wheel(QWheelEvent *event)
{
    if (m_bar && m_bar->isEnabled())
        QCoreApplication::sendEvent(m_bar, event);
}

bool UnitColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_screen && event->type() == QEvent::Wheel) {
        wheel(static_cast<QWheelEvent *>(event));
        return true;
    }
    // Scrolling shows up here as a Move of the work area. These events are only observed and still
    // reach their widget.
    if ((watched == m_screen &&
         (event->type() == QEvent::Move || event->type() == QEvent::Resize)) ||
        (watched == m_inner && event->type() == QEvent::Resize))
        bindVisible();
    return QObject::eventFilter(watched, event);
}
