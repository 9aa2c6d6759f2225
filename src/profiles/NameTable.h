#pragma once

#include "core/TextRules.h"

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Upper-case names (unit names, section names) in a hash table, each set of
// equal names one group. walk() finds every name that begins a place of a
// text: it looks up the lengths names have from the longest that fits down,
// and the first name found brings the shorter names that begin it, worked
// out once per name. So a line of one name costs one look-up.
class NameTable {
public:
    explicit NameTable(size_t names)
    {
        size_t size = 16;
        while (size < names * 2)
            size *= 2;
        m_slots.assign(size, Slot{0, -1});
        m_mask = size - 1;
        m_spans.reserve(names);
        m_arena.reserve(names * 12);
    }

    // The name's group: equal names share one.
    int add(const QByteArray &name) { return add(name.constData(), name.size()); }
    int add(const char *name, qsizetype length)
    {
        const std::uint64_t h = hash(name, length);
        size_t s = slotOf(h);
        for (; m_slots[s].group >= 0; s = (s + 1) & m_mask)
            if (same(m_slots[s], h, name, length))
                return m_slots[s].group;
        const int group = int(m_spans.size());
        m_slots[s] = Slot{std::uint32_t(h), group};
        m_spans.push_back(Span{std::uint32_t(m_arena.size()), std::uint32_t(length)});
        m_arena.append(name, size_t(length));
        m_parent.push_back(kUnknown);
        for (qsizetype i = 0; i < length; ++i)
            m_inNames[uchar(name[i])] = true;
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
        return find(hash(text, length), text, length);
    }

    // Calls hit(group) for every name that begins text[from, size) upper-cased.
    template <typename Hit>
    void walk(const char *text, qsizetype from, qsizetype size, Hit hit) const
    {
        if (m_isLength.empty())
            return;
        // No name reaches past a byte that no name holds (a blank, a line end).
        const auto &upper = upperCaseTable();
        const qsizetype longest = std::min(size - from, qsizetype(m_isLength.size()) - 1);
        qsizetype reach = 0;
        std::uint64_t h = kBasis;
        for (; reach < longest; ++reach) {
            const char c = upper[uchar(text[from + reach])];
            if (!m_inNames[uchar(c)])
                break;
            m_hashes[size_t(reach)] = h;
            m_buffer[size_t(reach)] = c;
            h = step(h, c);
        }
        m_hashes[size_t(reach)] = h;
        for (int g = longestName(reach); g >= 0; g = parent(g))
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
    size_t slotOf(std::uint64_t h) const
    {
        return size_t((h * 0x9e3779b97f4a7c15ull) >> 32) & m_mask;
    }
    bool same(const Slot &slot, std::uint64_t h, const char *text, qsizetype length) const
    {
        const Span &span = m_spans[size_t(slot.group)];
        return slot.tag == std::uint32_t(h) && span.length == std::uint32_t(length) &&
               std::memcmp(m_arena.data() + span.offset, text, size_t(length)) == 0;
    }
    int find(std::uint64_t h, const char *text, qsizetype length) const
    {
        for (size_t s = slotOf(h); m_slots[s].group >= 0; s = (s + 1) & m_mask)
            if (same(m_slots[s], h, text, length))
                return m_slots[s].group;
        return -1;
    }
    // The longest name that begins m_buffer[0, reach) (m_hashes holds the
    // hash of each beginning), or -1.
    int longestName(qsizetype reach) const
    {
        for (qsizetype length = reach; length >= 0; --length) {
            if (!m_isLength[size_t(length)])
                continue;
            const int g = find(m_hashes[size_t(length)], m_buffer.data(), length);
            if (g >= 0)
                return g;
        }
        return -1;
    }
    // The longest other name that begins the group's name, or -1.
    int parent(int group) const
    {
        int &p = m_parent[size_t(group)];
        if (p == kUnknown) {
            const Span &span = m_spans[size_t(group)];
            std::uint64_t h = kBasis;
            for (std::uint32_t i = 0; i < span.length; ++i) {
                m_hashes[i] = h;
                m_buffer[i] = m_arena[span.offset + i];
                h = step(h, m_buffer[i]);
            }
            p = longestName(qsizetype(span.length) - 1);
        }
        return p;
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    std::vector<Span> m_spans; // per group
    std::string m_arena;       // the names' bytes, one after the other
    std::array<bool, 256> m_inNames{};
    std::vector<char> m_isLength; // by length: some name has it
    // Worked out on first use by walk(), which is therefore not for threads.
    mutable std::vector<int> m_parent;
    mutable std::string m_buffer;                // a beginning of a text, upper-cased
    mutable std::vector<std::uint64_t> m_hashes; // by length: the hash of that much of it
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
