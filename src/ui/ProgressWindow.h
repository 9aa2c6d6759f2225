#pragma once

#include "core/Progress.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;

// The shared progress window. Loaded on first use, hidden until shown;
// close() unloads it and a later use loads it again with its first texts.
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
    void repaint() override;

    bool isLoaded() const { return m_window != nullptr; }
    QWidget *window() const { return m_window; }
    QLabel *lblStatus();
    QProgressBar *prbMain();

private:
    void load() const;
    mutable QPointer<QWidget> m_window;
    mutable QLabel *m_status = nullptr;
    mutable QProgressBar *m_bar = nullptr;
};
