/*
 * Turns the units' Include flags into a text of one section per unit, in catalogue order, and gets
 * them back from such a text through the reader's buildSetIncludes. General look-ups go through
 * readIni, which scans the content once and reports positions, so only wanted values are copied.
 * Catalogue units count from 1, while the vectors made here count from 0.
 */
#include "profiles/BuildSet.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "profiles/BuildSetReader.h"
#include "profiles/NameTable.h"

#include <QFileInfo>
#include <array>
#include <cstring>
#include <vector>

QString buildSetPath(const QString &profilePath)
{
    const QString name = profilePath.mid(fileNameAt(profilePath));
    // Only the file name is examined, so a dot in a folder name does not count. "ai.txt" becomes
    // "ai.set", but "a.json" has no dot four characters from its end and becomes "a.json.set".
    if (name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.') &&
        name.right(4).compare(QLatin1String(".set"), Qt::CaseInsensitive) != 0)
        return profilePath.left(profilePath.size() - 4) + QStringLiteral(".set");
    return profilePath + QStringLiteral(".set");
}

QByteArray buildSetText(const Definitions &defs)
{
    // Kept as arrays, not pointers, because the sizes below come from sizeof, which includes the
    // terminating zero.
    static const char build[] = "]\r\nSet=Build;\r\n\r\n";
    static const char dont[] = "]\r\nSet=Don't Build;\r\n\r\n";
    const QByteArray head = "[BUILD SET]\r\nAiName=" + defs.identity.caption + ";\r\n";
    // Sized once and written in place: an entry a unit would otherwise
    // cost a few temporary arrays.
    qsizetype size = head.size();
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[size_t(i)];
        // The 1 is the opening bracket and the -1 drops the terminating zero. This sum must match
        // what the second loop writes, byte for byte, since nothing there checks the buffer's end.
        size += 1 + u.UnitName.size() + qsizetype(u.Include ? sizeof build : sizeof dont) - 1;
    }
    QByteArray text(size, Qt::Uninitialized);
    char *out = text.data();
    std::memcpy(out, head.constData(), size_t(head.size()));
    out += head.size();
    const std::array<char, 256> &upper = upperCaseTable();
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[size_t(i)];
        *out++ = '[';
        const char *name = u.UnitName.constData();
        // Casing byte by byte through the table keeps the name's length, which the size above
        // relies on.
        for (qsizetype k = 0, n = u.UnitName.size(); k < n; ++k)
            *out++ = upper[uchar(name[k])];
        const size_t tail = (u.Include ? sizeof build : sizeof dont) - 1;
        std::memcpy(out, u.Include ? build : dont, tail);
        out += tail;
    }
    return text;
}

namespace {

// text[0, n) upper-cased equals upper.
bool sameUpper(const char *text, qsizetype n, const QByteArray &upper)
{
    static const std::array<char, 256> &table = upperCaseTable();
    if (n != upper.size())
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (table[uchar(text[i])] != upper[i])
            return false;
    return true;
}

// The one reader of initialisation texts, private-profile rules: lines
// trimmed, section and key names compared in upper case, the first section
// of a name and in it the first entry of a key win, values trimmed, unquoted
// and cut at 254 characters. Calls found(group, key, b, e) with the value
// content[b, e) for each key (upper case, trimmed) in the first section of
// each name of sections.
template <typename Found>
void readIni(const QByteArray &content, const NameTable &sections,
             const std::vector<QByteArray> &keys, Found found)
{
    // seen has one flag per group, done one per group and key, laid out group by group.
    std::vector<char> seen(size_t(sections.groups()), 0), done(seen.size() * keys.size(), 0);
    const char *d = content.constData();
    const qsizetype size = content.size();
    int current = -1;
    for (qsizetype pos = 0; pos < size;) {
        const char *nl = static_cast<const char *>(std::memchr(d + pos, '\n', size_t(size - pos)));
        qsizetype b = pos, e = nl ? nl - d : size;
        // Without a final line feed, e is size and pos ends up past it, so the last line is still
        // read and the loop stops.
        pos = e + 1;
        trimIniBlanks(d, b, e);
        if (b < e && d[b] == '[') {
            qsizetype nb = b + 1, ne = e;
            // A heading without a closing bracket takes the rest of the line as its name.
            if (const void *close = std::memchr(d + nb, ']', size_t(e - nb)))
                ne = static_cast<const char *>(close) - d;
            trimIniBlanks(d, nb, ne);
            current = sections.find(d + nb, ne - nb);
            // A repeated section is treated like an unwanted one: current becomes -1 and its
            // entries are skipped until the next heading.
            if (current >= 0 && seen[size_t(current)])
                current = -1;
            else if (current >= 0)
                seen[size_t(current)] = 1;
            continue;
        }
        const void *eqAt = current < 0 ? nullptr : std::memchr(d + b, '=', size_t(e - b));
        if (!eqAt)
            continue;
        const qsizetype eq = static_cast<const char *>(eqAt) - d;
        qsizetype kb = b, ke = eq, vb = eq + 1, ve = e;
        trimIniBlanks(d, kb, ke);
        trimIniBlanks(d, vb, ve);
        // Quotes go only as a matching pair, so a lone quote character stays part of the value.
        if (ve - vb >= 2 && (d[vb] == '"' || d[vb] == '\'') && d[ve - 1] == d[vb]) {
            ++vb;
            --ve;
        }
        // The loop does not stop at a match, so a key listed twice gets the value in both places.
        for (size_t k = 0; k < keys.size(); ++k) {
            char &got = done[size_t(current) * keys.size() + k];
            if (!got && sameUpper(d + kb, ke - kb, keys[k])) {
                got = 1;
                // The cut comes after unquoting, so 254 counts bytes inside the quotes. An empty
                // value is reported too and blocks later entries of that key.
                found(current, k, vb, std::min<qsizetype>(ve, vb + 254));
            }
        }
    }
}

} // namespace

std::vector<QByteArray> iniValuesOf(const QByteArray &content,
                                    const std::vector<QByteArray> &sections,
                                    const std::vector<QByteArray> &keys,
                                    const QByteArray &defaultValue)
{
    NameTable wanted{sections.size()};
    std::vector<int> groupOf;
    groupOf.reserve(sections.size());
    // Values are stored per group and copied out per requested section, so the answer keeps the
    // request's rows even where sections share a group.
    for (const QByteArray &section : sections)
        groupOf.push_back(wanted.add(trimIniBlanks(section)));
    std::vector<QByteArray> upperKeys;
    // sameUpper cases only the text's side, so the keys must already be in capitals.
    for (const QByteArray &key : keys)
        upperKeys.push_back(upperCase(trimIniBlanks(key)));
    const size_t keyCount = keys.size();
    // Prefilled with the default, which stays wherever readIni reports nothing. With two keys,
    // group 1's values stand at 2 and 3.
    std::vector<QByteArray> found(size_t(wanted.groups()) * keyCount, defaultValue);
    readIni(content, wanted, upperKeys, [&](int group, size_t key, qsizetype b, qsizetype e) {
        found[size_t(group) * keyCount + key] = content.mid(b, e - b);
    });
    std::vector<QByteArray> values;
    values.reserve(sections.size() * keyCount);
    for (const int group : groupOf)
        for (size_t k = 0; k < keyCount; ++k)
            values.push_back(found[size_t(group) * keyCount + k]);
    return values;
}

std::vector<char> buildSetIncludes(const Definitions &defs, const QByteArray &content)
{
    std::vector<QByteArray> names;
    names.reserve(size_t(defs.unitCount()));
    // Names are trimmed because the reader trims section names before comparing them.
    for (int i = 1; i <= defs.unitCount(); ++i)
        names.push_back(trimIniBlanks(defs.Units[i].UnitName));
    return buildSetIncludes(UnitNames(names, upperCaseTable()), content);
}

Result readBuildSet(const QString &profilePath, QByteArray *content, bool *found)
{
    const QString path = buildSetPath(profilePath);
    *found = QFileInfo::exists(path);
    // A missing file counts as success and leaves content untouched, so callers must check *found
    // before using it.
    if (!*found)
        return Result::success();
    return readWholeFile(path, content);
}
