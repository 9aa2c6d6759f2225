// Loading the catalogue of N generated unit files next to reading the same
// files once. Usage: load_bench [N] (default 20000) [sides] [loads]; with
// "sides" every unit names its own side (the catalogue's worst case for
// sides); with "loads" it only loads, again and again, for a profiler.
#include "core/Definitions.h"
#include "core/Progress.h"
#include "import/UnitLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <unistd.h>
#include <vector>

namespace {
bool g_ownSides = false;

QByteArray unitText(int i)
{
    static const char *classes[] = {"KBOT",   "TANK",  "VTOL",  "FORT",
                                    "ENERGY", "METAL", "PLANT", "CNSTR"};
    const QByteArray id = QByteArray("UNIT") + QByteArray::number(i);
    QByteArray t = "[UNITINFO]\r\n\t{\r\n";
    t += "\tUnitName=" + id + ";\r\n\tVersion=1;\r\n\tSide=" +
         (g_ownSides ? "SIDE" + QByteArray::number(i) : QByteArray(i % 2 ? "ARM" : "CORE")) +
         ";\r\n\tObjectname=" + id + ";\r\n\tDesignation=X-" + QByteArray::number(i) +
         ";\r\n\tName=Unit number " + QByteArray::number(i) + ";\r\n\tDescription=Generated unit " +
         QByteArray::number(i) + ";\r\n";
    static const char *keys[] = {
        "FootprintX",  "FootprintZ",    "BuildCostEnergy", "BuildCostMetal",
        "MaxDamage",   "MaxWaterDepth", "MaxSlope",        "EnergyUse",
        "BuildTime",   "WorkerTime",    "SightDistance",   "RadarDistance",
        "MaxVelocity", "BrakeRate",     "Acceleration",    "TurnRate"};
    for (int k = 0; k < 16; ++k)
        t += QByteArray("\t") + keys[k] + "=" + QByteArray::number((i * 31 + k * 17) % 5000) +
             ";\r\n";
    t += QByteArray("\tTEDClass=") + classes[i % 8] + ";\r\n";
    t += "\tCategory=" + QByteArray(i % 2 ? "ARM" : "CORE") + " LEVEL1 WEAPON NOTAIR NOTSUB;\r\n";
    for (const char *lang : {"German", "French", "Spanish", "Italian"})
        t += QByteArray("\t") + lang + "Name=Unit " + QByteArray::number(i) + ";\r\n\t" + lang +
             "Description=Generated unit;\r\n";
    for (int k = 0; k < 20; ++k)
        t += "\tcanflag" + QByteArray::number(k) + "=1;\r\n";
    t += "\tCopyright=Quarnel benchmark data;\r\n\t}\r\n";
    return t;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 20000;
    bool loadsOnly = false;
    for (int a = 2; a < argc; ++a) {
        g_ownSides = g_ownSides || qstrcmp(argv[a], "sides") == 0;
        loadsOnly = loadsOnly || qstrcmp(argv[a], "loads") == 0;
    }
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("Units"));
    const QString units = dir.path() + QStringLiteral("/Units/");
    qint64 bytes = 0;
    for (int i = 0; i < n; ++i) {
        QFile f(units + QStringLiteral("UNIT%1.FBI").arg(i));
        f.open(QIODevice::WriteOnly);
        bytes += f.write(unitText(i));
    }

    auto plainRead = [&] {
        qint64 total = 0;
        for (const QString &name : QDir(units).entryList(QDir::Files)) {
            QFile f(units + name);
            if (f.open(QIODevice::ReadOnly))
                total += f.readAll().size();
        }
        return total;
    };
    // The floor: open, read and close of the same files on one thread, by
    // the paths listed beforehand.
    std::vector<QByteArray> paths;
    for (const QString &name : QDir(units).entryList(QDir::Files))
        paths.push_back(QFile::encodeName(units + name));
    auto rawRead = [&] {
        static char buffer[1 << 16];
        qint64 total = 0;
        for (const QByteArray &p : paths) {
            const int fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
                total += got;
            ::close(fd);
        }
        return total;
    };
    // Only the loading is timed: the catalogue lives for the whole run in
    // the program, so making and freeing the state stay outside.
    auto timedLoad = [&](int *loaded = nullptr) {
        Definitions defs;
        defs.ProgramDir = dir.path() + QDir::separator();
        SilentProgress progress;
        QElapsedTimer t;
        t.start();
        const int count = loadCatalogue(defs, progress).loaded;
        const qint64 ns = t.nsecsElapsed();
        if (loaded)
            *loaded = count;
        return ns;
    };
    auto timed = [](const std::function<void()> &f) {
        QElapsedTimer t;
        t.start();
        f();
        return t.nsecsElapsed();
    };
    if (loadsOnly) { // for a profiler
        for (int r = 0; r < 30; ++r)
            timedLoad();
        return 0;
    }

    // Warm the page cache and the allocator, and check that both sides see
    // the same files.
    int loaded = 0;
    timedLoad(&loaded);
    const qint64 rawBytes = rawRead();
    if (loaded != n || qsizetype(paths.size()) != n || rawBytes != bytes || plainRead() != bytes) {
        std::fprintf(stderr, "the file set differs: %d loaded, %d listed, %lld of %lld bytes\n",
                     loaded, int(paths.size()), (long long)rawBytes, (long long)bytes);
        return 1;
    }
    // Rounds take turns, so a busy spell on the machine hits every side.
    constexpr qint64 kNever = std::numeric_limits<qint64>::max();
    qint64 readNs = kNever, loadNs = kNever, rawNs = kNever;
    for (int r = 0; r < 15; ++r) {
        rawNs = std::min(rawNs, timed([&] { rawRead(); }));
        loadNs = std::min(loadNs, timedLoad());
        readNs = std::min(readNs, timed([&] { plainRead(); }));
    }
    std::printf("units: %d%s, bytes: %lld\n", n, g_ownSides ? " (one side each)" : "",
                (long long)bytes);
    std::printf("plain read of every file: %8.2f ms\n", readNs / 1e6);
    std::printf("loading the catalogue:    %8.2f ms\n", loadNs / 1e6);
    std::printf("ratio load / read:        %8.2f (goal <= 1.5)\n", double(loadNs) / double(readNs));
    std::printf("open/read/close, 1 thread: %7.2f ms\n", rawNs / 1e6);
    std::printf("ratio load / raw reads:   %8.2f (goal <= 0.3; %d cores)\n",
                double(loadNs) / double(rawNs), QThread::idealThreadCount());
    return 0;
}
