#pragma once

// The work of the fuzz targets, shared with the test that replays the
// corpus in the normal build.

#include "ArchiveBytes.h"
#include "ZipListing.h"

#include "import/HpiArchive.h"
#include "import/ZipPackage.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

// True when reading a file on this thread alone gives exactly what read()
// gives: the same pieces and the same result, also with a sink that refuses
// the piece refuseAt (never when negative).
inline bool readsHereAsRead(HpiArchive &archive, const HpiEntry &file, int refuseAt = -1)
{
    auto take = [refuseAt](QList<QByteArray> &pieces) {
        return [&pieces, refuseAt](const char *d, qint64 n) {
            if (pieces.size() == refuseAt)
                return false;
            pieces.append(QByteArray(d, qsizetype(n)));
            return true;
        };
    };
    QList<QByteArray> pooled, here;
    const Result a = archive.read(file, take(pooled));
    const Result b = archive.readHere(file, take(here));
    return pooled == here && a.ok == b.ok && a.error == b.error;
}

inline void fuzzArchiveOne(const std::uint8_t *data, std::size_t size)
{
    HpiArchive archive;
    if (!openArchiveBytes(archive,
                          QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
        return;
    int filesLeft = 64;
    std::function<void(const std::vector<HpiEntry> &)> walk = [&](const std::vector<HpiEntry> &es) {
        for (const HpiEntry &e : es) {
            if (e.isDirectory) {
                walk(archive.children(e));
            } else if (filesLeft-- > 0) {
                qint64 total = 0;
                archive.read(e, [&](const char *, qint64 n) {
                    total += n;
                    return true;
                });
                if (!readsHereAsRead(archive, e) || !readsHereAsRead(archive, e, 1))
                    std::abort();
            }
        }
    };
    std::vector<HpiEntry> root;
    archive.list(QByteArray(), &root);
    walk(root);
    std::vector<HpiEntry> units;
    archive.list("units", &units);
    QByteArray out;
    archive.readAll(QByteArray("units\\armcom.fbi"), &out);
}

inline void fuzzZipListingOne(const std::uint8_t *data, std::size_t size)
{
    std::vector<UnzipEntry> entries;
    listZipData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &entries);
    for (const UnzipEntry &e : entries)
        (void)plainEntryName(e.folder + QLatin1Char('/') + e.fileName);
}

// The readers of single files: input split by the first bytes where a
// target needs more than one text.

#include "ApplyBuildSet.h"

#include "UnitFieldsReference.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "imaging/PcxDecoder.h"
#include "import/ArchivePasses.h"
#include "import/GameDirectory.h"
#include "import/ImportRun.h"
#include "import/UnitLoader.h"
#include "profiles/AiProfileReader.h"
#include "profiles/BuildSet.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

inline QByteArray fuzzBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A fault the sanitizers cannot see: the fuzzer reports the abort.
inline void fuzzCheck(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

inline void fuzzPcxOne(const std::uint8_t *data, std::size_t size)
{
    const PcxResult r = decodePcx(fuzzBytes(data, size), QStringLiteral("fuzz.pcx"));
    if (r.status == PcxResult::Picture)
        fuzzCheck(!r.image.isNull() && r.image.width() <= pcxMaxSide &&
                      r.image.height() <= pcxMaxSide,
                  "a picture within the size limit");
}

inline void fuzzUnitFileOne(const std::uint8_t *data, std::size_t size)
{
    UnitRecord unit;
    const QByteArray text = fuzzBytes(data, size);
    readUnitFields(text, unit);
    fuzzCheck(unitFieldList(unit) == unitFieldList(unitFieldsLiterally(text)),
              "the fields the literal reader gives");
}

// A small catalogue whose names the seeds use; with odd set, one name has
// blanks around it (the build set then takes its slower path).
inline void fuzzCatalogue(Definitions &defs, bool odd)
{
    const char *names[] = {"ARMCOM", "ARMPW", "CORAK", "CORCOM", "ARMSOLAR", "ARMCOM"};
    const char *sides[] = {"ARM", "ARM", "CORE", "CORE", "ARM", "arm"};
    defs.Units.assign(1, UnitRecord());
    for (int i = 0; i < 6; ++i) {
        UnitRecord u;
        u.UnitName = (odd && i == 4) ? QByteArray(" ARMSOLAR ") : QByteArray(names[i]);
        u.Side = sides[i];
        u.TEDClass = "KBOT";
        u.Build = u.Include = true;
        defs.Units.push_back(u);
    }
    defs.MergeUnits.assign(defs.Units.size(), UnitRecord());
}

// A folder of this process for the readers that look beside a file.
inline const QString &fuzzFolder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

// Input: one flag byte (bit 0 merge, bit 1 odd catalogue, bit 2 no build-set
// file), two bytes of build-set length (little-endian), the build-set text,
// then the profile text.
inline void fuzzProfileOne(const std::uint8_t *data, std::size_t size, bool tessary)
{
    if (size < 3)
        return;
    const unsigned flags = data[0];
    const std::size_t setLength = std::min<std::size_t>(data[1] | (data[2] << 8), size - 3);
    const QByteArray set = fuzzBytes(data + 3, setLength);
    QByteArray text = fuzzBytes(data + 3 + setLength, size - 3 - setLength);
    const QString path = fuzzFolder() + QStringLiteral("/fuzz.txt");
    const QString setPath = buildSetPath(path);
    QFile::remove(setPath);
    if (!(flags & 4)) {
        QFile f(setPath);
        fuzzCheck(f.open(QIODevice::WriteOnly) && f.write(set) == set.size(),
                  "the build-set file is written");
    }
    Definitions defs;
    fuzzCatalogue(defs, flags & 2);
    const Definitions before = defs;
    QBuffer device(&text);
    device.open(QIODevice::ReadOnly);
    SilentProgress progress;
    const bool merge = flags & 1;
    const Result r = tessary ? loadTessaryProfile(defs, device, path, merge, progress)
                             : loadAiProfile(defs, device, path, merge, progress);
    fuzzCheck(defs.Units.size() == before.Units.size(), "the catalogue keeps its units");
    if (!r.ok)
        fuzzCheck(!r.error.isEmpty(), "a failure says why");
    for (const UnitRecord &u : merge ? defs.MergeUnits : defs.Units)
        fuzzCheck(!(u.Weight > float(defs.OptionValues[optWeightMax])) &&
                      !(u.Limit > float(defs.OptionValues[optLimitMax])),
                  "weights and limits within their maxima");
}

inline void fuzzBuildSetOne(const std::uint8_t *data, std::size_t size)
{
    const QByteArray content = fuzzBytes(data, size);
    Definitions defs;
    fuzzCatalogue(defs, size > 0 && (data[0] & 1));
    applyBuildSet(defs, content);
    (void)iniValuesOf(content, {"ARMCOM", "CORAK", "", " ARMPW"}, {"Set", "Weight"});
}

inline void fuzzWineRegistryOne(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text = fuzzBytes(data, size);
    QString value;
    for (const char *key : {"Software\\GOG.com\\GOGTOTALANNIHILATION",
                            "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                            "Total Annihilation"})
        for (const char *name : {"PATH", "Dir", ""})
            if (wineRegistryValue(text, QLatin1String(key), QLatin1String(name), &value))
                (void)windowsPathInPrefix(fuzzFolder(), value);
}

// A whole import into a fresh program folder: an input that starts with
// "HAPI" is the game's totala1.hpi, anything else a package beside the
// program. Nothing may land outside Units, nothing there may be a folder or
// a link, and the bounds hold.
inline void fuzzImportOne(const std::uint8_t *data, std::size_t size)
{

    QTemporaryDir root(fuzzFolder() + QStringLiteral("/import-XXXXXX"));
    fuzzCheck(root.isValid(), "a temporary folder");
    const QByteArray bytes = fuzzBytes(data, size);
    const bool archive = bytes.startsWith("HAPI");
    QDir(root.path()).mkpath(QStringLiteral("program/Units"));
    QDir(root.path()).mkpath(QStringLiteral("game"));
    const QString input = root.path() + (archive ? QStringLiteral("/game/totala1.hpi")
                                                 : QStringLiteral("/program/pack.zip"));
    {
        QFile f(input);
        fuzzCheck(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(),
                  "the input is written");
    }
    Definitions defs;
    defs.ProgramDir = root.path() + QStringLiteral("/program") + QDir::separator();
    defs.TADirectory = root.path() + QStringLiteral("/game");
    SilentProgress progress;
    runImport(defs, progress, [](const QString &) {});

    const QString units = QDir::cleanPath(defs.unitsDir());
    qint64 total = 0;
    QDirIterator it(root.path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        if (path == input || path == units || path == root.path() + QStringLiteral("/game") ||
            path == root.path() + QStringLiteral("/program"))
            continue;
        fuzzCheck(QFileInfo(path).absolutePath() == units, "nothing lands outside Units");
        fuzzCheck(info.isFile() && !info.isSymLink(), "only plain files in Units");
        // A name with ".fbi" came from the unit files' pass (or both).
        const bool unitFile = path.contains(QStringLiteral(".fbi"), Qt::CaseInsensitive);
        if (archive)
            fuzzCheck(info.size() <= (unitFile ? kMaxImportedUnitFile : kMaxImportedPicture),
                      "each archive file within its cap");
        else
            fuzzCheck(info.size() <= kMaxPackageEntry, "each package entry within its cap");
        total += info.size();
    }
    const qint64 bound =
        archive ? kArchiveDecodeMultiple * qint64(size) : packageInflateLimit(qint64(size));
    fuzzCheck(total <= bound, "the decoded bytes within the input's bound");
}
