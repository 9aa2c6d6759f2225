/*
 * Reads an AI profile, in either of two text layouts, and writes each unit's weight and limit into
 * the catalogue. The four public loaders differ only in source (path or device) and layout; they
 * fetch the whole text and meet in loadProfile. That function reads the build set first, then
 * gathers the values into arrays parallel to the unit names, and only then changes the catalogue.
 * A merge fills MergeUnits and FileAIName and leaves Units and the identity alone. For the AI text
 * layout, ProfileLookup scans an upper-cased copy once per keyword, testing all unit names at each
 * hit rather than searching the file per unit.
 */
#include "profiles/AIProfileReader.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/Progress.h"
#include "core/TextRules.h"
#include "profiles/BuildSet.h"
#include "profiles/NameTable.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// The blank belongs to the key, so a unit name is looked for directly at the hit plus the key's
// size. All three keys are in capitals because they are searched in upper-cased text.
const QByteArray kWeightKey("WEIGHT ");
const QByteArray kLimitKey("LIMIT ");
const QByteArray kPlanHard("PLAN HARD");

// The next occurrence of key at or after from, or -1 (a short key over a
// long text: memchr for its first byte beats a fresh search table per call).
qsizetype nextKey(const QByteArray &text, const QByteArray &key, qsizetype from)
{
    const char *d = text.constData();
    const qsizetype n = text.size(), k = key.size();
    while (from + k <= n) {
        // The count stops at the last place where the whole key still fits, so the comparison
        // below cannot run past the text. With 10 bytes, a 6-byte key and from 0, it covers
        // positions 0 to 4.
        const void *hit = std::memchr(d + from, key.at(0), size_t(n - k - from + 1));
        if (!hit)
            return -1;
        const qsizetype p = static_cast<const char *>(hit) - d;
        qsizetype j = 1;
        while (j < k && d[p + j] == key.at(j))
            ++j;
        if (j == k)
            return p;
        from = p + 1;
    }
    return -1;
}

enum class Kind { AIText, Tessary };

QByteArray fileNameFallback(const QString &path)
{
    return toCp1252(baseNameOf(fileNameOf(path)));
}

// Either layout sizes both vectors to the number of names, which lets loadProfile index them with
// unit number minus one.
struct ReadValues {
    std::vector<float> weights, limits; // per unit, 0-based
};

void tessaryValues(const QByteArray &content, const std::vector<QByteArray> &names,
                   ReadValues *values)
{
    std::vector<QByteArray> sections;
    sections.reserve(names.size());
    // A unit's section is its name in capitals plus a semicolon: "armcom" is asked for as
    // "ARMCOM;".
    for (const QByteArray &name : names)
        sections.push_back(upperCase(name) + ';');
    const std::vector<QByteArray> found = iniValuesOf(content, sections, {"Weight", "Limit"});
    const char separator = separatorByte(userDecimalSeparator());
    auto number = [separator](const QByteArray &text) {
        double v = 0;
        // Text that does not parse as a number counts as 0, the same value a unit without a line
        // gets in the other layout.
        return userNumber(text.constData(), text.size(), separator, &v) ? toSingle(v) : 0.0f;
    };
    values->weights.resize(names.size());
    values->limits.resize(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        // The result holds two values per section, in the order the keys were passed: unit k has
        // its weight at 2k and its limit at 2k + 1.
        values->weights[k] = number(found[2 * k]);
        values->limits[k] = number(found[2 * k + 1]);
    }
}

Result loadProfile(Definitions &defs, const QByteArray &content, const QString &path, bool merge,
                   Kind kind, Progress &progress)
{
    // The build-set file is read before anything changes, so a failure
    // leaves the catalogue as it was.
    QByteArray buildSet;
    bool haveBuildSet = false;
    if (!merge) {
        const Result read = readBuildSet(path, &buildSet, &haveBuildSet);
        if (!read)
            return read;
    }

    const int n = defs.unitCount();
    std::vector<QByteArray> names;
    names.reserve(size_t(n));
    // Units are numbered from 1, while names and everything derived from them start at 0, so unit
    // i is entry i - 1.
    for (int i = 1; i <= n; ++i)
        names.push_back(defs.Units[i].UnitName);
    ReadValues values;
    std::unique_ptr<UnitNames> nameTable;
    if (kind == Kind::AIText) {
        nameTable = std::make_unique<UnitNames>(names, upperCaseTable());
        ProfileLookup(content).find(names, *nameTable, &values.weights, &values.limits);
    } else {
        tessaryValues(content, names, &values);
    }

    if (merge) {
        defs.MergeUnits = defs.Units; // copies of all nine properties
    } else if (haveBuildSet) {
        // The build set looks names up trimmed: the table serves it when
        // trimming changes no name.
        if (nameTable && nameTable->trimmed)
            applyBuildSet(defs, buildSet, nameTable->table, nameTable->groupOf);
        else
            applyBuildSet(defs, buildSet);
    }
    std::vector<UnitRecord> &table = merge ? defs.MergeUnits : defs.Units;
    progress.setMaximum(n);
    const float weightMax = float(defs.OptionValues[optWeightMax]);
    const float limitMax = float(defs.OptionValues[optLimitMax]);
    for (int i = 1; i <= n; ++i) {
        UnitRecord &u = table[size_t(i)];
        u.Weight = values.weights[size_t(i - 1)];
        // Only the upper bound is enforced here; a value below it is stored as read.
        if (u.Weight > weightMax)
            u.Weight = weightMax;
        u.Limit = values.limits[size_t(i - 1)];
        if (u.Limit > limitMax)
            u.Limit = limitMax;
        // Whole percent, so the bar is redrawn at four marks instead of for every unit. With 200
        // units, both 40 and 41 give 20 and redraw; with 3 units the values are 33, 66 and 100, so
        // only the last does. With no units the loop is not entered and nothing is divided by
        // zero.
        const double p = std::floor(double(i) / double(n) * 100.0);
        if (p == 20 || p == 50 || p == 90 || p == 100) {
            progress.setValue(i);
            progress.repaint();
        }
    }

    const QByteArray nameField = headerField(content, "Name:");
    // The field can span several lines when its closing "//" stands on a later one. A merge or a
    // Tessary file joins those lines; a plain AI text load keeps just the first.
    if (merge || kind == Kind::Tessary)
        defs.FileAIName = trimBlanks(withoutLineBreaks(nameField));
    else
        defs.FileAIName = trimBlanks(nameField.left(lineEndAt(nameField, 0)));
    if (defs.FileAIName.isEmpty())
        defs.FileAIName = fileNameFallback(path);
    if (merge)
        return Result::success();

    const QByteArray authField = headerField(content, "Auth:");
    QByteArray author = kind == Kind::Tessary ? trimBlanks(withoutLineBreaks(authField))
                                              : trimBlanks(authField.left(lineEndAt(authField, 0)));
    if (author.isEmpty())
        author = "N/A";
    // A FileAIName of "Core AI" gives the name "Core" and the caption "Core AI"; taking "AI" out
    // first keeps the caption from ending in it twice.
    defs.identity.name = trimBlanks(QByteArray(defs.FileAIName).replace("AI", ""));
    defs.identity.caption = defs.identity.name + " AI";
    defs.identity.author = author;
    return Result::success();
}

void startStatus(Progress &progress, const QString &path)
{
    progress.setStatus(QStringLiteral("Processing... '") + fileNameOf(path) + QStringLiteral("'"));
    progress.setValue(0);
    progress.repaint();
}

Result loadFromDevice(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                      Kind kind, Progress &progress)
{
    startStatus(progress, path);
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return Result::failure(QStringLiteral("Could not open '%1': %2.")
                                   .arg(displayPath(path), device.errorString()));
    QByteArray content;
    if (const Result read = readWhole(device, path, &content); !read)
        return read;
    return loadProfile(defs, content, path, merge, kind, progress);
}

Result loadFromFile(Definitions &defs, const QString &path, bool merge, Kind kind,
                    Progress &progress)
{
    startStatus(progress, path);
    QByteArray content;
    const Result read = readWholeFile(path, &content);
    if (!read)
        return read;
    return loadProfile(defs, content, path, merge, kind, progress);
}

} // namespace

// Parses what follows the keyword and name on the line holding pos, which must lie within the
// text. For "LIMIT ARMCOM 5" at 0 with keyLength 12, the parser gets " 5".
float lineNumberAt(const QByteArray &upper, qsizetype pos, qsizetype keyLength, char separator)
{
    // lineEndAt(upper, pos), without its call per unit.
    const char *d = upper.constData();
    const void *lf = std::memchr(d + pos, '\n', size_t(upper.size() - pos));
    qsizetype end = upper.size();
    if (lf) {
        end = static_cast<const char *>(lf) - d;
        if (end > pos && d[end - 1] == '\r')
            --end;
    }
    // Clamped to the line end, so a key that reaches the end or beyond leaves an empty rest, not a
    // negative length or digits from the next line.
    const qsizetype restAt = std::min(pos + keyLength, end);
    return lineNumber(upper.constData() + restAt, end - restAt, separator);
}

ProfileLookup::ProfileLookup(const QByteArray &fileText) : m_upper(upperCase(fileText)) {}

// Works in groups: units with the same groupOf entry share one found position. The passes only
// record where lines start; numbers are parsed at the end, once per unit. A unit with no matching
// line keeps 0.
void ProfileLookup::find(const std::vector<QByteArray> &unitNames, const UnitNames &table,
                         std::vector<float> *weights, std::vector<float> *limits) const
{
    const NameTable &trie = table.table;
    const std::vector<int> &groupOf = table.groupOf;
    const std::vector<char> &inCapitals = table.inCapitals;
    const size_t groups = size_t(trie.groups());
    std::vector<qsizetype> weightAt(groups, -1), limitAfterHard(groups, -1), limitAny(groups, -1);

    const char *text = m_upper.constData();
    const qsizetype size = m_upper.size();
    // Counts the groups still without a line, so the scan can stop early. Only the first hit is
    // stored, which makes the earliest WEIGHT line in the file win.
    size_t open = groups;
    for (qsizetype p = nextKey(m_upper, kWeightKey, 0); p >= 0 && open > 0;
         p = nextKey(m_upper, kWeightKey, p + 1)) {
        trie.walk(text, p + kWeightKey.size(), size, [&](int g) {
            if (weightAt[size_t(g)] < 0) {
                weightAt[size_t(g)] = p;
                --open;
            }
        });
    }
    // Without a hard plan h is 0: the next pass then covers the whole file, and the later pass
    // over lines before h finds nothing to do.
    const qsizetype h = std::max<qsizetype>(0, nextKey(m_upper, kPlanHard, 0));
    open = groups;
    for (qsizetype p = nextKey(m_upper, kLimitKey, h); p >= 0 && open > 0;
         p = nextKey(m_upper, kLimitKey, p + 1)) {
        trie.walk(text, p + kLimitKey.size(), size, [&](int g) {
            if (limitAfterHard[size_t(g)] < 0) {
                limitAfterHard[size_t(g)] = p;
                --open;
            }
        });
    }
    // The lines before the hard plan matter only for a name in capitals that
    // the hard plan lacks: most files need no second pass.
    // A table of just those names lets the other lines' names pass unprobed.
    auto isMissing = [&](size_t k) {
        return limitAfterHard[size_t(groupOf[k])] < 0 && inCapitals[k];
    };
    size_t missingCount = 0;
    for (size_t k = 0; k < unitNames.size(); ++k)
        missingCount += isMissing(k) ? 1 : 0;
    NameTable missing(missingCount);
    std::vector<int> wanted; // per group of that table: the group of the large one
    for (size_t k = 0; k < unitNames.size(); ++k)
        if (isMissing(k) && missing.add(unitNames[k]) == int(wanted.size()))
            wanted.push_back(groupOf[k]);
    open = wanted.size();
    // Stops at h because the lines from there on were already searched for these names.
    for (qsizetype p = nextKey(m_upper, kLimitKey, 0); p >= 0 && p < h && open > 0;
         p = nextKey(m_upper, kLimitKey, p + 1)) {
        missing.walk(text, p + kLimitKey.size(), size, [&](int w) {
            const size_t g = size_t(wanted[size_t(w)]);
            if (limitAny[g] < 0) {
                limitAny[g] = p;
                --open;
            }
        });
    }

    const char separator = separatorByte(userDecimalSeparator());
    weights->assign(unitNames.size(), 0.0f);
    limits->assign(unitNames.size(), 0.0f);
    for (size_t k = 0; k < unitNames.size(); ++k) {
        const size_t g = size_t(groupOf[k]);
        const qsizetype nameLength = unitNames[k].size();
        if (weightAt[g] >= 0)
            (*weights)[k] =
                lineNumberAt(m_upper, weightAt[g], kWeightKey.size() + nameLength, separator);
        qsizetype p = limitAfterHard[g];
        // Before the hard plan only a name without small letters is found.
        if (p < 0 && inCapitals[k])
            p = limitAny[g];
        if (p >= 0)
            (*limits)[k] = lineNumberAt(m_upper, p, kLimitKey.size() + nameLength, separator);
    }
}

// Returns the raw text between the key's colon and the next "//", or up to the line end when no
// "//" follows. For "Name: Core AI // x" that is " Core AI ", blanks included; callers trim it. A
// missing key gives an empty array, which loadProfile replaces with a fallback. The key is matched
// case-sensitively.
QByteArray headerField(const QByteArray &content, const QByteArray &key)
{
    const qsizetype p = content.indexOf(key);
    if (p < 0)
        return QByteArray();
    const qsizetype s = content.indexOf(':', p);
    if (s < 0)
        return QByteArray();
    static const QByteArray slashes("//");
    const qsizetype e = nextKey(content, slashes, s);
    const qsizetype end = e >= 0 ? e : lineEndAt(content, s + 1);
    return content.mid(s + 1, end - s - 1);
}

Result loadAiProfile(Definitions &defs, const QString &path, bool merge, Progress &progress)
{
    return loadFromFile(defs, path, merge, Kind::AIText, progress);
}

// The content comes from the device, yet path still matters: it appears in the status and error
// texts, locates the build set on a non-merge load, and supplies the name when the header has
// none.
Result loadAiProfile(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                     Progress &progress)
{
    return loadFromDevice(defs, device, path, merge, Kind::AIText, progress);
}

Result loadTessaryProfile(Definitions &defs, const QString &path, bool merge, Progress &progress)
{
    return loadFromFile(defs, path, merge, Kind::Tessary, progress);
}

Result loadTessaryProfile(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                          Progress &progress)
{
    return loadFromDevice(defs, device, path, merge, Kind::Tessary, progress);
}
