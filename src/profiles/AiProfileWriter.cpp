#include "profiles/AiProfileWriter.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/Progress.h"
#include "core/TextRules.h"
#include "core/Version.h"
#include "profiles/BuildSet.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

const ProfileSection kSections[profileSectionCount] = {
    {"/ Workers /", {"CNSTR", nullptr}}, {"/ Commanders /", {"COMMANDER", nullptr}},
    {"/ Aircraft /", {"VTOL", nullptr}}, {"/ Tanks /", {"TANK", nullptr}},
    {"/ Kbots /", {"KBOT", nullptr}},    {"/ Ships, Sub, and Water-Units /", {"SHIP", "WATER"}},
    {"/ Defense /", {"FORT", nullptr}},  {"/ Resources /", {"ENERGY", "METAL"}},
    {"/ Plants /", {"PLANT", nullptr}},  {"/ Specialized Units /", {"SPECIAL", nullptr}},
};

const QByteArray kCrLf("\r\n");

void step(Progress *progress, int value)
{
    if (!progress)
        return;
    progress->setValue(value);
    progress->repaint();
}

// The profile's body is written in proper case (properCase): every piece
// of it starts a word, so each is cased on its own, the names once.
void properCaseInPlace(char *text, qsizetype length)
{
    properCaseInto(text, length, text);
}

// The digits of a whole plan count, as planCountText writes it; false for a
// count it leaves to the general conversion.
bool wholeCountText(double count, char *out, int *length)
{
    count += 0.0; // a negative zero is 0
    if (!(std::fabs(count) < 1e15) || count != std::floor(count))
        return false;
    auto whole = static_cast<long long>(count);
    char digits[24];
    int n = 0;
    const bool negative = whole < 0;
    unsigned long long rest = negative ? 0ull - static_cast<unsigned long long>(whole)
                                       : static_cast<unsigned long long>(whole);
    do {
        digits[n++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest);
    int at = 0;
    if (negative)
        out[at++] = '-';
    while (n)
        out[at++] = digits[--n];
    *length = at;
    return true;
}

// The body written straight into one buffer, grown only when an entry would
// not fit; the size is right for most profiles from the start.
class BodyWriter {
public:
    explicit BodyWriter(qsizetype expected) : m_text(expected, Qt::Uninitialized) {}
    void room(qsizetype bytes)
    {
        if (m_size + bytes > m_text.size())
            m_text.resize(std::max(m_text.size() * 2, m_size + bytes));
    }
    // Appends without checking: room() was asked first.
    void put(const char *bytes, qsizetype length)
    {
        std::memcpy(m_text.data() + m_size, bytes, size_t(length));
        m_size += length;
    }
    void put(const QByteArray &bytes) { put(bytes.constData(), bytes.size()); }
    void put(char c) { m_text.data()[m_size++] = c; }
    char *end() { return m_text.data() + m_size; }
    void grew(qsizetype length) { m_size += length; }
    QByteArray take()
    {
        m_text.resize(m_size);
        return std::move(m_text);
    }

private:
    QByteArray m_text;
    qsizetype m_size = 0;
};

} // namespace

int profileSectionOf(const QByteArray &tedClass)
{
    // Called per unit by the writer and the findings: the length rules out
    // most classes without comparing a byte.
    static const auto lengths = [] {
        std::array<std::array<qsizetype, 2>, profileSectionCount> l{};
        for (int s = 0; s < profileSectionCount; ++s)
            for (int k = 0; k < 2; ++k)
                l[size_t(s)][size_t(k)] =
                    kSections[s].classes[k] ? qsizetype(std::strlen(kSections[s].classes[k])) : -1;
        return l;
    }();
    const qsizetype length = tedClass.size();
    for (int s = 0; s < profileSectionCount; ++s)
        for (int k = 0; k < 2; ++k)
            if (lengths[size_t(s)][size_t(k)] == length &&
                std::memcmp(tedClass.constData(), kSections[s].classes[k], size_t(length)) == 0)
                return s;
    return -1;
}

const char *profileSectionHeading(int section)
{
    return section >= 0 && section < profileSectionCount ? kSections[section].heading : "";
}

QByteArray planCountText(double count)
{
    char digits[24];
    int length = 0;
    if (wholeCountText(count, digits, &length))
        return QByteArray(digits, length);
    // + 0.0 turns a negative zero into 0.
    return QByteArray::number(count + 0.0, 'f', 0);
}

double planCount(int percent, float limit)
{
    return std::floor(double(percent) / 100.0 * double(limit));
}

QByteArray aiProfileText(const Definitions &defs, const QDate &date, Progress *progress)
{
    QByteArray text = "/ " + QByteArray(53, '-') + kCrLf;
    text += "Date: " + date.toString(QStringLiteral("MM-dd-yyyy")).toLatin1() + kCrLf;
    text += "Auth: " + defs.identity.author + kCrLf;
    text += "Name: " + defs.identity.caption + kCrLf;
    text += QByteArray("Used: Quarnel Build ") + quarnelVersion + kCrLf;
    if (!defs.ParentAIs.isEmpty())
        text += " Parent AIs: " +
                defs.ParentAIs.left(std::max<qsizetype>(0, defs.ParentAIs.size() - 2)) + kCrLf;
    text += ' ' + QByteArray(53, '-') + '/' + kCrLf;
    text += kCrLf;
    text += "/ Build Priorities  /";

    // The written units of each section in catalogue order (excluded units
    // and classes outside the table have none), and their names in proper
    // case, one after another.
    const int n = defs.unitCount();
    std::array<std::vector<int>, profileSectionCount> units;
    std::vector<qsizetype> nameAt(size_t(n) + 2, 0);
    qsizetype names = 0;
    for (int i = 1; i <= n; ++i) {
        const UnitRecord &u = defs.Units[size_t(i)];
        const int s = u.Include ? profileSectionOf(u.TEDClass) : -1;
        if (s >= 0) {
            units[size_t(s)].push_back(i);
            names += u.UnitName.size();
        }
    }
    QByteArray casedNames(names, Qt::Uninitialized);
    names = 0;
    for (const std::vector<int> &section : units)
        for (const int i : section) {
            const QByteArray &name = defs.Units[size_t(i)].UnitName;
            nameAt[size_t(i)] = names;
            properCaseInto(name.constData(), name.size(), casedNames.data() + names);
            names += name.size();
        }
    std::array<QByteArray, profileSectionCount> headings;
    for (int s = 0; s < profileSectionCount; ++s) {
        headings[size_t(s)] = kSections[s].heading;
        properCaseInPlace(headings[size_t(s)].data(), headings[size_t(s)].size());
    }
    qsizetype written = 0;
    for (const std::vector<int> &section : units)
        written += qsizetype(section.size());

    // Four lines a unit: the name, a key and about eight bytes of number.
    constexpr qsizetype kNumberRoom = 64;
    BodyWriter body(names * 4 + written * 4 * 24 + 1024);
    auto entry = [&](const char *key, qsizetype keyLength, int i) {
        const qsizetype at = nameAt[size_t(i)];
        const qsizetype length = defs.Units[size_t(i)].UnitName.size();
        body.room(2 + keyLength + length + 1 + kNumberRoom);
        body.put("\r\n", 2);
        body.put(key, keyLength);
        body.put(casedNames.constData() + at, length);
        body.put(' ');
    };
    // Each section's heading, the first preceded by one line break (the
    // weights) or two (the plans), the others by two.
    auto heading = [&](int s, bool plan) {
        body.room(4 + headings[size_t(s)].size() + 2);
        body.put("\r\n\r\n", (s == 0 && !plan) ? 2 : 4);
        body.put(headings[size_t(s)]);
        body.put("\r\n", 2);
    };

    for (int s = 0; s < profileSectionCount; ++s) {
        heading(s, false);
        for (const int i : units[size_t(s)]) {
            entry("Weight ", 7, i);
            QByteArray number = fileNumberText(defs.Units[size_t(i)].Weight);
            properCaseInPlace(number.data(), number.size());
            body.room(number.size());
            body.put(number);
        }
    }
    step(progress, 20);

    static const char *const plans[3] = {"Plan Easy", "Plan Medium", "Plan Hard"};
    for (int p = 0; p < 3; ++p) {
        const int percent = defs.OptionValues[size_t(optEasyLimit + p)];
        body.room(4 + 16);
        body.put("\r\n\r\n", 4);
        body.put(plans[p], qsizetype(std::strlen(plans[p])));
        for (int s = 0; s < profileSectionCount; ++s) {
            heading(s, true);
            for (const int i : units[size_t(s)]) {
                entry("Limit ", 6, i);
                const double count = planCount(percent, defs.Units[size_t(i)].Limit);
                int length = 0;
                if (wholeCountText(count, body.end(), &length)) {
                    body.grew(length);
                    continue;
                }
                QByteArray number = planCountText(count);
                properCaseInPlace(number.data(), number.size());
                body.room(number.size());
                body.put(number);
            }
        }
        step(progress, 40 + 20 * p);
    }

    text += body.take();
    text += kCrLf;
    step(progress, 100);
    return text;
}

SavedProfile savedProfile(const Definitions &defs, const QDate &date)
{
    return {aiProfileText(defs, date), buildSetText(defs)};
}

namespace {

void showSaving(Progress &progress, const QString &fileName)
{
    progress.show();
    progress.setValue(0);
    progress.setMaximum(100);
    progress.setStatus(QCoreApplication::translate("AiProfileWriter", "Saving ... '%1'")
                           .arg(fileNameOf(fileName)));
}

// Opens both targets, has write fill them and replaces both files only
// when both are complete.
template <typename Write>
Result saveBoth(const QString &path, Progress &progress, FileWriter::Sync sync, Write write)
{
    FileWriter profile(path);
    FileWriter buildSet(buildSetPath(path));
    profile.setSync(sync);
    buildSet.setSync(sync);
    // Both targets are checked before anything is written: a device or a
    // pipe given as the profile gets no build set beside it either.
    Result result = profile.open();
    if (result)
        result = buildSet.open();
    if (!result) {
        progress.close();
        return result;
    }
    result = write(profile.device(), buildSet.device());
    // Both complete in their temporary files before either replaces the old one.
    if (result)
        result = profile.finish();
    if (result)
        result = buildSet.finish();
    if (result)
        result = profile.commit();
    if (result)
        result = buildSet.commit();
    return result;
}

} // namespace

Result saveAiProfile(const Definitions &defs, QIODevice &profile, QIODevice &buildSet,
                     const QString &fileName, Progress &progress, const QDate &date)
{
    showSaving(progress, fileName);
    const QByteArray text = aiProfileText(defs, date, &progress);
    Result result = writeWhole(profile, text, fileName);
    if (result)
        result = writeWhole(buildSet, buildSetText(defs), buildSetPath(fileName));
    progress.close();
    return result;
}

Result saveAiProfile(const Definitions &defs, const QString &path, Progress &progress,
                     const QDate &date, FileWriter::Sync sync)
{
    return saveBoth(path, progress, sync, [&](QIODevice &profile, QIODevice &buildSet) {
        return saveAiProfile(defs, profile, buildSet, path, progress, date);
    });
}

Result saveAiProfile(const SavedProfile &saved, const QString &path, Progress &progress,
                     FileWriter::Sync sync)
{
    return saveBoth(path, progress, sync, [&](QIODevice &profile, QIODevice &buildSet) {
        showSaving(progress, path);
        Result result = writeWhole(profile, saved.text, path);
        if (result)
            result = writeWhole(buildSet, saved.buildSet, buildSetPath(path));
        progress.setValue(100);
        progress.close();
        return result;
    });
}
