/*
 * Checks how the progress window loads, unloads and keeps its numbers. It loads itself hidden on
 * first use, becomes visible on show(), and starts afresh after close(). For the range rules a
 * plain QProgressBar receives the same steps, so the toolkit's own behaviour is the reference
 * instead of a table of expected numbers.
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
    void numbersFollowTheBar_data();
    void numbersFollowTheBar();
    void latestValuesShown();
};

void LoadWindowTest::firstUseLoadsHidden()
{
    ProgressWindow w;
    // This has to come first, and asking must not load the window itself.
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
    // Checked before the two reads below, because any use may load the window again; they then
    // have to see fresh defaults, not 500 and the old text.
    QVERIFY(!w.isLoaded());
    QCOMPARE(w.maximum(), 0);
    QCOMPARE(w.lblStatus()->text(), QStringLiteral("Loading...."));
}

void LoadWindowTest::numbersFollowTheBar_data()
{
    // Steps: "min N", "max N" or "value N", applied to the window and to a
    // bar of the toolkit's; both then report the same numbers.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("count then step") << QStringList{"max 3", "value 1", "value 2", "value 3"};
    QTest::newRow("past the maximum refused") << QStringList{"max 3", "value 3", "value 4"};
    QTest::newRow("any value while 0 to 0") << QStringList{"value 7"};
    // After "max 5" the value 8 is out of range, so the bar resets to -1, one below its minimum.
    // The 6 is refused as well and -1 stays.
    QTest::newRow("maximum below the value resets")
        << QStringList{"max 10", "value 8", "max 5", "value 6"};
    // "min 6" lifts the maximum from 4 to 6 and resets the value 2 to 5; then 6 is accepted.
    QTest::newRow("minimum above the maximum raises it")
        << QStringList{"max 4", "value 2", "min 6", "value 6"};
    QTest::newRow("maximum below the minimum lowers it") << QStringList{"min 5", "max 2"};
    QTest::newRow("below the minimum refused") << QStringList{"max 9", "min 3", "value 1"};
}

void LoadWindowTest::numbersFollowTheBar()
{
    QFETCH(QStringList, steps);
    ProgressWindow w;
    QProgressBar bar;
    // A new QProgressBar runs from 0 to 100 with its value at -1, so it is first brought to the
    // window's starting state.
    bar.setRange(0, 0);
    bar.setValue(0);
    for (const QString &step : steps) {
        const QStringList parts = step.split(QLatin1Char(' '));
        const int n = parts.at(1).toInt();
        if (parts.at(0) == QLatin1String("min")) {
            w.setMinimum(n);
            bar.setMinimum(n);
        } else if (parts.at(0) == QLatin1String("max")) {
            w.setMaximum(n);
            bar.setMaximum(n);
        } else {
            w.setValue(n);
            bar.setValue(n);
        }
        // Compared after each step, so that a later step cannot hide a wrong number in between.
        QCOMPARE(w.minimum(), bar.minimum());
        QCOMPARE(w.maximum(), bar.maximum());
        QCOMPARE(w.value(), bar.value());
    }
    // The bar on screen must agree too, not just the numbers that the window reports.
    QCOMPARE(w.prbMain()->value(), bar.value());
    QCOMPARE(w.prbMain()->maximum(), bar.maximum());
}

void LoadWindowTest::latestValuesShown()
{
    // Many reports between two repaints: the window shows the last of each.
    ProgressWindow w;
    w.show();
    // With the maximum at 1000 the last report, i = 1000, is still in range.
    w.setMaximum(1000);
    for (int i = 1; i <= 1000; ++i) {
        w.setStatus(QStringLiteral("Processing... %1").arg(i));
        w.setValue(i);
        w.repaint();
    }
    QCOMPARE(w.lblStatus()->text(), QStringLiteral("Processing... 1000"));
    QCOMPARE(w.prbMain()->value(), 1000);
}

QTEST_MAIN(LoadWindowTest)
#include "ui_load_test.moc"
