#pragma once

#include "ui/MainWindow.h"
#include "ui/SettingsDialog.h"

#include <QTest>
#include <QTimer>

// Shows the main window past its load, whose Settings dialog is cancelled
// once it is up, and waits until the window is exposed and active. For the
// widget tests only (they link the windows).
inline void showPastLoad(MainWindow &w)
{
    MainWindow *m = &w;
    QTimer::singleShot(0, m,
                       [m] { QTimer::singleShot(0, m, [m] { m->settingsDialog().reject(); }); });
    w.show();
    QTRY_VERIFY(!w.settingsDialog().isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}
