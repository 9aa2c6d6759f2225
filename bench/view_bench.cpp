// The category view's "&All" column for a generated catalogue of one side,
// on the offscreen platform: build time, resident memory, scrolling.
//
// Usage: view_bench                 runs 500, 2000, 5000 and 32,767 units
//        view_bench N               one run
// The goal at 32,767 units (the most a panel's index holds): the column
// built in under 100 ms from the "&All" answer, and resident memory peaking
// less than 50 MB above what it was before.
#include "BenchSupport.h"
#include "WindowFixture.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "ui/CategoryView.h"
#include "ui/MainWindow.h"
#include "ui/ProgressWindow.h"
#include "ui/UnitColumn.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A 96 x 96 paletted PCX like the game's unit pictures.
QByteArray picture(int seed)
{
    return unitPicture(96, [seed](QByteArray &out) {
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96;) {
                const int run = 1 + ((x * 7 + y * 3 + seed) % 5);
                const int n = std::min(run, 96 - x);
                out.append(char(0xC0 | n));
                out.append(char((x / 8 + y / 8 + seed) & 0xFF));
                x += n;
            }
        }
    });
}

qint64 statusField(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).simplified().split(' ').value(0).toLongLong();
    return -1;
}

int runOne(int n)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Units"));
    static const char *classes[] = {"KBOT",  "TANK",  "VTOL",  "FORT", "ENERGY",
                                    "METAL", "PLANT", "CNSTR", "SHIP", "COMMANDER"};
    Definitions defs;
    defs.ProgramDir = dir.path() + QLatin1Char('/');
    for (int i = 1; i <= n; ++i) {
        UnitRecord u;
        u.UnitName = "UNIT" + QByteArray::number(i);
        u.Name = "Unit number " + QByteArray::number(i);
        u.Side = "ARM";
        u.TEDClass = classes[i % 10];
        u.Description = "Generated unit " + QByteArray::number(i);
        u.Weight = float((i * 37) % 1000) / 100.0f;
        u.Limit = float(i % 50);
        u.Include = u.Build = (i % 7) != 0;
        defs.Units.push_back(u);
        QFile f(dir.path() + QStringLiteral("/Units/UNIT%1.pcx").arg(i));
        if (f.open(QIODevice::WriteOnly))
            f.write(picture(i));
    }
    defs.Races.push_back(SideRecord{"ARM"});

    SettingsStore settings(QStringLiteral("view_bench"));
    ProgressWindow progress;
    YesQuestions questions;
    MainWindow w(defs, settings, progress, questions);
    w.categoryView().freeResources = [](int) { return 100; };
    // The window's load opens the Settings dialog; the bench closes it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            if (auto *d = qobject_cast<QDialog *>(modal))
                d->reject();
    });
    closer.start(5);
    w.resize(480, 800);
    w.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QCoreApplication::processEvents();

    // The peak is reset first (Linux), so what it shows next is the build's.
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    const qint64 rssBefore = statusField("VmRSS:");
    const qint64 peakBefore = statusField("VmHWM:");
    QElapsedTimer t;
    t.start();
    typeItem(w, 0)->trigger();
    QCoreApplication::processEvents();
    const qint64 buildMs = t.elapsed();
    const qint64 rssAfter = statusField("VmRSS:");
    // Above the resident size before the build (above the earlier peak
    // where it could not be reset).
    const qint64 peakGrowth = statusField("VmHWM:") - std::max(rssBefore, peakBefore);

    // A refresh (after a dialog) builds the same column again.
    t.restart();
    w.refreshView();
    QCoreApplication::processEvents();
    const qint64 refreshMs = t.elapsed();

    // Scrolling: page by page through the column, each step painted.
    QScrollBar *bar = columnScroll(w);
    const int steps = 200;
    t.restart();
    for (int s = 0; s < steps; ++s) {
        bar->setValue(bar->value() + bar->pageStep());
        w.centralWidget()->repaint();
    }
    const double pageMs = double(t.elapsed()) / steps;
    t.restart();
    for (int s = 0; s < steps; ++s) {
        bar->setValue(bar->value() - bar->singleStep());
        w.centralWidget()->repaint();
    }
    const double lineMs = double(t.elapsed()) / steps;

    std::printf(
        "%6d units  build %6lld ms  refresh %6lld ms  RSS %4lld MB (+%4lld)  peak %4lld MB  "
        "widgets %5d  page step %.2f ms  line step %.2f ms  panels %d\n",
        n, static_cast<long long>(buildMs), static_cast<long long>(refreshMs),
        static_cast<long long>(rssAfter / 1024),
        static_cast<long long>((rssAfter - rssBefore) / 1024),
        static_cast<long long>(statusField("VmHWM:") / 1024),
        w.categoryView().column().widgetCount(), pageMs, lineMs, w.categoryView().panelCount());
    if (n == 32767)
        std::printf("        build %lld ms (goal < 100 ms), peak growth %lld MB (goal < 50 MB); "
                    "%d cores\n",
                    static_cast<long long>(buildMs),
                    static_cast<long long>(std::max<qint64>(0, peakGrowth) / 1024),
                    QThread::idealThreadCount());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    benchPlatform(config);
    QApplication app(argc, argv);
    if (argc > 1)
        return runOne(std::atoi(argv[1]));
    // Each run in a process of its own, so the peak is that run's.
    for (const int n : {500, 2000, 5000, 32767}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::number(n)});
        child.waitForFinished(-1);
    }
    return 0;
}
