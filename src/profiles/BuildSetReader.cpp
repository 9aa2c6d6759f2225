#include "profiles/BuildSetReader.h"

#include "core/TextRules.h"
#include "profiles/NameTable.h"

#include <cstdint>
#include <cstring>

namespace {

// Where c first stands in text[b, e), or e; lines are short, a call to
// memchr would cost more.
qsizetype firstOf(const char *text, qsizetype b, qsizetype e, char c)
{
    while (b < e && text[b] != c)
        ++b;
    return b;
}

// text[0, n) upper-cased equals the capitals word.
bool isUpperWord(const std::array<char, 256> &upper, const char *text, qsizetype n,
                 const char *word, qsizetype length)
{
    if (n != length)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (upper[uchar(text[i])] != word[i])
            return false;
    return true;
}

// Whether text[at, size) begins with the word of length bytes.
bool startsWith(const char *text, qsizetype size, qsizetype at, const char *word, qsizetype length)
{
    return size - at >= length && std::memcmp(text + at, word, size_t(length)) == 0;
}

// The private-profile reading of a build set: lines trimmed, the first
// section of a name and in it the first Set count, its value trimmed and
// unquoted.
class BuildSetLines {
public:
    BuildSetLines(const UnitNames &names, const QByteArray &content)
        : m_table(names.table), m_groupOf(names.groupOf), m_upper(upperCaseTable()),
          m_seen(size_t(m_table.groups()), 0), m_excluded(m_seen.size(), 0),
          m_d(content.constData()), m_size(content.size()),
          m_plainNames(!m_table.holds(']') && !m_table.holds('\n'))
    {
    }

    void read()
    {
        for (qsizetype pos = 0; pos < m_size;)
            pos = lineAt(pos);
    }
    std::vector<char> includes() const
    {
        std::vector<char> out;
        out.reserve(m_groupOf.size());
        for (const int group : m_groupOf)
            out.push_back(!m_excluded[size_t(group)]);
        return out;
    }

private:
    // Reads the line at pos and returns where the next one starts. The
    // lines the program writes are known by their bytes; any other line
    // takes the general rules.
    qsizetype lineAt(qsizetype pos)
    {
        const char *d = m_d;
        if (startsWith(d, m_size, pos, "\r\n", 2))
            return pos + 2;
        if (d[pos] == '[' && m_plainNames && m_guess < m_groupOf.size()) {
            const int g = m_groupOf[m_guess];
            const qsizetype end = pos + 1 + m_table.lengthOf(g);
            if (startsWith(d, m_size, end, "]\r\n", 3) &&
                m_table.isName(g, d + pos + 1, end - pos - 1, m_size - pos - 1)) {
                ++m_guess;
                section(g);
                return end + 3;
            }
        }
        if (d[pos] == 'S') {
            if (startsWith(d, m_size, pos, "Set=Build;\r\n", 12)) {
                set(false);
                return pos + 12;
            }
            if (startsWith(d, m_size, pos, "Set=Don't Build;\r\n", 18)) {
                set(true);
                return pos + 18;
            }
        }
        const void *lf = std::memchr(d + pos, '\n', size_t(m_size - pos));
        const qsizetype e = lf ? static_cast<const char *>(lf) - d : m_size;
        anyLine(pos, e);
        return e + 1;
    }
    void anyLine(qsizetype b, qsizetype e)
    {
        const char *d = m_d;
        trimIniBlanks(d, b, e);
        if (b == e)
            return;
        if (d[b] == '[') {
            qsizetype nb = b + 1, ne = firstOf(d, nb, e, ']');
            trimIniBlanks(d, nb, ne);
            section(sectionOf(nb, ne));
            return;
        }
        if (m_current < 0)
            return;
        const qsizetype eq = firstOf(d, b, e, '=');
        if (eq == e)
            return;
        qsizetype kb = b, ke = eq, vb = eq + 1, ve = e;
        trimIniBlanks(d, kb, ke);
        if (!isUpperWord(m_upper, d + kb, ke - kb, "SET", 3))
            return;
        trimIniBlanks(d, vb, ve);
        if (ve - vb >= 2 && (d[vb] == '"' || d[vb] == '\'') && d[ve - 1] == d[vb]) {
            ++vb;
            --ve;
        }
        set(isUpperWord(m_upper, d + vb, ve - vb, "DON'T BUILD;", 12));
    }
    // A section of the group (-1: of no unit's name) begins.
    void section(int g)
    {
        m_current = g >= 0 && !m_seen[size_t(g)] ? g : -1;
        if (m_current >= 0)
            m_seen[size_t(m_current)] = 1;
    }
    void set(bool excluded)
    {
        if (m_current >= 0)
            m_excluded[size_t(m_current)] = excluded;
        m_current = -1;
    }
    // The group of the section name m_d[b, e), or -1. Sections are written
    // in the catalogue's order: the next is mostly the next unit's, which is
    // checked without hashing its name.
    int sectionOf(qsizetype b, qsizetype e)
    {
        if (m_guess < m_groupOf.size() &&
            m_table.isName(m_groupOf[m_guess], m_d + b, e - b, m_size - b))
            return m_groupOf[m_guess++];
        const int g = m_table.find(m_d + b, e - b, m_words);
        if (g >= 0) {
            if (m_unitAfter.empty()) {
                m_unitAfter.assign(m_seen.size(), 0);
                for (size_t k = m_groupOf.size(); k-- > 0;)
                    m_unitAfter[size_t(m_groupOf[k])] = int(k + 1);
            }
            m_guess = size_t(m_unitAfter[size_t(g)]);
        }
        return g;
    }

    const NameTable &m_table;
    const std::vector<int> &m_groupOf;
    const std::array<char, 256> &m_upper;
    std::vector<char> m_seen, m_excluded; // per group
    const char *m_d;
    qsizetype m_size;
    // No name holds a "]" or a line feed, so a written section line ends
    // right after its name.
    bool m_plainNames;
    // The group whose Set is still to be read, or -1.
    int m_current = -1;
    size_t m_guess = 0;           // the unit whose section likely comes next
    std::vector<int> m_unitAfter; // per group, the unit after its first; made on a wrong guess
    std::vector<std::uint64_t> m_words;
};

} // namespace

bool iniKeepsNames(const std::vector<QByteArray> &names)
{
    for (const QByteArray &name : names) {
        qsizetype b = 0, e = name.size();
        trimIniBlanks(name.constData(), b, e);
        if (b != 0 || e != name.size())
            return false;
    }
    return true;
}

std::vector<char> buildSetIncludes(const UnitNames &names, const QByteArray &content)
{
    BuildSetLines lines(names, content);
    lines.read();
    return lines.includes();
}
