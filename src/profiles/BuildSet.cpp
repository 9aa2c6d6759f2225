#include "profiles/BuildSet.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "profiles/NameTable.h"

#include <QFileInfo>
#include <array>

QString BuildSetPath(const QString &profilePath)
{
    const int cut = std::max(profilePath.lastIndexOf(QLatin1Char('/')),
                             profilePath.lastIndexOf(QLatin1Char('\\')));
    const QString name = profilePath.mid(cut + 1);
    if (name.size() >= 4 && name.at(name.size() - 4) == QLatin1Char('.') &&
        name.right(4).compare(QLatin1String(".set"), Qt::CaseInsensitive) != 0)
        return profilePath.left(profilePath.size() - 4) + QStringLiteral(".set");
    return profilePath + QStringLiteral(".set");
}

QByteArray BuildSetText(const Definitions &defs)
{
    QByteArray text = "[BUILD SET]\r\nAiName=" + defs.lblAIName + ";\r\n";
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const qnUnit &u = defs.Units[i];
        text += '[' + upperCase(u.UnitName) + "]\r\n";
        text += u.Include ? "Set=Build;\r\n\r\n" : "Set=Don't Build;\r\n\r\n";
    }
    return text;
}

namespace {
// The blanks that iniValueIn removes around names and values.
QByteArray trimIni(const QByteArray &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r'))
        --e;
    return text.mid(b, e - b);
}
} // namespace

namespace {
const std::array<char, 256> &upperTable()
{
    static const auto table = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[size_t(c)] = char(toUpperByte(uchar(c)));
        return t;
    }();
    return table;
}

QByteArray fastUpper(QByteArray text)
{
    const auto &table = upperTable();
    char *d = text.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        d[i] = table[uchar(d[i])];
    return text;
}

bool isIniBlank(char c)
{
    return c == ' ' || c == '\t';
}
} // namespace

IniIndex::IniIndex(const QByteArray &content) : m_content(content), m_upper(content)
{
    // Names are compared in upper case: slices of one upper-cased copy serve
    // as keys, values are slices of the text itself.
    const auto &table = upperTable();
    char *u = m_upper.data();
    for (qsizetype i = 0; i < m_upper.size(); ++i)
        u[i] = table[uchar(u[i])];
    const char *d = m_content.constData();
    auto slice = [&](qsizetype b, qsizetype e) { return QByteArray::fromRawData(u + b, e - b); };
    // Blanks off both ends of [b, e), as iniValueIn trims.
    auto trim = [&](qsizetype &b, qsizetype &e) {
        while (b < e && isIniBlank(d[b]))
            ++b;
        while (e > b && (isIniBlank(d[e - 1]) || d[e - 1] == '\r'))
            --e;
    };
    int current = -1;
    qsizetype pos = 0;
    const qsizetype n = m_content.size();
    const qsizetype lines = m_content.count('\n') + 1;
    m_sections = std::make_unique<NameTable>(size_t(m_content.count('[')) + 1);
    m_values.reserve(lines / 2);
    while (pos < n) {
        qsizetype eol = m_content.indexOf('\n', pos);
        if (eol < 0)
            eol = n;
        qsizetype b = pos, e = eol;
        pos = eol + 1;
        trim(b, e);
        if (b < e && d[b] == '[') {
            qsizetype nb = b + 1, ne = e;
            for (qsizetype i = nb; i < e; ++i)
                if (d[i] == ']') {
                    ne = i;
                    break;
                }
            trim(nb, ne);
            // The first section of a name wins; a later one is never read.
            const int before = m_sections->groups();
            const int group = m_sections->add(slice(nb, ne));
            current = group == before ? group : -1;
            continue;
        }
        if (current < 0)
            continue;
        qsizetype eq = -1;
        for (qsizetype i = b; i < e; ++i)
            if (d[i] == '=') {
                eq = i;
                break;
            }
        if (eq < 0)
            continue;
        qsizetype kb = b, ke = eq, vb = eq + 1, ve = e;
        trim(kb, ke);
        trim(vb, ve);
        const std::pair<int, QByteArray> key(current, slice(kb, ke));
        if (m_values.contains(key))
            continue;
        if (ve - vb >= 2 && (d[vb] == '"' || d[vb] == '\'') && d[ve - 1] == d[vb]) {
            ++vb;
            --ve;
        }
        m_values.insert(key, {vb, std::min<qsizetype>(ve - vb, 254)});
    }
}

IniIndex::~IniIndex() = default;

QByteArray IniIndex::value(const QByteArray &section, const QByteArray &key,
                           const QByteArray &defaultValue) const
{
    const QByteArray name = fastUpper(trimIni(section));
    const int s = m_sections->find(name.constData(), name.size());
    if (s < 0)
        return defaultValue;
    const auto v = m_values.constFind(std::pair<int, QByteArray>(s, fastUpper(trimIni(key))));
    return v == m_values.constEnd() ? defaultValue : m_content.mid(v->at, v->length);
}

bool IniIndex::excludes(const QByteArray &unitName) const
{
    static const QByteArray setKey("SET");
    static const char dont[] = "DON'T BUILD;";
    const qsizetype dontLength = qsizetype(sizeof dont - 1);
    qsizetype b = 0, e = unitName.size();
    const char *d = unitName.constData();
    while (b < e && isIniBlank(d[b]))
        ++b;
    while (e > b && (isIniBlank(d[e - 1]) || d[e - 1] == '\r'))
        --e;
    char buffer[256];
    QByteArray name;
    if (e - b <= qsizetype(sizeof buffer)) {
        const auto &table = upperTable();
        for (qsizetype i = b; i < e; ++i)
            buffer[i - b] = table[uchar(d[i])];
        name = QByteArray::fromRawData(buffer, e - b);
    } else {
        name = fastUpper(unitName.mid(b, e - b));
    }
    const int s = m_sections->find(name.constData(), name.size());
    if (s < 0)
        return false;
    const auto v = m_values.constFind(std::pair<int, QByteArray>(s, setKey));
    if (v == m_values.constEnd() || v->length != dontLength)
        return false;
    const auto &table = upperTable();
    for (qsizetype i = 0; i < dontLength; ++i)
        if (table[uchar(m_content.at(v->at + i))] != dont[i])
            return false;
    return true;
}

void applyBuildSet(Definitions &defs, const QByteArray &content)
{
    const IniIndex index(content);
    for (int i = 1; i <= defs.unitCount(); ++i) {
        qnUnit &u = defs.Units[i];
        u.Include = !index.excludes(u.UnitName);
    }
}

FileResult readBuildSet(const QString &profilePath, QByteArray *content, bool *found)
{
    const QString path = BuildSetPath(profilePath);
    *found = QFileInfo::exists(path);
    if (!*found)
        return FileResult::success();
    return readWholeFile(path, content);
}

FileResult LoadBuildSet(Definitions &defs, const QString &profilePath)
{
    QByteArray content;
    bool found = false;
    const FileResult read = readBuildSet(profilePath, &content, &found);
    if (read && found)
        applyBuildSet(defs, content);
    return read;
}
