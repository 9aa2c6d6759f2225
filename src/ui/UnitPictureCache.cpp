/*
 * Finds, decodes and scales a unit's picture on request, and keeps the result so that later
 * requests need no file access while the entry lasts.
 */
#include "ui/UnitPictureCache.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "imaging/PcxDecoder.h"

#include <QDir>

namespace {

// Entries go in at the default cost of 1, so this counts pictures, not bytes.
constexpr int kCachedPictures = 2000;

} // namespace

UnitPictureCache::UnitPictureCache(const Definitions &defs, int side)
    : m_defs(defs), m_side(side), m_cache(kCachedPictures)
{
}

QPixmap UnitPictureCache::picture(int unit)
{
    if (unit < 1 || unit > m_defs.unitCount())
        return QPixmap();
    // A stored null pixmap is a hit too, so a missing or unreadable picture is not tried again.
    if (const QPixmap *known = m_cache.object(unit))
        return *known;
    if (!m_names) {
        m_dir = m_defs.unitsDir();
        m_names =
            std::make_unique<CaseBlindFolder>(m_dir, FolderEntries::Files, NameCase::CodePage);
    }
    // Only a name the folder lists is opened, so no unit's name reaches
    // outside the folder.
    const UnitRecord &u = m_defs.Units[std::size_t(unit)];
    const QString name = m_names->existing(fromCp1252(u.UnitName + ".pcx"));
    auto *pixmap = new QPixmap;
    if (!name.isEmpty()) {
        ++m_decoded;
        const PcxResult read = readPcx(QDir(m_dir).filePath(name));
        if (read.status == PcxResult::Picture)
            *pixmap = QPixmap::fromImage(
                read.image.scaled(m_side, m_side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // Copied before the insert, which hands the pointer to the cache; the cache may delete it.
    const QPixmap result = *pixmap;
    m_cache.insert(unit, pixmap);
    return result;
}
