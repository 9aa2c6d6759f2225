#include "profiles/BuildSet.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "profiles/NameTable.h"

#include <QFileInfo>
#include <array>
#include <cstring>
#include <string>
#include <vector>

QString buildSetPath(const QString &profilePath)
{
    const QString name = profilePath.mid(fileNameAt(profilePath));
    if (name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.') &&
        name.right(4).compare(QLatin1String(".set"), Qt::CaseInsensitive) != 0)
        return profilePath.left(profilePath.size() - 4) + QStringLiteral(".set");
    return profilePath + QStringLiteral(".set");
}

QByteArray buildSetText(const Definitions &defs)
{
    QByteArray text = "[BUILD SET]\r\nAiName=" + defs.identity.caption + ";\r\n";
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[i];
        text += '[' + upperCase(u.UnitName) + "]\r\n";
        text += u.Include ? "Set=Build;\r\n\r\n" : "Set=Don't Build;\r\n\r\n";
    }
    return text;
}

namespace {

// One line of an initialisation text, trimmed: a section's name in [b, e),
// or a key in [b, e) with its value (quotes removed) in [vb, ve), or neither.
struct IniLine {
    enum Kind { Other, Section, Entry } kind = Other;
    qsizetype b = 0, e = 0, vb = 0, ve = 0;
};

// The line at pos; pos moves past its line end.
IniLine nextIniLine(const char *d, qsizetype size, qsizetype &pos)
{
    const char *nl = static_cast<const char *>(std::memchr(d + pos, '\n', size_t(size - pos)));
    const qsizetype eol = nl ? nl - d : size;
    qsizetype b = pos, e = eol;
    pos = eol + 1;
    trimIniBlanks(d, b, e);
    IniLine line;
    if (b < e && d[b] == '[') {
        line.kind = IniLine::Section;
        line.b = b + 1;
        line.e = e;
        if (const void *close = std::memchr(d + line.b, ']', size_t(e - line.b)))
            line.e = static_cast<const char *>(close) - d;
        trimIniBlanks(d, line.b, line.e);
        return line;
    }
    const void *eqAt = std::memchr(d + b, '=', size_t(e - b));
    if (!eqAt)
        return line;
    const qsizetype eq = static_cast<const char *>(eqAt) - d;
    line.kind = IniLine::Entry;
    line.b = b;
    line.e = eq;
    line.vb = eq + 1;
    line.ve = e;
    trimIniBlanks(d, line.b, line.e);
    trimIniBlanks(d, line.vb, line.ve);
    if (line.ve - line.vb >= 2 && (d[line.vb] == '"' || d[line.vb] == '\'') &&
        d[line.ve - 1] == d[line.vb]) {
        ++line.vb;
        --line.ve;
    }
    return line;
}
} // namespace

std::vector<QByteArray> iniValuesOf(const QByteArray &content,
                                    const std::vector<QByteArray> &sections,
                                    const std::vector<QByteArray> &keys,
                                    const QByteArray &defaultValue)
{
    const auto &table = upperCaseTable();
    // Only the wanted names are kept, so memory follows them, not the text:
    // a text of nothing but section lines costs one buffer for a name.
    NameTable wanted{sections.size()};
    std::vector<int> groupOf;
    groupOf.reserve(sections.size());
    qsizetype longest = 0;
    for (const QByteArray &section : sections) {
        const QByteArray name = upperCase(trimIniBlanks(section));
        groupOf.push_back(wanted.add(name));
        longest = std::max(longest, name.size());
    }
    std::vector<QByteArray> upperKeys;
    for (const QByteArray &key : keys)
        upperKeys.push_back(upperCase(trimIniBlanks(key)));
    const size_t keyCount = keys.size();
    const size_t groups = size_t(wanted.groups());
    struct Span {
        qsizetype at = -1, length = 0;
    };
    std::vector<Span> found(groups * keyCount);
    std::vector<char> seen(groups, 0);

    std::string name(256, '\0');
    const char *d = content.constData();
    const qsizetype size = content.size();
    int current = -1;
    qsizetype pos = 0;
    while (pos < size) {
        const IniLine line = nextIniLine(d, size, pos);
        if (line.kind == IniLine::Section) {
            // The first section of a name wins; a later one is never read.
            // A name longer than every wanted one is no wanted one.
            const qsizetype length = line.e - line.b;
            current = -1;
            if (length > longest)
                continue;
            if (size_t(length) > name.size())
                name.resize(size_t(length));
            for (qsizetype i = 0; i < length; ++i)
                name[size_t(i)] = table[uchar(d[line.b + i])];
            const int group = wanted.find(name.data(), length);
            if (group >= 0 && !seen[size_t(group)]) {
                seen[size_t(group)] = 1;
                current = group;
            }
            continue;
        }
        if (line.kind != IniLine::Entry || current < 0)
            continue;
        for (size_t k = 0; k < keyCount; ++k) {
            const QByteArray &key = upperKeys[k];
            if (line.e - line.b != key.size())
                continue;
            bool same = true;
            for (qsizetype i = 0; same && i < key.size(); ++i)
                same = table[uchar(d[line.b + i])] == key[i];
            Span &span = found[size_t(current) * keyCount + k];
            if (same && span.at < 0)
                span = {line.vb, std::min<qsizetype>(line.ve - line.vb, 254)};
        }
    }

    std::vector<QByteArray> values;
    values.reserve(sections.size() * keyCount);
    for (size_t s = 0; s < sections.size(); ++s) {
        for (size_t k = 0; k < keyCount; ++k) {
            const Span &span = found[size_t(groupOf[s]) * keyCount + k];
            values.push_back(span.at < 0 ? defaultValue : content.mid(span.at, span.length));
        }
    }
    return values;
}

void applyBuildSet(Definitions &defs, const QByteArray &content)
{
    const auto &table = upperCaseTable();
    const int n = defs.unitCount();
    NameTable units{size_t(n)};
    std::vector<int> groupOf(size_t(n), 0);
    // Names are upper-cased into a buffer that only grows.
    std::string name(256, '\0');
    qsizetype nameLength = 0;
    auto upperInto = [&](const char *d, qsizetype b, qsizetype e) {
        if (size_t(e - b) > name.size())
            name.resize(size_t(e - b));
        char *out = name.data();
        for (qsizetype i = b; i < e; ++i)
            out[i - b] = table[uchar(d[i])];
        nameLength = e - b;
    };
    for (int i = 1; i <= n; ++i) {
        const QByteArray &unitName = defs.Units[i].UnitName;
        const char *d = unitName.constData();
        qsizetype b = 0, e = unitName.size();
        trimIniBlanks(d, b, e);
        upperInto(d, b, e);
        groupOf[size_t(i - 1)] = units.add(name.data(), nameLength);
    }
    applyBuildSet(defs, content, units, groupOf);
}

void applyBuildSet(Definitions &defs, const QByteArray &content, const NameTable &units,
                   const std::vector<int> &groupOf)
{
    // One forward pass, answering as iniValuesOf would for "Set": the first
    // section of a unit's name decides, and in it the first "Set" key.
    const auto &table = upperCaseTable();
    const int n = defs.unitCount();
    std::string name(256, '\0');
    qsizetype nameLength = 0;
    auto upperInto = [&](const char *d, qsizetype b, qsizetype e) {
        if (size_t(e - b) > name.size())
            name.resize(size_t(e - b));
        char *out = name.data();
        for (qsizetype i = b; i < e; ++i)
            out[i - b] = table[uchar(d[i])];
        nameLength = e - b;
    };
    // Per group: 0 no section read yet, 1 in its first section, 2 decided.
    std::vector<char> state(size_t(units.groups()), 0), excluded(size_t(units.groups()), 0);

    static const char dont[] = "DON'T BUILD;";
    const qsizetype dontLength = qsizetype(sizeof dont - 1);
    const char *d = content.constData();
    const qsizetype size = content.size();
    int current = -1;
    qsizetype pos = 0;
    while (pos < size) {
        const IniLine line = nextIniLine(d, size, pos);
        if (line.kind == IniLine::Section) {
            upperInto(d, line.b, line.e);
            const int group = units.find(name.data(), nameLength);
            current = -1;
            if (group >= 0 && state[size_t(group)] == 0) {
                state[size_t(group)] = 1;
                current = group;
            }
            continue;
        }
        if (line.kind != IniLine::Entry || current < 0 || state[size_t(current)] != 1)
            continue;
        const qsizetype kb = line.b;
        if (line.e - kb != 3 || table[uchar(d[kb])] != 'S' || table[uchar(d[kb + 1])] != 'E' ||
            table[uchar(d[kb + 2])] != 'T')
            continue;
        bool same = line.ve - line.vb == dontLength;
        for (qsizetype i = 0; same && i < dontLength; ++i)
            same = table[uchar(d[line.vb + i])] == dont[i];
        excluded[size_t(current)] = same;
        state[size_t(current)] = 2;
    }
    for (int i = 1; i <= n; ++i)
        defs.Units[i].Include = !excluded[size_t(groupOf[size_t(i - 1)])];
}

Result readBuildSet(const QString &profilePath, QByteArray *content, bool *found)
{
    const QString path = buildSetPath(profilePath);
    *found = QFileInfo::exists(path);
    if (!*found)
        return Result::success();
    return readWholeFile(path, content);
}
