#pragma once

#include "ui/UnitPanelState.h"

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QSlider;
class QWheelEvent;
class Questions;
struct Definitions;

// The unit panel: one unit's name, picture, Weight and Limit with a slider
// and a text box each. What it shows lives in a UnitPanelState, its own or
// one the column binds it to; the widget shows that state and hands the
// user's actions to it.
class UnitPanel : public QWidget {
    Q_OBJECT
public:
    UnitPanel(Definitions &defs, Questions &questions, QWidget *parent = nullptr);
    ~UnitPanel() override;

    // Shows another panel's state (nullptr: back to the panel's own).
    void bind(UnitPanelState *state);
    // Lets go of a bound state without committing the text boxes (the
    // column is being cleared or the widget reused), and hides.
    void unbind();
    UnitPanelState &state() { return *m_state; }
    const UnitPanelState &state() const { return *m_state; }

    std::int16_t UnitIndex() const { return m_state->UnitIndex(); }
    void setUnitIndex(std::int16_t index) { m_state->setUnitIndex(index); }

    // The panel's load: a child of the work area at left 0, text boxes
    // hidden, the value labels from the record.
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    // The layout of the controls for the panel's size.
    void Form_Resize();
    // The manual edit of the Weight label (its double-click).
    void lblWeight_DblClick();

    // Gives the panel the focus (which activates it): to preferred if it can
    // take it, else to the first control that can, else to the panel.
    void focusPanel(QWidget *preferred = nullptr);

    // Shows the state again in every control.
    void sync();

    // Hooks of the column: Tab past the panel's last (or first) control,
    // and the mouse wheel over the panel.
    std::function<void(UnitPanel *, bool next)> tabOut;
    std::function<void(QWheelEvent *)> wheel;
    // Runs when the panel has become the active one.
    std::function<void(UnitPanel *)> activated;
    // The column's own keys (Ctrl+Page Up and the like); true when taken.
    std::function<bool(int key)> columnKey;
    // Runs after the user changed the unit's Weight or Limit: a drag from
    // press to release, a key step, a committed text or a manual edit. What
    // the build, activation or undo set never comes here.
    std::function<void(const UnitValueEdit &)> edited;

    // The narrowest panel, in pixels, at which no caption covers a value, a
    // text box or the picture (captions bold, values at their widest).
    int minimumUsableWidth() const;

    // The controls, named as the panel's design names them.
    QFrame *Frame1 = nullptr;
    QLabel *lblUnitName = nullptr;
    QLabel *imgUnit = nullptr;
    QLabel *lblWeight = nullptr;
    QLineEdit *txtWeight = nullptr;
    QLabel *lblPriority = nullptr;
    QSlider *sldPriority = nullptr;
    QLabel *lblLimit = nullptr;
    QLineEdit *txtLimit = nullptr;
    QLabel *lblNumbers = nullptr;
    QSlider *sldNumbers = nullptr;
    QLabel *lblExclude = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void onFocusChanged(QWidget *old, QWidget *now);
    // The event filter's handlers, by kind of event; true when taken.
    bool isTextBox(const QObject *watched) const;
    bool isSlider(const QObject *watched) const;
    bool keyPressOn(QObject *watched, QKeyEvent *key);
    bool sliderKey(bool weight, QKeyEvent *key);
    void textBoxFocus(QLineEdit *box, bool in);
    bool mousePressOn(QObject *watched, QMouseEvent *mouse);
    bool mouseReleaseOn(QObject *watched, QMouseEvent *mouse);
    bool doubleClickOn(QObject *watched);
    bool textBoxKey(QLineEdit *box, QKeyEvent *key);
    bool ctrlKey(QObject *watched, QKeyEvent *key);
    void commitText(QLineEdit *box, bool viaEnter);
    bool undoKey(QLineEdit *box, QKeyEvent *key);
    // The record's Weight (or Limit) of the unit shown.
    float stored(bool weight) const;
    // Reports a change of the user's when the value differs from before.
    void reportEdit(int unit, bool weight, float before);
    void applyColours();
    void showPicture();
    bool contains(const QWidget *w) const;

    Questions &m_questions;
    std::unique_ptr<UnitPanelState> m_own;
    UnitPanelState *m_state = nullptr;
    qint64 m_pictureKey = -1;
    QSize m_pictureSize;
    QString m_pictureFile;
    bool m_syncing = false;
    bool m_committing = false;
    QElapsedTimer m_lblWeightPress;
    // A slider held down with the mouse: whose value it moves, and from what.
    struct Drag {
        bool on = false;
        int unit = 0;
        bool weight = true;
        float before = 0;
    } m_drag;
};
