#include "profiles/ProfileFindings.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/Progress.h"
#include "core/TextRules.h"
#include "profiles/AiProfileReader.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/BuildSet.h"
#include "profiles/NameTable.h"
#include "profiles/ProfileFormat.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace {

const QByteArray kWeightKey("WEIGHT ");
const QByteArray kLimitKey("LIMIT ");

// A quoted line is cut here: a message never carries a whole odd file.
constexpr qsizetype kQuoteLength = 100;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool endsName(char c)
{
    return isBlank(c) || c == '\r' || c == '\n';
}

QString quoted(const QByteArray &text)
{
    if (text.size() <= kQuoteLength)
        return fromCp1252(text);
    return fromCp1252(text.left(kQuoteLength)) + QStringLiteral("...");
}

QString number(float value)
{
    return fromCp1252(numberText(value));
}

enum Plan { noPlan, planEasy, planMedium, planHard };

const char *planName(int plan)
{
    static const char *const names[] = {"", "easy", "medium", "hard"};
    return names[plan];
}

// The profile's text split at LF, for line numbers and line texts.
class Lines {
public:
    explicit Lines(const QByteArray &text) : m_text(text)
    {
        m_starts.push_back(0);
        const char *d = text.constData();
        for (qsizetype at = 0;;) {
            const void *lf = std::memchr(d + at, '\n', size_t(text.size() - at));
            if (!lf)
                break;
            at = static_cast<const char *>(lf) - d + 1;
            m_starts.push_back(at);
        }
    }
    int count() const { return int(m_starts.size()); }
    qsizetype begin(int line) const { return m_starts[size_t(line - 1)]; }
    // The end of a line, before its LF and a CR right before that.
    qsizetype end(int line) const
    {
        qsizetype e = line < count() ? m_starts[size_t(line)] - 1 : m_text.size();
        if (e > begin(line) && m_text.at(e - 1) == '\r')
            --e;
        return e;
    }
    QByteArray text(int line) const { return m_text.mid(begin(line), end(line) - begin(line)); }
    // The line (from 1) that holds position at.
    int lineOf(qsizetype at) const
    {
        return int(std::upper_bound(m_starts.begin(), m_starts.end(), at) - m_starts.begin());
    }

private:
    const QByteArray &m_text;
    std::vector<qsizetype> m_starts;
};

// The catalogue's units grouped by their upper-case UnitName, as the reader
// matches them.
struct UnitGroups {
    QHash<QByteArray, int> groupOf; // upper-case name -> group
    std::vector<std::vector<int>> units;
    std::vector<QByteArray> names; // per group, upper case

    explicit UnitGroups(const Definitions &defs)
    {
        for (int i = 1; i <= defs.unitCount(); ++i) {
            const QByteArray upper = upperCase(defs.Units[size_t(i)].UnitName);
            auto it = groupOf.find(upper);
            if (it == groupOf.end()) {
                it = groupOf.insert(upper, int(units.size()));
                units.emplace_back();
                names.push_back(upper);
            }
            units[size_t(*it)].push_back(i);
        }
    }
    int find(const QByteArray &upperName) const { return groupOf.value(upperName, -1); }
};

class FindingList {
public:
    void add(FindingKind kind, int line, const QString &text)
    {
        m_items.push_back({kind, line, text});
    }
    std::vector<ProfileFinding> take() { return std::move(m_items); }

private:
    std::vector<ProfileFinding> m_items;
};

// Two units with one UnitName: the reader gives both the same values and
// the build set the same flag.
void duplicateUnits(const Definitions &defs, const UnitGroups &groups, FindingList &out)
{
    auto who = [&defs](int i) {
        const UnitRecord &u = defs.Units[size_t(i)];
        return QStringLiteral("%1 (%2, unit %3)")
            .arg(quoted(u.Name), quoted(u.Side), QString::number(i));
    };
    for (const std::vector<int> &units : groups.units)
        for (size_t k = 1; k < units.size(); ++k)
            out.add(FindingKind::Duplicate, 0,
                    QStringLiteral("%1: the UnitName of both %2 and %3")
                        .arg(quoted(defs.Units[size_t(units[k])].UnitName), who(units[0]),
                             who(units[k])));
}

bool isWritten(const UnitRecord &u)
{
    return u.Include && profileSectionOf(u.TEDClass) >= 0;
}

// The unit of a group that the save writes, or 0.
int writtenUnit(const Definitions &read, const std::vector<int> &units)
{
    for (int i : units)
        if (isWritten(read.Units[size_t(i)]))
            return i;
    return 0;
}

void absentUnit(const UnitRecord &u, FindingList &out)
{
    out.add(FindingKind::Absent, 0,
            QStringLiteral("%1: not in the profile; saved with Weight 0 and Limit 0")
                .arg(quoted(u.UnitName)));
}

void clampedValue(const UnitRecord &u, bool weight, float raw, float max, int line,
                  FindingList &out)
{
    out.add(FindingKind::Clamped, line,
            QStringLiteral("%1: %2 %3 read as %4 (%5)")
                .arg(quoted(u.UnitName),
                     weight ? QStringLiteral("Weight") : QStringLiteral("Limit"), number(raw),
                     number(max),
                     weight ? QStringLiteral("WeightMax") : QStringLiteral("LimitMax")));
}

// Lines whose value the reader cut to a maximum: reported as clamped only.
struct ClampedLines {
    QSet<int> weight, limit;
};

// The Weight and Limit lines: what the save drops and what it writes with
// another value. Returns the groups that some line names.
std::vector<char> lineFindings(const Definitions &read, const UnitGroups &groups,
                               const QByteArray &text, const Lines &lines,
                               const ClampedLines &clamped, FindingList &out)
{
    std::vector<char> named(groups.names.size(), 0);
    // Per plan and keyword: the first line of each name.
    std::array<std::array<QHash<QByteArray, int>, 2>, 4> firstLine;
    int plan = noPlan;
    const char *d = text.constData();
    for (int n = 1; n <= lines.count(); ++n) {
        const qsizetype b = lines.begin(n), e = lines.end(n);
        const QByteArray trimmed = upperCase(text.mid(b, e - b).trimmed());
        if (trimmed == "PLAN EASY" || trimmed == "PLAN MEDIUM" || trimmed == "PLAN HARD") {
            plan = trimmed == "PLAN EASY"     ? planEasy
                   : trimmed == "PLAN MEDIUM" ? planMedium
                                              : planHard;
            continue;
        }
        qsizetype at = b;
        while (at < e && isBlank(d[at]))
            ++at;
        qsizetype wordEnd = at;
        while (wordEnd < e && !isBlank(d[wordEnd]))
            ++wordEnd;
        const QByteArray keyword = upperCase(text.mid(at, wordEnd - at));
        const bool limit = keyword == "LIMIT";
        if (!limit && keyword != "WEIGHT")
            continue;
        qsizetype nameAt = wordEnd;
        while (nameAt < e && isBlank(d[nameAt]))
            ++nameAt;
        qsizetype nameEnd = nameAt;
        while (nameEnd < e && !isBlank(d[nameEnd]))
            ++nameEnd;
        const QByteArray name = upperCase(text.mid(nameAt, nameEnd - nameAt));
        const float value = lineNumber(d + nameEnd, e - nameEnd);
        const QString quote = quoted(text.mid(at, e - at));
        auto notKept = [&](const QString &why) {
            out.add(FindingKind::NotKept, n, quote + QStringLiteral(": ") + why);
        };

        const int g = name.isEmpty() ? -1 : groups.find(name);
        if (g < 0) {
            notKept(name.isEmpty() ? QStringLiteral("no unit named")
                                   : QStringLiteral("no unit of this name in the catalogue"));
            continue;
        }
        named[size_t(g)] = 1;
        const int unit = writtenUnit(read, groups.units[size_t(g)]);
        if (unit == 0) {
            const UnitRecord &first = read.Units[size_t(groups.units[size_t(g)].front())];
            notKept(!first.Include
                        ? QStringLiteral("the unit is left out of the build set")
                        : QStringLiteral("its TEDClass '%1' is in no section of the profile")
                              .arg(quoted(first.TEDClass)));
            continue;
        }
        if (limit && plan == noPlan) {
            notKept(QStringLiteral("a Limit before any plan line"));
            continue;
        }
        QHash<QByteArray, int> &first = firstLine[size_t(plan)][limit ? 1 : 0];
        const auto seen = first.constFind(name);
        if (seen != first.constEnd()) {
            notKept(QStringLiteral("a second %1 line for this unit %2 (the first is line %3)")
                        .arg(limit ? QStringLiteral("Limit") : QStringLiteral("Weight"),
                             plan == noPlan
                                 ? QStringLiteral("before any plan")
                                 : QStringLiteral("in plan ") + QString::fromLatin1(planName(plan)),
                             QString::number(*seen)));
            continue;
        }
        first.insert(name, n);

        const UnitRecord &u = read.Units[size_t(unit)];
        if ((limit ? clamped.limit : clamped.weight).contains(n))
            continue;
        if (!limit) {
            if (numberText(value) != numberText(u.Weight))
                out.add(FindingKind::Changed, n,
                        quote + QStringLiteral(": saved as Weight %1").arg(number(u.Weight)));
            continue;
        }
        const int percent = read.OptionValues[size_t(optEasyLimit + plan - planEasy)];
        const QByteArray count = planCountText(planCount(percent, u.Limit));
        if (numberText(value) != count)
            out.add(FindingKind::Changed, n,
                    quote + QStringLiteral(": saved as %1 in plan %2")
                                .arg(fromCp1252(count), QString::fromLatin1(planName(plan))));
    }
    return named;
}

// Where the reader took each unit's values from: another unit's line, text
// inside a line, a value above the maximum. *found tells per unit whether
// the reader found anything for it.
ClampedLines sourceFindings(const Definitions &read, const UnitGroups &groups,
                            const QByteArray &text, const Lines &lines, std::vector<char> *found,
                            FindingList &out)
{
    ClampedLines clamped;
    found->assign(size_t(read.unitCount()) + 1, 0);
    // The reader's own look-up: the lines it took each unit's values from.
    std::vector<QByteArray> names;
    for (int i = 1; i <= read.unitCount(); ++i)
        names.push_back(read.Units[size_t(i)].UnitName);
    const ProfileLines where = ProfileLookup(text).lines(UnitNames(names, upperCaseTable()));
    const float weightMax = float(read.OptionValues[optWeightMax]);
    const float limitMax = float(read.OptionValues[optLimitMax]);

    const char *d = text.constData();
    for (size_t g = 0; g < groups.names.size(); ++g) {
        for (int i : groups.units[g]) {
            const UnitRecord &u = read.Units[size_t(i)];
            const qsizetype weightAt = where.weightAt[size_t(i - 1)];
            const qsizetype limitAt = where.limitAt[size_t(i - 1)];
            const qsizetype nameLength = groups.names[g].size();
            for (const bool weight : {true, false}) {
                const qsizetype at = weight ? weightAt : limitAt;
                if (at < 0)
                    continue;
                const qsizetype keyLength = (weight ? kWeightKey : kLimitKey).size();
                const int line = lines.lineOf(at);
                const qsizetype lineBegin = lines.begin(line), lineEnd = lines.end(line);
                const QString what = weight ? QStringLiteral("Weight") : QStringLiteral("Limit");
                const float readValue = weight ? u.Weight : u.Limit;
                const QString quote = quoted(text.mid(lineBegin, lineEnd - lineBegin).trimmed());
                qsizetype lead = lineBegin;
                while (lead < at && isBlank(d[lead]))
                    ++lead;
                const qsizetype nameEnd = at + keyLength + nameLength;
                bool ownLine = false;
                if (lead != at) {
                    out.add(FindingKind::Misread, line,
                            QStringLiteral("%1: %2 %3 read from \"%4\", not at a line's start")
                                .arg(quoted(u.UnitName), what, number(readValue), quote));
                } else if (nameEnd < lineEnd && !endsName(d[nameEnd])) {
                    qsizetype otherEnd = nameEnd;
                    while (otherEnd < lineEnd && !endsName(d[otherEnd]))
                        ++otherEnd;
                    out.add(FindingKind::Misread, line,
                            QStringLiteral("%1: %2 %3 read from \"%4\", a line for %5")
                                .arg(quoted(u.UnitName), what, number(readValue), quote,
                                     quoted(text.mid(at + keyLength, otherEnd - at - keyLength))));
                } else {
                    ownLine = true;
                }
                const qsizetype restAt = std::min(nameEnd, lineEnd);
                const float raw = lineNumber(d + restAt, lineEnd - restAt);
                const float max = weight ? weightMax : limitMax;
                if (raw > max) {
                    clampedValue(u, weight, raw, max, line, out);
                    if (ownLine)
                        (weight ? clamped.weight : clamped.limit).insert(line);
                }
            }
            (*found)[size_t(i)] = weightAt >= 0 || limitAt >= 0;
        }
    }
    return clamped;
}

// The other tool's profile: one section per unit, matched by whole name.
void sectionFindings(const Definitions &read, const QByteArray &text, FindingList &out)
{
    std::vector<QByteArray> sections;
    sections.reserve(size_t(read.unitCount()));
    for (int i = 1; i <= read.unitCount(); ++i)
        sections.push_back(upperCase(read.Units[size_t(i)].UnitName) + ';');
    static const QByteArray missing("\x01");
    const std::vector<QByteArray> values =
        iniValuesOf(text, sections, {"Weight", "Limit"}, missing);
    const float weightMax = float(read.OptionValues[optWeightMax]);
    const float limitMax = float(read.OptionValues[optLimitMax]);
    for (int i = 1; i <= read.unitCount(); ++i) {
        const UnitRecord &u = read.Units[size_t(i)];
        const QByteArray &weight = values[size_t(i - 1) * 2];
        const QByteArray &limit = values[size_t(i - 1) * 2 + 1];
        if (weight == missing && limit == missing) {
            if (isWritten(u))
                absentUnit(u, out);
            continue;
        }
        double raw = 0;
        if (weight != missing && fileNumber(weight.constData(), weight.size(), &raw) &&
            float(raw) > weightMax)
            clampedValue(u, true, float(raw), weightMax, 0, out);
        if (limit != missing && fileNumber(limit.constData(), limit.size(), &raw) &&
            float(raw) > limitMax)
            clampedValue(u, false, float(raw), limitMax, 0, out);
    }
}

} // namespace

QString findingKindName(FindingKind kind)
{
    switch (kind) {
    case FindingKind::NotKept:
        return QStringLiteral("not-kept");
    case FindingKind::Changed:
        return QStringLiteral("changed");
    case FindingKind::Misread:
        return QStringLiteral("misread");
    case FindingKind::Absent:
        return QStringLiteral("absent");
    case FindingKind::Clamped:
        return QStringLiteral("clamped");
    case FindingKind::Duplicate:
        return QStringLiteral("duplicate");
    }
    return QString();
}

std::vector<ProfileFinding> aiTextFindings(const Definitions &read, const QByteArray &text)
{
    const UnitGroups groups(read);
    FindingList out;
    duplicateUnits(read, groups, out);
    const Lines lines(text);
    std::vector<char> found;
    const ClampedLines clamped = sourceFindings(read, groups, text, lines, &found, out);
    const std::vector<char> named = lineFindings(read, groups, text, lines, clamped, out);
    for (size_t g = 0; g < groups.units.size(); ++g)
        for (int i : groups.units[g])
            if (!named[g] && !found[size_t(i)] && isWritten(read.Units[size_t(i)]))
                absentUnit(read.Units[size_t(i)], out);
    return out.take();
}

std::vector<ProfileFinding> tessaryFindings(const Definitions &read, const QByteArray &text)
{
    FindingList out;
    duplicateUnits(read, UnitGroups(read), out);
    sectionFindings(read, text, out);
    return out.take();
}

Result profileFindings(const Definitions &defs, const QString &path, ProfileFormat format,
                       std::vector<ProfileFinding> *findings)
{
    QByteArray text;
    const Result readText = readWholeFile(path, &text);
    if (!readText)
        return readText;

    // The reader runs on a copy, on the very text scanned below; its result
    // is what a save would write.
    const ProfileFormatRow &row = profileFormatRow(format);
    Definitions read = defs;
    QBuffer device(&text);
    SilentProgress progress;
    if (const Result loaded = row.readDevice(read, device, path, false, progress); !loaded)
        return loaded;

    std::vector<ProfileFinding> found = row.findings(read, text);
    std::stable_sort(found.begin(), found.end(),
                     [](const ProfileFinding &a, const ProfileFinding &b) {
                         return a.line != b.line ? a.line < b.line : a.kind < b.kind;
                     });
    if (findings)
        *findings = std::move(found);
    return Result::success();
}

std::array<int, findingKindCount> countFindings(const std::vector<ProfileFinding> &findings)
{
    std::array<int, findingKindCount> counts{};
    for (const ProfileFinding &f : findings)
        ++counts[size_t(f.kind)];
    return counts;
}

QString findingsSummary(const std::vector<ProfileFinding> &findings)
{
    const std::array<int, findingKindCount> counts = countFindings(findings);
    QString text =
        QStringLiteral("%1 %2:")
            .arg(findings.size())
            .arg(findings.size() == 1 ? QStringLiteral("finding") : QStringLiteral("findings"));
    for (int k = 0; k < findingKindCount; ++k)
        text += QStringLiteral("%1 %2 %3")
                    .arg(k == 0 ? QString() : QStringLiteral(","))
                    .arg(counts[size_t(k)])
                    .arg(findingKindName(FindingKind(k)));
    return text;
}

QString openFindingsMessage(const std::vector<ProfileFinding> &findings, const QString &fileName)
{
    const std::array<int, findingKindCount> counts = countFindings(findings);
    const int dropped = counts[size_t(FindingKind::NotKept)];
    const int changed = counts[size_t(FindingKind::Changed)];
    const int misread = counts[size_t(FindingKind::Misread)];
    if (dropped + changed + misread == 0)
        return QString();
    auto lines = [](int n) {
        return n == 1 ? QStringLiteral("1 line") : QStringLiteral("%1 lines").arg(n);
    };
    QString text = QStringLiteral("Saving '%1' would drop %2 and change %3 of it.")
                       .arg(fileName, lines(dropped), lines(changed));
    if (misread > 0)
        text += misread == 1 ? QStringLiteral(" 1 value was read from a line for another unit "
                                              "or from inside a line.")
                             : QStringLiteral(" %1 values were read from lines for other units "
                                              "or from inside lines.")
                                   .arg(misread);
    for (const ProfileFinding &f : findings) {
        if (f.kind == FindingKind::NotKept || f.kind == FindingKind::Changed ||
            f.kind == FindingKind::Misread) {
            text += QStringLiteral("\n\nThe first, line %1: %2").arg(f.line).arg(f.text);
            break;
        }
    }
    text += QStringLiteral("\n\nFile > Check Profile... lists them all.");
    return text;
}
