#include "profiles/BuildSet.h"

#include "core/Definitions.h"
#include "core/TextRules.h"

#include <QFileInfo>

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

IniIndex::IniIndex(const QByteArray &content)
{
    QHash<QByteArray, QByteArray> *current = nullptr;
    qsizetype pos = 0;
    const qsizetype n = content.size();
    while (pos < n) {
        qsizetype eol = content.indexOf('\n', pos);
        if (eol < 0)
            eol = n;
        const QByteArray line = trimIni(content.mid(pos, eol - pos));
        pos = eol + 1;
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            const QByteArray name =
                upperCase(trimIni(close < 0 ? line.mid(1) : line.mid(1, close - 1)));
            // The first section of a name wins; a later one is never read.
            current = m_sections.contains(name) ? nullptr : &m_sections[name];
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = upperCase(trimIni(line.left(eq)));
        if (current->contains(key))
            continue;
        QByteArray value = trimIni(line.mid(eq + 1));
        if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') &&
            value[value.size() - 1] == value[0])
            value = value.mid(1, value.size() - 2);
        current->insert(key, value.left(254));
    }
}

QByteArray IniIndex::value(const QByteArray &section, const QByteArray &key,
                           const QByteArray &defaultValue) const
{
    const auto s = m_sections.constFind(upperCase(trimIni(section)));
    if (s == m_sections.constEnd())
        return defaultValue;
    const auto k = s->constFind(upperCase(trimIni(key)));
    return k == s->constEnd() ? defaultValue : *k;
}

void applyBuildSet(Definitions &defs, const QByteArray &content)
{
    const IniIndex index(content);
    for (int i = 1; i <= defs.unitCount(); ++i) {
        qnUnit &u = defs.Units[i];
        u.Include = upperCase(index.value(u.UnitName, "Set", "0")) != "DON'T BUILD;";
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
