// Extracting from the game's archives: a generated archive of about 100 MB
// (zlib chunks, encrypted) against inflating the same chunks with zlib alone,
// and LZ77 chunks against a plain copy of the same output.
//   archive_bench [MiB for zlib, default 100] [MiB for LZ77, default 32]

#include "../tests/support/HpiWriter.cpp"
#include "ArchiveBenchData.h"
#include "BenchSupport.h"

#include "import/HpiArchive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

// Generates seeded bytes, so runs with the same arguments time the same data. writeArchive packs
// them into a temporary archive, and extractAll opens, lists and reads that archive anew on each
// call, so opening it is part of the measured time. The baselines work on the same contents held
// in memory. Both sides write into one buffer of kFileSize bytes, and the shortest of kRounds runs
// is the one reported.
constexpr int kRounds = 5;
constexpr qsizetype kFileSize = 4 * 1024 * 1024; // files of 4 MiB, 64 chunks each

QString writeArchive(const QTemporaryDir &dir, const char *name,
                     const std::vector<QByteArray> &files, HpiWriter::Compression compression)
{
    HpiWriter w(0x7D);
    for (size_t i = 0; i < files.size(); ++i)
        w.addFile("data/file" + QByteArray::number(int(i)) + ".bin", files[i], compression, true);
    // The file is closed when f goes out of scope on return, so the data is flushed before the
    // caller opens the path.
    const QString path = dir.path() + QLatin1Char('/') + QLatin1String(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(w.build());
    return path;
}

// Reads every file of the archive; returns the bytes produced.
qint64 extractAll(const QString &path, std::vector<char> &sinkBuffer)
{
    // An archive that does not open gives -1, which cannot be mistaken for an empty archive's 0.
    HpiArchive a;
    if (const Result opened = a.open(path); !opened) {
        std::fprintf(stderr, "%s\n", qPrintable(opened.error));
        return -1;
    }
    std::vector<HpiEntry> entries;
    // The folder name must match the "data/" prefix that writeArchive gives its files.
    a.list("data", &entries);
    qint64 total = 0;
    for (const HpiEntry &e : entries) {
        // The offset starts at 0 again for each file, so files overwrite one another and the
        // buffer needs room for the largest file only, not for the whole archive.
        qint64 at = 0;
        a.read(e, [&](const char *d, qint64 n) {
            std::memcpy(sinkBuffer.data() + at, d, size_t(n));
            at += n;
            return true;
        });
        total += at;
    }
    return total;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qsizetype zlibMiB = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    const qsizetype lzMiB = argc > 2 ? QByteArray(argv[2]).toLongLong() : 32;
    QTemporaryDir dir;

    // zlib: the archive against inflating its chunks alone.
    std::vector<QByteArray> files;
    // The size is rounded up to whole files: 100 MiB gives 25 files with seeds 0 to 24, while 1
    // MiB still gives one file of 4 MiB.
    for (qsizetype done = 0; done < zlibMiB * 1024 * 1024; done += kFileSize)
        files.push_back(benchFileBytes(kFileSize, quint32(done / kFileSize)));
    const QString zlibArchive = writeArchive(dir, "zlib.hpi", files, HpiWriter::Zlib);
    std::vector<QByteArray> chunks;
    for (const QByteArray &file : files) {
        for (qsizetype at = 0; at < file.size(); at += 65536) {
            const QByteArray part = file.mid(at, 65536);
            // compressBound gives the worst-case size for the buffer; compress2 then replaces len
            // with the size really used, and the resize below cuts the rest off.
            uLongf len = compressBound(uLong(part.size()));
            QByteArray c(qsizetype(len), '\0');
            compress2(reinterpret_cast<Bytef *>(c.data()), &len,
                      reinterpret_cast<const Bytef *>(part.constData()), uLong(part.size()), 6);
            c.resize(qsizetype(len));
            chunks.push_back(c);
        }
    }
    std::vector<char> sink(static_cast<size_t>(kFileSize));
    qint64 produced = 0;
    const double archiveMs = bestOf(kRounds, [&] { produced = extractAll(zlibArchive, sink); });
    const double inflateMs = bestOf(kRounds, [&] {
        // One stream serves all chunks: inflateReset keeps its allocated state, so the baseline
        // does not pay for an allocation per chunk.
        z_stream zs{};
        inflateInit(&zs);
        for (const QByteArray &c : chunks) {
            inflateReset(&zs);
            zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(c.constData()));
            zs.avail_in = uInt(c.size());
            // Each chunk is inflated over the previous one at the start of the buffer. No chunk
            // holds more than 65536 bytes of output, so a single call with Z_FINISH completes it.
            zs.next_out = reinterpret_cast<Bytef *>(sink.data());
            zs.avail_out = 65536;
            inflate(&zs, Z_FINISH);
        }
        inflateEnd(&zs);
    });
    const qint64 archiveBytes = QFileInfo(zlibArchive).size();
    std::printf("zlib: archive %.1f MB holding %.1f MB; extract %.1f ms, inflate alone %.1f ms, "
                "ratio %.2f (goal <= 0.30; %d cores)\n",
                archiveBytes / 1e6, produced / 1e6, archiveMs, inflateMs, archiveMs / inflateMs,
                QThread::idealThreadCount());

    // LZ77: the archive against copying the same bytes.
    files.clear();
    // Seeds start at 1000, apart from those of the zlib files; 32 MiB gives 8 files with seeds
    // 1000 to 1007.
    for (qsizetype done = 0; done < lzMiB * 1024 * 1024; done += kFileSize)
        files.push_back(benchFileBytes(kFileSize, 1000u + quint32(done / kFileSize)));
    const QString lzArchive = writeArchive(dir, "lz77.hpi", files, HpiWriter::Lz77);
    const double lzMs = bestOf(kRounds, [&] { produced = extractAll(lzArchive, sink); });
    // The copy goes to the same offsets as in extractAll, so both sides touch the same stretch of
    // the buffer.
    const double copyMs = bestOf(kRounds, [&] {
        for (const QByteArray &file : files)
            for (qsizetype at = 0; at < file.size(); at += 65536)
                std::memcpy(sink.data() + at, file.constData() + at,
                            size_t(std::min<qsizetype>(65536, file.size() - at)));
    });
    std::printf("lz77: archive %.1f MB holding %.1f MB; extract %.1f ms, plain copy %.1f ms, "
                "ratio %.2f (goal <= 4 on two cores)\n",
                QFileInfo(lzArchive).size() / 1e6, produced / 1e6, lzMs, copyMs, lzMs / copyMs);
    return 0;
}
