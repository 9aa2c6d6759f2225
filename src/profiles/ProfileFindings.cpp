/*
 * Works out what loading a profile and saving it again would drop, alter or misread, and describes
 * each case as a finding. profileFindings reads the file into a copy of the catalogue while the
 * reader records where its values came from; recordedFindings and recordedFindingCounts work from
 * such a record. For the AI text, AiTextCheck compares the recorded lines with what a save writes,
 * marks them used, and then explains the leftover Weight and Limit lines. The other tool's format
 * is checked unit by unit against its sections. Findings collect in a FindingList, which can count
 * without building texts.
 */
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
#include "profiles/ProfileShape.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// These two serve for their length, including the closing blank: a Weight key at position 0
// followed by the name ARMCK ends its name at 7 + 5 = 12.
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
    // The cut counts bytes before the conversion. Windows-1252 has one byte per character, so no
    // character is split.
    if (text.size() <= kQuoteLength)
        return fromCp1252(text);
    return fromCp1252(text.left(kQuoteLength)) + QStringLiteral("...");
}

// A value as the file gets it: "." as the decimal mark.
QString number(float value)
{
    return fromCp1252(fileNumberText(value));
}

// The values are used as indexes as well: noPlan must stay 0 and the plans must follow in the
// order of their percentage options, since savedCount subtracts planEasy to find the option.
enum Plan { noPlan, planEasy, planMedium, planHard };

// The profile's text split at LF, for line numbers and line texts.
class Lines {
public:
    // Keeps a reference to the text, which must outlive this object and stay unchanged.
    explicit Lines(const QByteArray &text) : m_text(text)
    {
        m_starts.push_back(0);
        const char *d = text.constData();
        for (qsizetype at = 0;;) {
            // After a final LF the length left is 0; memchr then finds nothing and the loop ends.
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
        // The next line's start less one is this line's LF; the last line has none and runs to the
        // end of the text. The comparison with begin keeps an empty first line from looking at
        // position -1.
        qsizetype e = line < count() ? m_starts[size_t(line)] - 1 : m_text.size();
        if (e > begin(line) && m_text.at(e - 1) == '\r')
            --e;
        return e;
    }
    QByteArray text(int line) const { return m_text.mid(begin(line), end(line) - begin(line)); }
    // The line (from 1) that holds position at.
    int lineOf(qsizetype at) const
    {
        // upper_bound gives the first start past the position, and its index from 0 equals the
        // line number from 1. With starts 0, 5 and 9, position 5 gives 2, the line that begins
        // there.
        return int(std::upper_bound(m_starts.begin(), m_starts.end(), at) - m_starts.begin());
    }

private:
    const QByteArray &m_text;
    std::vector<qsizetype> m_starts;
};

// The catalogue's units grouped by their upper-case UnitName, as the reader
// grouped them.
struct UnitGroups {
    // A reference into the UnitNames given to the constructor, which therefore has to live as long
    // as the groups do.
    const NameTable &table;
    // Group g's units are units[start[g], start[g + 1]): one array rather
    // than one per group.
    std::vector<int> start, units;

    explicit UnitGroups(const UnitNames &names) : table(names.table)
    {
        const size_t groups = size_t(names.table.groups());
        start.assign(groups + 1, 0);
        // Each count goes one slot too high on purpose, so that the running sum below turns counts
        // into starts. Three units in the groups 0, 1, 0 give 0, 2, 1 and then 0, 2, 3.
        for (const int g : names.groupOf)
            ++start[size_t(g) + 1];
        for (size_t g = 0; g < groups; ++g)
            start[g + 1] += start[g];
        units.resize(names.groupOf.size());
        // One write position per group, beginning at the group's start. Units are placed in
        // catalogue order, so each group's list ascends; the groups 0, 1, 0 give the units 1, 3,
        // 2.
        std::vector<int> next(start.begin(), start.end() - 1);
        for (size_t k = 0; k < names.groupOf.size(); ++k)
            units[size_t(next[size_t(names.groupOf[k])]++)] = int(k) + 1;
    }
    size_t count() const { return start.size() - 1; }
    const int *begin(size_t g) const { return units.data() + start[g]; }
    const int *end(size_t g) const { return units.data() + start[g + 1]; }
    // Reads without a check, so the group must hold at least one unit. It is the unit that comes
    // first in the catalogue.
    int firstUnit(size_t g) const { return *begin(g); }
    int find(const char *name, qsizetype length) const { return table.find(name, length); }
};

std::vector<QByteArray> unitNamesOf(const Definitions &defs)
{
    std::vector<QByteArray> names;
    names.reserve(size_t(defs.unitCount()));
    // Unit i lands at position i - 1, the shift that UnitGroups undoes when it stores k + 1.
    for (int i = 1; i <= defs.unitCount(); ++i)
        names.push_back(defs.Units[size_t(i)].UnitName);
    return names;
}

// The findings, or only how many of each kind: a caller that prints the
// counts is spared building some thousand texts. text() makes a finding's
// text, called only when the texts are kept.
class FindingList {
public:
    explicit FindingList(bool texts = true) : m_texts(texts) {}
    template <typename Text>
    void add(FindingKind kind, int line, const Text &text, const QByteArray &saved = {})
    {
        // Counted whether or not texts are kept, so both modes give the same counts. text() runs
        // before add returns, which is why callers may pass lambdas that capture their locals by
        // reference.
        ++m_counts[size_t(kind)];
        if (m_texts)
            m_items.push_back({kind, line, text(), saved});
    }
    bool keepsTexts() const { return m_texts; }
    // Moves the items out of the list; the counts stay as they were.
    std::vector<ProfileFinding> take() { return std::move(m_items); }
    const std::array<int, findingKindCount> &counts() const { return m_counts; }

private:
    bool m_texts;
    std::vector<ProfileFinding> m_items;
    std::array<int, findingKindCount> m_counts{};
};

// Two units with one UnitName: the reader gives both the same values and
// the build set the same flag.
void duplicateUnits(const Definitions &defs, const UnitGroups &groups, FindingList &out)
{
    auto who = [&defs](int i) {
        const UnitRecord &u = defs.Units[size_t(i)];
        return QCoreApplication::translate("ProfileFindings", "%1 (%2, unit %3)")
            .arg(quoted(u.Name), quoted(u.Side), QString::number(i));
    };
    // Starts at the second unit of each group and pairs every further one with the first: three
    // units of one name give two findings, and a name used once gives none.
    for (size_t g = 0; g < groups.count(); ++g)
        for (const int *unit = groups.begin(g) + 1; unit < groups.end(g); ++unit)
            out.add(FindingKind::Duplicate, 0, [&] {
                return QCoreApplication::translate("ProfileFindings",
                                                   "%1: the UnitName of both %2 and %3")
                    .arg(quoted(defs.Units[size_t(*unit)].UnitName), who(groups.firstUnit(g)),
                         who(*unit));
            });
}

bool isWritten(const UnitRecord &u)
{
    return u.Include && profileSectionOf(u.TEDClass) >= 0;
}

// The unit of a group that the save writes, or 0.
int writtenUnit(const Definitions &read, const UnitGroups &groups, size_t g)
{
    // Units of one name can differ in TEDClass, so the first may have no section while a later one
    // is written. The first written one then stands for the whole group.
    for (const int *unit = groups.begin(g); unit < groups.end(g); ++unit)
        if (isWritten(read.Units[size_t(*unit)]))
            return *unit;
    return 0;
}

void absentUnit(const UnitRecord &u, FindingList &out)
{
    out.add(FindingKind::Absent, 0, [&] {
        return QCoreApplication::translate(
                   "ProfileFindings", "%1: not in the profile; saved with Weight 0 and Limit 0")
            .arg(quoted(u.UnitName));
    });
}

void clampedValue(const UnitRecord &u, bool weight, float raw, float max, int line,
                  FindingList &out)
{
    out.add(FindingKind::Clamped, line, [&] {
        return (weight ? QCoreApplication::translate("ProfileFindings",
                                                     "%1: Weight %2 read as %3 (WeightMax)")
                       : QCoreApplication::translate("ProfileFindings",
                                                     "%1: Limit %2 read as %3 (LimitMax)"))
            .arg(quoted(u.UnitName), number(raw), number(max));
    });
}

// Names the game's units carry in their Category key: a Weight or Limit
// line of one of them, or of a side, weighs a whole category.
bool isCategoryWord(const QByteArray &upper)
{
    // The lookup is exact, so the name has to arrive in capitals, as unusedLine passes it.
    static const QSet<QByteArray> words = {
        "CONSTR",   "PLANT",  "SPECIAL", "LEVEL1",  "LEVEL2",  "LEVEL3",    "LEVEL4",
        "LEVEL5",   "LEVEL6", "LEVEL7",  "LEVEL8",  "LEVEL9",  "LEVEL10",   "COMMANDER",
        "ENERGY",   "METAL",  "KBOT",    "TANK",    "VTOL",    "SHIP",      "WEAPON",
        "NOWEAPON", "NOTAIR", "NOTSUB",  "NOTSHIP", "NOTLAND", "EXTRACTOR", "STRATEGIC",
        "CTRL_B",   "CTRL_C", "CTRL_F",  "CTRL_P",  "CTRL_V",  "CTRL_W",    "TORP"};
    return words.contains(upper);
}

// A Weight or Limit line as the game writes it: the key word at the line's
// start (blanks and tabs before it), blanks or tabs, the name, the value.
struct KeyLine {
    // The positions below count from the start of the whole text, not of the line. If the text
    // starts with "  Weight ARMCK 0.5", the name is [9, 14) and the value [15, 18).
    int line = 0;
    bool limit = false;
    char plan = noPlan;
    qsizetype nameAt = 0, nameEnd = 0;   // the name as the file has it
    qsizetype valueAt = 0, valueEnd = 0; // the rest after it, without blanks and tabs at its ends
    // Stays -1 when the line has no name or the name is not in the catalogue.
    int group = -1;                      // the catalogue group it names, once looked up
};

// Whether text[b, e) is word (in capitals) in any case.
bool isWordIn(const char *d, qsizetype b, qsizetype e, const char *word, qsizetype length)
{
    // With the lengths compared first, WEIGHTS does not pass for WEIGHT, and the loop stays inside
    // the range.
    if (e - b != length)
        return false;
    const auto &upper = upperCaseTable();
    for (qsizetype i = 0; i < length; ++i)
        if (upper[uchar(d[b + i])] != word[i])
            return false;
    return true;
}

// d[b, e) without blanks and tabs at its ends: b and e move inwards.
void trimBlanksAndTabs(const char *d, qsizetype &b, qsizetype &e)
{
    // When there is nothing but blanks, b moves up to e and the second loop stops at once, leaving
    // an empty range.
    while (b < e && isBlank(d[b]))
        ++b;
    while (e > b && isBlank(d[e - 1]))
        --e;
}

QByteArray trimmedBlanks(const char *d, qsizetype b, qsizetype e)
{
    trimBlanksAndTabs(d, b, e);
    return QByteArray(d + b, e - b);
}

struct KeyLines {
    std::vector<KeyLine> keys;
    std::vector<char> planOf; // per line (from 1)
    bool hasPlans = false;

    // One slot more than there are lines, so that line numbers index planOf directly; slot 0 is
    // unused.
    KeyLines(const QByteArray &text, const Lines &lines) : planOf(size_t(lines.count()) + 1, noPlan)
    {
        // Most lines of a saved profile are keys; the room is taken, not touched.
        keys.reserve(size_t(lines.count()));
        // Carried from line to line: a key belongs to the nearest plan line above it, and to
        // noPlan before the first one.
        int plan = noPlan;
        const char *d = text.constData();
        for (int n = 1; n <= lines.count(); ++n) {
            const qsizetype b = lines.begin(n), e = lines.end(n);
            qsizetype at = b;
            while (at < e && isBlank(d[at]))
                ++at;
            qsizetype last = e;
            while (last > at && isBlank(d[last - 1]))
                --last;
            // The plan words must be all there is on the line apart from blanks around them, with
            // a single blank between. "plan easy" matches in any case; with two blanks in the
            // middle it is an ordinary line.
            const int linePlan = isWordIn(d, at, last, "PLAN EASY", 9)      ? planEasy
                                 : isWordIn(d, at, last, "PLAN MEDIUM", 11) ? planMedium
                                 : isWordIn(d, at, last, "PLAN HARD", 9)    ? planHard
                                                                            : noPlan;
            if (linePlan != noPlan) {
                plan = linePlan;
                hasPlans = true;
                planOf[size_t(n)] = char(plan);
                continue;
            }
            planOf[size_t(n)] = char(plan);
            // Only a blank, a tab or the line's end closes the key word, so "Weight=1" is one word
            // and no key.
            qsizetype wordEnd = at;
            while (wordEnd < e && !isBlank(d[wordEnd]))
                ++wordEnd;
            const bool limit = isWordIn(d, at, wordEnd, "LIMIT", 5);
            if (!limit && !isWordIn(d, at, wordEnd, "WEIGHT", 6))
                continue;
            // A line with the key word alone is still recorded, with an empty name and an empty
            // value, so that it can be reported as naming no unit.
            qsizetype nameAt = wordEnd;
            while (nameAt < e && isBlank(d[nameAt]))
                ++nameAt;
            qsizetype nameEnd = nameAt;
            while (nameEnd < e && !isBlank(d[nameEnd]))
                ++nameEnd;
            // Everything after the name belongs to the value, so a remark behind the number
            // becomes part of it.
            qsizetype valueAt = nameEnd, valueEnd = e;
            trimBlanksAndTabs(d, valueAt, valueEnd);
            keys.push_back({n, limit, char(plan), nameAt, nameEnd, valueAt, valueEnd, -1});
        }
    }
};

// Whether the value text of a line is a number with "." as its mark (or
// none) of the given value.
bool sameNumber(const char *value, qsizetype length, double number)
{
    double v = 0;
    // A comma makes the texts differ before the number is even parsed, because the save writes a
    // point. Otherwise the values must be exactly equal.
    return !std::memchr(value, ',', size_t(length)) && fileNumber(value, length, &v) && v == number;
}

// Whether the value text of a line is what the save writes.
bool sameValue(const char *value, qsizetype length, const QByteArray &saved)
{
    // Numbers are compared rather than characters: 0.50 in the file matches a saved 0.5.
    return sameNumber(value, length, saved.toDouble());
}

QString planText(int plan)
{
    switch (plan) {
    case planEasy:
        return QCoreApplication::translate("ProfileFindings", "plan easy");
    case planMedium:
        return QCoreApplication::translate("ProfileFindings", "plan medium");
    case planHard:
        return QCoreApplication::translate("ProfileFindings", "plan hard");
    }
    return QString();
}

QString joined(const QStringList &items)
{
    // One item stands alone and none gives an empty text; three items give "a, b and c".
    if (items.size() <= 1)
        return items.join(QString());
    return QCoreApplication::translate("ProfileFindings", "%1 and %2")
        .arg(QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")), items.last());
}

// Findings of a profile in the game's AI text: per unit the lines the
// reader took its values from, against what the save writes; then every
// other Weight and Limit line.
class AiTextCheck {
public:
    // Holds references to read and to the record's text and lines, so both arguments must outlive
    // the check. record.names is dereferenced here and must be set, which the callers test first.
    AiTextCheck(const Definitions &read, const ProfileRecord &record, bool texts)
        : m_read(read), m_text(record.text), m_lines(m_text), m_shape(m_text, m_lines),
          m_groups(*record.names), m_where(record.lines), m_used(size_t(m_lines.count()) + 1, 0),
          m_out(texts)
    {
        // Per group, plan and key word: its first own line.
        std::array<std::array<int, 2>, 4> none;
        // None is -1 because 0 is a valid index into the key lines.
        for (auto &plan : none)
            plan.fill(-1);
        m_first.assign(m_groups.count(), none);
        m_named.assign(m_groups.count(), 0);
        m_written.reserve(m_groups.count());
        for (size_t g = 0; g < m_groups.count(); ++g)
            m_written.push_back(writtenUnit(read, m_groups, g));
        for (size_t k = 0; k < m_shape.keys.size(); ++k) {
            KeyLine &key = m_shape.keys[k];
            // A line without a name is not looked up; its group stays -1 and unusedLine reports
            // it.
            key.group = key.nameEnd == key.nameAt ? -1
                                                  : m_groups.find(m_text.constData() + key.nameAt,
                                                                  key.nameEnd - key.nameAt);
            const int g = key.group;
            if (g < 0)
                continue;
            // Set for any key line that names the group, in whatever plan and even if the reader
            // took nothing from it. Such a unit is not called absent.
            m_named[size_t(g)] = 1;
            // The last index is 0 for Weight and 1 for Limit. Keys come in file order, so the
            // first one stays and a repeated line in the same plan does not replace it.
            int &first = m_first[size_t(g)][size_t(key.plan)][key.limit ? 1 : 0];
            if (first < 0)
                first = int(k);
        }
    }

    FindingList &run()
    {
        // The loop over the written units has to come before the one over the key lines: it fills
        // m_used, which decides what counts as left over.
        duplicateUnits(m_read, m_groups, m_out);
        for (size_t g = 0; g < m_groups.count(); ++g) {
            const int unit = m_written[g];
            if (unit == 0)
                continue;
            for (const bool weight : {true, false}) {
                // A negative position means that the reader found no such value for the unit, so
                // there is no line to compare.
                const qsizetype at = whereOf(unit, weight);
                if (at >= 0)
                    use(int(g), unit, weight, at);
            }
            // All three tests are needed: a value can have been read from the middle of a line or
            // from another unit's line although no key line names this unit.
            if (!m_named[g] && whereOf(unit, true) < 0 && whereOf(unit, false) < 0)
                absentUnit(m_read.Units[size_t(unit)], m_out);
        }
        // Marks are per line, whichever written unit took a value from it. A line already handled
        // by use() is therefore not also reported as dropped.
        for (size_t k = 0; k < m_shape.keys.size(); ++k)
            if (!m_used[size_t(m_shape.keys[k].line)])
                unusedLine(m_shape.keys[k]);
        return m_out;
    }

private:
    int groupOf(const KeyLine &key) const { return key.group; }
    QByteArray valueOf(const KeyLine &key) const
    {
        return m_text.mid(key.valueAt, key.valueEnd - key.valueAt);
    }
    bool isSide(const QByteArray &upperName)
    {
        // Collected at the first question and kept for later ones, in capitals to match the name
        // that is asked for.
        if (m_sides.isEmpty())
            for (int i = 1; i <= m_read.unitCount(); ++i)
                m_sides.insert(upperCase(m_read.Units[size_t(i)].Side));
        return m_sides.contains(upperName);
    }
    qsizetype whereOf(int unit, bool weight) const
    {
        // The recorded positions are stored from 0 while units count from 1.
        return (weight ? m_where.weightAt : m_where.limitAt)[size_t(unit - 1)];
    }
    int lineOfKey(int unit, bool weight) const
    {
        const qsizetype at = whereOf(unit, weight);
        // Lines count from 1, which leaves 0 to say that no line was taken.
        return at < 0 ? 0 : m_lines.lineOf(at);
    }
    QString quote(int line) const
    {
        return quoted(trimmedBlanks(m_text.constData(), m_lines.begin(line), m_lines.end(line)));
    }
    // A unit's count in a plan, as the save writes it where a line of that
    // plan stands (the hard plan's before any plan).
    double savedCount(const UnitRecord &u, int plan) const
    {
        const int p = plan == noPlan ? planHard : plan;
        // Subtracting planEasy turns the plan into an offset of 0 to 2 from optEasyLimit, so the
        // medium plan reads the option right after it.
        return planCount(m_read.OptionValues[size_t(optEasyLimit + p - planEasy)], u.Limit);
    }
    // sameValue against planCountText(count), without the text for a whole
    // count: that text reads back as the count itself.
    static bool sameCount(const char *value, qsizetype length, double count)
    {
        // Whole numbers below 1e15 are held exactly in a double and can be compared as they are.
        // Fractions and larger values go through the text the save writes; with the comparison
        // negated, so does a NaN.
        if (!(std::fabs(count) < 1e15) || count != std::floor(count))
            return sameValue(value, length, planCountText(count));
        return sameNumber(value, length, count);
    }
    QString savedAs(bool weight, int plan, const QByteArray &saved) const
    {
        if (weight)
            return QCoreApplication::translate("ProfileFindings", "saved as Weight %1")
                .arg(fromCp1252(saved));
        // A Limit's text names its plan since each plan has its own count. A line before any plan
        // is described with the hard plan, in step with savedCount.
        return QCoreApplication::translate("ProfileFindings", "saved as %1 in %2")
            .arg(fromCp1252(saved), planText(plan == noPlan ? planHard : plan));
    }
    template <typename Text>
    void add(FindingKind kind, int line, const Text &text, const QByteArray &saved)
    {
        m_out.add(kind, line, text, saved);
    }

    // The line at at that the reader took a value of the written unit from.
    void use(int g, int unit, bool weight, qsizetype at)
    {
        const UnitRecord &u = m_read.Units[size_t(unit)];
        const int line = m_lines.lineOf(at);
        // Marked before any check, so a line that turns out misread or unchanged does not come
        // back as a leftover.
        m_used[size_t(line)] = 1;
        const char *d = m_text.constData();
        const qsizetype lineEnd = m_lines.end(line);
        const qsizetype nameEnd = at + (weight ? kWeightKey : kLimitKey).size() + u.UnitName.size();
        const int plan = m_shape.planOf[size_t(line)];
        // A count's text is made only for a finding that keeps it.
        const double count = weight ? 0.0 : savedCount(u, plan);
        // A Weight's text is needed for the comparisons themselves, so it is made even when only
        // counting. A Limit is compared through count and can do without.
        const QByteArray saved = weight               ? fileNumberText(u.Weight)
                                 : m_out.keepsTexts() ? planCountText(count)
                                                      : QByteArray();
        const ValueSource how = (weight ? m_where.weightHow : m_where.limitHow)[size_t(unit - 1)];
        // This case must return early: the line belongs to another name or the key stands inside
        // it, so the checks below, which take the text after the name as this unit's value, would
        // not fit.
        if (how == ValueSource::MidLine || how == ValueSource::OtherName) {
            add(
                FindingKind::Misread, line,
                [&] { return misreadText(u, weight, how, line, at, nameEnd, lineEnd); }, saved);
            return;
        }
        // The value as it stands after the name, trimmed of blanks and tabs.
        qsizetype valueAt = std::min(nameEnd, lineEnd), valueEnd = lineEnd;
        // The start was capped at the line's end, so a line with nothing after the name gives an
        // empty value instead of reaching into the next line.
        trimBlanksAndTabs(d, valueAt, valueEnd);
        const char *value = d + valueAt;
        const qsizetype valueLength = valueEnd - valueAt;
        // The line's number before the maximum is applied. The unit's record holds the value after
        // reading, so raw is what shows that the file asked for more than max.
        const float raw = lineNumber(value, valueLength);
        const float max = float(m_read.OptionValues[weight ? optWeightMax : optLimitMax]);
        auto lineQuote = [&] { return quote(line); };
        auto valueQuote = [&] { return quoted(QByteArray(value, valueLength)); };
        const bool comma = std::memchr(value, ',', size_t(valueLength)) != nullptr;
        // From here on at most one finding is made for the value, and the order decides which: a
        // value with a comma that is also above the maximum is reported as clamped, not as a
        // changed decimal mark.
        if (how == ValueSource::DigitsOnly) {
            add(
                FindingKind::Misread, line,
                [&] {
                    const QString read = fromCp1252(fileNumberText(raw));
                    if (raw > max)
                        return (weight ? QCoreApplication::translate(
                                             "ProfileFindings",
                                             "%1: '%2' is no number; read as %3, %4 "
                                             "(WeightMax)")
                                       : QCoreApplication::translate(
                                             "ProfileFindings",
                                             "%1: '%2' is no number; read as %3, %4 "
                                             "(LimitMax)"))
                            .arg(lineQuote(), valueQuote(), read, savedAs(weight, plan, saved));
                    // For a Limit the saved text is the plan's share of it, so it can differ from
                    // the number read even when no maximum applied.
                    if (fileNumberText(raw) != saved)
                        return QCoreApplication::translate("ProfileFindings",
                                                           "%1: '%2' is no number; read as %3, %4")
                            .arg(lineQuote(), valueQuote(), read, savedAs(weight, plan, saved));
                    return QCoreApplication::translate("ProfileFindings",
                                                       "%1: '%2' is no number; read as %3")
                        .arg(lineQuote(), valueQuote(), read);
                },
                saved);
        } else if (raw > max) {
            add(
                FindingKind::Clamped, line,
                [&] {
                    return (weight ? QCoreApplication::translate("ProfileFindings",
                                                                 "%1: more than WeightMax; %2")
                                   : QCoreApplication::translate("ProfileFindings",
                                                                 "%1: more than LimitMax; %2"))
                        .arg(lineQuote(), savedAs(weight, plan, saved));
                },
                saved);
        } else if (comma) {
            // Reported even when the amount stays the same, because the save replaces the comma
            // and so the line's text changes.
            add(
                FindingKind::Changed, line,
                [&] {
                    return QCoreApplication::translate("ProfileFindings",
                                                       "%1: %2, with \".\" as the decimal mark")
                        .arg(lineQuote(), savedAs(weight, plan, saved));
                },
                saved);
        } else if (weight ? !sameValue(value, valueLength, saved)
                          : !sameCount(value, valueLength, count)) {
            add(
                FindingKind::Changed, line,
                [&] {
                    return QStringLiteral("%1: %2").arg(lineQuote(), savedAs(weight, plan, saved));
                },
                saved);
        }
        // Without plan lines there is no plan that could have a Weight of its own. This can add a
        // second finding to the same line, next to the one about its value.
        if (weight && m_shape.hasPlans)
            oneWeight(g, line, saved);
    }

    QString misreadText(const UnitRecord &u, bool weight, ValueSource how, int line, qsizetype at,
                        qsizetype nameEnd, qsizetype lineEnd) const
    {
        const QString lineQuote = quote(line);
        // Taken from the unit's record rather than from the line, where the number need not stand
        // right after this unit's name.
        const QString value = fromCp1252(fileNumberText(weight ? u.Weight : u.Limit));
        if (how == ValueSource::OtherName) {
            const char *d = m_text.constData();
            // nameEnd is where this unit's own name would end, which can be inside a longer one.
            // For ARMCK read from "Weight ARMCKX 1" at position 0, nameEnd is 12; the loop moves
            // on to 13, and the 6 characters from 7 give ARMCKX.
            qsizetype otherEnd = nameEnd;
            while (otherEnd < lineEnd && !endsName(d[otherEnd]))
                ++otherEnd;
            const qsizetype keyLength = (weight ? kWeightKey : kLimitKey).size();
            return (weight ? QCoreApplication::translate(
                                 "ProfileFindings", "%1: Weight %2 read from \"%3\", a line for %4")
                           : QCoreApplication::translate(
                                 "ProfileFindings", "%1: Limit %2 read from \"%3\", a line for %4"))
                .arg(quoted(u.UnitName), value, lineQuote,
                     quoted(m_text.mid(at + keyLength, otherEnd - at - keyLength)));
        }
        return (weight ? QCoreApplication::translate("ProfileFindings",
                                                     "%1: Weight %2 read from \"%3\", not at a "
                                                     "line's start")
                       : QCoreApplication::translate("ProfileFindings",
                                                     "%1: Limit %2 read from \"%3\", not at a "
                                                     "line's start"))
            .arg(quoted(u.UnitName), value, lineQuote);
    }

    // The save writes one Weight, before the plans, for every plan: say so
    // where a plan of the file gives this unit none or another.
    void oneWeight(int g, int line, const QByteArray &saved)
    {
        const auto &first = m_first[size_t(g)];
        const int before = first[noPlan][0];
        // The key line each plan takes its Weight from, -1 for none; 0 where
        // it needs no mention.
        std::array<int, 4> from{};
        bool any = false;
        for (int p = planEasy; p <= planHard; ++p) {
            // A plan's own Weight line goes before the one above all plans. If the reader took a
            // Weight of 1 before the plans and the hard plan gives 2, easy and medium fall back to
            // the reader's line and only hard is mentioned.
            const int k = first[size_t(p)][0] >= 0 ? first[size_t(p)][0] : before;
            // Neither the plan nor the part before the plans gives this unit a Weight, yet the
            // saved one will apply to that plan as well.
            if (k < 0) {
                from[size_t(p)] = -1;
                any = true;
                continue;
            }
            const KeyLine &key = m_shape.keys[size_t(k)];
            // The reader's own line has its own finding.
            if (key.line != line &&
                !sameValue(m_text.constData() + key.valueAt, key.valueEnd - key.valueAt, saved)) {
                // Stored one higher than the index, since 0 already means that the plan needs no
                // mention; the text below takes the 1 off again.
                from[size_t(p)] = k + 1;
                any = true;
            }
        }
        if (!any)
            return;
        // Placed at the line the reader took the Weight from. The other plans' Weight lines are
        // leftovers and get their own findings from unusedLine.
        add(
            FindingKind::Changed, line,
            [&] {
                QStringList plans;
                for (int p = planEasy; p <= planHard; ++p) {
                    if (from[size_t(p)] < 0) {
                        plans << QCoreApplication::translate("ProfileFindings", "%1 (none given)")
                                     .arg(planText(p));
                    } else if (from[size_t(p)] > 0) {
                        const KeyLine &key = m_shape.keys[size_t(from[size_t(p)] - 1)];
                        plans << QCoreApplication::translate("ProfileFindings",
                                                             "%1 (line %2 gives %3)")
                                     .arg(planText(p))
                                     .arg(key.line)
                                     .arg(quoted(valueOf(key)));
                    }
                }
                return QCoreApplication::translate(
                           "ProfileFindings",
                           "%1: the save keeps one Weight for every plan, so %2 also for %3")
                    .arg(quote(line), fromCp1252(saved), joined(plans));
            },
            saved);
    }

    // A Weight or Limit line the reader took nothing from for a unit the
    // save writes.
    void unusedLine(const KeyLine &key)
    {
        // Puts the quoted line before the reason. The reason is worked out only when texts are
        // kept, so it may be costly; the saved text is empty because nothing replaces the line.
        auto notKept = [&](const auto &why) {
            add(FindingKind::NotKept, key.line,
                [&] { return quote(key.line) + QStringLiteral(": ") + why(); }, {});
        };
        const int g = groupOf(key);
        // The catalogue comes first: a unit whose name is also a category word has a group and is
        // treated as a unit, not as a category.
        if (g < 0) {
            const QByteArray name = upperCase(m_text.mid(key.nameAt, key.nameEnd - key.nameAt));
            if (name.isEmpty())
                notKept(
                    [] { return QCoreApplication::translate("ProfileFindings", "no unit named"); });
            else if (isCategoryWord(name) || isSide(name))
                notKept([&] {
                    return key.limit
                               ? QCoreApplication::translate("ProfileFindings",
                                                             "a category limit, which the save "
                                                             "does not keep")
                               : QCoreApplication::translate("ProfileFindings",
                                                             "a category weight, which the save "
                                                             "does not keep");
                });
            else
                notKept([] {
                    return QCoreApplication::translate("ProfileFindings",
                                                       "no unit of this name in the catalogue");
                });
            return;
        }
        // No unit of this name is saved, so the first one has to supply the reason. If it is
        // included, its TEDClass must be without a section, since otherwise it would have been
        // written.
        const int unit = m_written[size_t(g)];
        if (unit == 0) {
            const UnitRecord &first = m_read.Units[size_t(m_groups.firstUnit(g))];
            notKept([&] {
                return !first.Include
                           ? QCoreApplication::translate("ProfileFindings",
                                                         "the unit is left out of the build set")
                           : QCoreApplication::translate(
                                 "ProfileFindings",
                                 "its TEDClass '%1' is in no section of the profile")
                                 .arg(quoted(first.TEDClass));
            });
            return;
        }
        // The line that the reader did take the same kind of value from for this unit, or 0 when
        // there was none.
        auto from = [&] { return lineOfKey(unit, !key.limit); };
        // Either another line supplied the one Weight that is saved, or none did. The second case
        // can arise because KeyLines also accepts tabs and several blanks between the key word and
        // the name.
        if (!key.limit) {
            notKept([&] {
                return from() > 0 ? QCoreApplication::translate("ProfileFindings",
                                                                "the save keeps one Weight for "
                                                                "every plan, from line %1")
                                        .arg(from())
                                  : QCoreApplication::translate("ProfileFindings",
                                                                "the reader takes a Weight only "
                                                                "from \"Weight\", one blank and "
                                                                "the name");
            });
            return;
        }
        // Cannot be -1: the constructor stored this very key, or an earlier one of the same group,
        // plan and key word.
        const int firstKey = m_first[size_t(g)][size_t(key.plan)][1];
        const KeyLine &first = m_shape.keys[size_t(firstKey)];
        // A line holds at most one key, so comparing line numbers is enough to tell whether this
        // is the first.
        if (first.line != key.line) {
            notKept([&] {
                return key.plan == noPlan
                           ? QCoreApplication::translate(
                                 "ProfileFindings", "a second Limit line for this unit before any "
                                                    "plan (the first is line %1)")
                                 .arg(first.line)
                           : QCoreApplication::translate(
                                 "ProfileFindings", "a second Limit line for this unit in %1 (the "
                                                    "first is line %2)")
                                 .arg(planText(key.plan))
                                 .arg(first.line);
            });
            return;
        }
        // Reached only by the first such line before the plans, since repeated ones have returned
        // above.
        if (key.plan == noPlan) {
            notKept([&] {
                return from() > 0 ? QCoreApplication::translate("ProfileFindings",
                                                                "a Limit before any plan line; the "
                                                                "save writes this unit's Limits "
                                                                "from line %1")
                                        .arg(from())
                                  : QCoreApplication::translate("ProfileFindings",
                                                                "a Limit before any plan line, "
                                                                "which the reader does not take");
            });
            return;
        }
        // The first line of the unit in a plan: the save writes that plan's
        // count in its place.
        const double count = savedCount(m_read.Units[size_t(unit)], key.plan);
        // When the plan's count equals the number on the line, there is no finding: the save gives
        // the same value again although the reader did not take it from here.
        if (!sameCount(m_text.constData() + key.valueAt, key.valueEnd - key.valueAt, count)) {
            const QByteArray saved = m_out.keepsTexts() ? planCountText(count) : QByteArray();
            add(
                FindingKind::Changed, key.line,
                [&] {
                    return quote(key.line) + QStringLiteral(": ") + savedAs(false, key.plan, saved);
                },
                saved);
        }
    }

    const Definitions &m_read;
    const QByteArray &m_text;
    // Members are initialised in the order of declaration. m_text and m_lines must stay ahead of
    // m_shape and m_used, which are built from them.
    const Lines m_lines;
    KeyLines m_shape; // each key's group filled in once
    const UnitGroups m_groups;
    const ProfileLines &m_where;
    std::vector<char> m_used;   // per line: the reader took a written unit's value from it
    std::vector<char> m_named;  // per group: a key line names it
    std::vector<int> m_written; // per group: the unit the save writes, 0
    // By group, plan and key word (0 Weight, 1 Limit): the index into m_shape.keys of the first
    // such line, or -1.
    std::vector<std::array<std::array<int, 2>, 4>> m_first;
    QSet<QByteArray> m_sides;
    FindingList m_out;
};

// The other tool's profile: one section per unit, matched by whole name.
void sectionFindings(const Definitions &read, const QByteArray &text, FindingList &out)
{
    std::vector<QByteArray> sections;
    sections.reserve(size_t(read.unitCount()));
    // A section's name is the UnitName with ";" after it. The order of this list fixes where each
    // unit's values end up in the result.
    for (int i = 1; i <= read.unitCount(); ++i)
        sections.push_back(upperCase(read.Units[size_t(i)].UnitName) + ';');
    // Stands in for a key that is not there, so that an empty value can be told from a missing
    // one.
    static const QByteArray missing("\x01");
    const std::vector<QByteArray> values =
        iniValuesOf(text, sections, {"Weight", "Limit"}, missing);
    const float weightMax = float(read.OptionValues[optWeightMax]);
    const float limitMax = float(read.OptionValues[optLimitMax]);
    for (int i = 1; i <= read.unitCount(); ++i) {
        const UnitRecord &u = read.Units[size_t(i)];
        // Two values per unit in the order asked for: unit 3 has its Weight at 4 and its Limit at
        // 5.
        const QByteArray &weight = values[size_t(i - 1) * 2];
        const QByteArray &limit = values[size_t(i - 1) * 2 + 1];
        // A unit counts as absent only when both keys are missing, and that matters only if the
        // save writes it. With one key present, just that one is checked below.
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

// A kind as the summary line names it; the same words as findingKindName.
QString findingKindText(FindingKind kind)
{
    // Has no default, so that a compiler can warn when a new kind is added without a word for it.
    switch (kind) {
    case FindingKind::NotKept:
        return QCoreApplication::translate("ProfileFindings", "not-kept");
    case FindingKind::Changed:
        return QCoreApplication::translate("ProfileFindings", "changed");
    case FindingKind::Misread:
        return QCoreApplication::translate("ProfileFindings", "misread");
    case FindingKind::Absent:
        return QCoreApplication::translate("ProfileFindings", "absent");
    case FindingKind::Clamped:
        return QCoreApplication::translate("ProfileFindings", "clamped");
    case FindingKind::Duplicate:
        return QCoreApplication::translate("ProfileFindings", "duplicate");
    case FindingKind::NotAProfile:
        return QCoreApplication::translate("ProfileFindings", "not-a-profile");
    }
    return QString();
}

} // namespace

QString findingKindName(FindingKind kind)
{
    // Fixed words, not translated as in findingKindText, so they are the same in every language.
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
    case FindingKind::NotAProfile:
        return QStringLiteral("not-a-profile");
    }
    return QString();
}

std::vector<ProfileFinding> aiTextFindings(const Definitions &read, const ProfileRecord &record)
{
    // Without the recorded names no line can be matched to a unit, and the check below would
    // dereference a null.
    if (!record.names)
        return {};
    // run() returns a reference into the temporary check, so the items are moved out within the
    // same statement.
    return AiTextCheck(read, record, true).run().take();
}

std::vector<ProfileFinding> tessaryFindings(const Definitions &read, const ProfileRecord &record)
{
    FindingList out;
    // The temporary UnitNames lives until this call ends, which is as long as the reference inside
    // UnitGroups is needed.
    duplicateUnits(read, UnitGroups(UnitNames(unitNamesOf(read), upperCaseTable())), out);
    sectionFindings(read, record.text, out);
    return out.take();
}

std::array<int, findingKindCount>
recordedFindingCounts(const Definitions &read, ProfileFormat format, const ProfileRecord &record)
{
    std::array<int, findingKindCount> counts{};
    // Only the AI text can be counted without building texts; another format makes its full list
    // and has it counted. An AI text without recorded names leaves these counts at 0.
    if (format != ProfileFormat::AiText)
        counts = countFindings(profileFormatRow(format).findings(read, record));
    else if (record.names)
        counts = AiTextCheck(read, record, false).run().counts();
    // recordedFindings adds the same kind under the same test. The two must change together, or
    // the counts would no longer match the list.
    if (holdsNoProfileLine(record.text))
        ++counts[size_t(FindingKind::NotAProfile)];
    return counts;
}

std::vector<ProfileFinding> recordedFindings(const Definitions &read, ProfileFormat format,
                                             const ProfileRecord &record, const QString &path)
{
    std::vector<ProfileFinding> found = profileFormatRow(format).findings(read, record);
    if (holdsNoProfileLine(record.text))
        found.push_back({FindingKind::NotAProfile, 0, notAProfileMessage(fileNameOf(path)), {}});
    std::stable_sort(found.begin(), found.end(),
                     [](const ProfileFinding &a, const ProfileFinding &b) {
                         return a.line != b.line ? a.line < b.line : a.kind < b.kind;
                     });
    return found;
}

Result profileFindings(const Definitions &defs, const QString &path, ProfileFormat format,
                       std::vector<ProfileFinding> *findings)
{
    // The reader runs on a copy; its result is what a save would write.
    Definitions read = defs;
    ProfileRecord record;
    SilentProgress progress;
    // A failed read is passed on and leaves the caller's list untouched.
    if (const Result loaded = readProfileRecorded(read, path, format, progress, &record); !loaded)
        return loaded;
    std::vector<ProfileFinding> found = recordedFindings(read, format, record, path);
    // A null pointer is allowed, for a caller that wants only the result of the read.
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
        findings.size() == 1
            ? QCoreApplication::translate("ProfileFindings", "1 finding:")
            : QCoreApplication::translate("ProfileFindings", "%1 findings:").arg(findings.size());
    // Lists every kind in the enum's order, including those with a count of 0, with a comma before
    // all but the first.
    for (int k = 0; k < findingKindCount; ++k)
        text += QStringLiteral("%1 %2 %3")
                    .arg(k == 0 ? QString() : QStringLiteral(","))
                    .arg(counts[size_t(k)])
                    .arg(findingKindText(FindingKind(k)));
    return text;
}

QString openFindingsMessage(const std::vector<ProfileFinding> &findings, const QString &fileName)
{
    const std::array<int, findingKindCount> counts = countFindings(findings);
    const int dropped = counts[size_t(FindingKind::NotKept)];
    const int changed = counts[size_t(FindingKind::Changed)];
    const int misread = counts[size_t(FindingKind::Misread)];
    // An empty text means there is nothing to warn of. Absent, clamped, duplicate and
    // not-a-profile findings do not bring up the message by themselves.
    if (dropped + changed + misread == 0)
        return QString();
    auto lines = [](int n) {
        return n == 1 ? QCoreApplication::translate("ProfileFindings", "1 line")
                      : QCoreApplication::translate("ProfileFindings", "%1 lines").arg(n);
    };
    // The three texts go in with one call, so a "%2" inside a file name is not taken for a place
    // to fill.
    QString text = QCoreApplication::translate("ProfileFindings",
                                               "Saving '%1' would drop %2 and change %3 of it.")
                       .arg(fileName, lines(dropped), lines(changed));
    if (misread > 0)
        text +=
            QLatin1Char(' ') +
            (misread == 1 ? QCoreApplication::translate("ProfileFindings",
                                                        "1 value was read from a line for another "
                                                        "unit or from inside a line.")
                          : QCoreApplication::translate("ProfileFindings",
                                                        "%1 values were read from lines for other "
                                                        "units or from inside lines.")
                                .arg(misread));
    // Takes the first match in the list as it comes, so the list must be sorted by line, as
    // recordedFindings leaves it, for this to be the earliest line.
    for (const ProfileFinding &f : findings) {
        if (f.kind == FindingKind::NotKept || f.kind == FindingKind::Changed ||
            f.kind == FindingKind::Misread) {
            // The finding's text goes in last: it quotes the file, and a percent sign with a digit
            // in it would otherwise be filled by a later arg.
            text += QStringLiteral("\n\n") +
                    QCoreApplication::translate("ProfileFindings", "The first, line %1: %2")
                        .arg(f.line)
                        .arg(f.text);
            break;
        }
    }
    text +=
        QStringLiteral("\n\n") +
        QCoreApplication::translate("ProfileFindings", "File > Check Profile... lists them all.");
    return text;
}
