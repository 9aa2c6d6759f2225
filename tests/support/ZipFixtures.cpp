/*
 * Writes ZIP packages for tests through libzip, adding entries in list order and committing them
 * in one zip_close at the end. Both functions ask the same helper for the cipher, so a test that
 * checks zipCanEncrypt first knows which choice writeZipFixture will make. A step that fails
 * returns early, and the deleter then discards the pending archive.
 */
#include "ZipFixtures.h"

#include <QFile>
#include <memory>
#include <zip.h>

namespace {
struct ZipDiscard {
    void operator()(zip_t *z) const { zip_discard(z); }
};

zip_uint16_t encryptionMethod()
{
    if (zip_encryption_method_supported(ZIP_EM_AES_256, 1))
        return ZIP_EM_AES_256;
    if (zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1))
        return ZIP_EM_TRAD_PKWARE;
    return ZIP_EM_NONE;
}
} // namespace

bool zipCanEncrypt()
{
    return encryptionMethod() != ZIP_EM_NONE;
}

bool writeZipFixture(const QString &fileName, const QList<ZipFixtureEntry> &entries)
{
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> z(
        zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!z)
        return false;
    // libzip reads the buffers at close time: keep them alive until then.
    QList<QByteArray> keep;
    for (const ZipFixtureEntry &e : entries) {
        if (e.name.endsWith('/')) {
            if (zip_dir_add(z.get(), e.name.constData(), ZIP_FL_ENC_UTF_8) < 0)
                return false;
            continue;
        }
        // Growing the list moves the QByteArray objects but not their heap buffers, so pointers
        // already given to earlier sources stay valid.
        keep.append(e.data);
        zip_source_t *src = zip_source_buffer(z.get(), keep.last().constData(),
                                              zip_uint64_t(keep.last().size()), 0);
        if (!src)
            return false;
        const zip_int64_t index = zip_file_add(z.get(), e.name.constData(), src, ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when the add succeeds.
        if (index < 0) {
            zip_source_free(src);
            return false;
        }
        if (!e.password.isEmpty() &&
            zip_file_set_encryption(z.get(), zip_uint64_t(index), encryptionMethod(),
                                    e.password.constData()) != 0)
            return false;
    }
    const int rc = zip_close(z.get());
    // A failed zip_close leaves the handle alive, so it is released only on success and otherwise
    // discarded.
    if (rc == 0)
        z.release();
    return rc == 0;
}
