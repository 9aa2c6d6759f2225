// The build mix on 32,767 units (the most a panel's index holds): what the
// chart's refresh after each edit costs, the numbers alone and with the
// drawing, and an export as PNG.
// Usage: ui_build_mix_bench [UNITS]
#include "BenchSupport.h"
#include "core/Definitions.h"
#include "profiles/BuildMix.h"
#include "ui/BuildMixChart.h"
#include "ui/BuildMixExport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

namespace {
const char *const kClasses[] = {"CNSTR", "COMMANDER", "VTOL",  "TANK",  "KBOT",    "SHIP",
                                "WATER", "FORT",      "METAL", "PLANT", "SPECIAL", "HOVER"};

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    benchPlatform(config);
    QApplication app(argc, argv);
    const int units = argc > 1 ? std::atoi(argv[1]) : 32767;
    std::mt19937 rng(42);
    Definitions defs;
    const char *const sides[] = {"ARM", "CORE", "GOK"};
    for (const char *side : sides)
        defs.Races.push_back(SideRecord{side});
    for (int i = 1; i <= units; ++i) {
        UnitRecord u;
        u.UnitName = "UNIT" + QByteArray::number(i);
        u.Side = sides[(i * 3) / (units + 1)];
        u.TEDClass = kClasses[rng() % 12];
        u.Weight = float(rng() % 1000) / 100.0f;
        u.Limit = float(rng() % 50);
        u.Include = rng() % 10 != 0;
        defs.Units.push_back(u);
    }

    BuildMixChart chart;
    const double numbers = bestOf(20, [&] { buildMix(defs); });
    const double redraw = bestOf(20, [&] {
        chart.setMix(buildMix(defs));
        chart.image();
    });
    QTemporaryDir dir;
    const double png =
        bestOf(5, [&] { writeChartPng(chart, dir.filePath(QStringLiteral("mix.png"))); });
    std::printf("%d units: numbers %.2f ms, numbers and drawing %.2f ms, PNG export %.2f ms\n",
                units, numbers, redraw, png);
    return 0;
}
