#include "import/UnitLoader.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/Progress.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "core/SystemFiles.h"
#include "core/TextLookups.h"
#include "core/TextRules.h"
#include "core/WorkerPool.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
constexpr qint64 kMaxUnitFileBytes = 16 * 1024 * 1024;
constexpr int kMaxUnits = 32767; // the running index is 16-bit

void readField(const QByteArray &content, const char *key, int occurrence, QByteArray &field)
{
    keyValueIn(content, QByteArray(key), occurrence, "=", ";", &field);
}

// The five keys as whole keys without regard to case, for files that write
// them in lower case (unitname=...;). A key stands at the start of the text,
// of a line, or after ";" or "{", maybe after blanks or tabs, and "=" follows
// it at once; its value runs to the next ";". Whole keys, so that
// "Objectname=" is never taken for "Name=". The first of each key counts; a
// field stays empty when its key is missing or unclosed.
void readWholeKeys(const QByteArray &content, UnitRecord &unit)
{
    struct Key {
        QByteArray upper;
        QByteArray *field;
        bool seen;
    };
    Key keys[] = {{"DESCRIPTION", &unit.Description, false},
                  {"NAME", &unit.Name, false},
                  {"SIDE", &unit.Side, false},
                  {"TEDCLASS", &unit.TEDClass, false},
                  {"UNITNAME", &unit.UnitName, false}};
    const std::array<char, 256> &upper = upperCaseTable();
    const char *data = content.constData();
    const int n = int(content.size());
    int left = 5;
    for (int i = 0; i < n && left > 0; ++i) {
        if (i > 0 && data[i - 1] != '\n' && data[i - 1] != ';' && data[i - 1] != '{')
            continue;
        int p = i;
        while (p < n && (data[p] == ' ' || data[p] == '\t'))
            ++p;
        for (Key &k : keys) {
            const int len = int(k.upper.size());
            if (k.seen || p + len >= n || data[p + len] != '=')
                continue;
            bool same = true;
            for (int j = 0; j < len && same; ++j)
                same = upper[uchar(data[p + j])] == k.upper[j];
            if (!same)
                continue;
            k.seen = true;
            --left;
            const int end = int(content.indexOf(';', p + len + 1));
            if (end >= 0)
                *k.field = content.mid(p + len + 1, end - p - len - 1);
            break;
        }
    }
}

} // namespace

void readUnitFields(const QByteArray &content, UnitRecord &unit)
{
    readField(content, "Description=", 1, unit.Description);
    readField(content, "Name=", 2, unit.Name);
    readField(content, "Side=", 1, unit.Side);
    readField(content, "TEDClass=", 1, unit.TEDClass);
    readField(content, "UnitName=", 1, unit.UnitName);
    // Many mod folders write their keys in lower case, and the game reads
    // them. A file without a UnitName either way keeps what it gave.
    if (!unit.UnitName.isEmpty())
        return;
    UnitRecord again;
    readWholeKeys(content, again);
    if (again.UnitName.isEmpty())
        return;
    unit.Description = std::move(again.Description);
    unit.Name = std::move(again.Name);
    unit.Side = std::move(again.Side);
    unit.TEDClass = std::move(again.TEDClass);
    unit.UnitName = std::move(again.UnitName);
}

QStringList listUnitFiles(const QString &folder)
{
    // Sort keys made once per name, not once per comparison.
    std::vector<std::pair<QByteArray, QByteArray>> names;
    for (QByteArray &raw : listRegularFiles(folder, [](const QByteArray &name) {
             return !name.startsWith('.') && wildcardMatch("*.fbi", name);
         }))
        names.emplace_back(upperCase(raw), std::move(raw));
    std::sort(names.begin(), names.end());
    QStringList out;
    out.reserve(qsizetype(names.size()));
    for (const auto &entry : names)
        out.append(QFile::decodeName(entry.second));
    return out;
}

namespace {

// A run of unit files read by one worker.
struct UnitBatch {
    std::size_t first = 0, count = 0;
    std::vector<UnitRecord> units;
};
constexpr std::size_t kFilesPerBatch = 32;

} // namespace

LoadReport loadCatalogue(Definitions &defs, Progress &progress)
{
    LoadReport report;
    const QString folder = defs.unitsDir();
    const QStringList files = listUnitFiles(folder);
    defs.Units.assign(1, UnitRecord());
    defs.Races.assign(1, SideRecord());
    const std::size_t wanted = std::size_t(std::min<qsizetype>(files.size(), kMaxUnits));
    if (files.size() > kMaxUnits)
        report.skipped = int(files.size()) - kMaxUnits;
    defs.Units.reserve(wanted + 1);
    const QByteArray prefix = QFile::encodeName(folder + QDir::separator());
    // Sides in the order they first occur, found without a scan of the list.
    QSet<QByteArray> sides;

    // Files are read on the pool a batch at a time; the catalogue, the random
    // values and the progress are made here, in the files' order.
    std::vector<UnitBatch> window(
        std::size_t(std::clamp(2 * workerPool().maxThreadCount(), 1, 64)));
    const std::size_t batches = (wanted + kFilesPerBatch - 1) / kFilesPerBatch;
    auto prepare = [&](UnitBatch &batch, std::size_t b) {
        batch.first = b * kFilesPerBatch;
        batch.count = std::min(kFilesPerBatch, wanted - batch.first);
        return true;
    };
    auto read = [&](UnitBatch &batch) {
        thread_local std::vector<char> buffer;
        batch.units.assign(batch.count, UnitRecord());
        for (std::size_t k = 0; k < batch.count; ++k) {
            const QByteArray path = prefix + QFile::encodeName(files[qsizetype(batch.first + k)]);
            const qint64 n = readRegularFile(path, kMaxUnitFileBytes, buffer);
            if (n > 0)
                readUnitFields(QByteArray::fromRawData(buffer.data(), qsizetype(n)),
                               batch.units[k]);
        }
    };
    auto take = [&](UnitBatch &batch, std::size_t) {
        for (UnitRecord &unit : batch.units) {
            unit.Build = true;
            unit.Include = true;
            if (defs.OptionValues[optRandom] != 0) {
                const double r1 = defs.Random.next();
                const double r2 = defs.Random.next();
                const double r3 = defs.Random.next();
                unit.Weight = hundredths(float(r1) * float(defs.OptionValues[optWeightMax]));
                unit.Limit = float(std::floor(double(float(r2)) * 3) +
                                   std::floor(double(float(r3)) * 3) + 1);
            }
            progress.setStatus(QStringLiteral("Processing... ") +
                               fromCp1252(properCase(unit.Side)) + QLatin1Char(' ') +
                               fromCp1252(unit.Name));
            if (progress.value() + 2 <= progress.maximum())
                progress.setValue(progress.value() + 2);
            progress.repaint();

            if (!sides.contains(unit.Side)) {
                sides.insert(unit.Side);
                defs.Races.push_back(SideRecord{unit.Side});
            }
            defs.Units.push_back(std::move(unit));
            ++report.loaded;
        }
        batch.units.clear();
        return true;
    };
    runInOrder(batches, window, prepare, read, take);
    defs.MergeUnits.assign(defs.Units.size(), UnitRecord());
    progress.close();
    return report;
}

QString skippedUnitsMessage(const Definitions &defs, const LoadReport &report)
{
    return QStringLiteral("Only the first %1 unit files were loaded; %2 more in '%3' were skipped.")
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
    return QStringLiteral("No units found. Please extract all available unit files to your '") +
           defs.ProgramDir + QStringLiteral("Units") + QDir::separator() +
           QStringLiteral("' folder.");
}

bool loadUnits(Definitions &defs, Progress &progress, Questions &questions, SettingsStore &settings,
               const RestartInfo &restart)
{
    const LoadReport report = loadCatalogue(defs, progress);
    if (report.skipped > 0)
        questions.message(skippedUnitsMessage(defs, report), Questions::Buttons::Ok,
                          Questions::Icon::Exclamation);
    if (defs.sideCount() > 0)
        return true;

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
                return false;
        }
    }
    questions.message(noUnitsMessage(defs), Questions::Buttons::Ok, Questions::Icon::Critical,
                      QStringLiteral("Abort"));
    return false;
}
