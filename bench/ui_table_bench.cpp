// View > Table over a generated catalogue of 32,767 units (the most a
// panel's index holds), each with a picture, on the offscreen platform.
//
// Usage: ui_table_bench [N]     N units (32,767 unless given)
// The goals at 32,767 units: the table open (made, shown and painted) in
// under 200 ms, a sort by any column in under 100 ms, each key press of the
// filter in under 50 ms, and Set Weight on every row in under 200 ms; each
// is printed against its goal.
#include "BenchSupport.h"
#include "WindowFixture.h"
#include "core/Definitions.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "core/UnitTableRows.h"
#include "ui/MainWindow.h"
#include "ui/ProgressWindow.h"
#include "ui/UnitTableModel.h"
#include "ui/UnitTableWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Says Yes to every question and gives the same answer to every input box.
class BenchQuestions : public YesQuestions {
public:
    // Set Weight gets this text, and main counts the units at exactly 2.5f afterwards. 2.5 has an
    // exact float value, so that comparison with == works; a text such as "2.4" would need the
    // constant in main changed with it.
    QString answer = QStringLiteral("2.5");
    bool inputText(const QString &, const QString &, const QString &, QString *out) override
    {
        *out = answer;
        return true;
    }
};

// A 64 x 64 paletted PCX like the game's unit pictures.
QByteArray picture(int seed)
{
    // In PCX run coding a byte with its top two bits set holds a count, so 0xC0 | 4 means four
    // pixels of the value after it. Sixteen such pairs fill a row of 64. The value changes every 8
    // pixels both ways, and the seed shifts it from unit to unit.
    return unitPicture(64, [seed](QByteArray &out) {
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; x += 4) {
                out.append(char(0xC0 | 4));
                out.append(char((x / 8 + y / 8 + seed) & 0xFF));
            }
        }
    });
}

// Runs the events until the table has painted what a change left to do.
void settle(QTableView *table)
{
    // repaint() paints before it returns, where update() would only queue the work, so a clock
    // read after settle() includes the painting.
    QCoreApplication::processEvents();
    table->viewport()->repaint();
}

// A time equal to the goal counts as missed. The verdict is just printed: main returns 0 either
// way.
void report(const char *what, double ms, double goal)
{
    std::printf("  %-38s %8.1f ms  (goal < %.0f ms)  %s\n", what, ms, goal,
                ms < goal ? "met" : "MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    // QApplication picks its platform plugin while it is constructed, so benchPlatform has to run
    // before it.
    QTemporaryDir config;
    benchPlatform(config);
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 32767;

    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Units"));
    static const char *classes[] = {"KBOT",  "TANK",  "VTOL",  "FORT", "ENERGY",
                                    "METAL", "PLANT", "CNSTR", "SHIP", "COMMANDER"};
    static const char *sides[] = {"ARM", "CORE", "GOK"};
    // The count near the end reads Units[1] to Units[n] although the loop appends, so Definitions
    // must already hold an entry 0 when it is made.
    Definitions defs;
    defs.ProgramDir = dir.path() + QLatin1Char('/');
    for (int i = 1; i <= n; ++i) {
        UnitRecord u;
        u.UnitName = "UNIT" + QByteArray::number(i);
        // 7919 shares no factor with 32,767, so at the default size each name number occurs once
        // and out of unit order: units 1, 2 and 5 get 7919, 15838 and 6828. Sorting by name then
        // has real work to do.
        u.Name = "Unit number " + QByteArray::number((i * 7919) % n);
        u.Side = sides[i % 3];
        u.TEDClass = classes[i % 10];
        u.Description = "Generated unit " + QByteArray::number(i) + " of the bench";
        // Weights run from 0.00 to 9.99 and repeat every 1000 units, so a sort meets many ties.
        // Unit 1 gets 0.37 and unit 28 gets 0.36.
        u.Weight = float((i * 37) % 1000) / 100.0f;
        u.Limit = float(i % 50);
        u.Include = u.Build = true;
        defs.Units.push_back(u);
        QFile f(dir.path() + QStringLiteral("/Units/UNIT%1.pcx").arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write(picture(i));
    }
    for (const char *side : sides)
        defs.Races.push_back(SideRecord{side});

    SettingsStore settings(QStringLiteral("ui_table_bench"));
    ProgressWindow progress;
    BenchQuestions questions;
    MainWindow w(defs, settings, progress, questions);
    // A modal dialog opened during start-up runs its own event loop and would hold the bench there
    // for good. The timer still fires inside that loop and rejects the dialog. It is stopped
    // before the first measurement.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            d->reject();
    });
    closer.start(5);
    w.show();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents();
    closer.stop();

    std::printf("%d units\n", n);
    t.restart();
    trigger(w, "mnuViewTable");
    auto *window = w.findChild<UnitTableWindow *>();
    QTableView *table = window->table();
    settle(table);
    report("open (made, shown, painted)", double(t.nsecsElapsed()) / 1e6, 200);

    double worstSort = 0;
    const char *worstColumn = "";
    static const char *names[] = {"Picture", "Name",   "UnitName", "Side",
                                  "Section", "Weight", "Limit",    "Included"};
    // Sixteen sorts are timed, two for each of the eight columns, and the slowest is kept. The
    // names above must follow the model's column order, since c indexes both.
    for (int c = 0; c < unitTableColumnCount; ++c) {
        for (Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder}) {
            t.restart();
            table->sortByColumn(c, order);
            settle(table);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (ms > worstSort) {
                worstSort = ms;
                worstColumn = names[c];
            }
        }
    }
    char sortLine[64];
    std::snprintf(sortLine, sizeof sortLine, "sort, slowest column (%s)", worstColumn);
    report(sortLine, worstSort, 100);

    auto *filter = window->findChild<QLineEdit *>(QStringLiteral("txtTableFilter"));
    double worstKey = 0;
    // Seven keys narrow the rows step by step and seven backspaces widen them again, so the
    // slowest of fourteen presses is reported. The row count printed afterwards shows whether the
    // whole table came back.
    const QString typed = QStringLiteral("unit 12");
    for (const QChar c : typed) {
        t.restart();
        QTest::keyClick(filter, c.toLatin1());
        settle(table);
        worstKey = std::max(worstKey, double(t.nsecsElapsed()) / 1e6);
    }
    for (int k = 0; k < typed.size(); ++k) {
        t.restart();
        QTest::keyClick(filter, Qt::Key_Backspace);
        settle(table);
        worstKey = std::max(worstKey, double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("  (filter typed \"%s\" and erased again; %d rows at the end)\n", qPrintable(typed),
                window->model().rowCount());
    report("filter, slowest key press", worstKey, 50);

    // Selecting and painting the selection happen before the clock restarts, so they don't count
    // towards Set Weight.
    table->selectAll();
    settle(table);
    t.restart();
    window->findChild<QAction *>(QStringLiteral("mnuTableSetWeight"))->trigger();
    settle(table);
    const double setMs = double(t.nsecsElapsed()) / 1e6;
    // Units generated at 2.5 are counted too, such as unit 250: 250 * 37 = 9250, which leaves 250.
    int atAnswer = 0;
    for (int i = 1; i <= n; ++i)
        atAnswer += defs.Units[std::size_t(i)].Weight == 2.5f;
    std::printf("  (%zu rows selected, %d units now at 2.5)\n", window->selectedUnits().size(),
                atAnswer);
    report("Set Weight on every row", setMs, 200);
    t.restart();
    // count() still includes a command that has been undone, so a change of all rows made as one
    // step prints 1 here.
    w.undoStack().undo();
    settle(table);
    std::printf("  %-38s %8.1f ms  (%d undo steps)\n", "its undo", double(t.nsecsElapsed()) / 1e6,
                w.undoStack().count());
    std::fflush(stdout);
    return 0;
}
