// The merge on a generated catalogue of one side per unit (ten traits a
// side): the command line's work for many --trait names (listing the
// traits, ticking the named ones, merging), and the dialog's OK with every
// trait ticked; each against the literal first merge (MergeReference) with
// the results compared.
//
// Usage: merge_bench                     32,767 sides, 656 traits named
//        merge_bench SIDES TRAITS        other sizes
//        merge_bench --no-reference ...  without the (slow) first merge
#include "MergeReference.h"

#include "core/Definitions.h"
#include "core/MergeTraits.h"
#include "core/Progress.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *const kClasses[] = {"CNSTR",  "TANK",  "KBOT", "VTOL",      "FORT", "PLANT",
                                "ENERGY", "METAL", "SHIP", "COMMANDER", "",     "SPECIAL"};

Definitions catalogue(int sides)
{
    Definitions defs;
    for (int i = 1; i <= sides; ++i) {
        UnitRecord u;
        u.Side = "SIDE" + QByteArray::number(i);
        u.UnitName = "U" + QByteArray::number(i);
        u.TEDClass = kClasses[i % 12];
        u.Weight = 1;
        u.Limit = 1;
        defs.Units.push_back(u);
        UnitRecord m;
        m.Weight = float(i % 100) / 10;
        m.Limit = float(i % 7);
        defs.MergeUnits.push_back(m);
        defs.Races.push_back(SideRecord{u.Side});
    }
    return defs;
}

// names traits spread over the list, typed in lower case as a user might.
QStringList namedTraits(const Definitions &defs, int names)
{
    const QList<QByteArray> all = mergeTraits(defs);
    QStringList out;
    const qsizetype stride = std::max<qsizetype>(1, all.size() / names);
    for (qsizetype i = 0; i < all.size() && out.size() < names; i += stride)
        out << QString::fromLatin1(all[i]).toLower();
    return out;
}

bool sameUnits(const Definitions &a, const Definitions &b)
{
    for (std::size_t j = 1; j < a.Units.size(); ++j)
        if (a.Units[j].Weight != b.Units[j].Weight || a.Units[j].Limit != b.Units[j].Limit)
            return false;
    return true;
}

using Ticker = qsizetype (*)(QList<QPair<QByteArray, bool>> &, const QStringList &);
using Merger = void (*)(Definitions &, const QList<QPair<QByteArray, bool>> &, Progress &);

// The command line's steps after the profiles are read; nanoseconds.
qint64 commandLine(Definitions &defs, const QStringList &names, Ticker tick, Merger merge)
{
    QElapsedTimer t;
    t.start();
    QList<QPair<QByteArray, bool>> traits;
    for (const QByteArray &trait : mergeTraits(defs))
        traits.append({trait, false});
    if (tick(traits, names) >= 0)
        std::fprintf(stderr, "a named trait was not found\n");
    SilentProgress progress;
    progress.setMaximum(int(traits.size()));
    merge(defs, traits, progress);
    return t.nsecsElapsed();
}

// The dialog's OK with every trait ticked; nanoseconds.
qint64 everyTrait(Definitions &defs, Merger merge)
{
    QList<QPair<QByteArray, bool>> traits;
    for (const QByteArray &trait : mergeTraits(defs))
        traits.append({trait, true});
    QElapsedTimer t;
    t.start();
    SilentProgress progress;
    progress.setMaximum(int(traits.size()));
    merge(defs, traits, progress);
    return t.nsecsElapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    bool reference = true;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--no-reference") == 0) {
        reference = false;
        first = 2;
    }
    const int sides = argc > first ? std::atoi(argv[first]) : 32767;
    const int names = argc > first + 1 ? std::atoi(argv[first + 1]) : 656;
    const Definitions start = catalogue(sides);
    const QStringList named = namedTraits(start, names);
    std::printf("%d sides (%lld traits), %lld traits named\n", sides,
                qlonglong(mergeTraits(start).size()), qlonglong(named.size()));

    Definitions now = start;
    const qint64 nowNs = commandLine(now, named, checkNamedTraits, mergeCheckedTraits);
    std::printf("named traits, merge:        %10.1f ms (goal < 1000 ms)\n", nowNs / 1e6);
    if (reference) {
        Definitions earlier = start;
        const qint64 refNs =
            commandLine(earlier, named, referenceCheckNamedTraits, referenceMergeCheckedTraits);
        std::printf("named traits, first merge:  %10.1f ms, ratio %.1f x, results %s\n",
                    refNs / 1e6, double(refNs) / double(nowNs),
                    sameUnits(now, earlier) ? "equal" : "DIFFER");
    }

    Definitions all = start;
    const qint64 allNs = everyTrait(all, mergeCheckedTraits);
    std::printf("every trait ticked, merge:  %10.1f ms (goal < 1000 ms)\n", allNs / 1e6);
    if (reference) {
        // Every trait walking every unit grows with the square of the sides:
        // the first merge is timed on a thirtieth of them.
        const Definitions small = catalogue(sides / 30);
        Definitions smallNow = small, smallFirst = small;
        const qint64 smallNs = everyTrait(smallNow, mergeCheckedTraits);
        const qint64 smallRefNs = everyTrait(smallFirst, referenceMergeCheckedTraits);
        std::printf("every trait at %d sides:  merge %.1f ms, first merge %.1f ms, results %s\n",
                    sides / 30, smallNs / 1e6, smallRefNs / 1e6,
                    sameUnits(smallNow, smallFirst) ? "equal" : "DIFFER");
    }
    return 0;
}
