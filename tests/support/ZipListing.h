#pragma once

#include "core/Result.h"
#include "import/ZipPackage.h"

#include <QByteArray>
#include <vector>
#include <zip.h>

// Lists a package held in memory as ZipPackage::readDirectory does (with
// libzip's consistency check); a failure gives libzip's reason. Header-only,
// so the fuzz targets use it without the test library.
inline Result listZipData(const QByteArray &data, std::vector<UnzipEntry> *entries)
{
    entries->clear();
    zip_error_t err;
    zip_error_init(&err);
    auto failure = [&err] {
        const QString error = QString::fromLocal8Bit(zip_error_strerror(&err));
        zip_error_fini(&err);
        return Result::failure(error);
    };
    zip_source_t *src =
        zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &err);
    if (!src)
        return failure();
    zip_t *z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) {
        zip_source_free(src);
        return failure();
    }
    zip_error_fini(&err);
    *entries = listZipEntries(z);
    zip_discard(z);
    return Result::success();
}
