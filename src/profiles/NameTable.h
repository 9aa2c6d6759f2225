#pragma once

#include "core/TextRules.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Names (upper-cased unit names, section names) in a small hash table by
// content and length, sized once for at most the given number of names.
// walk() finds every name that starts at a place of a text: after every
// "WEIGHT " and "LIMIT " the text is hashed once along the longest name and
// each length that some name has is looked up, so each unit's first line is
// found in one pass over the text.
class NameTable {
public:
    explicit NameTable(size_t names)
    {
        size_t size = 16;
        while (size < names * 2)
            size *= 2;
        m_slots.assign(size, Slot{0, -1});
        m_spans.reserve(names);
        m_arena.reserve(names * 16);
        m_mask = size - 1;
        size_t bits = 4096;
        while (bits < names * 16)
            bits *= 2;
        m_filter.assign(bits / 64, 0);
        m_filterMask = bits - 1;
        m_shift = 64;
        for (size_t n = size; n > 1; n >>= 1)
            --m_shift;
    }

    // The name's group: names equal in upper case share one.
    int add(const QByteArray &name) { return add(name.constData(), name.size()); }
    int add(const char *name, qsizetype length)
    {
        const std::uint64_t m = key(head(name, length), name, length);
        size_t s = size_t(m >> m_shift);
        for (; m_slots[s].group >= 0; s = (s + 1) & m_mask)
            if (same(m_slots[s], std::uint32_t(m), name, length))
                return m_slots[s].group;
        const int group = m_groups++;
        m_slots[s] = Slot{std::uint32_t(m), group};
        m_spans.push_back(Span{std::uint32_t(m_arena.size()), std::uint32_t(length)});
        m_arena.append(name, size_t(length));
        for (qsizetype i = 0; i < length; ++i)
            m_inNames[uchar(name[i])] = true;
        const size_t bit = size_t(m) & m_filterMask;
        m_filter[bit / 64] |= std::uint64_t(1) << (bit % 64);
        const auto at = std::lower_bound(m_lengths.begin(), m_lengths.end(), length);
        if (at == m_lengths.end() || *at != length)
            m_lengths.insert(at, length);
        return group;
    }
    int groups() const { return m_groups; }

    // The group of the name text[0, length), or -1.
    int find(const char *text, qsizetype length) const
    {
        const std::uint64_t m = key(head(text, length), text, length);
        for (size_t s = size_t(m >> m_shift); m_slots[s].group >= 0; s = (s + 1) & m_mask)
            if (same(m_slots[s], std::uint32_t(m), text, length))
                return m_slots[s].group;
        return -1;
    }

    // Calls hit(group) for every name that starts at text[from].
    template <typename Hit>
    void walk(const char *text, qsizetype from, qsizetype size, Hit hit) const
    {
        if (m_lengths.empty())
            return;
        // No name reaches past a byte that no name holds (a blank, a line end).
        const qsizetype longest = std::min(size - from, m_lengths.back());
        qsizetype reach = 0;
        while (reach < longest && m_inNames[uchar(text[from + reach])])
            ++reach;
        // The first 16 bytes are read once; each length's key then costs a
        // mask and a mix, not a walk over its bytes.
        const Head first = head(text + from, size - from); // key() masks past each length
        for (const qsizetype length : m_lengths) {
            if (length > reach)
                return;
            const std::uint64_t m = key(first, text + from, length);
            // Most lengths match no name: a bit set small enough to stay in
            // the cache rules them out before the table is touched.
            const size_t bit = size_t(m) & m_filterMask;
            if (!(m_filter[bit / 64] >> (bit % 64) & 1))
                continue;
            for (size_t s = size_t(m >> m_shift); m_slots[s].group >= 0; s = (s + 1) & m_mask) {
                if (same(m_slots[s], std::uint32_t(m), text + from, length)) {
                    hit(m_slots[s].group);
                    break;
                }
            }
        }
    }

private:
    // Slots stay small, so the table stays in the cache; a name's bytes
    // live in one arena, found through its group's span.
    struct Slot {
        std::uint32_t tag;
        int group; // -1: empty
    };
    struct Span {
        std::uint32_t offset, length;
    };
    bool same(const Slot &slot, std::uint32_t tag, const char *text, qsizetype length) const
    {
        if (slot.tag != tag)
            return false;
        const Span &span = m_spans[size_t(slot.group)];
        return qsizetype(span.length) == length &&
               std::memcmp(m_arena.data() + span.offset, text, size_t(length)) == 0;
    }

    // A name's key depends on its first length bytes and its length only.
    struct Head {
        std::uint64_t a = 0, b = 0;
    };
    static Head head(const char *text, qsizetype available)
    {
        Head h;
        if (available >= 16) {
            std::memcpy(&h.a, text, 8);
            std::memcpy(&h.b, text + 8, 8);
        } else {
            char buffer[16] = {};
            std::memcpy(buffer, text, size_t(available));
            std::memcpy(&h.a, buffer, 8);
            std::memcpy(&h.b, buffer + 8, 8);
        }
        return h;
    }
    static std::uint64_t low(std::uint64_t word, qsizetype bytes)
    {
        if (bytes >= 8)
            return word;
        if (bytes <= 0)
            return 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        return word & (~std::uint64_t(0) >> (64 - 8 * bytes));
#else
        std::uint64_t w = word;
        std::memset(reinterpret_cast<unsigned char *>(&w) + bytes, 0, size_t(8 - bytes));
        return w;
#endif
    }
    static std::uint64_t key(const Head &h, const char *text, qsizetype length)
    {
        std::uint64_t x = low(h.a, length) * 0x9E3779B97F4A7C15ull ^
                          (low(h.b, length - 8) + std::uint64_t(length)) * 0xC2B2AE3D27D4EB4Full;
        for (qsizetype i = 16; i < length; ++i)
            x = x * 0x100000001B3ull + uchar(text[i]) + 1;
        return mix(x, length);
    }
    static std::uint64_t mix(std::uint64_t h, qsizetype length)
    {
        std::uint64_t x = h ^ (std::uint64_t(length) * 0x9E3779B97F4A7C15ull);
        x ^= x >> 31;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 29;
        return x;
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::vector<std::uint64_t> m_filter;
    size_t m_filterMask = 0;
    int m_shift = 64;
    std::array<bool, 256> m_inNames{}; // the bytes some name holds
    std::vector<Span> m_spans;         // per group
    std::string m_arena;               // the names' bytes, one after the other
    int m_groups = 0;
    std::vector<qsizetype> m_lengths; // the lengths names have, ascending
};

// The unit names upper-cased in one table, built once per open and shared by
// the profile's look-ups and its build set.
struct UnitNames {
    explicit UnitNames(const std::vector<QByteArray> &names, const std::array<char, 256> &upper)
        : table(names.size())
    {
        groupOf.reserve(names.size());
        inCapitals.reserve(names.size());
        std::string buffer;
        for (const QByteArray &name : names) {
            buffer.assign(name.constData(), size_t(name.size()));
            for (char &c : buffer)
                c = upper[uchar(c)];
            groupOf.push_back(table.add(buffer.data(), qsizetype(buffer.size())));
            inCapitals.push_back(std::memcmp(buffer.data(), name.constData(), buffer.size()) == 0);
            qsizetype b = 0, e = qsizetype(buffer.size());
            trimIniBlanks(buffer.data(), b, e);
            if (b != 0 || e != qsizetype(buffer.size()))
                trimmed = false;
        }
    }
    NameTable table;
    std::vector<int> groupOf;     // per name, 0-based
    std::vector<char> inCapitals; // the name has no small letters
    bool trimmed = true;          // trimIniBlanks changes no name
};
