#pragma once

#include "core/Progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The shared progress window. Loaded on first use, hidden until shown;
// close() unloads it and a later use loads it again with its first texts.
// Long work reports once per file, far more often than anyone can read: the
// window keeps the latest texts and numbers and shows them a few times a
// second.
class ProgressWindow : public Progress {
public:
    ProgressWindow() = default;
    ~ProgressWindow() override;

    void show() override;
    void close() override;
    void setStatus(const QString &text) override;
    void setMinimum(int value) override;
    void setMaximum(int value) override;
    void setValue(int value) override;
    int minimum() const override;
    int maximum() const override;
    int value() const override;
    // Shows what changed and handles the waiting events, when the last time
    // is long enough ago.
    void repaint() override;
    bool cancelled() const override { return m_cancelled; }

    // Offers the Cancel button (work that asks cancelled() between files);
    // either way the window is not cancelled any more.
    void offerCancel(bool offered);

    // Time between two repaints that show something, in milliseconds.
    static constexpr int repaintInterval = 100;

    bool isLoaded() const { return m_window != nullptr; }
    QWidget *window() const { return m_window; }
    // The controls, showing the latest values.
    QLabel *lblStatus();
    QProgressBar *prbMain();
    QPushButton *cmdCancel();

private:
    void load() const;
    // Hands the latest values to the controls.
    void present() const;
    void setRange(int minimum, int maximum);
    void events() const;

    mutable QPointer<QWidget> m_window;
    mutable QLabel *m_status = nullptr;
    mutable QProgressBar *m_bar = nullptr;
    mutable QPushButton *m_cancel = nullptr;
    // The latest values, shown or not.
    mutable QString m_statusText;
    mutable int m_min = 0;
    mutable int m_max = 0;
    mutable int m_value = 0;
    bool m_cancelOffered = false;
    bool m_cancelled = false;
    QElapsedTimer m_lastRepaint;
};
