/*
 * Checks that ProgressWindow builds its window at the first use without showing it, and that
 * close() unloads it, so that the next use starts again from the initial text and a maximum of 0.
 */
#include "ui/ProgressWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

class LoadWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstUseLoadsHidden();
    void unloadResetsTexts();
};

void LoadWindowTest::firstUseLoadsHidden()
{
    ProgressWindow w;
    QVERIFY(!w.isLoaded());
    w.setMaximum(40); // any use loads the window, hidden
    QVERIFY(w.isLoaded());
    QVERIFY(!w.window()->isVisible());
    QCOMPARE(w.window()->windowTitle(), QStringLiteral("Quarnel v1.1.0"));
    QCOMPARE(w.lblStatus()->text(), QStringLiteral("Loading...."));
    w.show();
    QVERIFY(w.window()->isVisible());
    w.setValue(12);
    QCOMPARE(w.prbMain()->value(), 12);
}

void LoadWindowTest::unloadResetsTexts()
{
    ProgressWindow w;
    w.show();
    w.setStatus(QStringLiteral("Processing... Arm Commander"));
    w.setMaximum(500);
    w.close();
    // Has to come before the two checks below, since any use loads the window again.
    QVERIFY(!w.isLoaded());
    QCOMPARE(w.maximum(), 0);
    QCOMPARE(w.lblStatus()->text(), QStringLiteral("Loading...."));
}

QTEST_MAIN(LoadWindowTest)
#include "ui_load_test.moc"
