// The Find Unit box on a generated catalogue, on the offscreen platform:
// the time from a key press in the filter to the list painted anew, for a
// word typed letter by letter, erased again, and a few worst cases (a
// letter every unit holds, nothing found).
//
// Usage: find_bench          32,767 units
//        find_bench N        N units
#include "BenchSupport.h"
#include "core/Definitions.h"
#include "core/UnitSearch.h"
#include "ui/FindUnitDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Timing {
    double best = 1e9, worst = 0, total = 0;
    int presses = 0;
    void add(double ms)
    {
        best = std::min(best, ms);
        worst = std::max(worst, ms);
        total += ms;
        ++presses;
    }
};

// Counts the list's paints, so a key press is timed until the rows it
// found are on the screen.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

PaintCounter *counter = nullptr;

// One key press, until the list has been painted anew.
double press(FindUnitDialog &box, Qt::Key key, char letter = 0)
{
    const int before = counter->paints;
    QElapsedTimer t;
    t.start();
    if (letter)
        QTest::keyClick(box.txtFind, letter);
    else
        QTest::keyClick(box.txtFind, key, Qt::NoModifier);
    while (counter->paints == before && t.elapsed() < 1000)
        QCoreApplication::processEvents();
    return double(t.nsecsElapsed()) / 1e6;
}

double typeLetter(FindUnitDialog &box, char c)
{
    return press(box, Qt::Key_unknown, c);
}

void report(const char *what, const Timing &t, int listed)
{
    std::printf("  %-34s presses %3d  mean %6.2f ms  best %6.2f ms  worst %6.2f ms  rows %d\n",
                what, t.presses, t.total / std::max(1, t.presses), t.best, t.worst, listed);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    benchPlatform(config);
    // Repaints as soon as they are asked for, not on the platform's 5 ms tick.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 32767;

    static const char *classes[] = {"KBOT",  "TANK",  "VTOL",  "FORT", "ENERGY",
                                    "METAL", "PLANT", "CNSTR", "SHIP", "COMMANDER"};
    static const char *sides[] = {"ARM", "CORE", "GOK"};
    Definitions defs;
    for (int i = 1; i <= n; ++i) {
        UnitRecord u;
        u.UnitName = "UNIT" + QByteArray::number(i);
        u.Name = "Unit number " + QByteArray::number(i);
        u.Side = sides[i % 3];
        u.TEDClass = classes[i % 10];
        u.Description = "Generated unit " + QByteArray::number(i) + " of the \xc9lite series";
        u.Include = u.Build = true;
        defs.Units.push_back(u);
    }

    QElapsedTimer t;
    t.start();
    FindUnitDialog box(defs);
    box.resize(620, 400);
    PaintCounter paints;
    counter = &paints;
    box.lstFound->viewport()->installEventFilter(&paints);
    box.show();
    QCoreApplication::processEvents();
    std::printf("%d units  box opened in %lld ms\n", n, static_cast<long long>(t.elapsed()));

    // The search alone, without the list: field by field, and through the
    // box's index of upper-cased texts.
    {
        Timing direct;
        Timing indexed;
        const std::vector<int> all = unitsByName(defs);
        t.restart();
        const UnitSearchIndex index(defs, all);
        const double indexMs = double(t.nsecsElapsed()) / 1e6;
        for (const char *text : {"u", "unit number 1", "\xe9lite", "zzz"}) {
            const UnitSearch search(QString::fromLatin1(text));
            for (int r = 0; r < 5; ++r) {
                t.restart();
                const std::vector<int> a = findUnits(defs, all, search);
                direct.add(double(t.nsecsElapsed()) / 1e6);
                t.restart();
                const std::vector<int> b = index.find(defs, search);
                indexed.add(double(t.nsecsElapsed()) / 1e6);
                if (a != b)
                    std::printf("index and filter differ for \"%s\"\n", text);
            }
        }
        report("search field by field", direct, n);
        report("search through the index", indexed, n);
        std::printf("  index made in %.2f ms\n", indexMs);
    }

    Timing typing;
    for (const char c : QByteArray("number 1234"))
        typing.add(typeLetter(box, c));
    report("typing \"number 1234\"", typing, int(box.listedUnits().size()));

    Timing erasing;
    while (!box.txtFind->text().isEmpty())
        erasing.add(press(box, Qt::Key_Backspace));
    report("erasing it again", erasing, int(box.listedUnits().size()));

    Timing every;
    for (int r = 0; r < 10; ++r) {
        every.add(typeLetter(box, 'u'));
        every.add(press(box, Qt::Key_Backspace));
    }
    report("\"u\" (every unit) and back", every, n);

    Timing none;
    for (const char c : QByteArray("qqqqqqqqqq"))
        none.add(typeLetter(box, c));
    report("nothing found", none, int(box.listedUnits().size()));

    std::printf("per key press: worst %.2f ms (goal 50 ms)\n",
                std::max({typing.worst, erasing.worst, every.worst, none.worst}));
    return 0;
}
