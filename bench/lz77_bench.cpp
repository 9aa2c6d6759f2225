// What bounds the LZ77 decoder, on one thread, over the chunks of the archive
// benchmark held in memory: the decoder as it is; the same items under tags
// that repeat a fixed cycle (same literals and matches in the same order,
// about the same matches per tag), so every branch on a tag's shape is
// predicted; and a walk of tags and items alone, copying nothing.
//   lz77_bench [MiB, default 32]

#include "../tests/support/HpiWriter.cpp"
#include "ArchiveBenchData.h"
#include "BenchSupport.h"

#include "import/HpiArchive.h"

#include <QCoreApplication>
#include <QtCore/qalgorithms.h>
#include <cstdio>
#include <vector>

namespace {

struct Chunk {
    QByteArray payload;
    qint64 outLen = 0;
};

struct Items {
    std::vector<unsigned char> literals;
    std::vector<unsigned> matches; // the two bytes of each, low first
};

Items itemsOf(const QByteArray &payload)
{
    Items items;
    const auto *in = reinterpret_cast<const unsigned char *>(payload.constData());
    for (qint64 ip = 0; ip < payload.size();) {
        const unsigned tag = in[ip++];
        for (int bit = 0; bit < 8; ++bit) {
            if ((tag >> bit & 1) == 0) {
                items.literals.push_back(in[ip++]);
                continue;
            }
            const unsigned v = unsigned(in[ip]) | unsigned(in[ip + 1]) << 8;
            ip += 2;
            if (v >> 4 == 0)
                return items;
            items.matches.push_back(v);
        }
    }
    return items;
}

// The items again, tagged by a cycle of 13 tags holding 20 matches (the
// bench's data has 1.55 a tag), up to the last whole tag; then the end mark.
Chunk fixedTags(const Items &items)
{
    static const unsigned char cycle[13] = {0,    0,    0,    0,    0,    0,   0,
                                            0x10, 0x02, 0x22, 0x49, 0x5B, 0xFF};
    QByteArray out;
    qint64 outLen = 0;
    size_t lit = 0, match = 0;
    for (int k = 0;; ++k) {
        const unsigned tag = cycle[k % 13];
        const size_t matches = size_t(qPopulationCount(tag));
        if (lit + 8 - matches > items.literals.size() || match + matches > items.matches.size())
            break;
        out.append(char(tag));
        for (int bit = 0; bit < 8; ++bit) {
            if ((tag >> bit & 1) == 0) {
                out.append(char(items.literals[lit++]));
                ++outLen;
            } else {
                out.append(char(items.matches[match] & 0xFF));
                out.append(char(items.matches[match] >> 8));
                outLen += (items.matches[match++] & 0x0F) + 2;
            }
        }
    }
    out.append(char(1));
    out.append(2, '\0');
    return {out, outLen};
}

// Tags and items walked, ip and op kept, nothing read but tags and match
// lengths: the serial chain of the format. Stops short of the last tags.
qint64 walk(const QByteArray &payload)
{
    const auto *in = reinterpret_cast<const unsigned char *>(payload.constData());
    const qint64 end = payload.size() - 17;
    qint64 ip = 0, op = 0;
    while (ip < end) {
        unsigned t = unsigned(in[ip++]) | 0x100u;
        for (;;) {
            const unsigned literals = qCountTrailingZeroBits(t);
            op += literals;
            ip += literals;
            t >>= literals;
            if (t == 1)
                break;
            t >>= 1;
            const unsigned v = unsigned(in[ip]) | unsigned(in[ip + 1]) << 8;
            ip += 2;
            if (v >> 4 == 0)
                return op;
            op += (v & 0x0F) + 2;
        }
    }
    return op;
}

// Clock of this core from a chain of dependent adds, one a cycle.
double gigahertz()
{
#if defined(__GNUC__) && defined(__x86_64__)
    constexpr long kAdds = 400'000'000;
    const double ms = bestOf(3, [] {
        long x = 0;
        for (long i = 0; i < kAdds; ++i)
            __asm__ volatile("add $1, %0" : "+r"(x));
    });
    return kAdds / ms / 1e6;
#else
    return 0;
#endif
}

void report(const char *what, const std::vector<Chunk> &chunks, double ghz)
{
    std::vector<unsigned char> out(65536);
    qint64 bytes = 0, items = 0;
    bool accepted = true;
    for (const Chunk &c : chunks) {
        const Items i = itemsOf(c.payload);
        bytes += c.outLen;
        items += qint64(i.literals.size() + i.matches.size());
        accepted &= hpiDecodeLz77(reinterpret_cast<const unsigned char *>(c.payload.constData()),
                                  c.payload.size(), out.data(), c.outLen);
    }
    const double decodeMs = bestOf(20, [&] {
        for (const Chunk &c : chunks)
            hpiDecodeLz77(reinterpret_cast<const unsigned char *>(c.payload.constData()),
                          c.payload.size(), out.data(), c.outLen);
    });
    qint64 sink = 0;
    const double walkMs = bestOf(20, [&] {
        for (const Chunk &c : chunks)
            sink += walk(c.payload);
    });
    std::printf("%s: %.1f MB, %.2f M items; decode %.2f ms (%.2f GB/s, %.2f cycles an item), "
                "walk alone %.2f ms (%.2f cycles an item)%s%s\n",
                what, bytes / 1e6, items / 1e6, decodeMs, bytes / decodeMs / 1e6,
                decodeMs * ghz * 1e6 / items, walkMs, walkMs * ghz * 1e6 / items,
                accepted ? "" : " (decoder rejected some)", sink > 0 ? "" : " (no walk)");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qsizetype mib = argc > 1 ? QByteArray(argv[1]).toLongLong() : 32;
    constexpr qsizetype kFileSize = 4 * 1024 * 1024;
    std::vector<Chunk> chunks, fixed;
    for (qsizetype done = 0; done < mib * 1024 * 1024; done += kFileSize) {
        const QByteArray file = benchFileBytes(kFileSize, 1000u + quint32(done / kFileSize));
        for (qsizetype at = 0; at < file.size(); at += 65536) {
            const QByteArray part = file.mid(at, 65536);
            chunks.push_back({hpiEncodeLz77(part), part.size()});
            fixed.push_back(fixedTags(itemsOf(chunks.back().payload)));
        }
    }
    const double ghz = gigahertz();
    std::printf("clock %.2f GHz (dependent adds)\n", ghz);
    report("bench data", chunks, ghz);
    report("same items, tags in a fixed cycle", fixed, ghz);
    return 0;
}
