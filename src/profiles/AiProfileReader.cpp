#include "profiles/AiProfileReader.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/Progress.h"
#include "core/TextRules.h"
#include "core/WorkerPool.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/BuildSet.h"
#include "profiles/BuildSetReader.h"
#include "profiles/KeyBlanks.h"
#include "profiles/NameTable.h"
#include "profiles/ProfileFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string_view>

namespace {

QByteArray fileNameFallback(const QString &path)
{
    return toCp1252(baseNameOf(fileNameOf(path)));
}

struct ReadValues {
    std::vector<float> weights, limits; // per unit, 0-based
};

void tessaryValues(const QByteArray &content, const std::vector<QByteArray> &names,
                   ReadValues *values)
{
    std::vector<QByteArray> sections;
    sections.reserve(names.size());
    for (const QByteArray &name : names)
        sections.push_back(upperCase(name) + ';');
    const std::vector<QByteArray> found = iniValuesOf(content, sections, {"Weight", "Limit"});
    auto number = [](const QByteArray &text) {
        double v = 0;
        return fileNumber(text.constData(), text.size(), &v) ? toSingle(v) : 0.0f;
    };
    values->weights.resize(names.size());
    values->limits.resize(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        values->weights[k] = number(found[2 * k]);
        values->limits[k] = number(found[2 * k + 1]);
    }
}

// The catalogue's unit names and their table, kept from the last read:
// opens against the same catalogue copy the table, which costs less than
// hashing the names and working out their shorter names again.
struct CatalogueNames {
    std::shared_ptr<const std::vector<QByteArray>> names; // 0-based
    std::shared_ptr<const UnitNames> table;               // null until an AI text is read
    bool iniKeeps = false;                                // the build set's rules keep the names
};

bool namesOf(const std::vector<QByteArray> &names, const Definitions &defs)
{
    if (names.size() != size_t(defs.unitCount()))
        return false;
    for (size_t k = 0; k < names.size(); ++k) {
        const QByteArray &name = defs.Units[k + 1].UnitName;
        // The kept copies share their bytes with the catalogue's until it changes.
        if (name.constData() != names[k].constData() && name != names[k])
            return false;
    }
    return true;
}

// The writer names each section's included units in catalogue order, and
// every plan in the same order as the weights: guesses that the walk checks,
// so a catalogue changed since costs only their speed.
void guessWrittenOrder(const Definitions &defs, UnitNames *names)
{
    std::array<std::vector<int>, profileSectionCount> sections;
    const int n = int(names->groupOf.size());
    for (int i = 1; i <= n; ++i) {
        const UnitRecord &u = defs.Units[size_t(i)];
        if (const int s = u.Include ? profileSectionOf(u.TEDClass) : -1; s >= 0)
            sections[size_t(s)].push_back(names->groupOf[size_t(i - 1)]);
    }
    names->nextGuess.assign(size_t(names->table.groups()), -1);
    int previous = -1;
    for (const std::vector<int> &section : sections)
        for (const int g : section) {
            (previous < 0 ? names->firstGuess : names->nextGuess[size_t(previous)]) = g;
            previous = g;
        }
}

CatalogueNames catalogueNames(const Definitions &defs, bool withTable)
{
    static std::mutex mutex;
    static CatalogueNames last;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!last.names || !namesOf(*last.names, defs)) {
        auto names = std::make_shared<std::vector<QByteArray>>();
        names->reserve(size_t(defs.unitCount()));
        for (int i = 1; i <= defs.unitCount(); ++i)
            names->push_back(defs.Units[size_t(i)].UnitName);
        const bool keeps = iniKeepsNames(*names);
        last = CatalogueNames{std::move(names), nullptr, keeps};
    }
    if (withTable && !last.table) {
        auto table = std::make_shared<UnitNames>(*last.names, upperCaseTable());
        // Worked out once here; the shared table is only copied, never walked.
        table->table.resolveParents();
        guessWrittenOrder(defs, table.get());
        last.table = std::move(table);
    }
    return last;
}

// The units after which an open shows its progress, in order, then 0: those
// at 20, 50, 90 and 100 percent, rounded down. The percentage grows with the
// unit, so each is a run, found by halving rather than a division a unit.
std::vector<int> progressMarks(int n)
{
    auto percent = [n](int i) { return std::floor(double(i) / double(n) * 100.0); };
    // The first unit from 1 whose percentage is at least p, or n + 1.
    auto firstAt = [&](double p) {
        int lo = 1, hi = n + 1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (percent(mid) >= p)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    std::vector<int> marks;
    for (const double p : {20.0, 50.0, 90.0, 100.0})
        for (int i = firstAt(p), end = firstAt(p + 1); i < end; ++i)
            marks.push_back(i);
    marks.push_back(0);
    return marks;
}

Result loadProfile(Definitions &defs, const QByteArray &content, const QString &path, bool merge,
                   ProfileFormat format, Progress &progress, ProfileRecord *record = nullptr)
{
    // The build set is read and matched on a thread of its own while this
    // one reads the profile; both end before anything changes, so a failure
    // leaves the catalogue as it was.
    const bool readsSet = !merge && profileFormatRow(format).readsBuildSet;
    const CatalogueNames catalogue =
        catalogueNames(defs, format == ProfileFormat::AiText || readsSet);
    std::vector<char> includes; // empty without a build-set file
    Result setRead = Result::success();
    // On the pool: a thread made for it costs about as much as its work.
    std::unique_ptr<SideJob> buildSet;
    if (readsSet)
        buildSet = std::make_unique<SideJob>([&] {
            QByteArray text;
            bool found = false;
            setRead = readBuildSet(path, &text, &found);
            if (setRead && found)
                includes = catalogue.iniKeeps ? buildSetIncludes(*catalogue.table, text)
                                              : buildSetIncludes(defs, text);
        });

    const int n = defs.unitCount();
    const std::vector<QByteArray> &names = *catalogue.names;
    ReadValues values;
    ProfileLines lines;
    if (format == ProfileFormat::AiText) {
        // The shared table is only read, so only a record needs a copy.
        ProfileLookup(content).find(names, *catalogue.table, &values.weights, &values.limits,
                                    record ? &lines : nullptr);
    } else {
        tessaryValues(content, names, &values);
    }
    if (buildSet) {
        buildSet->wait();
        if (!setRead)
            return setRead;
    }
    if (record) {
        record->text = content;
        if (format == ProfileFormat::AiText)
            record->names = std::make_unique<UnitNames>(*catalogue.table);
        record->lines = std::move(lines);
    }

    if (merge)
        defs.MergeUnits = defs.Units; // copies of all nine properties
    std::vector<UnitRecord> &table = merge ? defs.MergeUnits : defs.Units;
    progress.setMaximum(n);
    const float weightMax = float(defs.OptionValues[optWeightMax]);
    const float limitMax = float(defs.OptionValues[optLimitMax]);
    // One pass over the units: they are too many to stay in the cache
    // between two. Include flags come only when not merging, into Units.
    const bool withIncludes = !includes.empty();
    const std::vector<int> marks = progressMarks(n);
    size_t mark = 0;
    for (int i = 1; i <= n; ++i) {
        UnitRecord &u = table[size_t(i)];
        if (withIncludes)
            u.Include = includes[size_t(i - 1)];
        u.Weight = values.weights[size_t(i - 1)];
        if (u.Weight > weightMax)
            u.Weight = weightMax;
        u.Limit = values.limits[size_t(i - 1)];
        if (u.Limit > limitMax)
            u.Limit = limitMax;
        if (i == marks[mark]) {
            ++mark;
            progress.setValue(i);
            progress.repaint();
        }
    }

    const QByteArray nameField = headerField(content, "Name:");
    if (merge || format == ProfileFormat::Tessary)
        defs.FileAIName = trimBlanks(withoutLineBreaks(nameField));
    else
        defs.FileAIName = trimBlanks(nameField.left(lineEndAt(nameField, 0)));
    if (defs.FileAIName.isEmpty())
        defs.FileAIName = fileNameFallback(path);
    if (merge)
        return Result::success();

    const QByteArray authField = headerField(content, "Auth:");
    QByteArray author = format == ProfileFormat::Tessary
                            ? trimBlanks(withoutLineBreaks(authField))
                            : trimBlanks(authField.left(lineEndAt(authField, 0)));
    if (author.isEmpty())
        author = "N/A";
    defs.identity.name = trimBlanks(QByteArray(defs.FileAIName).replace("AI", ""));
    defs.identity.caption = defs.identity.name + " AI";
    defs.identity.author = author;
    return Result::success();
}

void startStatus(Progress &progress, const QString &path)
{
    progress.setStatus(
        QCoreApplication::translate("AiProfileReader", "Processing... '%1'").arg(fileNameOf(path)));
    progress.setValue(0);
    progress.repaint();
}

Result loadFromDevice(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                      ProfileFormat format, Progress &progress, ProfileRecord *record = nullptr)
{
    startStatus(progress, path);
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly))
        return Result::failure(
            QCoreApplication::translate("AiProfileReader", "Could not open '%1': %2.")
                .arg(displayPath(path), device.errorString()));
    QByteArray content;
    if (const Result read = readWhole(device, path, &content); !read)
        return read;
    return loadProfile(defs, content, path, merge, format, progress, record);
}

Result loadFromFile(Definitions &defs, const QString &path, bool merge, ProfileFormat format,
                    Progress &progress, ProfileRecord *record = nullptr)
{
    startStatus(progress, path);
    QByteArray content;
    const Result read = readWholeFile(path, &content);
    if (!read)
        return read;
    return loadProfile(defs, content, path, merge, format, progress, record);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Where the key at at stands on its line, which ends at lineEnd: after
// something else, before more of a name that runs on past nameEnd, or on a
// line of its own.
ValueSource placeOf(const char *d, qsizetype at, qsizetype nameEnd, qsizetype lineEnd)
{
    qsizetype lead = at;
    while (lead > 0 && isBlank(d[lead - 1]))
        --lead;
    if (lead > 0 && d[lead - 1] != '\n')
        return ValueSource::MidLine;
    if (nameEnd < lineEnd) {
        const char c = d[nameEnd];
        if (!isBlank(c) && c != '\r' && c != '\n')
            return ValueSource::OtherName;
    }
    return ValueSource::OwnLine;
}

// How the line at at, with a key of keyLength bytes and a name of
// nameLength, gives its value; lines end at LF, a CR before it not counted.
ValueSource sourceOf(const QByteArray &text, qsizetype at, qsizetype keyLength,
                     qsizetype nameLength)
{
    const char *d = text.constData();
    const qsizetype size = text.size();
    const void *lf = std::memchr(d + at, '\n', size_t(size - at));
    qsizetype lineEnd = lf ? static_cast<const char *>(lf) - d : size;
    if (lineEnd > at && d[lineEnd - 1] == '\r')
        --lineEnd;
    const qsizetype nameEnd = at + keyLength + nameLength;
    if (const ValueSource place = placeOf(d, at, nameEnd, lineEnd); place != ValueSource::OwnLine)
        return place;
    qsizetype b = std::min(nameEnd, lineEnd), e = lineEnd;
    while (b < e && isBlank(d[b]))
        ++b;
    while (e > b && isBlank(d[e - 1]))
        --e;
    double v = 0;
    return fileNumber(d + b, e - b, &v) ? ValueSource::OwnLine : ValueSource::DigitsOnly;
}

// The value of the digits of mantissa, the last fraction of them after the
// mark; at most 15 digits, so the quotient of two exact doubles. Below 1e15,
// far from the float's range: no clamping. A whole number needs no division.
float plainValue(std::uint64_t mantissa, qsizetype fraction)
{
    static const double powers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    return float(fraction ? double(mantissa) / powers[fraction] : double(mantissa));
}

// The number the first digits bytes of the word spell, the first byte
// the most significant; digits from 1 to 7.
std::uint64_t wordDigits(std::uint64_t word, int digits)
{
    std::uint64_t v = (word << (8 * (8 - digits))) & 0x0f0f0f0f0f0f0f0full;
    v = (v * (10 * 256 + 1)) >> 8;
    v = ((v & 0x00ff00ff00ff00ffull) * (100 * 65536 + 1)) >> 16;
    return ((v & 0x0000ffff0000ffffull) * (10000ull * (1ull << 32) + 1)) >> 32;
}

// What plainNumberAt() reads when a blank, at most seven bytes of number and
// the line end fill the word at d: the writer's own lines, told without a
// branch per digit. false where unsure; d + 16 must be in the text.
bool wordNumberAt(const char *d, float *value, qsizetype *lineEnd)
{
    static const std::uint64_t scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const std::uint64_t w = qFromLittleEndian<quint64>(d);
    // The top bit of each byte that is no digit.
    const std::uint64_t x =
        ((w & 0xf0f0f0f0f0f0f0f0ull) ^ 0x3030303030303030ull) |
        (((w & 0x0f0f0f0f0f0f0f0full) + 0x0606060606060606ull) & 0x1010101010101010ull);
    const std::uint64_t others =
        (((x & 0x7f7f7f7f7f7f7f7full) + 0x7f7f7f7f7f7f7f7full) | x) & 0x8080808080808080ull;
    if (!others)
        return false;
    const int whole = int(qCountTrailingZeroBits(others)) / 8;
    if (whole == 0)
        return false;
    int end = whole, fraction = 0;
    if (const char mark = char(w >> (8 * whole)); mark == '.' || mark == ',') {
        const std::uint64_t rest = others & (others - 1);
        if (!rest)
            return false;
        end = int(qCountTrailingZeroBits(rest)) / 8;
        fraction = end - whole - 1;
        if (fraction == 0)
            return false;
    }
    const char c = d[end];
    if (c != '\n' && !(c == '\r' && d[end + 1] == '\n'))
        return false;
    std::uint64_t mantissa = wordDigits(w, whole);
    if (fraction > 0)
        mantissa = mantissa * scales[fraction] + wordDigits(w >> (8 * (whole + 1)), fraction);
    *value = plainValue(mantissa, fraction);
    *lineEnd = end;
    return true;
}

// The number after a key and name the way the writer puts it, blanks, digits
// with at most one mark and digits, blanks, the line end, read in one pass
// with the value the full rule gives it; false for anything else, left to
// that rule. lineEnd is where the line ends before its CR LF or LF.
bool plainNumberAt(const char *d, qsizetype size, qsizetype from, float *value, qsizetype *lineEnd)
{
    if (from + 17 <= size && d[from] == ' ' && wordNumberAt(d + from + 1, value, lineEnd)) {
        *lineEnd += from + 1;
        return true;
    }
    auto isDigit = [d](qsizetype i) { return unsigned(d[i] - '0') < 10; };
    qsizetype i = from;
    while (i < size && isBlank(d[i]))
        ++i;
    const qsizetype start = i;
    std::uint64_t mantissa = 0;
    for (; i < size && isDigit(i); ++i)
        mantissa = mantissa * 10 + std::uint64_t(d[i] - '0');
    const qsizetype whole = i - start;
    qsizetype fraction = 0;
    if (i < size && (d[i] == '.' || d[i] == ',')) {
        const qsizetype mark = i++;
        for (; i < size && isDigit(i); ++i)
            mantissa = mantissa * 10 + std::uint64_t(d[i] - '0');
        fraction = i - mark - 1;
        if (fraction == 0)
            return false;
    }
    // Up to 15 digits the quotient of two exact doubles is the value itself.
    if (whole == 0 || whole + fraction > 15)
        return false;
    while (i < size && isBlank(d[i]))
        ++i;
    if (i < size && d[i] != '\n' && !(d[i] == '\r' && i + 1 < size && d[i + 1] == '\n'))
        return false;
    *value = plainValue(mantissa, fraction);
    *lineEnd = i;
    return true;
}

// The bytes of a short word of small letters as a little-endian number.
constexpr std::uint64_t wordBits(const char *word)
{
    std::uint64_t bits = 0;
    for (int i = 0; word[i]; ++i)
        bits |= std::uint64_t(uchar(word[i])) << (8 * i);
    return bits;
}

} // namespace

ProfileRecord::ProfileRecord() = default;
ProfileRecord::~ProfileRecord() = default;
ProfileRecord::ProfileRecord(ProfileRecord &&) noexcept = default;
ProfileRecord &ProfileRecord::operator=(ProfileRecord &&) noexcept = default;

float lineNumberAt(const QByteArray &text, qsizetype pos, qsizetype keyLength)
{
    const qsizetype end = lineEndAt(text, pos);
    const qsizetype restAt = std::min(pos + keyLength, end);
    return lineNumber(text.constData() + restAt, end - restAt);
}

ProfileLookup::ProfileLookup(const QByteArray &fileText) : m_text(fileText) {}

ProfileLines ProfileLookup::lines(const UnitNames &names) const
{
    const NameTable &table = names.table;
    const size_t groups = size_t(table.groups());
    // Per group: its first Weight line, its first Limit line before the
    // hard plan and in it.
    std::vector<qsizetype> weight(groups, -1), before(groups, -1), after(groups, -1);
    const auto &upper = upperCaseTable();
    const char *d = m_text.constData();
    const qsizetype size = m_text.size();
    auto isWord = [&](qsizetype at, const char *word, qsizetype n) {
        if (at < 0 || at + n > size)
            return false;
        for (qsizetype i = 0; i < n; ++i)
            if (upper[uchar(d[at + i])] != word[i])
                return false;
        return true;
    };
    // Each plan names the units in the order of the weights, so the name
    // after a key is mostly the one that followed the same name last time.
    // The first section has nothing to learn from: the catalogue's guesses.
    std::vector<int> next =
        names.nextGuess.size() == groups ? names.nextGuess : std::vector<int>(groups, -1);
    int previous = -1;
    // The table may be shared with other threads: walked in words of its
    // own, it is only read once its shorter names are known.
    table.resolveParents();
    NameTable::Words words = table.words();
    // Only the longest name of a key is marked; its shorter names get their
    // first places from the longer ones' after the walk, which keeps a
    // branch and a far load per key out of it.
    auto walk = [&](qsizetype from, std::vector<qsizetype> &first, qsizetype at) {
        const int g = table.longestAt(
            d, from, size, previous >= 0 ? next[size_t(previous)] : names.firstGuess, words);
        if (g >= 0 && first[size_t(g)] < 0)
            first[size_t(g)] = at;
        if (previous >= 0)
            next[size_t(previous)] = g;
        previous = g;
        // The key after the next one most likely names this group: its
        // name is far in the table, so it is asked for two keys ahead.
        if (g >= 0)
            if (const int soon = next[size_t(g)]; soon >= 0)
                if (const int later = next[size_t(soon)]; later >= 0)
                    table.prefetch(later);
    };
    // Both keys end in a blank and "PLAN HARD" holds one, so one walk over
    // the blanks meets every key, wherever it stands, in order.
    bool hard = false;
    forEachKeyBlank(d, size, [&](qsizetype at) {
        if (at >= 8) {
            // The eight bytes before the blank at once: a byte with the 0x20
            // bit set is a small letter only if it was that letter in either
            // case.
            const std::uint64_t before8 =
                qFromLittleEndian<quint64>(d + at - 8) | 0x2020202020202020ull;
            if (before8 >> 16 == wordBits("weight"))
                walk(at + 1, weight, at - 6);
            else if (before8 >> 24 == wordBits("limit"))
                walk(at + 1, hard ? after : before, at - 5);
            else if (!hard && before8 >> 32 == wordBits("plan") && isWord(at + 1, "HARD", 4))
                hard = true;
            return;
        }
        if (upper[uchar(d[at - 1])] == 'T') {
            if (isWord(at - 6, "WEIGHT", 6))
                walk(at + 1, weight, at - 6);
            else if (isWord(at - 5, "LIMIT", 5))
                walk(at + 1, hard ? after : before, at - 5);
        } else if (!hard && isWord(at - 4, "PLAN", 4) && isWord(at + 1, "HARD", 4)) {
            hard = true;
        }
    });

    // Places grow along the walk, so a name's first place is the least of
    // its own and its longer names'.
    for (const auto &[longer, shorter] : table.shorterNames())
        for (std::vector<qsizetype> *first : {&weight, &before, &after}) {
            const qsizetype at = (*first)[size_t(longer)];
            qsizetype &to = (*first)[size_t(shorter)];
            if (at >= 0 && (to < 0 || at < to))
                to = at;
        }

    ProfileLines lines;
    const size_t n = names.groupOf.size();
    lines.weightAt.resize(n);
    lines.limitAt.resize(n);
    for (size_t k = 0; k < n; ++k) {
        const size_t g = size_t(names.groupOf[k]);
        lines.weightAt[k] = weight[g];
        // Without a hard plan every line counts as in it; before it only a
        // name without small letters is found.
        lines.limitAt[k] = !hard || after[g] < 0 ? before[g] : after[g];
        if (hard && after[g] < 0 && !names.inCapitals[k])
            lines.limitAt[k] = -1;
    }
    return lines;
}

void ProfileLookup::find(const std::vector<QByteArray> &unitNames, const UnitNames &table,
                         std::vector<float> *weights, std::vector<float> *limits) const
{
    find(unitNames, table, weights, limits, nullptr);
}

void ProfileLookup::find(const std::vector<QByteArray> &unitNames, const UnitNames &table,
                         std::vector<float> *weights, std::vector<float> *limits,
                         ProfileLines *record) const
{
    ProfileLines at = lines(table);
    const size_t n = unitNames.size();
    weights->assign(n, 0.0f);
    limits->assign(n, 0.0f);
    if (record) {
        at.weightHow.assign(n, ValueSource::None);
        at.limitHow.assign(n, ValueSource::None);
    }
    const char *d = m_text.constData();
    const qsizetype size = m_text.size();
    // A name holding a line feed would end the line before the value.
    const bool onOneLine = !table.table.holds('\n');
    auto read = [&](qsizetype pos, qsizetype keyLength, qsizetype nameLength, float *value,
                    ValueSource *how) {
        qsizetype lineEnd = 0;
        const qsizetype nameEnd = pos + keyLength + nameLength;
        if (!onOneLine || !plainNumberAt(d, size, nameEnd, value, &lineEnd)) {
            *value = lineNumberAt(m_text, pos, keyLength + nameLength);
            if (how)
                *how = sourceOf(m_text, pos, keyLength, nameLength);
            return;
        }
        // A plain number is one, so only the key's place on its line is left.
        if (how)
            *how = placeOf(d, pos, nameEnd, lineEnd);
    };
    for (size_t k = 0; k < n; ++k) {
        const qsizetype nameLength = unitNames[k].size();
        if (at.weightAt[k] >= 0)
            read(at.weightAt[k], 7, nameLength, &(*weights)[k],
                 record ? &at.weightHow[k] : nullptr);
        if (at.limitAt[k] >= 0)
            read(at.limitAt[k], 6, nameLength, &(*limits)[k], record ? &at.limitHow[k] : nullptr);
    }
    if (record)
        *record = std::move(at);
}

QByteArray headerField(const QByteArray &content, const QByteArray &key)
{
    const qsizetype p = content.indexOf(key);
    if (p < 0)
        return QByteArray();
    const qsizetype s = content.indexOf(':', p);
    if (s < 0)
        return QByteArray();
    // string_view's search runs memchr over a long text without "//".
    const size_t e =
        std::string_view(content.constData(), size_t(content.size())).find("//", size_t(s));
    const qsizetype end = e != std::string_view::npos ? qsizetype(e) : lineEndAt(content, s + 1);
    return content.mid(s + 1, end - s - 1);
}

Result loadAiProfile(Definitions &defs, const QString &path, bool merge, Progress &progress)
{
    return loadFromFile(defs, path, merge, ProfileFormat::AiText, progress);
}

Result loadAiProfile(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                     Progress &progress)
{
    return loadFromDevice(defs, device, path, merge, ProfileFormat::AiText, progress);
}

Result readProfileRecorded(Definitions &defs, const QString &path, ProfileFormat format,
                           Progress &progress, ProfileRecord *record)
{
    return loadFromFile(defs, path, false, format, progress, record);
}

Result readProfileRecorded(Definitions &defs, QIODevice &device, const QString &path,
                           ProfileFormat format, Progress &progress, ProfileRecord *record)
{
    return loadFromDevice(defs, device, path, false, format, progress, record);
}

Result loadTessaryProfile(Definitions &defs, const QString &path, bool merge, Progress &progress)
{
    return loadFromFile(defs, path, merge, ProfileFormat::Tessary, progress);
}

Result loadTessaryProfile(Definitions &defs, QIODevice &device, const QString &path, bool merge,
                          Progress &progress)
{
    return loadFromDevice(defs, device, path, merge, ProfileFormat::Tessary, progress);
}
