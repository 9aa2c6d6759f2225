#pragma once

#include "core/TextRules.h"

#include <QByteArray>
#include <QtAlgorithms>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Names (unit names, section names) compared in upper case, in a hash table;
// names equal in upper case share one group. longestAt() finds the longest
// name that begins a place of a text: the run of bytes that names hold is
// upper-cased into words of eight bytes and hashed once, a multiply a word,
// and the longest name that fits is looked up. The shorter names that begin
// a name are worked out once per name (shorterNames()). So a line of one
// name costs one look-up.
class NameTable {
public:
    explicit NameTable(size_t names) : m_upper(upperCaseTable())
    {
        m_outside.fill(0x80);
        m_endsRun.fill(1);
        size_t size = 16;
        while (size < names * 2)
            size *= 2;
        m_slots.assign(size, Slot{0, -1});
        m_mask = size - 1;
        m_filter.assign(size / 8, 0); // 16 bits a name
        m_spans.reserve(names);
        m_arena.reserve(names * 2);
        m_words.text.assign(2, 0); // shortRun() writes two words
    }

    // The name's group.
    int add(const QByteArray &name) { return add(name.constData(), name.size()); }
    int add(const char *name, qsizetype length)
    {
        // Upper-cased, marked and hashed in one pass into the buffer.
        if (size_t(length) >= m_isLength.size()) {
            m_isLength.resize(size_t(length) + 1);
            m_words.text.resize(std::max<size_t>(2, size_t(length) / 8 + 1));
        }
        std::vector<std::uint64_t> &buffer = m_words.text;
        Key key(buffer.data());
        for (qsizetype i = 0; i < length; ++i) {
            const char c = m_upper[uchar(name[i])];
            if (m_outside[uchar(c)]) {
                m_outside[uchar(c)] = 0;
                for (int b = 0; b < 256; ++b)
                    if (m_upper[size_t(b)] == c)
                        m_endsRun[size_t(b)] = 0;
                m_digitsHeld += c >= '0' && c <= '9';
                m_capitalsHeld += c >= 'A' && c <= 'Z';
            }
            key.add(c, i);
        }
        const std::uint64_t h = key.end(length);
        size_t s = slotOf(h);
        for (; m_slots[s].group >= 0; s = (s + 1) & m_mask)
            if (same(m_slots[s], h, buffer.data(), length))
                return m_slots[s].group;
        const int group = int(m_spans.size());
        const size_t offset = m_arena.size();
        m_arena.insert(m_arena.end(), buffer.begin(), buffer.begin() + wordsOf(length));
        m_slots[s] = Slot{std::uint32_t(h), group};
        m_filter[filterBit(h) / 64] |= std::uint64_t(1) << (filterBit(h) % 64);
        Span span{{buffer[0], length >= 8 ? buffer[1] : 0},
                  std::uint32_t(offset),
                  std::uint32_t(length),
                  kUnknown};
        m_spans.push_back(span);
        m_isLength[size_t(length)] = 1;
        return group;
    }
    int groups() const { return int(m_spans.size()); }
    // The length of the group's name in bytes.
    qsizetype lengthOf(int group) const { return qsizetype(m_spans[size_t(group)].length); }
    // Whether some name holds the byte, in either case.
    bool holds(char c) const { return !m_endsRun[uchar(c)]; }
    // Works out every name's shorter names now rather than on first use.
    void resolveParents() const
    {
        if (m_resolved == m_spans.size())
            return;
        std::vector<std::pair<int, int>> pairs;
        for (int g = 0; g < groups(); ++g)
            if (const int p = parent(g); p >= 0)
                pairs.emplace_back(g, p);
        std::stable_sort(pairs.begin(), pairs.end(), [this](const auto &a, const auto &b) {
            return m_spans[size_t(a.first)].length > m_spans[size_t(b.first)].length;
        });
        m_longestFirst = std::move(pairs);
        m_resolved = m_spans.size();
    }
    // Each group that has a shorter name, with the longest of those, the
    // groups of longer names first: whatever is handed down this list, each
    // pair in turn, reaches every shorter name. After resolveParents().
    const std::vector<std::pair<int, int>> &shorterNames() const { return m_longestFirst; }

    // The group of the name text[0, length), or -1.
    int find(const char *text, qsizetype length) const { return find(text, length, m_words.text); }
    // The same with words of the caller's, so threads may share a table
    // whose shorter names are worked out.
    int find(const char *text, qsizetype length, std::vector<std::uint64_t> &words) const
    {
        if (size_t(length) >= m_isLength.size() || !m_isLength[size_t(length)])
            return -1;
        if (words.size() < wordsOf(length))
            words.resize(wordsOf(length));
        const char *table = m_upper.data();
        Key key(words.data());
        for (qsizetype i = 0; i < length; ++i)
            key.add(table[uchar(text[i])], i);
        return find(key.end(length), words.data(), length);
    }
    // Whether text[0, length) is the group's name, in either case; readable
    // bytes from text may be loaded. Cheaper than find() for a good guess.
    bool isName(int group, const char *text, qsizetype length, qsizetype readable) const
    {
        const Span &span = m_spans[size_t(group)];
        if (span.length != std::uint32_t(length))
            return false;
        if (length < 16 && readable >= 16) {
            const std::uint64_t m0 = lowBytes(length), m1 = lowBytes(length - 8);
            const std::uint64_t w0 = qFromLittleEndian<quint64>(text) & m0;
            const std::uint64_t w1 = qFromLittleEndian<quint64>(text + 8) & m1;
            if (!((w0 | w1) & kHighBits))
                return upperAscii(w0) == span.head[0] && upperAscii(w1) == span.head[1];
        }
        const std::uint64_t *name = m_arena.data() + span.offset;
        for (qsizetype i = 0; i < length; ++i)
            if (uchar(m_upper[uchar(text[i])]) != uchar(name[i / 8] >> (8 * (i % 8))))
                return false;
        return true;
    }

    // Asks for the group's name to be brought to the cache, for a walk
    // soon that is likely to guess it.
    void prefetch([[maybe_unused]] int group) const
    {
#if defined(__GNUC__)
        __builtin_prefetch(&m_spans[size_t(group)]);
#endif
    }

    // The group of the longest name that begins text[from, size), or -1;
    // its shorter names are those of shorterNames(). expected, when not -1,
    // is a guess at it (the group of the key that followed the same key
    // before, say): a right guess is checked without the hash and its table.
    int longestAt(const char *text, qsizetype from, qsizetype size, int expected = -1) const
    {
        return longestAt(text, from, size, expected, m_words);
    }
    // The words a look-up works in. Threads may look up in one table at
    // once, each in words of its own.
    struct Words {
        std::vector<std::uint64_t> text;   // those of a text's beginning
        std::vector<std::uint64_t> prefix; // those of a shorter beginning
    };
    Words words() const
    {
        return Words{std::vector<std::uint64_t>(m_words.text.size()), {}};
    }
    int longestAt(const char *text, qsizetype from, qsizetype size, int expected,
                  Words &words) const
    {
        if (m_isLength.empty())
            return -1;
        // No name reaches past a byte that no name holds (a blank, a line end).
        const qsizetype longest = std::min(size - from, qsizetype(m_isLength.size()) - 1);
        if (expected >= 0 && isWholeRun(expected, text + from, size - from, longest))
            return expected;
        return hashedWalk(text + from, size - from, longest, words);
    }

private:
    // The longest name that begins in[0, size), hashed; apart from longestAt(),
    // which mostly has a right guess, so that stays small enough to inline.
    Q_NEVER_INLINE int hashedWalk(const char *in, qsizetype size, qsizetype longest,
                                  Words &words) const
    {
        qsizetype reach = 0;
        std::uint64_t h = 0;
        if (!shortRun(in, size, longest, &reach, &h, words.text.data()))
            h = run(in, size, longest, &reach, words.text.data());
        const int g = m_isLength[size_t(reach)] ? find(h, words.text.data(), reach) : -1;
        if (g < 0 && reach > 0)
            return longestName(reach - 1, words);
        return g;
    }
    static constexpr int kUnknown = -2;
    static constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15ull;
    static constexpr std::uint64_t kBasis = 0xcbf29ce484222325ull;
    static constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    static constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    static constexpr std::uint64_t kTop = 0x8000000000000000ull;
    struct Slot {
        std::uint32_t tag; // the hash's low half
        int group;         // -1: empty
    };
    // Two a cache line: a name of up to 15 bytes is compared without the arena.
    struct alignas(32) Span {
        std::uint64_t head[2];        // the first two words
        std::uint32_t offset, length; // in m_arena, in words; in bytes
        int parent;                   // worked out by resolveParents()
    };

    static size_t wordsOf(qsizetype length)
    {
        return size_t(length) / 8 + 1;
    }
    // A mask of the first bytes of a word, none below 0, all from 8.
    static std::uint64_t lowBytes(qsizetype bytes)
    {
        if (bytes <= 0)
            return 0;
        return bytes >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * bytes)) - 1;
    }
    // Whether the run of name bytes at in (at most longest of them, as
    // longestAt() takes it) is the group's name whole: its bytes, then a byte
    // no name holds or the end of the run. False where unsure (bytes above
    // 0x7F, long names, the text's end near), leaving it to the hash.
    bool isWholeRun(int group, const char *in, qsizetype size, qsizetype longest) const
    {
        const Span &span = m_spans[size_t(group)];
        const qsizetype length = qsizetype(span.length);
        if (length >= 16 || size < 16 || length > longest)
            return false;
#if defined(__SSE2__)
        // Sixteen bytes at once: its bytes as the name's, none above 0x7F,
        // and then a byte no name holds.
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        const __m128i small = _mm_and_si128(_mm_cmpgt_epi8(t, _mm_set1_epi8('a' - 1)),
                                            _mm_cmplt_epi8(t, _mm_set1_epi8('z' + 1)));
        const __m128i u = _mm_sub_epi8(t, _mm_and_si128(small, _mm_set1_epi8(0x20)));
        const unsigned same = unsigned(_mm_movemask_epi8(
            _mm_cmpeq_epi8(u, _mm_load_si128(reinterpret_cast<const __m128i *>(span.head)))));
        const unsigned high = unsigned(_mm_movemask_epi8(t));
        const unsigned mask = (1u << length) - 1;
        if ((~same | high) & mask)
            return false;
        return length == longest || m_endsRun[uchar(in[length])] != 0;
#else
        const std::uint64_t w0 = qFromLittleEndian<quint64>(in);
        const std::uint64_t w1 = qFromLittleEndian<quint64>(in + 8);
        if ((w0 | w1) & kHighBits)
            return false;
        const std::uint64_t u0 = upperAscii(w0), u1 = upperAscii(w1);
        if ((u0 & lowBytes(length)) != span.head[0] || (u1 & lowBytes(length - 8)) != span.head[1])
            return false;
        if (length == longest)
            return true;
        const std::uint64_t next = length < 8 ? u0 >> (8 * length) : u1 >> (8 * (length - 8));
        return m_outside[next & 0xff] != 0;
#endif
    }
    // The word with its bytes 'a' to 'z' in capitals; no byte above 0x7F.
    static std::uint64_t upperAscii(std::uint64_t w)
    {
        const std::uint64_t fromA = w + (0x80 - 'a') * kOnes;
        const std::uint64_t pastZ = w + (0x80 - 'z' - 1) * kOnes;
        return w - ((fromA & ~pastZ & kHighBits) >> 2);
    }
    // The run of name bytes at in, at most longest bytes, into words
    // and its key, when it is shorter than two words of plain ASCII with
    // both words in the text: one pass without a branch on its length,
    // which varies from key to key. False leaves it to run().
    bool shortRun(const char *in, qsizetype size, qsizetype longest, qsizetype *reach,
                  std::uint64_t *key, std::uint64_t *words) const
    {
        if (size < 16)
            return false;
        const std::uint64_t w0 = qFromLittleEndian<quint64>(in);
        const std::uint64_t w1 = qFromLittleEndian<quint64>(in + 8);
        if ((w0 | w1) & kHighBits)
            return false;
        const std::uint64_t u0 = upperAscii(w0), u1 = upperAscii(w1);
        // Bytes past longest end the run too.
        auto beyond = [](qsizetype bytes) {
            return bytes >= 8 ? 0 : ~std::uint64_t(0) << (8 * std::max<qsizetype>(bytes, 0));
        };
        const std::uint64_t s0 = firstStopOf(u0) | beyond(longest);
        const std::uint64_t s1 = firstStopOf(u1) | beyond(longest - 8);
        const bool one = s0 != 0;
        const std::uint64_t stop = one ? s0 : s1;
        if (!stop)
            return false;
        const int bytes = int(qCountTrailingZeroBits(stop)) / 8;
        const std::uint64_t low = (std::uint64_t(1) << (8 * bytes)) - 1;
        const std::uint64_t first = one ? u0 & low : u0;
        const std::uint64_t last = one ? first : u1 & low;
        words[0] = first;
        words[1] = last;
        *reach = (one ? 0 : 8) + bytes;
        *key = mix(one ? kBasis : (kBasis ^ u0) * kPrime, last, *reach);
        return true;
    }
    // The same for any run: eight bytes at a time while they are plain
    // ASCII and a load stays in the text, then a byte at a time.
    std::uint64_t run(const char *in, qsizetype size, qsizetype longest, qsizetype *reach,
                      std::uint64_t *words) const
    {
        std::uint64_t h = kBasis, last = 0;
        qsizetype r = 0;
        bool ended = false;
        while (r + 8 <= size) {
            const std::uint64_t w = qFromLittleEndian<quint64>(in + r);
            if (w & kHighBits)
                break;
            const std::uint64_t u = upperAscii(w);
            std::uint64_t stops = firstStopOf(u);
            if (const qsizetype room = longest - r; room < 8)
                stops |= ~std::uint64_t(0) << (8 * room);
            if (stops) {
                const int bytes = int(qCountTrailingZeroBits(stops)) / 8;
                last = u & ((std::uint64_t(1) << (8 * bytes)) - 1);
                r += bytes;
                ended = true;
                break;
            }
            words[r / 8] = u;
            h = (h ^ u) * kPrime;
            r += 8;
        }
        if (!ended) {
            const char *upper = m_upper.data();
            for (; r < longest; ++r) {
                const char c = upper[uchar(in[r])];
                if (m_outside[uchar(c)])
                    break;
                last |= std::uint64_t(uchar(c)) << (8 * (r & 7));
                if ((r & 7) == 7) {
                    words[r / 8] = last;
                    h = (h ^ last) * kPrime;
                    last = 0;
                }
            }
        }
        words[r / 8] = last;
        *reach = r;
        return mix(h, last, r);
    }
    // The top bit of each byte of w from lo to hi; no byte above 0x7F.
    static std::uint64_t inRange(std::uint64_t w, char lo, char hi)
    {
        const std::uint64_t fromLo = w + std::uint64_t(0x80 - lo) * kOnes;
        const std::uint64_t pastHi = w + std::uint64_t(0x80 - hi - 1) * kOnes;
        return fromLo & ~pastHi & kHighBits;
    }
    // The top bit of the first byte of the upper-cased ASCII word that no
    // name holds, or 0. Digits and capitals are known at once when names
    // hold them all; any other byte is looked up.
    std::uint64_t firstStopOf(std::uint64_t u) const
    {
        std::uint64_t held = 0;
        if (m_digitsHeld == 10)
            held |= inRange(u, '0', '9');
        if (m_capitalsHeld == 26)
            held |= inRange(u, 'A', 'Z');
        // Mostly the first other byte ends the run.
        std::uint64_t other = ~held & kHighBits;
        const std::uint64_t first = other & (~other + 1);
        if (!first || m_outside[(u >> (qCountTrailingZeroBits(first | kTop) - 7)) & 0xff])
            return first;
        for (other &= other - 1; other; other &= other - 1) {
            const int at = int(qCountTrailingZeroBits(other));
            if (m_outside[(u >> (at - 7)) & 0xff])
                return std::uint64_t(1) << at;
        }
        return 0;
    }
    // Builds a name's words (eight bytes each, the last padded with zero
    // bytes) and its hash, a multiply a word: a byte at a time would chain a
    // multiply per byte. Words are stored whole, so comparing them word by
    // word waits on no byte store.
    class Key {
    public:
        explicit Key(std::uint64_t *words) : m_words(words) {}
        void add(char c, qsizetype at)
        {
            m_word |= std::uint64_t(uchar(c)) << (8 * (at & 7));
            if ((at & 7) == 7) {
                *m_words++ = m_word;
                m_hash = (m_hash ^ m_word) * kPrime;
                m_word = 0;
            }
        }
        std::uint64_t end(qsizetype length)
        {
            *m_words = m_word;
            return mix(m_hash, m_word, length);
        }

    private:
        std::uint64_t *m_words;
        std::uint64_t m_hash = kBasis;
        std::uint64_t m_word = 0;
    };
    static std::uint64_t mix(std::uint64_t h, std::uint64_t last, qsizetype length)
    {
        h = (h ^ last ^ (std::uint64_t(length) << 56)) * kPrime;
        return h ^ (h >> 29);
    }
    // The key of the first length bytes of words.text, into words.prefix.
    static std::uint64_t prefixKey(qsizetype length, Words &words)
    {
        const size_t full = size_t(length) / 8;
        std::uint64_t h = kBasis;
        for (size_t k = 0; k < full; ++k) {
            words.prefix[k] = words.text[k];
            h = (h ^ words.text[k]) * kPrime;
        }
        const unsigned rest = unsigned(length % 8) * 8;
        const std::uint64_t last = rest ? words.text[full] & ((std::uint64_t(1) << rest) - 1) : 0;
        words.prefix[full] = last;
        return mix(h, last, length);
    }
    size_t filterBit(std::uint64_t h) const
    {
        return size_t(h >> 40) & (m_filter.size() * 64 - 1);
    }
    size_t slotOf(std::uint64_t h) const
    {
        return size_t((h * 0x9e3779b97f4a7c15ull) >> 32) & m_mask;
    }
    // Whether the slot holds the name of length bytes in words.
    bool same(const Slot &slot, std::uint64_t h, const std::uint64_t *words, qsizetype length) const
    {
        if (slot.tag != std::uint32_t(h))
            return false;
        const Span &span = m_spans[size_t(slot.group)];
        if (span.length != std::uint32_t(length))
            return false;
        const size_t n = wordsOf(length);
        if (span.head[0] != words[0] || (n > 1 && span.head[1] != words[1]))
            return false;
        const std::uint64_t *name = m_arena.data() + span.offset;
        for (size_t k = 2; k < n; ++k)
            if (name[k] != words[k])
                return false;
        return true;
    }
    int find(std::uint64_t h, const std::uint64_t *words, qsizetype length) const
    {
        for (size_t s = slotOf(h); m_slots[s].group >= 0; s = (s + 1) & m_mask)
            if (same(m_slots[s], h, words, length))
                return m_slots[s].group;
        return -1;
    }
    // The longest name that begins words.text and is at most
    // longest bytes long, or -1. Rare (a run that is no name whole), so each
    // beginning is hashed afresh.
    int longestName(qsizetype longest, Words &words) const
    {
        if (words.prefix.size() < words.text.size())
            words.prefix.resize(words.text.size());
        for (qsizetype length = longest; length >= 0; --length) {
            if (!m_isLength[size_t(length)])
                continue;
            const std::uint64_t h = prefixKey(length, words);
            // Most beginnings are no name: a clear bit says so without the table.
            const size_t bit = filterBit(h);
            if (!(m_filter[bit / 64] >> (bit % 64) & 1))
                continue;
            const int g = find(h, words.prefix.data(), length);
            if (g >= 0)
                return g;
        }
        return -1;
    }
    // The longest other name that begins the group's name, or -1.
    int parent(int group) const
    {
        Span &span = m_spans[size_t(group)];
        if (span.parent == kUnknown) {
            std::copy_n(m_arena.data() + span.offset, wordsOf(span.length), m_words.text.data());
            span.parent = longestName(qsizetype(span.length) - 1, m_words);
        }
        return span.parent;
    }

    const std::array<char, 256> &m_upper;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::vector<std::uint64_t> m_filter; // a bit per hash of the names
    // Per group; parents are worked out by resolveParents(), which is
    // therefore not for threads.
    mutable std::vector<Span> m_spans;
    std::vector<std::uint64_t> m_arena;       // the names' words, one after the other
    std::array<std::uint8_t, 256> m_outside;  // by upper-case byte: 0x80 if no name holds it
    std::array<std::uint8_t, 256> m_endsRun;  // by byte in either case: 1 if no name holds it
    int m_digitsHeld = 0, m_capitalsHeld = 0; // of the bytes names hold
    std::vector<char> m_isLength;             // by length: some name has it
    mutable Words m_words;                    // those of the table's own look-ups
    mutable std::vector<std::pair<int, int>> m_longestFirst; // see shorterNames()
    mutable size_t m_resolved = 0;                           // the groups resolveParents() saw
};

// The unit names in one table, built once per open for the profile's
// look-ups.
struct UnitNames {
    explicit UnitNames(const std::vector<QByteArray> &names, const std::array<char, 256> &upper)
        : table(names.size())
    {
        groupOf.reserve(names.size());
        inCapitals.reserve(names.size());
        for (const QByteArray &name : names) {
            groupOf.push_back(table.add(name));
            const char *d = name.constData();
            const qsizetype n = name.size();
            inCapitals.push_back(
                std::all_of(d, d + n, [&](char c) { return upper[uchar(c)] == c; }));
        }
    }
    NameTable table;
    std::vector<int> groupOf;     // per name, 0-based
    std::vector<char> inCapitals; // the name has no small letters
    // The group a profile is thought to name first, and per group the one
    // after it: only guesses for the walk, empty or -1 when there are none.
    int firstGuess = -1;
    std::vector<int> nextGuess;
};
