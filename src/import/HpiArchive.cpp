#include "import/HpiArchive.h"

#include "core/FileReader.h"
#include "core/FolderLookup.h"
#include "core/SystemFiles.h"
#include "core/TextRules.h"
#include "core/WorkerPool.h"
#include "import/UnitsFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtCore/qalgorithms.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <libdeflate.h>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QUARNEL_LZ77_SHUFFLE 1
#include <tmmintrin.h>
#endif

namespace {

constexpr std::uint32_t kMarker = 0x49504148; // "HAPI"
constexpr std::uint32_t kVersionTA = 0x00010000;
constexpr std::uint32_t kVersionKingdoms = 0x00020000;
constexpr std::uint32_t kSavedGame = 0x4B4E4142;   // "BANK"
constexpr std::uint32_t kChunkMarker = 0x48535153; // "SQSH"
constexpr std::uint32_t kChunkSize = HpiArchive::kPieceSize;
constexpr std::uint32_t kChunkHeader = 19;
// A chunk holds at most 64 KiB of output; no coder needs much more input.
constexpr std::uint32_t kMaxChunkPayload = 1024 * 1024;
constexpr int kMaxDepth = 64;
// Longer than any file name a game file system allows (255 bytes on FAT
// long names, NTFS and ext4); a longer name is damage.
constexpr qint64 kMaxNameLength = 255;
// What a directory may take once decoded, as a multiple of its own size:
// each kept entry costs its node, its place in its folder and its name.
// Writers give every entry a name and a record of its own, which keeps real
// archives under four times; entries that share one name cost it each time.
constexpr qint64 kDirectoryDecodeMultiple = 8;

std::uint32_t u32At(const unsigned char *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

QList<QByteArray> pathParts(const QByteArray &path)
{
    QByteArray p = path;
    p.replace('\\', '/');
    QList<QByteArray> parts;
    for (const QByteArray &part : p.split('/'))
        if (!part.isEmpty())
            parts.append(part);
    return parts;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor *d) const { libdeflate_free_decompressor(d); }
};

// Threads for one file's chunks, the caller's included. Measured on 15
// cores with 2 to 15: extraction is fastest with 8 (LZ77 3.6 ms against
// 5.3 with 15, zlib 15.7 against 16.1); more only wait on the caller, which
// hands each chunk to the sink in turn.
int chunkThreads()
{
    return std::min(8, workerPool().maxThreadCount());
}

// Chunks between reading and the sink: enough to keep every worker busy,
// few enough that a file of any size needs a few MB. With few threads a
// helper that gets ahead of the sink soon runs out of chunks and goes back
// to the pool, so each thread gets several chunks of slack.
std::size_t chunkWindow()
{
    return std::size_t(std::clamp(8 * chunkThreads(), 2, 32));
}

// The archive key's bytes for positions 0..271 (only the low byte of a
// position counts), so 16 of them for any position are one load.
struct KeyStream {
    unsigned char bytes[256 + 16];
    explicit KeyStream(std::uint8_t key)
    {
        for (int i = 0; i < 256 + 16; ++i)
            bytes[i] = key == 0 ? 0 : std::uint8_t(key ^ std::uint8_t(i));
    }
    const unsigned char *at(qint64 pos) const { return bytes + (pos & 0xFF); }
};

// The chunk key's bytes: each is the low byte of its index.
const unsigned char *indexBytes()
{
    static const std::array<unsigned char, 256 + 16> bytes = [] {
        std::array<unsigned char, 256 + 16> b{};
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = std::uint8_t(i);
        return b;
    }();
    return bytes.data();
}

// Undoes the archive key in place and, with inner, then the chunk's own key;
// returns the sum of the bytes between the two, which the chunk's checksum
// covers. The checksum's bytes must not be used when it differs, so one pass
// does both.
std::uint32_t decryptChunk(unsigned char *u, std::size_t n, qint64 base, std::uint8_t key,
                           bool inner)
{
    const KeyStream ks(key);
    std::uint32_t sum = 0;
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;
    auto load = [](const unsigned char *p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    };
    if (inner) {
        const unsigned char *index = indexBytes();
        for (; k + 16 <= n; k += 16) {
            const __m128i x = _mm_xor_si128(load(u + k), load(ks.at(base + k)));
            acc = _mm_add_epi64(acc, _mm_sad_epu8(x, zero));
            const __m128i i = load(index + (k & 0xFF));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(u + k),
                             _mm_xor_si128(_mm_sub_epi8(x, i), i));
        }
    } else {
        for (; k + 16 <= n; k += 16) {
            const __m128i x = _mm_xor_si128(load(u + k), load(ks.at(base + k)));
            acc = _mm_add_epi64(acc, _mm_sad_epu8(x, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(u + k), x);
        }
    }
    sum = std::uint32_t(_mm_cvtsi128_si32(acc)) +
          std::uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(acc, 8)));
#endif
    for (; k < n; ++k) {
        const std::uint8_t b = u[k] ^ *ks.at(base + k);
        sum += b;
        u[k] = inner ? std::uint8_t(std::uint8_t(b - std::uint8_t(k)) ^ std::uint8_t(k)) : b;
    }
    return sum;
}
} // namespace

// One chunk on its way from the archive to the sink: read, checked,
// decrypted and decoded on any thread.
struct HpiArchive::ChunkJob {
    enum Outcome { Decoded, Outside, BadHeader, BadSize, WrongSize, BadChecksum, Undecodable };
    // Header and payload, read in one go, and the output; kept from file to
    // file, and never cleared, since every byte used is written first.
    std::unique_ptr<unsigned char[]> bytes, output;
    std::size_t bytesSize = 0;
    qint64 pos = 0;             // the chunk's position in the archive
    std::uint32_t stored = 0;   // its size in the chunk table
    std::uint32_t expected = 0; // the output it must give
    std::uint32_t decompSize = 0;
    const unsigned char *result = nullptr; // the decoded bytes
    Outcome outcome = Undecodable;

    void run(const HpiArchive &archive) { outcome = decode(archive); }

    Outcome decode(const HpiArchive &archive)
    {
        // Header and payload in one read when the table's size allows it.
        const bool whole = stored >= kChunkHeader && stored - kChunkHeader <= kMaxChunkPayload &&
                           pos + stored <= archive.m_size;
        const std::uint32_t readLen = whole ? stored : kChunkHeader;
        if (bytesSize < readLen) {
            bytesSize = std::max<std::size_t>(readLen, kChunkSize + kChunkHeader);
            bytes.reset(new unsigned char[bytesSize]);
        }
        unsigned char *h = bytes.get();
        if (!archive.readAt(pos, reinterpret_cast<char *>(h), readLen))
            return Outside;
        hpiDecrypt(reinterpret_cast<char *>(h), kChunkHeader, pos, archive.m_key);
        const unsigned method = h[5];
        const bool inner = h[6] != 0;
        const std::uint32_t compSize = u32At(h + 7);
        decompSize = u32At(h + 11);
        const std::uint32_t checksum = u32At(h + 15);
        if (u32At(h) != kChunkMarker || method > 2)
            return BadHeader;
        if (compSize == 0 || compSize > kMaxChunkPayload ||
            qint64(stored) != qint64(compSize) + kChunkHeader)
            return BadSize;
        if (decompSize != expected || (method == 0 && compSize != decompSize))
            return WrongSize;
        // The sizes agree with the table, so only a chunk running past the
        // archive's end was not read whole.
        if (!whole)
            return Outside;

        // Archive key, checksum of what that leaves, then the chunk's own key.
        unsigned char *u = h + kChunkHeader;
        const std::uint32_t sum =
            decryptChunk(u, compSize, pos + kChunkHeader, archive.m_key, inner);
        // Some archive writers leave the checksum 0. The bytes are only
        // used when it matches.
        if (checksum != 0 && sum != checksum)
            return BadChecksum;
        if (method == 0) {
            // Stored: handed on from where it was read.
            result = u;
            return Decoded;
        }
        if (!output)
            output.reset(new unsigned char[kChunkSize]);
        result = output.get();
        const bool ok = method == 1 ? hpiDecodeLz77(u, compSize, output.get(), decompSize)
                                    : archive.m_inflater(u, compSize, output.get(), decompSize);
        return ok ? Decoded : Undecodable;
    }
};

std::uint8_t hpiKey(std::uint32_t headerKey)
{
    const std::uint8_t h = std::uint8_t(headerKey & 0xFF);
    return std::uint8_t((h << 2) | (h >> 6));
}

void hpiDecrypt(char *data, qint64 len, qint64 pos, std::uint8_t key)
{
    if (key != 0 && len > 0)
        decryptChunk(reinterpret_cast<unsigned char *>(data), std::size_t(len), pos, key, false);
}

bool hpiInflate(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen)
{
    // One decompressor per thread: the pool's workers decode at once.
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(
        libdeflate_alloc_decompressor());
    if (!d || inLen < 0 || outLen < 0)
        return false;
    // Without an actual-size result the output must fill outLen exactly.
    return libdeflate_zlib_decompress(d.get(), in, size_t(inLen), out, size_t(outLen), nullptr) ==
           LIBDEFLATE_SUCCESS;
}

namespace {

// Loads and stores through memcpy: unaligned, and a store after its load
// stays correct where a copy's ranges overlap.
inline std::uint64_t load64(const unsigned char *p)
{
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

inline void store64(unsigned char *p, std::uint64_t v)
{
    std::memcpy(p, &v, 8);
}

inline void copy16(unsigned char *dst, const unsigned char *src)
{
    unsigned char t[16];
    std::memcpy(t, src, 16);
    std::memcpy(dst, t, 16);
}

// The careful decoder: every read and write checked. It decodes whole
// chunks near their ends and wherever the fast loop below has no room.
bool decodeLz77Checked(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen,
                       qint64 ip, qint64 op)
{
    for (;;) {
        if (ip >= inLen)
            return false;
        const unsigned tag = in[ip++];
        for (int bit = 0; bit < 8; ++bit) {
            if ((tag & (1u << bit)) == 0) {
                if (ip >= inLen || op >= outLen)
                    return false;
                out[op++] = in[ip++];
                continue;
            }
            if (ip + 2 > inLen)
                return false;
            const unsigned v = unsigned(in[ip]) | (unsigned(in[ip + 1]) << 8);
            ip += 2;
            const unsigned off = v >> 4;
            if (off == 0)
                return op == outLen;
            const qint64 len = qint64(v & 0x0F) + 2;
            if (op + len > outLen)
                return false;
            qint64 src = op - (qint64((std::uint64_t(op) - off) & 0xFFF) + 1);
            for (qint64 k = 0; k < len; ++k, ++src)
                out[op++] = src >= 0 ? out[src] : 0;
        }
    }
}

// Room the fast loop needs for one tag's items: 8 matches of 17 bytes plus
// the wider stores of the last one; 17 input bytes plus an 8-byte load.
constexpr qint64 kLz77TagIn = 17, kLz77TagOut = 8 * 17;
constexpr qint64 kLz77OutSlack = kLz77TagOut + 32;
constexpr qint64 kLz77InSlack = 1 + 16 + 8;

// Match copies for the fast loop: len (at most 17) bytes from dist back, as a
// byte-wise copy would leave them; they may write up to 24 bytes.
struct ScalarCopy {
    static void match(unsigned char *d, qint64 dist, unsigned len)
    {
        if (dist >= 16) {
            copy16(d, d - dist);
            d[16] = d[16 - dist];
        } else if (dist >= 8) {
            // Each load ends before the store just made.
            store64(d, load64(d - dist));
            store64(d + 8, load64(d + 8 - dist));
            d[16] = d[16 - dist];
        } else if (dist == 1) {
            const std::uint64_t run = 0x0101010101010101ull * d[-1];
            store64(d, run);
            store64(d + 8, run);
            d[16] = d[-1];
        } else {
            for (unsigned k = 0; k < len; ++k)
                d[k] = d[qint64(k) - dist];
        }
    }
};

#if defined(QUARNEL_LZ77_SHUFFLE)
// Byte order that repeats the first p bytes of a 16-byte load (16: all).
struct PeriodOrders {
    alignas(16) unsigned char at[17][16];
    constexpr PeriodOrders() : at{}
    {
        for (int p = 1; p <= 16; ++p)
            for (int k = 0; k < 16; ++k)
                at[p][k] = static_cast<unsigned char>(k % p);
    }
};
constexpr PeriodOrders kPeriodOrders;

// One path for every distance: the distances vary from match to match, so
// a branch between them is mispredicted often.
struct ShuffleCopy {
    __attribute__((target("ssse3"))) static void match(unsigned char *d, qint64 dist, unsigned)
    {
        const unsigned period = dist < 16 ? unsigned(dist) : 16u;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d - dist));
        const __m128i order =
            _mm_load_si128(reinterpret_cast<const __m128i *>(kPeriodOrders.at[period]));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_shuffle_epi8(x, order));
        d[16] = d[16 - dist];
    }
};
#endif

// Decodes tags tags, each of which has room. Early: the output may be in
// its first 4 KiB, where a match can reach cells not written yet; past
// them every distance lands in the output. False at the end mark.
template <bool Early, class Copy>
bool decodeLz77Tags(const unsigned char *in, qint64 &ipAt, unsigned char *out, qint64 &opAt,
                    qint64 tags)
{
    // Kept in locals: the byte stores into out might alias the callers'
    // counters, which would keep them in memory through the whole loop.
    qint64 ip = ipAt, op = opAt;
    for (; tags > 0; --tags) {
        unsigned t = in[ip++];
        if (t == 0) {
            // Eight literals, apart from the loop: its exit is mispredicted
            // less where such tags come in runs.
            store64(out + op, load64(in + ip));
            op += 8;
            ip += 8;
            continue;
        }
        t |= 0x100u; // bit 8 marks the tag's end
        for (;;) {
            const unsigned literals = qCountTrailingZeroBits(t);
            store64(out + op, load64(in + ip));
            op += literals;
            ip += literals;
            t >>= literals;
            if (t == 1)
                break;
            t >>= 1;
            const unsigned v = unsigned(in[ip]) | (unsigned(in[ip + 1]) << 8);
            ip += 2;
            const unsigned off = v >> 4;
            if (off == 0)
                return false; // the end, with room left: output too short
            const unsigned len = (v & 0x0F) + 2;
            const qint64 dist = qint64((std::uint64_t(op) - off) & 0xFFF) + 1;
            unsigned char *d = out + op;
            if (Early && dist > op) {
                // Reaches cells not written yet, in the chunk's first 4 KiB.
                for (unsigned k = 0; k < len; ++k)
                    d[k] = qint64(k) >= dist - op ? out[op + k - dist] : 0;
            } else {
                Copy::match(d, dist, len);
            }
            op += len;
        }
    }
    ipAt = ip;
    opAt = op;
    return true;
}

// While whole tags fit, nothing is checked per item and copies go 8 or 16
// bytes at a time, writing past the item's end into output that later items
// overwrite. Room is counted for as many tags as surely fit, not checked per
// tag. False on an end mark met there.
template <class Copy>
bool decodeLz77Fast(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen,
                    qint64 &ip, qint64 &op)
{
    for (;;) {
        const qint64 inRoom = inLen - kLz77InSlack - ip, outRoom = outLen - kLz77OutSlack - op;
        if (inRoom < 0 || outRoom < 0)
            return true;
        const qint64 tags = 1 + std::min(inRoom / kLz77TagIn, outRoom / kLz77TagOut);
        // A tag adds at most 136 bytes: the first 4 KiB end within 31 tags.
        const bool ok =
            op < 4096 ? decodeLz77Tags<true, Copy>(in, ip, out, op, std::min<qint64>(tags, 31))
                      : decodeLz77Tags<false, Copy>(in, ip, out, op, tags);
        if (!ok)
            return false;
    }
}

#if defined(QUARNEL_LZ77_SHUFFLE)
// Everything inlined here, where the shuffle's instructions are allowed.
__attribute__((target("ssse3"), flatten)) bool
decodeLz77FastShuffled(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen,
                       qint64 &ip, qint64 &op)
{
    return decodeLz77Fast<ShuffleCopy>(in, inLen, out, outLen, ip, op);
}
#endif

} // namespace

bool hpiDecodeLz77(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen)
{
    // The ring window is the output itself: cell (1 + i) & 0xFFF holds output
    // byte i, and a cell not yet written reads as 0. A match names a cell, so
    // it copies from ((op - off) & 0xFFF) + 1 bytes back.
    qint64 ip = 0, op = 0;
#if defined(QUARNEL_LZ77_SHUFFLE)
    static const bool shuffle = __builtin_cpu_supports("ssse3");
    const bool ok = shuffle ? decodeLz77FastShuffled(in, inLen, out, outLen, ip, op)
                            : decodeLz77Fast<ScalarCopy>(in, inLen, out, outLen, ip, op);
#else
    const bool ok = decodeLz77Fast<ScalarCopy>(in, inLen, out, outLen, ip, op);
#endif
    return ok && decodeLz77Checked(in, inLen, out, outLen, ip, op);
}

HpiArchive::HpiArchive(HpiInflater inflater) : m_inflater(inflater) {}
HpiArchive::~HpiArchive() = default;

Result HpiArchive::open(const QString &fileName)
{
    return open(fileName, QDir::toNativeSeparators(fileName));
}

Result HpiArchive::open(const QString &fileName, const QString &shown)
{
    auto file = std::make_unique<QFile>();
    if (const ReadResult opened = openRegularFile(fileName, *file); !opened) {
        close();
        m_name = shown;
        m_otherGame = false;
        m_damagedEntries = 0;
        return fail(opened.reason);
    }
    return open(std::move(file), shown);
}

void HpiArchive::close()
{
    m_device.reset();
    m_file = nullptr;
    m_memory = nullptr;
    m_nodes.clear();
    m_slots.clear();
    m_size = 0;
    m_key = 0;
}

void HpiArchive::releaseBuffers()
{
    m_slots.clear();
}

bool HpiArchive::isOpen() const
{
    return m_device != nullptr;
}

Result HpiArchive::fail(const QString &cause)
{
    close();
    return Result::failure(
        QCoreApplication::translate("HpiArchive", "'%1' cannot be opened: %2").arg(m_name, cause));
}

bool HpiArchive::readAt(qint64 pos, char *dst, qint64 len) const
{
    if (pos < 0 || len < 0 || pos > m_size || len > m_size - pos)
        return false;
    if (m_memory) {
        std::memcpy(dst, m_memory + pos, size_t(len));
        return true;
    }
    return m_file && readFileAt(*m_file, pos, dst, len);
}

bool HpiArchive::readDecrypted(qint64 pos, char *dst, qint64 len) const
{
    if (!readAt(pos, dst, len))
        return false;
    hpiDecrypt(dst, len, pos, m_key);
    return true;
}

Result HpiArchive::open(std::unique_ptr<QIODevice> device, const QString &displayName)
{
    close();
    m_name = displayName;
    m_notes.clear();
    m_otherGame = false;
    m_damagedEntries = 0;
    m_device = std::move(device);
    m_file = qobject_cast<QFile *>(m_device.get());
    if (auto *buffer = qobject_cast<QBuffer *>(m_device.get()))
        m_memory = buffer->data().constData();
    m_size = m_device->size();
    unsigned char header[20];
    if (m_size < 20 || !readAt(0, reinterpret_cast<char *>(header), 20))
        return fail(QCoreApplication::translate("HpiArchive", "not a game archive (too short)"));
    if (u32At(header) != kMarker)
        return fail(QCoreApplication::translate("HpiArchive", "not a game archive"));
    const std::uint32_t version = u32At(header + 4);
    m_otherGame = version == kSavedGame || version == kVersionKingdoms;
    if (version == kSavedGame)
        return fail(QCoreApplication::translate("HpiArchive", "a saved game, not a data archive"));
    if (version == kVersionKingdoms)
        return fail(QCoreApplication::translate("HpiArchive",
                                                "an archive of TA: Kingdoms (version 0x00020000)"));
    if (version != kVersionTA)
        return fail(QCoreApplication::translate("HpiArchive", "unknown archive version 0x%1")
                        .arg(version, 8, 16, QLatin1Char('0')));
    m_key = hpiKey(u32At(header + 12));
    return readDirectory(u32At(header + 8), u32At(header + 16));
}

Result HpiArchive::readDirectory(std::uint32_t directoryEnd, std::uint32_t start)
{
    if (start < 20 || qint64(start) + 8 > qint64(directoryEnd) || directoryEnd > m_size ||
        directoryEnd > kMaxDirectorySize)
        return fail(
            QCoreApplication::translate("HpiArchive", "damaged directory (bad size or position)"));
    // Indexed by absolute offset, as every pointer in the directory is.
    QByteArray block(qsizetype(directoryEnd), '\0');
    if (!readDecrypted(start, block.data() + start, qint64(directoryEnd) - start))
        return fail(QCoreApplication::translate("HpiArchive", "cannot read the directory"));
    const auto *b = reinterpret_cast<const unsigned char *>(block.constData());
    const qint64 lo = start, hi = directoryEnd;
    auto inside = [&](qint64 at, qint64 len) { return at >= lo && len >= 0 && at + len <= hi; };

    m_nodes.clear();
    m_nodes.emplace_back();
    m_nodes[0].isDirectory = true;
    std::unordered_set<std::uint32_t> visited;
    qint64 totalEntries = 0;
    const qint64 maxEntries = (hi - lo) / 9 + 1;
    qint64 decodedLeft = kDirectoryDecodeMultiple * (hi - lo);
    constexpr qint64 kEntryCost = qint64(sizeof(Node) + sizeof(int));
    int longNames = 0;
    bool tooLarge = false;
    QString damage;
    auto bad = [&](const char *why) {
        damage = QCoreApplication::translate("HpiArchive", why);
        return false;
    };

    std::function<bool(int, std::uint32_t, int)> walk = [&](int node, std::uint32_t record,
                                                            int depth) -> bool {
        if (depth > kMaxDepth)
            return bad(QT_TRANSLATE_NOOP("HpiArchive", "folders nested too deep"));
        if (!inside(record, 8))
            return bad(QT_TRANSLATE_NOOP("HpiArchive", "a folder outside the directory"));
        if (!visited.insert(record).second)
            return bad(QT_TRANSLATE_NOOP("HpiArchive", "a folder that loops"));
        const std::uint32_t count = u32At(b + record);
        const std::uint32_t list = u32At(b + record + 4);
        totalEntries += count;
        if (totalEntries > maxEntries || !inside(list, qint64(count) * 9))
            return bad(QT_TRANSLATE_NOOP("HpiArchive", "an entry list outside the directory"));
        for (std::uint32_t i = 0; i < count; ++i) {
            const unsigned char *e = b + list + qint64(i) * 9;
            const std::uint32_t nameAt = u32At(e), data = u32At(e + 4);
            const unsigned flag = e[8];
            if (!inside(nameAt, 1))
                return bad(QT_TRANSLATE_NOOP("HpiArchive", "a name outside the directory"));
            // Only a name's first bytes are looked at, however many
            // entries share it.
            const qint64 window = std::min(hi - nameAt, kMaxNameLength + 1);
            const void *nul = std::memchr(b + nameAt, 0, size_t(window));
            if (!nul && window <= kMaxNameLength)
                return bad(QT_TRANSLATE_NOOP("HpiArchive", "a name without its end"));
            if (flag > 1)
                return bad(QT_TRANSLATE_NOOP("HpiArchive", "an entry of unknown kind"));
            if (!nul) {
                ++longNames;
                continue;
            }
            const QByteArray name(reinterpret_cast<const char *>(b + nameAt),
                                  static_cast<const unsigned char *>(nul) - (b + nameAt));
            Node child;
            child.name = name;
            child.isDirectory = flag == 1;
            if (!child.isDirectory) {
                if (!inside(data, 9))
                    return bad(
                        QT_TRANSLATE_NOOP("HpiArchive", "a file record outside the directory"));
                child.dataOffset = u32At(b + data);
                child.size = u32At(b + data + 4);
                child.compression = b[data + 8];
            }
            // Names that could leave a target folder are not entries.
            const bool keep = isSafeEntryName(name);
            int index = -1;
            if (keep) {
                decodedLeft -= kEntryCost + name.size();
                if (decodedLeft < 0) {
                    tooLarge = true;
                    return false;
                }
                index = int(m_nodes.size());
                m_nodes.push_back(std::move(child));
                m_nodes[size_t(node)].children.push_back(index);
            }
            if (flag == 1) {
                if (!keep) {
                    if (!inside(data, 8))
                        return bad(
                            QT_TRANSLATE_NOOP("HpiArchive", "a folder outside the directory"));
                    continue;
                }
                if (depth + 1 > kMaxDepth) {
                    // Too deep to walk: this folder alone is left out, so
                    // the archive's other files are still read.
                    m_nodes[size_t(node)].children.pop_back();
                    m_nodes.pop_back();
                    m_notes << QCoreApplication::translate(
                                   "HpiArchive", "'%3' in '%1': a folder nested deeper than %2 "
                                                 "folders")
                                   .arg(m_name)
                                   .arg(kMaxDepth)
                                   .arg(fromCp1252(name));
                    continue;
                }
                if (!walk(index, data, depth + 1))
                    return false;
            }
        }
        return true;
    };
    const bool walked = walk(0, start, 0);
    if (tooLarge)
        return fail(
            QCoreApplication::translate(
                "HpiArchive", "its directory would take more than %1 times its size to hold")
                .arg(kDirectoryDecodeMultiple));
    if (!walked)
        return fail(
            QCoreApplication::translate("HpiArchive", "damaged directory (%1)").arg(damage));
    m_damagedEntries = longNames;
    if (longNames > 0)
        m_notes << QCoreApplication::translate(
                       "HpiArchive", "'%1': %2 damaged entries (names longer than %3 bytes)")
                       .arg(m_name)
                       .arg(longNames)
                       .arg(kMaxNameLength);
    return Result::success();
}

HpiEntry HpiArchive::entryOf(int node) const
{
    const Node &n = m_nodes[size_t(node)];
    HpiEntry e;
    e.name = n.name;
    e.isDirectory = n.isDirectory;
    e.size = n.size;
    e.compression = n.compression;
    e.node = node;
    return e;
}

int HpiArchive::findNode(const QByteArray &path) const
{
    if (m_nodes.empty())
        return -1;
    int node = 0;
    for (const QByteArray &part : pathParts(path)) {
        const Node &n = m_nodes[size_t(node)];
        if (!n.isDirectory)
            return -1;
        const QByteArray wanted = upperCase(part);
        int found = -1;
        for (int child : n.children) {
            if (upperCase(m_nodes[size_t(child)].name) == wanted) {
                found = child;
                break;
            }
        }
        if (found < 0)
            return -1;
        node = found;
    }
    return node;
}

bool HpiArchive::list(const QByteArray &folder, std::vector<HpiEntry> *entries) const
{
    entries->clear();
    const int node = findNode(folder);
    if (node < 0 || !m_nodes[size_t(node)].isDirectory)
        return false;
    *entries = children(entryOf(node));
    return true;
}

std::vector<HpiEntry> HpiArchive::children(const HpiEntry &folder) const
{
    std::vector<HpiEntry> out;
    if (folder.node < 0 || size_t(folder.node) >= m_nodes.size())
        return out;
    for (int child : m_nodes[size_t(folder.node)].children)
        out.push_back(entryOf(child));
    return out;
}

bool HpiArchive::find(const QByteArray &path, HpiEntry *entry) const
{
    const int node = findNode(path);
    if (node < 0)
        return false;
    *entry = entryOf(node);
    return true;
}

Result HpiArchive::failRead(const HpiEntry &file, const QString &cause) const
{
    return Result::failure(
        QCoreApplication::translate("HpiArchive", "'%1' in '%2' cannot be read: %3")
            .arg(fromCp1252(file.name), m_name, cause));
}

Result HpiArchive::checkReadable(const HpiEntry &file) const
{
    if (!m_device || file.node <= 0 || size_t(file.node) >= m_nodes.size())
        return failRead(file, QCoreApplication::translate("HpiArchive", "the archive is not open"));
    const Node &n = m_nodes[size_t(file.node)];
    if (n.isDirectory)
        return failRead(file, QCoreApplication::translate("HpiArchive", "it is a folder"));
    if (n.size > kMaxFileSize)
        return failRead(file,
                        QCoreApplication::translate("HpiArchive", "damaged (size %1 is too large)")
                            .arg(n.size));
    if (n.compression > 2)
        return failRead(
            file, QCoreApplication::translate("HpiArchive", "damaged (unknown compression %1)")
                      .arg(n.compression));
    if (n.compression == 0 && qint64(n.dataOffset) + n.size > m_size)
        return failRead(
            file, QCoreApplication::translate("HpiArchive", "damaged (data outside the archive)"));
    return Result::success();
}

// What a chunk's outcome says as damage; empty when it decoded.
QString HpiArchive::chunkDamage(int outcome, std::size_t i)
{
    switch (ChunkJob::Outcome(outcome)) {
    case ChunkJob::Decoded:
        return QString();
    case ChunkJob::Outside:
        return QCoreApplication::translate("HpiArchive", "chunk outside the archive");
    case ChunkJob::BadHeader:
        return QCoreApplication::translate("HpiArchive", "bad chunk header");
    case ChunkJob::BadSize:
        return QCoreApplication::translate("HpiArchive", "bad chunk size");
    case ChunkJob::WrongSize:
        return QCoreApplication::translate("HpiArchive", "chunk of the wrong size");
    case ChunkJob::BadChecksum:
        return QCoreApplication::translate("HpiArchive", "bad chunk checksum");
    case ChunkJob::Undecodable:
        break;
    }
    return QCoreApplication::translate("HpiArchive", "chunk %1 does not decode").arg(i);
}

// A stored file in kChunkSize pieces through buf (that size), so read() and
// readHere() hand on the same pieces and a failed read ends at the same byte.
Result HpiArchive::readStored(const HpiEntry &file, char *buf,
                              const std::function<bool(const char *, qint64)> &sink) const
{
    const Node &n = m_nodes[size_t(file.node)];
    qint64 pos = n.dataOffset, left = n.size;
    while (left > 0) {
        const qint64 len = std::min<qint64>(left, kChunkSize);
        if (!readDecrypted(pos, buf, len))
            return failRead(
                file, QCoreApplication::translate("HpiArchive", "damaged (cannot read the data)"));
        if (!sink(buf, len))
            return failRead(file, QCoreApplication::translate("HpiArchive", "cannot be written"));
        pos += len;
        left -= len;
    }
    return Result::success();
}

// A compressed file's table of chunk sizes; empty for an empty file.
Result HpiArchive::readChunkTable(const HpiEntry &file, QByteArray *table) const
{
    const Node &n = m_nodes[size_t(file.node)];
    const std::uint32_t chunks = n.size / kChunkSize + (n.size % kChunkSize ? 1 : 0);
    table->fill('\0', qsizetype(chunks) * 4);
    if (chunks != 0 && !readDecrypted(n.dataOffset, table->data(), table->size()))
        return failRead(file, QCoreApplication::translate(
                                  "HpiArchive", "damaged (chunk table outside the archive)"));
    return Result::success();
}

Result HpiArchive::read(const HpiEntry &file, const std::function<bool(const char *, qint64)> &sink)
{
    if (const Result readable = checkReadable(file); !readable)
        return readable;
    const Node &n = m_nodes[size_t(file.node)];
    const QString damaged = QCoreApplication::translate("HpiArchive", "damaged (%1)");

    if (n.compression == 0) {
        QByteArray buf(qsizetype(std::min<std::uint32_t>(n.size, kChunkSize)), '\0');
        return readStored(file, buf.data(), sink);
    }
    QByteArray table;
    if (const Result r = readChunkTable(file, &table); !r || table.isEmpty())
        return r;
    const std::uint32_t chunks = std::uint32_t(table.size() / 4);
    const auto *t = reinterpret_cast<const unsigned char *>(table.constData());

    // Chunks are read and decoded on the pool and handed to the sink in
    // order; a chunk's damage is reported when its turn comes, so
    // the sink sees exactly what a chunk-by-chunk reader would give it.
    // The slots keep their buffers for the next file; a read from inside a
    // sink finds none and makes its own.
    std::vector<ChunkJob> window = std::move(m_slots);
    if (window.size() < chunkWindow())
        window.resize(chunkWindow());
    qint64 pos = qint64(n.dataOffset) + table.size();
    std::uint32_t left = n.size;
    QString damage;
    auto prepare = [&](ChunkJob &job, std::size_t i) {
        // Where the table puts the chunk and what it must give; a chunk
        // that fails its checks stops the file at its turn, so the ones
        // after it are never handed on.
        job.pos = pos;
        job.stored = u32At(t + 4 * i);
        job.expected = std::min(left, kChunkSize);
        pos += job.stored;
        left -= job.expected;
        return true;
    };
    auto decode = [this](ChunkJob &job) { job.run(*this); };
    auto finish = [&](ChunkJob &job, std::size_t i) {
        damage = chunkDamage(job.outcome, i);
        if (!damage.isEmpty())
            return false;
        if (!sink(reinterpret_cast<const char *>(job.result), job.decompSize)) {
            damage.clear();
            return false;
        }
        return true;
    };
    const bool done = runInOrder(chunks, window, prepare, decode, finish, chunkThreads());
    m_slots = std::move(window);
    if (done)
        return Result::success();
    if (damage.isEmpty())
        return failRead(file, QCoreApplication::translate("HpiArchive", "cannot be written"));
    return failRead(file, damaged.arg(damage));
}

Result HpiArchive::readHere(const HpiEntry &file,
                            const std::function<bool(const char *, qint64)> &sink) const
{
    if (const Result readable = checkReadable(file); !readable)
        return readable;
    const Node &n = m_nodes[size_t(file.node)];
    // One chunk's buffers and table per thread, kept from file to file; a
    // read from inside a sink makes its own.
    thread_local ChunkJob kept;
    thread_local QByteArray keptTable;
    thread_local bool keptInUse = false;
    ChunkJob own;
    QByteArray ownTable;
    ChunkJob &job = keptInUse ? own : kept;
    QByteArray &table = keptInUse ? ownTable : keptTable;
    struct Use {
        bool &flag;
        const bool before;
        ~Use() { flag = before; }
    } use{keptInUse, keptInUse};
    keptInUse = true;
    if (n.compression == 0) {
        if (!job.output)
            job.output.reset(new unsigned char[kChunkSize]);
        return readStored(file, reinterpret_cast<char *>(job.output.get()), sink);
    }
    if (const Result r = readChunkTable(file, &table); !r || table.isEmpty())
        return r;
    const std::uint32_t chunks = std::uint32_t(table.size() / 4);
    const auto *t = reinterpret_cast<const unsigned char *>(table.constData());
    qint64 pos = qint64(n.dataOffset) + table.size();
    std::uint32_t left = n.size;
    for (std::size_t i = 0; i < chunks; ++i) {
        job.pos = pos;
        job.stored = u32At(t + 4 * i);
        job.expected = std::min(left, kChunkSize);
        pos += job.stored;
        left -= job.expected;
        job.run(*this);
        const QString damage = chunkDamage(job.outcome, i);
        if (!damage.isEmpty())
            return failRead(file,
                            QCoreApplication::translate("HpiArchive", "damaged (%1)").arg(damage));
        if (!sink(reinterpret_cast<const char *>(job.result), job.decompSize))
            return failRead(file, QCoreApplication::translate("HpiArchive", "cannot be written"));
    }
    return Result::success();
}

Result HpiArchive::refused(const HpiEntry &file) const
{
    return failRead(file, QCoreApplication::translate("HpiArchive", "cannot be written"));
}

Result HpiArchive::readAll(const HpiEntry &file, QByteArray *out)
{
    out->clear();
    QByteArray data;
    const Result r = read(file, [&](const char *d, qint64 n) {
        data.append(d, qsizetype(n));
        return true;
    });
    if (r)
        *out = data;
    return r;
}

Result HpiArchive::readAll(const QByteArray &path, QByteArray *out)
{
    HpiEntry e;
    if (!find(path, &e)) {
        out->clear();
        return Result::failure(QCoreApplication::translate("HpiArchive", "'%1' is not in '%2'")
                                   .arg(fromCp1252(path), m_name));
    }
    return readAll(e, out);
}

Result HpiArchive::extract(const HpiEntry &file, const QString &target)
{
    return extract(file, target, ExistingFile::Replace, nullptr);
}

Result HpiArchive::extract(const HpiEntry &file, const QString &target, ExistingFile mode,
                           bool *kept)
{
    return writeThroughTemporary(
        target, mode,
        [&](QIODevice &out) {
            return read(file,
                        [&](const char *data, qint64 len) { return out.write(data, len) == len; });
        },
        kept);
}

Result HpiArchive::extract(const QByteArray &path, const QString &target)
{
    HpiEntry e;
    if (!find(path, &e) || e.isDirectory)
        return Result::failure(QCoreApplication::translate("HpiArchive", "'%1' is not in '%2'")
                                   .arg(fromCp1252(path), m_name));
    return extract(e, target);
}
