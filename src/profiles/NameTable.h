#pragma once

#include "core/TextRules.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Names (unit names, section names) compared in upper case, in a hash table;
// names equal in upper case share one group. walk() finds every name that
// begins a place of a text: the run of bytes that names hold is upper-cased
// into words of eight bytes and hashed once, a multiply a word, the longest
// name that fits is looked up, and it brings the shorter names that begin
// it, worked out once per name. So a line of one name costs one look-up.
class NameTable {
public:
    explicit NameTable(size_t names) : m_upper(upperCaseTable())
    {
        size_t size = 16;
        while (size < names * 2)
            size *= 2;
        m_slots.assign(size, Slot{0, -1});
        m_mask = size - 1;
        m_filter.assign(size / 8, 0); // 16 bits a name
        m_spans.reserve(names);
        m_arena.reserve(names * 2);
        m_buffer.assign(1, 0);
    }

    // The name's group.
    int add(const QByteArray &name) { return add(name.constData(), name.size()); }
    int add(const char *name, qsizetype length)
    {
        // Upper-cased, marked and hashed in one pass into the buffer.
        if (size_t(length) >= m_isLength.size()) {
            m_isLength.resize(size_t(length) + 1);
            m_buffer.resize(size_t(length) / 8 + 1);
        }
        Key key(m_buffer.data());
        for (qsizetype i = 0; i < length; ++i) {
            const char c = m_upper[uchar(name[i])];
            m_inNames[uchar(c)] = true;
            key.add(c, i);
        }
        const std::uint64_t h = key.end(length);
        size_t s = slotOf(h);
        for (; m_slots[s].group >= 0; s = (s + 1) & m_mask)
            if (same(m_slots[s], h, m_buffer.data(), length))
                return m_slots[s].group;
        const int group = int(m_spans.size());
        const size_t offset = m_arena.size();
        m_arena.insert(m_arena.end(), m_buffer.begin(), m_buffer.begin() + wordsOf(length));
        m_slots[s] = Slot{std::uint32_t(h), group};
        m_filter[filterBit(h) / 64] |= std::uint64_t(1) << (filterBit(h) % 64);
        m_spans.push_back(Span{std::uint32_t(offset), std::uint32_t(length), kUnknown});
        m_isLength[size_t(length)] = 1;
        return group;
    }
    int groups() const { return int(m_spans.size()); }
    // Works out every name's shorter names now rather than on first use.
    void resolveParents() const
    {
        for (int g = 0; g < groups(); ++g)
            parent(g);
    }

    // The group of the name text[0, length), or -1.
    int find(const char *text, qsizetype length) const
    {
        if (size_t(length) >= m_isLength.size() || !m_isLength[size_t(length)])
            return -1;
        const char *table = m_upper.data();
        Key key(m_buffer.data());
        for (qsizetype i = 0; i < length; ++i)
            key.add(table[uchar(text[i])], i);
        return find(key.end(length), m_buffer.data(), length);
    }

    // Calls hit(group) for every name that begins text[from, size).
    template <typename Hit>
    void walk(const char *text, qsizetype from, qsizetype size, Hit hit) const
    {
        if (m_isLength.empty())
            return;
        // No name reaches past a byte that no name holds (a blank, a line end).
        const qsizetype longest = std::min(size - from, qsizetype(m_isLength.size()) - 1);
        const char *upper = m_upper.data();
        const bool *inNames = m_inNames.data();
        const char *in = text + from;
        Key key(m_buffer.data());
        qsizetype reach = 0;
        for (; reach < longest; ++reach) {
            const char c = upper[uchar(in[reach])];
            if (!inNames[uchar(c)])
                break;
            key.add(c, reach);
        }
        const std::uint64_t h = key.end(reach);
        int g = m_isLength[size_t(reach)] ? find(h, m_buffer.data(), reach) : -1;
        if (g < 0 && reach > 0)
            g = longestName(reach - 1);
        for (; g >= 0; g = parent(g))
            hit(g);
    }

private:
    static constexpr int kUnknown = -2;
    static constexpr std::uint64_t kPrime = 0x9e3779b97f4a7c15ull;
    static constexpr std::uint64_t kBasis = 0xcbf29ce484222325ull;
    struct Slot {
        std::uint32_t tag; // the hash's low half
        int group;         // -1: empty
    };
    struct Span {
        std::uint32_t offset, length; // in m_arena, in words; in bytes
        int parent;                   // worked out on first use by walk()
    };

    static size_t wordsOf(qsizetype length) { return size_t(length) / 8 + 1; }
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
    // The key of the first length bytes of the words in m_buffer, into
    // m_prefix.
    std::uint64_t prefixKey(qsizetype length) const
    {
        const size_t full = size_t(length) / 8;
        std::uint64_t h = kBasis;
        for (size_t k = 0; k < full; ++k) {
            m_prefix[k] = m_buffer[k];
            h = (h ^ m_buffer[k]) * kPrime;
        }
        const unsigned rest = unsigned(length % 8) * 8;
        const std::uint64_t last = rest ? m_buffer[full] & ((std::uint64_t(1) << rest) - 1) : 0;
        m_prefix[full] = last;
        return mix(h, last, length);
    }
    size_t filterBit(std::uint64_t h) const { return size_t(h >> 40) & (m_filter.size() * 64 - 1); }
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
        const std::uint64_t *name = m_arena.data() + span.offset;
        for (size_t k = 0, n = wordsOf(length); k < n; ++k)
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
    // The longest name that begins the words in m_buffer and is at most
    // longest bytes long, or -1. Rare (a run that is no name whole), so each
    // beginning is hashed afresh.
    int longestName(qsizetype longest) const
    {
        if (m_prefix.size() < m_buffer.size())
            m_prefix.resize(m_buffer.size());
        for (qsizetype length = longest; length >= 0; --length) {
            if (!m_isLength[size_t(length)])
                continue;
            const std::uint64_t h = prefixKey(length);
            // Most beginnings are no name: a clear bit says so without the table.
            const size_t bit = filterBit(h);
            if (!(m_filter[bit / 64] >> (bit % 64) & 1))
                continue;
            const int g = find(h, m_prefix.data(), length);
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
            std::copy_n(m_arena.data() + span.offset, wordsOf(span.length), m_buffer.data());
            span.parent = longestName(qsizetype(span.length) - 1);
        }
        return span.parent;
    }

    const std::array<char, 256> &m_upper;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::vector<std::uint64_t> m_filter; // a bit per hash of the names
    // Per group; parents are worked out on first use by walk(), which is
    // therefore not for threads.
    mutable std::vector<Span> m_spans;
    std::vector<std::uint64_t> m_arena;          // the names' words, one after the other
    std::array<bool, 256> m_inNames{};           // by upper-case byte
    std::vector<char> m_isLength;                // by length: some name has it
    mutable std::vector<std::uint64_t> m_buffer; // the words of a text's beginning
    mutable std::vector<std::uint64_t> m_prefix; // those of a shorter beginning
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
};
