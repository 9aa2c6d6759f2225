/*
 * Builds the shared pool on the first call and never deletes it; idle threads expire.
 */
#include "core/WorkerPool.h"

#include <QThread>

QThreadPool &workerPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(QThread::idealThreadCount());
        p->setExpiryTimeout(5000);
        return p;
    }();
    return *pool;
}
