#pragma once

#include "core/FolderLookup.h"

#include <QCache>
#include <QPixmap>
#include <QString>
#include <memory>

struct Definitions;

// The units' small pictures for the unit table, read when a row first shows
// one: the folder is listed on the first request, each picture decoded on
// its own first request and kept scaled down, a unit without one
// remembered as such. The least recently used go when the cache is full.
class UnitPictureCache {
public:
    UnitPictureCache(const Definitions &defs, int side);

    // The unit's picture, or a null pixmap when it has none.
    QPixmap picture(int unit);
    int side() const { return m_side; }
    // Pictures decoded so far (for tests: a shown row decodes, others not).
    int decoded() const { return m_decoded; }

private:
    const Definitions &m_defs;
    int m_side;
    std::unique_ptr<CaseBlindFolder> m_names; // listed on first use
    QString m_dir;
    QCache<int, QPixmap> m_cache;
    int m_decoded = 0;
};
