#include "profiles/AIProfileReader.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/TextRules.h"
#include "import/TextLookups.h"
#include "profiles/BuildSet.h"

#include <QFile>
#include <QFileInfo>
#include <cfloat>
#include <cstdlib>
#include <unordered_map>

namespace {

const QByteArray kWeightKey("WEIGHT ");
const QByteArray kLimitKey("LIMIT ");
const QByteArray kPlanHard("PLAN HARD");

// A double as a Single; values beyond its range saturate.
float toSingle(double value)
{
    if (value > double(FLT_MAX))
        return FLT_MAX;
    if (value < -double(FLT_MAX))
        return -FLT_MAX;
    return float(value);
}

float numberAt(const QByteArray &upper, qsizetype pos, qsizetype keyLength)
{
    const qsizetype end = lineEndAt(upper, pos);
    const QByteArray line = upper.mid(pos, end - pos);
    return lineNumber(line.mid(std::min(keyLength, line.size())));
}

// A trie of the upper-cased unit names, walked along the text after every
// "WEIGHT " and "LIMIT ": each name's first line is found in one pass.
class NameTrie {
public:
    int add(const QByteArray &name) // the name's group (names equal in upper case share one)
    {
        int node = 0;
        for (char c : name) {
            const std::uint64_t edge = (std::uint64_t(node) << 8) | uchar(c);
            auto it = m_edges.find(edge);
            if (it == m_edges.end()) {
                it = m_edges.emplace(edge, int(m_group.size())).first;
                m_group.push_back(-1);
            }
            node = it->second;
        }
        if (m_group[size_t(node)] < 0)
            m_group[size_t(node)] = m_groups++;
        return m_group[size_t(node)];
    }
    int groups() const { return m_groups; }

    // Calls hit(group) for every name that starts at text[from].
    template <typename Hit>
    void walk(const QByteArray &text, qsizetype from, Hit hit) const
    {
        int node = 0;
        if (m_group[0] >= 0)
            hit(m_group[0]);
        for (qsizetype i = from; i < text.size(); ++i) {
            const auto it = m_edges.find((std::uint64_t(node) << 8) | uchar(text.at(i)));
            if (it == m_edges.end())
                return;
            node = it->second;
            if (m_group[size_t(node)] >= 0)
                hit(m_group[size_t(node)]);
        }
    }

private:
    std::unordered_map<std::uint64_t, int> m_edges;
    std::vector<int> m_group{-1}; // per node; node 0 is the root
    int m_groups = 0;
};

enum class Kind { AIText, Tessary };

QByteArray fileNameFallback(const QString &path)
{
    return toCp1252(baseNameOf(FileNameOf(path)));
}

struct ReadValues {
    std::vector<float> weights, limits; // per unit, 0-based
};

void tessaryValues(const QByteArray &content, const std::vector<QByteArray> &names,
                   ReadValues *values)
{
    const IniIndex index(content);
    auto number = [](const QByteArray &text) {
        double v = 0;
        return parseUserNumber(text, &v) ? toSingle(v) : 0.0f;
    };
    values->weights.resize(names.size());
    values->limits.resize(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        const QByteArray section = upperCase(names[k]) + ';';
        values->weights[k] = number(index.value(section, "Weight", "0"));
        values->limits[k] = number(index.value(section, "Limit", "0"));
    }
}

FileResult loadProfile(Definitions &defs, const QByteArray &content, const QString &path,
                       bool merge, Kind kind, Progress &progress)
{
    // The build-set file is read before anything changes, so a failure
    // leaves the catalogue as it was.
    QByteArray buildSet;
    bool haveBuildSet = false;
    if (!merge) {
        const FileResult read = readBuildSet(path, &buildSet, &haveBuildSet);
        if (!read)
            return read;
    }

    const int n = defs.unitCount();
    std::vector<QByteArray> names;
    names.reserve(size_t(n));
    for (int i = 1; i <= n; ++i)
        names.push_back(defs.Units[i].UnitName);
    ReadValues values;
    if (kind == Kind::AIText)
        ProfileLookup(content).find(names, &values.weights, &values.limits);
    else
        tessaryValues(content, names, &values);

    if (merge) {
        defs.MergeUnits = defs.Units; // copies of all nine properties
    } else if (haveBuildSet) {
        applyBuildSet(defs, buildSet);
    }
    std::vector<qnUnit> &table = merge ? defs.MergeUnits : defs.Units;
    progress.setMaximum(n);
    const float weightMax = float(defs.OptionValues[optWeightMax]);
    const float limitMax = float(defs.OptionValues[optLimitMax]);
    for (int i = 1; i <= n; ++i) {
        qnUnit &u = table[size_t(i)];
        u.Weight = values.weights[size_t(i - 1)];
        if (u.Weight > weightMax)
            u.Weight = weightMax;
        u.Limit = values.limits[size_t(i - 1)];
        if (u.Limit > limitMax)
            u.Limit = limitMax;
        const double p = std::floor(double(i) / double(n) * 100.0);
        if (p == 20 || p == 50 || p == 90 || p == 100) {
            progress.setValue(i);
            progress.repaint();
        }
    }

    const QByteArray nameField = headerField(content, "Name:");
    if (merge || kind == Kind::Tessary)
        defs.FileAIName = trimmedBlanks(withoutLineBreaks(nameField));
    else
        defs.FileAIName = trimmedBlanks(nameField.left(lineEndAt(nameField, 0)));
    if (defs.FileAIName.isEmpty())
        defs.FileAIName = fileNameFallback(path);
    if (merge)
        return FileResult::success();

    const QByteArray authField = headerField(content, "Auth:");
    QByteArray author = kind == Kind::Tessary ? trimmedBlanks(withoutLineBreaks(authField))
                                              : trimmedBlanks(authField.left(lineEndAt(authField, 0)));
    if (author.isEmpty())
        author = "N/A";
    defs.txtAIname = trimmedBlanks(QByteArray(defs.FileAIName).replace("AI", ""));
    defs.lblAIName = defs.txtAIname + " AI";
    defs.txtAuthor = author;
    return FileResult::success();
}

void startStatus(Progress &progress, const QString &path)
{
    progress.setStatus(QStringLiteral("Processing... '") + FileNameOf(path) + QStringLiteral("'"));
    progress.setValue(0);
    progress.repaint();
}

FileResult loadFromDevice(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                          Kind kind, Progress &progress)
{
    startStatus(progress, path);
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return FileResult::failure(QStringLiteral("Could not open '%1': %2.")
                                       .arg(displayPath(path), device.errorString()));
    QByteArray content;
    QString reason;
    if (!readWhole(device, &content, &reason))
        return FileResult::failure(
            QStringLiteral("Could not read '%1': %2.").arg(displayPath(path), reason));
    return loadProfile(defs, content, path, merge, kind, progress);
}

FileResult loadFromFile(Definitions &defs, const QString &path, bool merge, Kind kind,
                        Progress &progress)
{
    startStatus(progress, path);
    QByteArray content;
    const FileResult read = readWholeFile(path, &content);
    if (!read)
        return read;
    return loadProfile(defs, content, path, merge, kind, progress);
}

} // namespace

QByteArray NumericPart(const QByteArray &text)
{
    QByteArray digits;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits.append(c);
    return digits.isEmpty() ? QByteArray("0") : digits;
}

float lineNumber(const QByteArray &rest)
{
    const QByteArray trimmed = trimmedBlanks(rest);
    double value = 0;
    if (parseUserNumber(trimmed, &value))
        return toSingle(value);
    return toSingle(std::strtod(NumericPart(trimmed).constData(), nullptr));
}

float GetWeightValue(const QByteArray &unitName, const QByteArray &fileText)
{
    const QByteArray upper = upperCase(fileText);
    const QByteArray key = kWeightKey + upperCase(unitName);
    const qsizetype p = upper.indexOf(key);
    return p < 0 ? 0.0f : numberAt(upper, p, key.size());
}

float GetLimitValue(const QByteArray &unitName, const QByteArray &fileText)
{
    const QByteArray upper = upperCase(fileText);
    const qsizetype h = std::max<qsizetype>(0, upper.indexOf(kPlanHard));
    const QByteArray key = kLimitKey + upperCase(unitName);
    qsizetype p = upper.indexOf(key, h);
    if (p < 0)
        p = upper.indexOf(kLimitKey + unitName);
    return p < 0 ? 0.0f : numberAt(upper, p, key.size());
}

ProfileLookup::ProfileLookup(const QByteArray &fileText) : m_upper(upperCase(fileText)) {}

void ProfileLookup::find(const std::vector<QByteArray> &unitNames, std::vector<float> *weights,
                         std::vector<float> *limits) const
{
    NameTrie trie;
    std::vector<int> groupOf;
    std::vector<QByteArray> upperNames;
    groupOf.reserve(unitNames.size());
    upperNames.reserve(unitNames.size());
    for (const QByteArray &name : unitNames) {
        upperNames.push_back(upperCase(name));
        groupOf.push_back(trie.add(upperNames.back()));
    }
    const size_t groups = size_t(trie.groups());
    std::vector<qsizetype> weightAt(groups, -1), limitAfterHard(groups, -1), limitAny(groups, -1);

    size_t open = groups;
    for (qsizetype p = m_upper.indexOf(kWeightKey); p >= 0 && open > 0;
         p = m_upper.indexOf(kWeightKey, p + 1)) {
        trie.walk(m_upper, p + kWeightKey.size(), [&](int g) {
            if (weightAt[size_t(g)] < 0) {
                weightAt[size_t(g)] = p;
                --open;
            }
        });
    }
    const qsizetype h = std::max<qsizetype>(0, m_upper.indexOf(kPlanHard));
    open = groups;
    for (qsizetype p = m_upper.indexOf(kLimitKey); p >= 0 && open > 0;
         p = m_upper.indexOf(kLimitKey, p + 1)) {
        trie.walk(m_upper, p + kLimitKey.size(), [&](int g) {
            if (limitAny[size_t(g)] < 0)
                limitAny[size_t(g)] = p;
            if (p >= h && limitAfterHard[size_t(g)] < 0) {
                limitAfterHard[size_t(g)] = p;
                --open;
            }
        });
    }

    weights->assign(unitNames.size(), 0.0f);
    limits->assign(unitNames.size(), 0.0f);
    for (size_t k = 0; k < unitNames.size(); ++k) {
        const size_t g = size_t(groupOf[k]);
        const qsizetype nameLength = upperNames[k].size();
        if (weightAt[g] >= 0)
            (*weights)[k] = numberAt(m_upper, weightAt[g], kWeightKey.size() + nameLength);
        qsizetype p = limitAfterHard[g];
        // Before the hard plan only a name without small letters is found.
        if (p < 0 && upperNames[k] == unitNames[k])
            p = limitAny[g];
        if (p >= 0)
            (*limits)[k] = numberAt(m_upper, p, kLimitKey.size() + nameLength);
    }
}

QByteArray headerField(const QByteArray &content, const QByteArray &key)
{
    const qsizetype p = content.indexOf(key);
    if (p < 0)
        return QByteArray();
    const qsizetype s = content.indexOf(':', p);
    if (s < 0)
        return QByteArray();
    const qsizetype e = content.indexOf("//", s);
    const qsizetype end = e >= 0 ? e : lineEndAt(content, s + 1);
    return content.mid(s + 1, end - s - 1);
}

FileResult LoadAIFile(Definitions &defs, const QString &path, bool merge, Progress &progress)
{
    return loadFromFile(defs, path, merge, Kind::AIText, progress);
}

FileResult LoadAIFile(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                      Progress &progress)
{
    return loadFromDevice(defs, device, path, merge, Kind::AIText, progress);
}

FileResult LoadTessaryFile(Definitions &defs, const QString &path, bool merge, Progress &progress)
{
    return loadFromFile(defs, path, merge, Kind::Tessary, progress);
}

FileResult LoadTessaryFile(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                           Progress &progress)
{
    return loadFromDevice(defs, device, path, merge, Kind::Tessary, progress);
}
