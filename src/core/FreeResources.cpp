/*
 * Works out from the text of /proc/meminfo what share of memory is still available. Two figures
 * are picked out and divided; a figure that cannot be had is -1 at first and becomes 100 once a
 * file is being read, and the running system's query adds a short-lived cache.
 */
#include "core/FreeResources.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <memory>

namespace {

// The number of kB of a "Key:   12345 kB" line; -1 when absent.
qint64 field(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith(key + ':'))
            continue;
        const QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        bool ok = false;
        const qint64 v = parts.value(0).toLongLong(&ok);
        return ok && v >= 0 ? v : -1;
    }
    return -1;
}

} // namespace

int availableMemoryPercent(const QByteArray &meminfo)
{
    const qint64 total = field(meminfo, "MemTotal");
    const qint64 available = field(meminfo, "MemAvailable");
    if (total <= 0 || available < 0)
        return -1;
    // With 16000 kB in total and 4000 available this is 400000 / 16000 = 25; fractions are
    // dropped.
    return int(std::min<qint64>(100, available * 100 / total));
}

int availableMemoryPercentOf(const QString &meminfoPath)
{
    QFile f(meminfoPath);
    if (!f.open(QIODevice::ReadOnly))
        return 100;
    const int percent = availableMemoryPercent(f.read(8192));
    return percent < 0 ? 100 : percent;
}

FreeResourceQuery systemFreeResources()
{
    struct Cache {
        QElapsedTimer age;
        int percent = 100;
    };
    auto cache = std::make_shared<Cache>();
    // Copies of the returned function share one cache, without a lock, so calls must not overlap.
    // The pool number is ignored.
    return [cache](int) {
        if (!cache->age.isValid() || cache->age.elapsed() >= 20) {
            cache->percent = availableMemoryPercentOf();
            cache->age.start();
        }
        return cache->percent;
    };
}
