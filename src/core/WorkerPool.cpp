#include "core/WorkerPool.h"

#include "core/SystemFiles.h"

#include <QThread>
#include <algorithm>
#include <system_error>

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

int fileJobThreads()
{
    // Measured on 20,000 unit files and 32,767 pictures with 2, 4, 8 and 15
    // threads: 8 read them fastest, more only queued longer.
    return std::min(8, workerPool().maxThreadCount());
}

OwnFileTableThreads::~OwnFileTableThreads()
{
    for (std::thread &t : m_threads)
        t.join();
}

bool OwnFileTableThreads::start(std::function<void()> job)
{
    try {
        m_threads.emplace_back([job = std::move(job)] {
            // Sharing the table only costs speed, so a refusal is no failure.
            takeOwnFileTable();
            job();
        });
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

SideJob::SideJob(std::function<void()> job) : m_job(std::move(job))
{
    m_runnable.reset(QRunnable::create([this] { run(); }));
    m_runnable->setAutoDelete(false);
    workerPool().start(m_runnable.get());
}

SideJob::~SideJob()
{
    try {
        wait();
    } catch (...) {
        // Its failure only mattered to a wait() that never came.
    }
}

void SideJob::run()
{
    std::exception_ptr failure;
    try {
        m_job();
    } catch (...) {
        failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_failure = failure;
    m_ran = true;
    m_done.notify_all();
}

void SideJob::wait()
{
    if (m_waited)
        return;
    m_waited = true;
    if (workerPool().tryTake(m_runnable.get()))
        run();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_done.wait(lock, [this] { return m_ran; });
    if (m_failure)
        std::rethrow_exception(m_failure);
}
