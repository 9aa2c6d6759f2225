#pragma once

// The work of the fuzz targets, shared with the test that replays the
// corpus in the normal build.

#include "import/HpiArchive.h"
#include "import/ZipPackage.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <functional>

inline void fuzzArchiveOne(const std::uint8_t *data, std::size_t size)
{
    HpiArchive archive;
    if (!archive.openData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))))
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
    QString error;
    listZipData(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), &entries,
                &error);
    for (const UnzipEntry &e : entries)
        (void)plainEntryName(e.folder + QLatin1Char('/') + e.fileName);
}
