// Importing a generated game: three archives holding a few hundred units and
// their pictures beside about 100 MB of other folders. The first import (into
// an empty Units) is set against writing the extracted files' bytes to new
// files; the second (nothing changed) against reading the archives and the
// Units files once.
//   import_bench [units per archive, default 150] [MiB of other data, default 100]

#include "ArchiveBenchData.h"
#include "BenchSupport.h"
#include "TestSupport.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "import/ImportRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>

namespace {

// Builds a game folder and a program folder in temporary directories, then times runImport between
// them against plain file reads and writes. The order of the steps matters: the last round of the
// first import leaves Units filled, the list of extracted files is taken from there, and the
// second import needs that same state to find nothing changed. The baselines use the very files
// the import produced, so both sides handle the same bytes.
QByteArray readWhole(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int unitsPerArchive = argc > 1 ? std::atoi(argv[1]) : 150;
    const qsizetype otherMiB = argc > 2 ? QByteArray(argv[2]).toLongLong() : 100;
    QTemporaryDir game, program;
    const char *const archives[] = {"totala1.hpi", "totala2.hpi", "rev31.gp3"};
    quint32 seed = 1;
    for (int a = 0; a < 3; ++a) {
        // The second archive is written with 0 in place of 0x7D, so the import meets both kinds.
        HpiWriter w(a == 1 ? 0 : 0x7D);
        for (int u = 0; u < unitsPerArchive; ++u) {
            // Names stay distinct across the archives up to 1000 units in each: with 150 they run
            // from UNIT0 to UNIT149, UNIT1000 to UNIT1149 and UNIT2000 to UNIT2149.
            const QByteArray name = "UNIT" + QByteArray::number(a * 1000 + u);
            w.addFile("units/" + name + ".FBI",
                      "[UNITINFO]\r\n{\r\n\tUnitName=" + name + ";\r\n" +
                          benchFileBytes(1500 + (u * 37) % 2000, seed++) + "}\r\n",
                      a == 2 ? HpiWriter::Lz77 : HpiWriter::Zlib);
            w.addFile("unitpics/" + name + ".PCX", benchFileBytes(9000 + (u * 53) % 4000, seed++),
                      a == 2 ? HpiWriter::Lz77 : HpiWriter::Zlib);
        }
        // Each archive gets a third, rounded up to whole files of 1 MiB: 100 MiB makes 34 files
        // per archive, 102 in total. Their names repeat from archive to archive.
        const qsizetype other = otherMiB * 1024 * 1024 / 3;
        for (qsizetype done = 0, i = 0; done < other; done += 1 << 20, ++i)
            w.addFile("objects3d/model" + QByteArray::number(int(i)) + ".3do",
                      benchFileBytes(1 << 20, seed++));
        QFile f(game.filePath(QString::fromLatin1(archives[a])));
        f.open(QIODevice::WriteOnly);
        f.write(w.build());
    }

    Definitions defs;
    defs.ProgramDir = program.path() + QLatin1Char('/');
    defs.TADirectory = game.path();
    const QString units = defs.unitsDir();
    SilentProgress progress;
    auto emptyUnits = [&] {
        QDir(units).removeRecursively();
        QDir().mkpath(units);
    };

    // First import, into an empty folder each round.
    double first = 1e30;
    // Timed by hand instead of with bestOf, because emptying the folder has to stay outside the
    // measured time.
    for (int r = 0; r < 5; ++r) {
        emptyUnits();
        QElapsedTimer t;
        t.start();
        runImport(defs, progress);
        first = std::min(first, double(t.nsecsElapsed()) / 1e6);
    }
    const QStringList names = QDir(units).entryList(QDir::Files, QDir::Name);
    std::vector<QByteArray> bytes;
    qint64 unitBytes = 0;
    for (const QString &n : names) {
        // The contents are read beforehand, in the order of names, so the write baseline below
        // does no reading and can pair both lists by index.
        bytes.push_back(readWhole(units + QLatin1Char('/') + n));
        unitBytes += bytes.back().size();
    }
    QTemporaryDir copies;
    int round = 0;
    const double write = bestOf(5, [&] {
        // A new folder per round means the files are created each time, never overwritten, as in
        // the first import.
        const QString folder = copies.filePath(QString::number(round++));
        QDir().mkpath(folder);
        for (int i = 0; i < names.size(); ++i) {
            QFile f(folder + QLatin1Char('/') + names[i]);
            f.open(QIODevice::WriteOnly);
            f.write(bytes[size_t(i)]);
        }
    });

    // Second import of the unchanged game.
    const double second = bestOf(5, [&] { runImport(defs, progress); });
    qint64 archiveBytes = 0;
    const double read = bestOf(5, [&] {
        // Reset in each round; otherwise the sum would grow over the five rounds and the size
        // printed below would be five times too large.
        archiveBytes = 0;
        for (const char *a : archives)
            archiveBytes += readWhole(game.filePath(QString::fromLatin1(a))).size();
        // The bytes are dropped: only the time to read them counts, and their size is already in
        // unitBytes.
        for (const QString &n : names)
            readWhole(units + QLatin1Char('/') + n);
    });

    std::printf("game: %d archives, %.1f MB; %d files extracted, %.1f MB; %d cores\n", 3,
                archiveBytes / 1e6, int(names.size()), unitBytes / 1e6,
                QThread::idealThreadCount());
    std::printf("first import  %8.1f ms, writing the files  %8.1f ms, ratio %.2f (goal <= 1.2)\n",
                first, write, first / write);
    std::printf("second import %8.1f ms, reading archives and Units %8.1f ms, ratio %.2f "
                "(goal <= 0.5)\n",
                second, read, second / read);
    return 0;
}
