// Opening and saving a 5,000-unit profile on a 5,000-unit catalogue.
// Prints the time of loadAiProfile beside the literal method (both look-ups
// per unit on a fresh upper-cased copy of the text) and beside one plain
// read of the file plus the upper-casing.
// Usage: profiles_bench [UNITS [skip-literal [ROUNDS of opening only, for profiling]]]
#include "ApplyBuildSet.h"
#include "BenchSupport.h"
#include "ReferenceReaders.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/TextRules.h"
#include "profiles/AiProfileReader.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/BuildSet.h"
#include "profiles/NameTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace {
// The twelve names match the rng() % 12 that picks one below, so the divisor has to change with
// the list.
const char *const kClasses[] = {"CNSTR", "COMMANDER", "VTOL",   "TANK",  "KBOT",  "SHIP",
                                "WATER", "FORT",      "ENERGY", "METAL", "PLANT", "SPECIAL"};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int units = argc > 1 ? std::atoi(argv[1]) : 5000;
    const bool skipLiteral = argc > 2;
    // The fixed seed gives a build the same names, classes and values on each run, so its timings
    // can be compared.
    std::mt19937 rng(42);
    Definitions defs;
    // Unit i must sit at index i, because the loops below read defs.Units[1] to defs.Units[units];
    // this counts on a new Definitions already holding an entry 0.
    for (int i = 1; i <= units; ++i) {
        // Zero to four copies of one letter follow the number: unit 7 may become ARM7 or ARM7CC,
        // and a plain ARM7 also begins the name of unit 71.
        UnitRecord u;
        // Names of varied length; some start other names.
        u.UnitName = (i % 2 ? "ARM" : "COR") + QByteArray::number(i) +
                     QByteArray(int(rng() % 5), char('A' + rng() % 26));
        u.TEDClass = kClasses[rng() % 12];
        // A draw of 250 gives a weight of 2.5; the range is 0 to 9.99. Limits are whole numbers
        // from 0 to 49.
        u.Weight = float(rng() % 1000) / 100.0f;
        u.Limit = float(rng() % 50);
        u.Include = rng() % 10 != 0;
        u.Build = true;
        defs.Units.push_back(u);
    }
    defs.MergeUnits.resize(defs.Units.size());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.txt"));
    SilentProgress progress;

    // Saving comes first because it creates both files the later steps read, the profile and its
    // build set. The fixed date keeps the day of the run out of the input.
    const double save = bestOf(5, [&] { saveAiProfile(defs, path, progress, QDate(2000, 1, 1)); });
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    const QByteArray text = f.readAll();
    f.close();

    const double load = bestOf(15, [&] { loadAiProfile(defs, path, false, progress); });
    if (argc > 3) { // profiling: opening only
        // atoi gives 0 for text that is not a number; max still makes that one round.
        for (int r = 0, rounds = std::max(1, std::atoi(argv[3])); r < rounds; ++r)
            loadAiProfile(defs, path, false, progress);
        return 0;
    }
    const double plain = bestOf(15, [&] {
        QFile g(path);
        g.open(QIODevice::ReadOnly);
        const QByteArray t = g.readAll();
        // The volatile store keeps the compiler from dropping the upper-casing as unused work.
        volatile qsizetype n = upperCase(t).size();
        (void)n;
    });
    // The build set is moved aside for this timing only and must get its name back afterwards, as
    // setFile opens it below.
    QFile::rename(buildSetPath(path), path + QStringLiteral(".off"));
    const double loadNoSet = bestOf(15, [&] { loadAiProfile(defs, path, false, progress); });
    QFile::rename(path + QStringLiteral(".off"), buildSetPath(path));
    // The figure includes copying the names and building UnitNames, not just the search. names[0]
    // holds unit 1.
    const double lookup = bestOf(5, [&] {
        std::vector<QByteArray> names;
        for (int i = 1; i <= units; ++i)
            names.push_back(defs.Units[i].UnitName);
        std::vector<float> w, l;
        ProfileLookup(text).find(names, UnitNames(names, upperCaseTable()), &w, &l);
    });
    QFile setFile(buildSetPath(path));
    setFile.open(QIODevice::ReadOnly);
    const QByteArray setText = setFile.readAll();
    const double buildSet = bestOf(15, [&] { applyBuildSet(defs, setText); });
    // Given a second argument, this is skipped and the ratio to load prints as 0.0.
    const double literal = skipLiteral ? 0.0 : bestOf(1, [&] {
        volatile float sum = 0;
        for (int i = 1; i <= units; ++i)
            sum = sum + getWeightValue(defs.Units[i].UnitName, text) +
                  getLimitValue(defs.Units[i].UnitName, text);
    });

    std::printf("units %d, profile %lld bytes\n", units, (long long)text.size());
    std::printf("SaveAIFile (profile and build set)  %10.2f ms\n", save);
    std::printf("LoadAIFile (with build set)         %10.2f ms\n", load);
    std::printf("  without build set                 %10.2f ms\n", loadNoSet);
    std::printf("  look-ups alone                    %10.2f ms\n", lookup);
    std::printf("  build set alone (in memory)       %10.2f ms\n", buildSet);
    std::printf("plain read + upper-casing           %10.2f ms\n", plain);
    std::printf("literal look-ups                    %10.2f ms\n", literal);
    std::printf("literal / loadAiProfile                %10.1f x  (goal >= 50)\n", literal / load);
    std::printf("LoadAIFile / (read + upper-casing)  %10.2f x  (goal <= 3)\n", load / plain);
    return 0;
}
