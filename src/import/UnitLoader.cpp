#include "import/UnitLoader.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/Progress.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "core/SystemFiles.h"
#include "core/TextRules.h"
#include "core/WorkerPool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr qint64 kMaxUnitFileBytes = 16 * 1024 * 1024;
constexpr int kMaxUnits = 32767; // the running index is 16-bit

// The five keys by their exact, case-sensitive text, in one pass. Each key
// holds a single "=", as its last byte, so its matches are the "="s that
// the rest of the key precedes: walking the "="s meets every key's matches
// in order, the "Name=" at the end of "UnitName=" too. A value runs from the
// "=" to the next ";". A key not found clears its field; one found without
// a ";" after it leaves the field as it was.
void readExactKeys(const char *data, std::size_t size, UnitRecord &unit)
{
    struct Key {
        const char *text; // without the "="
        std::size_t length;
        int occurrence;
        QByteArray *field;
        int seen;
    };
    Key keys[] = {{"Description", 11, 1, &unit.Description, 0},
                  {"Name", 4, 2, &unit.Name, 0},
                  {"Side", 4, 1, &unit.Side, 0},
                  {"TEDClass", 8, 1, &unit.TEDClass, 0},
                  {"UnitName", 8, 1, &unit.UnitName, 0}};
    int left = 5;
    const char *const end = data + size;
    for (const char *q = data; left > 0 && q < end; ++q) {
        q = static_cast<const char *>(std::memchr(q, '=', std::size_t(end - q)));
        if (!q)
            break;
        const std::size_t before = std::size_t(q - data);
        for (Key &k : keys) {
            if (k.seen == k.occurrence || before < k.length || q[-1] != k.text[k.length - 1] ||
                std::memcmp(q - k.length, k.text, k.length) != 0 || ++k.seen < k.occurrence)
                continue;
            --left;
            const auto *semi =
                static_cast<const char *>(std::memchr(q + 1, ';', std::size_t(end - q - 1)));
            if (semi)
                *k.field = QByteArray(q + 1, semi - q - 1);
        }
    }
    for (Key &k : keys)
        if (k.seen < k.occurrence)
            k.field->clear();
}

// The first byte at or after i that ends a run of plain text, or n: a
// boundary, or "/" that may open a comment. No key starts before it.
std::size_t nextStop(const char *d, std::size_t i, std::size_t n)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), semi = _mm_set1_epi8(';'),
                  brace = _mm_set1_epi8('{'), slash = _mm_set1_epi8('/');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(d + i));
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, semi), _mm_cmpeq_epi8(v, brace)),
                         _mm_cmpeq_epi8(v, slash)));
        const unsigned mask = unsigned(_mm_movemask_epi8(hit));
        if (mask != 0)
            return i + std::size_t(__builtin_ctz(mask));
    }
#endif
    static const std::array<bool, 256> stops = [] {
        std::array<bool, 256> t{};
        for (const char c : {'\n', '\r', ';', '{', '/'})
            t[uchar(c)] = true;
        return t;
    }();
    while (i < n && !stops[uchar(d[i])])
        ++i;
    return i;
}

// The first whole key of each field, without regard to case: at the start
// of the text or of a line, or after ";" or "{", blanks and tabs allowed
// before and after the key and before "="; never inside a "//" or "/* */"
// comment. Its value runs to the next ";", trimmed of blanks and tabs, and
// is empty when no ";" follows. So "Name" is never the end of "UnitName"
// and "SIDE=ARM" is the side. Returns the fields that had a whole key.
struct WholeKeys {
    UnitRecord values;
    bool found[5] = {};
    int count = 0;
};

WholeKeys readWholeKeys(const char *d, std::size_t n)
{
    WholeKeys out;
    struct Key {
        const char *lower;
        std::size_t length;
        QByteArray *field;
    };
    const Key keys[] = {{"description", 11, &out.values.Description},
                        {"name", 4, &out.values.Name},
                        {"side", 4, &out.values.Side},
                        {"tedclass", 8, &out.values.TEDClass},
                        {"unitname", 8, &out.values.UnitName}};
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    // The first letters of the keys, in both cases: most lines start with
    // none of them.
    static const std::array<bool, 256> firstLetters = [] {
        std::array<bool, 256> t{};
        for (const char c : {'d', 'n', 's', 't', 'u', 'D', 'N', 'S', 'T', 'U'})
            t[uchar(c)] = true;
        return t;
    }();
    // The key at d[at], when one stands there: its index, and the "=" after it.
    auto keyAt = [&](std::size_t at, std::size_t *equals) {
        if (!firstLetters[uchar(d[at])])
            return -1;
        for (int k = 0; k < 5; ++k) {
            const Key &key = keys[k];
            if (out.found[k] || n - at <= key.length)
                continue;
            std::size_t j = 0;
            // Every key is letters only: one bit folds the case.
            while (j < key.length && (d[at + j] | 0x20) == key.lower[j])
                ++j;
            if (j < key.length)
                continue;
            std::size_t e = at + j;
            while (e < n && isBlank(d[e]))
                ++e;
            if (e < n && d[e] == '=') {
                *equals = e;
                return k;
            }
        }
        return -1;
    };
    bool boundary = true; // the start of the text
    for (std::size_t i = 0; i < n && out.count < 5; ++i) {
        const char c = d[i];
        if (c == '/' && i + 1 < n && (d[i + 1] == '/' || d[i + 1] == '*')) {
            // A line comment ends before its line break, which is a boundary.
            std::size_t e = i + 2;
            if (d[i + 1] == '/') {
                while (e < n && d[e] != '\n' && d[e] != '\r')
                    ++e;
                i = e - 1;
            } else {
                while (e + 1 < n && !(d[e] == '*' && d[e + 1] == '/'))
                    ++e;
                i = e + 1;
                boundary = false;
            }
            continue;
        }
        if (c == '\n' || c == '\r' || c == ';' || c == '{') {
            boundary = true;
            continue;
        }
        if (isBlank(c))
            continue;
        if (boundary) {
            std::size_t equals = 0;
            const int k = keyAt(i, &equals);
            if (k >= 0) {
                out.found[k] = true;
                ++out.count;
                const auto *semi =
                    static_cast<const char *>(std::memchr(d + equals + 1, ';', n - equals - 1));
                if (semi) {
                    qsizetype b = qsizetype(equals + 1), e = semi - d;
                    while (b < e && isBlank(d[b]))
                        ++b;
                    while (e > b && isBlank(d[e - 1]))
                        --e;
                    *keys[k].field = QByteArray(d + b, e - b);
                }
            }
        }
        boundary = false;
        i = nextStop(d, i + 1, n) - 1;
    }
    return out;
}

} // namespace

void readUnitFields(const QByteArray &content, UnitRecord &unit)
{
    const char *d = content.constData();
    const std::size_t n = std::size_t(content.size());
    // Mod files write keys in any case, with blanks around "=", and Name
    // before UnitName; the game reads them by whole keys. Only a field that
    // has no whole key keeps what the exact keys give.
    WholeKeys whole = readWholeKeys(d, n);
    if (whole.count < 5)
        readExactKeys(d, n, unit);
    QByteArray *fields[] = {&unit.Description, &unit.Name, &unit.Side, &unit.TEDClass,
                            &unit.UnitName};
    QByteArray *values[] = {&whole.values.Description, &whole.values.Name, &whole.values.Side,
                            &whole.values.TEDClass, &whole.values.UnitName};
    for (int k = 0; k < 5; ++k)
        if (whole.found[k])
            *fields[k] = std::move(*values[k]);
}

namespace {

// "*.fbi" without regard to case, not hidden: the last four bytes compared
// as the wildcard match compares them.
bool isUnitFileName(const char *name, std::size_t length)
{
    if (length < 4 || name[0] == '.')
        return false;
    const char *ext = name + length - 4;
    return toUpperByte(uchar(ext[0])) == '.' && toUpperByte(uchar(ext[1])) == 'F' &&
           toUpperByte(uchar(ext[2])) == 'B' && toUpperByte(uchar(ext[3])) == 'I';
}

// One unit file the listing gave, read into a fresh record.
void readUnitFile(const FolderFiles &folder, const char *name, std::vector<char> &buffer,
                  UnitRecord &unit)
{
    const qint64 n = folder.readListedFile(name, kMaxUnitFileBytes, buffer);
    if (n > 0)
        readUnitFields(QByteArray::fromRawData(buffer.data(), qsizetype(n)), unit);
    unit.Build = true;
    unit.Include = true;
}

// The unit files' names as the listing meets them, a block at a time, so
// that helpers read the files of a block while the listing goes on and the
// names are sorted. A block is read ahead whole or not at all.
constexpr std::size_t kNamesPerBlock = 64;
enum BlockState : int { kOpen, kClaimed, kRead, kClosed };
struct ListedBlock {
    std::vector<char> bytes;       // each name ended by a NUL
    std::vector<quint32> at;       // where each name starts in bytes
    std::vector<UnitRecord> units; // the files, once kRead
    std::atomic<int> state{kOpen};
};

// Helpers with file tables of their own that read published blocks in the
// listing's order until stopped.
class ReadAhead {
public:
    ReadAhead(const FolderFiles &folder, int threads) : m_folder(folder), m_threads(threads)
    {
        // Past the most units a catalogue takes, reading ahead is a guess.
        m_blocks.reserve((kMaxUnits + kNamesPerBlock - 1) / kNamesPerBlock);
    }
    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;
    ~ReadAhead() { stop(); }

    void publish(ListedBlock &block)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_done || m_blocks.size() == m_blocks.capacity())
                return;
            m_blocks.push_back(&block);
        }
        m_changed.notify_all();
        // The folder's handle is open, so the helpers' tables have it.
        if (m_started < m_threads && m_helpers.start([this] { help(); }))
            ++m_started;
    }

    // No helper starts a block after this; the ones being read finish.
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
            for (ListedBlock *b : m_blocks) {
                int open = kOpen;
                b->state.compare_exchange_strong(open, kClosed);
            }
        }
        m_changed.notify_all();
    }

private:
    void help()
    {
        thread_local std::vector<char> buffer;
        for (;;) {
            ListedBlock *block = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return m_next < m_blocks.size() || m_done; });
                if (m_next == m_blocks.size())
                    return;
                block = m_blocks[m_next++];
            }
            int open = kOpen;
            if (!block->state.compare_exchange_strong(open, kClaimed))
                return;
            block->units.resize(block->at.size());
            for (std::size_t k = 0; k < block->at.size(); ++k)
                readUnitFile(m_folder, block->bytes.data() + block->at[k], buffer, block->units[k]);
            block->state.store(kRead, std::memory_order_release);
        }
    }

    const FolderFiles &m_folder;
    const int m_threads;
    int m_started = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ListedBlock *> m_blocks; // published, in the listing's order
    std::size_t m_next = 0;
    bool m_done = false;
    OwnFileTableThreads m_helpers; // last: joined before the rest goes
};

// The unit files of a folder: every name in one buffer in the listing's
// order, the same names in blocks, and their order once sorted (listing
// indexes).
struct UnitFileNames {
    std::vector<char> bytes;
    std::vector<std::unique_ptr<ListedBlock>> blocks;
    std::vector<quint32> sorted;

    ListedBlock &blockOf(quint32 listed) const { return *blocks[listed / kNamesPerBlock]; }
    const char *name(quint32 listed) const
    {
        const ListedBlock &b = blockOf(listed);
        return b.bytes.data() + b.at[listed % kNamesPerBlock];
    }
};

// Lists the folder, handing each full block to ahead as it is met.
void listUnitFiles(const FolderFiles &folder, UnitFileNames &out, ReadAhead &ahead)
{
    folder.eachRegularFile(isUnitFileName, [&](const char *name, std::size_t length) {
        if (out.blocks.empty() || out.blocks.back()->at.size() == kNamesPerBlock) {
            if (!out.blocks.empty())
                ahead.publish(*out.blocks.back());
            out.blocks.push_back(std::make_unique<ListedBlock>());
            out.blocks.back()->bytes.reserve(kNamesPerBlock * 16);
            out.blocks.back()->at.reserve(kNamesPerBlock);
        }
        ListedBlock &b = *out.blocks.back();
        b.at.push_back(quint32(b.bytes.size()));
        b.bytes.insert(b.bytes.end(), name, name + length + 1);
        out.bytes.insert(out.bytes.end(), name, name + length + 1);
    });
    if (!out.blocks.empty())
        ahead.publish(*out.blocks.back());
}

void sortUnitFiles(UnitFileNames &out)
{
    // Upper-cased copies at the same offsets, and each name's first eight
    // upper-case bytes as a number, so most comparisons are one compare.
    const std::array<char, 256> &table = upperCaseTable();
    std::vector<char> upper(out.bytes.size());
    for (std::size_t i = 0; i < out.bytes.size(); ++i)
        upper[i] = table[uchar(out.bytes[i])];
    struct Key {
        quint64 head;
        quint32 at, length, listed;
    };
    std::vector<Key> keys;
    for (std::size_t at = 0; at < out.bytes.size();) {
        const std::size_t length = std::strlen(out.bytes.data() + at);
        quint64 head = 0;
        for (std::size_t j = 0; j < 8; ++j)
            head = head << 8 | (j < length ? uchar(upper[at + j]) : 0u);
        keys.push_back(Key{head, quint32(at), quint32(length), quint32(keys.size())});
        at += length + 1;
    }
    auto compare = [](const char *a, quint32 na, const char *b, quint32 nb) {
        const int c = std::memcmp(a, b, std::min(na, nb));
        return c != 0 ? c : (na < nb ? -1 : na > nb ? 1 : 0);
    };
    const char *raw = out.bytes.data();
    std::sort(keys.begin(), keys.end(), [&](const Key &a, const Key &b) {
        if (a.head != b.head)
            return a.head < b.head;
        const int c = compare(upper.data() + a.at, a.length, upper.data() + b.at, b.length);
        if (c != 0)
            return c < 0;
        return compare(raw + a.at, a.length, raw + b.at, b.length) < 0;
    });
    out.sorted.reserve(keys.size());
    for (const Key &k : keys)
        out.sorted.push_back(k.listed);
}

// A unit's side as the in-order step needs it: hashed without regard to
// case by the worker that read the unit, so that step hashes nothing.
struct SideKey {
    quint32 hash = 0;
    bool asBefore = false; // the same side as the unit before in its batch
};

// A hash of the side upper-cased, made without a copy of it.
quint32 sideHash(const QByteArray &side)
{
    const std::array<char, 256> &upper = upperCaseTable();
    quint32 h = 2166136261u;
    for (const char c : side)
        h = (h ^ uchar(upper[uchar(c)])) * 16777619u;
    return h;
}

// The entries of Races (from 1 on) by their names without regard to case,
// over the workers' hashes. Open addressing.
class SideIndex {
public:
    explicit SideIndex(const std::vector<SideRecord> &races) : m_races(races) {}

    // The index in Races of the side of that name; for a new side the index
    // it is to take (the size of Races, to be added next) and true.
    std::pair<quint32, bool> insert(const QByteArray &name, quint32 hash)
    {
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot &slot = m_slots[i];
            if (slot.index == 0) {
                slot = Slot{hash, quint32(m_races.size())};
                ++m_count;
                return {slot.index, true};
            }
            if (slot.hash == hash && sameSide(m_races[slot.index].Name, name))
                return {slot.index, false};
        }
    }

private:
    struct Slot {
        quint32 hash = 0;
        quint32 index = 0; // 0: empty
    };
    void grow()
    {
        std::vector<Slot> slots(std::max<std::size_t>(16, 2 * m_slots.size()));
        const std::size_t mask = slots.size() - 1;
        for (const Slot &old : m_slots) {
            if (old.index == 0)
                continue;
            std::size_t i = old.hash & mask;
            while (slots[i].index != 0)
                i = (i + 1) & mask;
            slots[i] = old;
        }
        m_slots.swap(slots);
    }

    const std::vector<SideRecord> &m_races;
    std::size_t m_count = 0;
    std::vector<Slot> m_slots;
};

// A run of unit files read by one worker, with the progress texts and side
// keys of its units made there too.
struct UnitBatch {
    std::size_t first = 0, count = 0;
    std::vector<QString> statuses;
    std::vector<SideKey> sides;
};
constexpr std::size_t kFilesPerBatch = 32;

// "Processing... " + the side in proper case + " " + the name, as Unicode,
// in one allocation. Most units share their side, so its text is kept from
// the unit before.
class StatusText {
public:
    QString operator()(const UnitRecord &unit)
    {
        if (m_sideText.isNull() || unit.Side != m_side) {
            m_side = unit.Side;
            m_sideText = fromCp1252(properCase(unit.Side));
        }
        static const QLatin1String prefix("Processing... ");
        const qsizetype size = prefix.size() + m_sideText.size() + 1 + unit.Name.size();
        QString out(size, Qt::Uninitialized);
        QChar *d = out.data();
        for (char c : prefix)
            *d++ = QLatin1Char(c);
        d = std::copy(m_sideText.cbegin(), m_sideText.cend(), d);
        *d++ = QLatin1Char(' ');
        const std::array<QChar, 256> &table = cp1252Table();
        for (char c : unit.Name)
            *d++ = table[uchar(c)];
        return out;
    }

private:
    // fromCp1252 of every byte, each byte being one character.
    static const std::array<QChar, 256> &cp1252Table()
    {
        static const std::array<QChar, 256> table = [] {
            QByteArray bytes(256, Qt::Uninitialized);
            for (int c = 0; c < 256; ++c)
                bytes[c] = char(c);
            const QString text = fromCp1252(bytes);
            std::array<QChar, 256> t{};
            for (int c = 0; c < 256; ++c)
                t[std::size_t(c)] = text.at(c);
            return t;
        }();
        return table;
    }

    QByteArray m_side;
    QString m_sideText;
};

} // namespace

LoadReport loadCatalogue(Definitions &defs, Progress &progress)
{
    LoadReport report;
    const FolderFiles folder(defs.unitsDir());
    UnitFileNames files;
    // The caller lists and sorts while the other threads read ahead.
    ReadAhead ahead(folder, fileJobThreads() - 1);
    listUnitFiles(folder, files, ahead);
    sortUnitFiles(files);
    ahead.stop();
    const std::size_t listed = files.sorted.size();
    const std::size_t wanted = std::min<std::size_t>(listed, kMaxUnits);
    report.skipped = int(listed - wanted);
    // Every record is made in place by the worker that reads its file, or
    // moved there from the block that read it ahead.
    defs.Units.assign(wanted + 1, UnitRecord());
    defs.Races.assign(1, SideRecord());
    // Sides in the order they first occur, found without a scan of the list;
    // keyed upper-cased, so "Arm" after "ARM" is no new side.
    SideIndex sides(defs.Races);
    quint32 lastSide = 0, lastSideHash = 0; // once a unit is loaded
    const bool statuses = progress.showsStatus();

    // Files are read on the pool a batch at a time; the random values, the
    // progress and the sides are taken here, in the files' order.
    std::vector<UnitBatch> window(std::size_t(std::clamp(2 * fileJobThreads(), 1, 64)));
    const std::size_t batches = (wanted + kFilesPerBatch - 1) / kFilesPerBatch;
    auto prepare = [&](UnitBatch &batch, std::size_t b) {
        batch.first = b * kFilesPerBatch;
        batch.count = std::min(kFilesPerBatch, wanted - batch.first);
        return true;
    };
    auto read = [&](UnitBatch &batch) {
        thread_local std::vector<char> buffer;
        StatusText statusText;
        batch.statuses.resize(statuses ? batch.count : 0);
        batch.sides.resize(batch.count);
        for (std::size_t k = 0; k < batch.count; ++k) {
            UnitRecord &unit = defs.Units[1 + batch.first + k];
            const quint32 at = files.sorted[batch.first + k];
            ListedBlock &block = files.blockOf(at);
            int state = block.state.load(std::memory_order_acquire);
            while (state == kClaimed) {
                std::this_thread::yield();
                state = block.state.load(std::memory_order_acquire);
            }
            if (state == kRead)
                unit = std::move(block.units[at % kNamesPerBlock]);
            else
                readUnitFile(folder, files.name(at), buffer, unit);
            if (statuses)
                batch.statuses[k] = statusText(unit);
            SideKey &side = batch.sides[k];
            side.asBefore = k > 0 && defs.Units[batch.first + k].Side == unit.Side;
            side.hash = side.asBefore ? batch.sides[k - 1].hash : sideHash(unit.Side);
        }
    };
    auto take = [&](UnitBatch &batch, std::size_t) {
        for (std::size_t k = 0; k < batch.count; ++k) {
            UnitRecord &unit = defs.Units[1 + batch.first + k];
            if (defs.OptionValues[optRandom] != 0) {
                const double r1 = defs.Random.next();
                const double r2 = defs.Random.next();
                const double r3 = defs.Random.next();
                unit.Weight = hundredths(float(r1) * float(defs.OptionValues[optWeightMax]));
                unit.Limit = float(std::floor(double(float(r2)) * 3) +
                                   std::floor(double(float(r3)) * 3) + 1);
            }
            if (statuses)
                progress.setStatus(batch.statuses[k]);
            if (progress.value() + 2 <= progress.maximum())
                progress.setValue(progress.value() + 2);
            progress.repaint();

            // Most units have the side of the unit before.
            SideKey &side = batch.sides[k];
            const bool asLast = report.loaded > 0 &&
                                (side.asBefore || (side.hash == lastSideHash &&
                                                   sameSide(unit.Side, defs.Races[lastSide].Name)));
            if (!asLast) {
                const auto [index, added] = sides.insert(unit.Side, side.hash);
                if (added)
                    defs.Races.push_back(SideRecord{unit.Side});
                lastSide = index;
                lastSideHash = side.hash;
            }
            ++report.loaded;
        }
        return true;
    };
    // The helpers' tables copy the folder's handle: it is open before they start.
    runInOrder(batches, window, prepare, read, take, fileJobThreads(), Helpers::OwnFileTables);
    defs.MergeUnits.assign(defs.Units.size(), UnitRecord());
    progress.close();
    return report;
}

QString skippedUnitsMessage(const Definitions &defs, const LoadReport &report)
{
    return QCoreApplication::translate(
               "UnitLoader",
               "Only the first %1 unit files were loaded; %2 more in '%3' were skipped.")
        .arg(kMaxUnits)
        .arg(report.skipped)
        .arg(defs.unitsDir());
}

QString restartMarker()
{
    return QStringLiteral("--after-restart");
}

QString noUnitsMessage(const Definitions &defs)
{
    return QCoreApplication::translate(
               "UnitLoader",
               "No units found. Please extract all available unit files to your '%1' folder.")
        .arg(defs.ProgramDir + QStringLiteral("Units") + QDir::separator());
}

LoadOutcome loadUnitsOrRestart(Definitions &defs, Progress &progress, Questions &questions,
                               SettingsStore &settings, const RestartInfo &restart)
{
    const LoadReport report = loadCatalogue(defs, progress);
    if (report.skipped > 0)
        questions.message(skippedUnitsMessage(defs, report), Questions::Buttons::Ok,
                          Questions::Icon::Exclamation);
    if (defs.sideCount() > 0)
        return LoadOutcome::Loaded;

    if (defs.OptionValues[optExtract] == 0 && !restart.afterRestart) {
        // Restart only when the switch really reached the store, or the new
        // instance would restart again.
        const QLatin1String extractKey(optionSpec(optExtract).key);
        const bool written = settings.write(extractKey, QStringLiteral("-1"));
        if (written && settings.readOption(extractKey) != 0) {
            QStringList args = restart.arguments;
            if (!args.contains(restartMarker()))
                args.append(restartMarker());
            if (questions.startProgram(restart.program, args))
                return LoadOutcome::Restarted;
        }
    }
    return LoadOutcome::NoUnits;
}

bool loadUnits(Definitions &defs, Progress &progress, Questions &questions, SettingsStore &settings,
               const RestartInfo &restart)
{
    const LoadOutcome outcome = loadUnitsOrRestart(defs, progress, questions, settings, restart);
    if (outcome == LoadOutcome::NoUnits)
        questions.message(noUnitsMessage(defs), Questions::Buttons::Ok, Questions::Icon::Critical,
                          QCoreApplication::translate("UnitLoader", "Abort"));
    return outcome == LoadOutcome::Loaded;
}
