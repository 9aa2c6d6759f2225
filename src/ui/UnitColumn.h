#pragma once

#include "ui/UnitPanelState.h"

#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class QScrollBar;
class QWheelEvent;
class QWidget;
class Questions;
class UnitPanel;
struct Definitions;

// The table of unit panels of the main window's column. Each entry is a
// panel's state (its unit, its place in the column, what it shows); panel
// widgets are bound to the entries in or near the visible part of the column
// and reused as it scrolls, so a column of thousands of units costs a
// handful of widgets. Every entry behaves as a panel whether or not a widget
// shows it: the build's write-back, the focus, activation and Tab order run
// on the entries.
class UnitColumn : public QObject {
    Q_OBJECT
public:
    UnitColumn();
    ~UnitColumn() override;

    // The work area the panels live in, the scroll bar that moves it and the
    // window's inner area (the part of the work area that can be seen).
    void attach(Definitions &defs, Questions &questions, QWidget *columnArea, QScrollBar *bar,
                QWidget *innerArea);

    std::size_t size() const { return m_states.size(); }
    UnitPanelState &operator[](std::size_t i) { return m_states[i]; }
    const UnitPanelState &operator[](std::size_t i) const { return m_states[i]; }

    // Closes and releases every panel and empties the table.
    void clear();
    // Grows the table by one panel, created and loaded (a child of the work
    // area, left 0, text boxes hidden, labels "0").
    UnitPanelState &append();
    // Moves panel i (twips); the layout and the build place panels with it.
    void place(std::size_t i, double left, double top, double width, double height);
    // Shows panels 0 to count - 1.
    void showPanels(int count);
    // Gives panel i the focus, which activates it; previous: from the end
    // (Shift+Tab lands on the last control).
    void focusPanel(int i, bool fromEnd = false);
    // The panel that has the focus (the active one), or -1.
    int activePanel() const;
    // Scrolls the column so that the active panel can be seen whole.
    void revealActive();
    // Keys held with Ctrl: Page Up and Page Down move the column by its
    // visible height, Home and End to its top and bottom. False for others.
    bool scrollKey(int key);

    // The widget showing panel i, binding one when the entry has none.
    UnitPanel *widget(int i);
    // The widget bound to panel i, or nullptr.
    UnitPanel *boundWidget(int i) const;
    // Every panel widget in existence (bound or spare).
    int widgetCount() const { return int(m_widgets.size()); }

    // Runs after the user changed a unit's Weight or Limit in a panel.
    std::function<void(const UnitValueEdit &)> edited;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Slot {
        UnitPanel *widget = nullptr;
        int entry = -1; // bound entry, -1 spare
    };
    // Scrolls the column so that panel i can be seen whole.
    void ensureVisible(int i);
    // Binds widgets to the shown entries around the visible part.
    void bindVisible();
    UnitPanel *makeWidget();
    void bindSlot(Slot &slot, int entry);
    void releaseSlot(Slot &slot);
    void placeWidget(UnitPanel *w, const UnitPanelState &s);
    void tabOut(UnitPanel *from, bool next);
    void wheel(QWheelEvent *event);
    int entryOf(const UnitPanel *w) const;
    void onActivated(UnitPanel *w);

    Definitions *m_defs = nullptr;
    Questions *m_questions = nullptr;
    QWidget *m_screen = nullptr;
    QScrollBar *m_bar = nullptr;
    QWidget *m_inner = nullptr;
    bool m_binding = false;
    std::deque<UnitPanelState> m_states;
    std::vector<int> m_widgetOf; // entry -> slot, -1 none
    std::vector<Slot> m_widgets;
    int m_shownCount = 0;
    int m_active = -1; // the entry last activated
};
