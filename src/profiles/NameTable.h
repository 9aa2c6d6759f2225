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
// and hashed once, the longest name that fits is looked up, and it brings
// the shorter names that begin it, worked out once per name. So a line of
// one name costs one look-up.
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
        m_arena.reserve(names * 12);
    }

    // The name's group.
    int add(const QByteArray &name) { return add(name.constData(), name.size()); }
    int add(const char *name, qsizetype length)
    {
        // Upper-cased at the arena's end; taken back when the name is known.
        const size_t offset = m_arena.size();
        m_arena.resize(offset + size_t(length));
        char *upper = m_arena.data() + offset;
        for (qsizetype i = 0; i < length; ++i)
            upper[i] = m_upper[uchar(name[i])];
        const std::uint64_t h = hash(upper, length);
        size_t s = slotOf(h);
        for (; m_slots[s].group >= 0; s = (s + 1) & m_mask) {
            if (same(m_slots[s], h, upper, length)) {
                m_arena.resize(offset);
                return m_slots[s].group;
            }
        }
        const int group = int(m_spans.size());
        m_slots[s] = Slot{std::uint32_t(h), group};
        m_filter[filterBit(h) / 64] |= std::uint64_t(1) << (filterBit(h) % 64);
        m_spans.push_back(Span{std::uint32_t(offset), std::uint32_t(length), kUnknown});
        for (qsizetype i = 0; i < length; ++i)
            m_inNames[uchar(upper[i])] = true;
        if (size_t(length) >= m_isLength.size()) {
            m_isLength.resize(size_t(length) + 1);
            m_buffer.resize(size_t(length) + 1);
            m_hashes.resize(size_t(length) + 1);
        }
        m_isLength[size_t(length)] = 1;
        return group;
    }
    int groups() const { return int(m_spans.size()); }

    // The group of the name text[0, length), or -1.
    int find(const char *text, qsizetype length) const
    {
        if (size_t(length) >= m_isLength.size() || !m_isLength[size_t(length)])
            return -1;
        const char *table = m_upper.data();
        char *upper = m_buffer.data();
        std::uint64_t h = kBasis;
        for (qsizetype i = 0; i < length; ++i)
            h = step(h, upper[i] = table[uchar(text[i])]);
        return find(h, upper, length);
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
        char *buffer = m_buffer.data();
        std::uint64_t *hashes = m_hashes.data();
        std::uint64_t h = kBasis;
        qsizetype reach = 0;
        for (; reach < longest; ++reach) {
            const char c = upper[uchar(in[reach])];
            if (!inNames[uchar(c)])
                break;
            buffer[reach] = c;
            hashes[reach] = h;
            h = step(h, c);
        }
        int g = m_isLength[size_t(reach)] ? find(h, buffer, reach) : -1;
        if (g < 0 && reach > 0)
            g = shorterName(reach - 1, hashes[reach - 1]);
        for (; g >= 0; g = parent(g))
            hit(g);
    }

private:
    static constexpr int kUnknown = -2;
    static constexpr std::uint64_t kBasis = 0xcbf29ce484222325ull;
    struct Slot {
        std::uint32_t tag; // the hash's low half
        int group;         // -1: empty
    };
    struct Span {
        std::uint32_t offset, length; // in m_arena
        int parent;                   // worked out on first use by walk()
    };

    // FNV-1a: the hash of a name passes through those of its beginnings.
    static std::uint64_t step(std::uint64_t h, char c) { return (h ^ uchar(c)) * 0x100000001b3ull; }
    static std::uint64_t hash(const char *text, qsizetype length)
    {
        std::uint64_t h = kBasis;
        for (qsizetype i = 0; i < length; ++i)
            h = step(h, text[i]);
        return h;
    }
    size_t filterBit(std::uint64_t h) const { return size_t(h >> 40) & (m_filter.size() * 64 - 1); }
    size_t slotOf(std::uint64_t h) const
    {
        return size_t((h * 0x9e3779b97f4a7c15ull) >> 32) & m_mask;
    }
    // Whether the slot holds the upper-case name text[0, length).
    bool same(const Slot &slot, std::uint64_t h, const char *text, qsizetype length) const
    {
        if (slot.tag != std::uint32_t(h))
            return false;
        const Span &span = m_spans[size_t(slot.group)];
        return span.length == std::uint32_t(length) &&
               std::memcmp(m_arena.data() + span.offset, text, size_t(length)) == 0;
    }
    int find(std::uint64_t h, const char *upper, qsizetype length) const
    {
        for (size_t s = slotOf(h); m_slots[s].group >= 0; s = (s + 1) & m_mask)
            if (same(m_slots[s], h, upper, length))
                return m_slots[s].group;
        return -1;
    }
    // The longest name that begins m_buffer and is at most longest bytes
    // long, or -1.
    int longestName(qsizetype longest) const
    {
        std::uint64_t h = kBasis;
        for (qsizetype i = 0; i < longest; ++i) {
            m_hashes[size_t(i)] = h;
            h = step(h, m_buffer[size_t(i)]);
        }
        return shorterName(longest, h);
    }
    // The same when m_hashes holds the hash of every shorter beginning and h
    // that of longest bytes: no byte is hashed twice.
    int shorterName(qsizetype longest, std::uint64_t h) const
    {
        for (qsizetype length = longest; length >= 0; --length) {
            if (length < longest)
                h = m_hashes[size_t(length)];
            // Most beginnings are no name: a clear bit says so without the table.
            const size_t bit = filterBit(h);
            if (!m_isLength[size_t(length)] || !(m_filter[bit / 64] >> (bit % 64) & 1))
                continue;
            const int g = find(h, m_buffer.data(), length);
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
            std::copy_n(m_arena.data() + span.offset, span.length, m_buffer.data());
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
    std::string m_arena;                         // the names' upper-case bytes, one after the other
    std::array<bool, 256> m_inNames{};           // by upper-case byte
    std::vector<char> m_isLength;                // by length: some name has it
    mutable std::string m_buffer;                // a beginning of a text, upper-cased
    mutable std::vector<std::uint64_t> m_hashes; // by length: the hash of that much of it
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
