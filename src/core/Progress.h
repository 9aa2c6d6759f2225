#pragma once

#include <QString>

// The shared progress window as the long operations see it. The window
// implements it; the CLI prints to stderr; tests record the calls.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void show() = 0;
    virtual void close() = 0; // unload: a later use loads it again, hidden
    virtual void setStatus(const QString &text) = 0;
    // False when status texts go nowhere, so long work need not make them.
    virtual bool showsStatus() const { return true; }
    virtual void setMinimum(int value) = 0;
    virtual void setMaximum(int value) = 0;
    virtual void setValue(int value) = 0;
    virtual int minimum() const = 0;
    virtual int maximum() const = 0;
    virtual int value() const = 0;
    virtual void repaint() = 0;
    // Lets the program handle the events waiting (input included) in the
    // middle of long work; nothing without an application object.
    virtual void processEvents();
    // Asked by long work between files: true stops it where it is. Nothing
    // offers to cancel yet.
    virtual bool cancelled() const { return false; }
};

// Keeps the numbers, shows nothing. A subclass that takes the status texts
// says so in showsStatus.
class SilentProgress : public Progress {
public:
    void show() override {}
    void close() override {}
    void setStatus(const QString &) override {}
    bool showsStatus() const override { return false; }
    void setMinimum(int value) override { m_min = value; }
    void setMaximum(int value) override { m_max = value; }
    void setValue(int value) override { m_value = value; }
    int minimum() const override { return m_min; }
    int maximum() const override { return m_max; }
    int value() const override { return m_value; }
    void repaint() override {}

private:
    int m_min = 0;
    int m_max = 0;
    int m_value = 0;
};

// "Quarnel v1.1.0": the progress window's caption.
QString progressCaption();
