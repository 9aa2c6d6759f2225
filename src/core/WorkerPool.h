#pragma once

#include <QThreadPool>
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The worker threads every part of the program shares, one per core.
QThreadPool &workerPool();

// Threads for jobs that mostly open and close files. Past a few, threads
// opening files at once only queue on the kernel's lock of the process's
// file table, so such jobs take at most this many of the pool's.
int fileJobThreads();

// Where runInOrder's helpers run.
enum class Helpers {
    Pool, // the shared pool's threads
    // Threads made for the run, each with a file table of its own: for work
    // that opens, reads and closes its files within one job, so that the
    // kernel need not lock one table for every thread's opens and closes.
    // A descriptor opened in such a job is unknown to every other thread.
    OwnFileTables,
};

// Threads each started with a file table of its own (takeOwnFileTable),
// joined when this goes.
class OwnFileTableThreads {
public:
    OwnFileTableThreads() = default;
    OwnFileTableThreads(const OwnFileTableThreads &) = delete;
    OwnFileTableThreads &operator=(const OwnFileTableThreads &) = delete;
    ~OwnFileTableThreads();
    // False when no thread could be made.
    bool start(std::function<void()> job);

private:
    std::vector<std::thread> m_threads;
};

// One job run on a thread of the pool while the caller goes on with other
// work. wait() runs it on the caller instead when no thread has started it
// yet, so it never waits for a pool that is busy elsewhere; an exception
// from the job comes out of wait(). Destroying it waits as well.
class SideJob {
public:
    explicit SideJob(std::function<void()> job);
    ~SideJob();
    SideJob(const SideJob &) = delete;
    SideJob &operator=(const SideJob &) = delete;
    void wait();

private:
    void run();
    std::function<void()> m_job;
    std::unique_ptr<QRunnable> m_runnable;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ran = false, m_waited = false;
    std::exception_ptr m_failure;
};

// Runs a sequence of independent jobs on the pool while the calling thread
// keeps the order: for each index, prepare(slot, i) runs on the caller in
// order, work(slot) on any thread, finish(slot, i) on the caller in order.
// At most slots.size() jobs are between prepare and finish, so memory stays
// bounded whatever the count. Jobs start in index order. The caller works
// too: it runs its next job itself when no helper has started it, and while
// a helper has that one, a later one nobody has taken; it waits only when
// every issued job is taken. So the pool lends one thread fewer than it
// has, and no thread of the work waits for a core another one holds. A
// false from prepare or finish stops; earlier jobs still finish (in order)
// after a false from prepare. Returns false when stopped. However it ends,
// an exception from prepare or finish included, no job is still working
// when it returns; it waits only for helpers that have started, so it also
// ends when called from jobs that hold every thread of the pool. threads,
// when above 0, caps the threads of the work, the caller's included;
// helpers says where the helpers run (the caller's own file table stays the
// process's).
template <typename Slot, typename Prepare, typename Work, typename Finish>
bool runInOrder(std::size_t count, std::vector<Slot> &slots, Prepare &&prepare, Work &&work,
                Finish &&finish, int threads = 0, Helpers helpers = Helpers::Pool)
{
    // Everything below the mutex: jobs [taken, issued) wait for a thread,
    // done[s] says the job in slot s has run; helpers counts those handed
    // to the pool, working those of them that have started and not ended,
    // idle those waiting for the next job; over says no job will come.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        std::condition_variable wake; // idle helpers only
        std::size_t issued = 0, taken = 0;
        int helpers = 0, working = 0, idle = 0;
        bool over = false;
        std::vector<char> done;
    };
    // Jobs not started are dropped and the running ones waited for, also on
    // the way out of an exception: helpers point at the caller's slots. A
    // helper the pool starts later finds nothing to take and touches none.
    struct Drain {
        Shared &shared;
        ~Drain()
        {
            std::unique_lock<std::mutex> lock(shared.mutex);
            shared.taken = shared.issued;
            shared.over = true;
            shared.wake.notify_all();
            shared.changed.wait(lock, [this] { return shared.working == 0; });
        }
    };
    const std::size_t window = slots.size();
    QThreadPool &pool = workerPool();
    const int maxHelpers =
        (threads > 0 ? std::min(threads, pool.maxThreadCount()) : pool.maxThreadCount()) - 1;
    const bool parallel = window > 1 && count > 1 && maxHelpers > 0;
    auto shared = std::make_shared<Shared>();
    shared->done.assign(window, 0);

    // A helper runs the oldest job nobody has taken until none is left. One
    // on a thread made for the run then waits for the next, as a pool
    // thread would: making a thread costs more than the wait.
    const bool waits = helpers == Helpers::OwnFileTables;
    auto help = [shared, &slots, &work, window, waits] {
        std::unique_lock<std::mutex> lock(shared->mutex);
        ++shared->working;
        for (;;) {
            while (shared->taken < shared->issued) {
                const std::size_t s = shared->taken++ % window;
                lock.unlock();
                work(slots[s]);
                lock.lock();
                shared->done[s] = 1;
                shared->changed.notify_all();
            }
            if (!waits || shared->over)
                break;
            ++shared->idle;
            shared->wake.wait(lock, [&] { return shared->taken < shared->issued || shared->over; });
            --shared->idle;
        }
        --shared->working;
        --shared->helpers;
        shared->changed.notify_all();
    };
    // Joined after the drain: a thread that starts late finds nothing.
    OwnFileTableThreads ownThreads;
    const Drain drain{*shared};
    std::size_t head = 0;
    bool prepared = true, finished = true;
    for (;;) {
        while (prepared && shared->issued < count && shared->issued - head < window) {
            const std::size_t s = shared->issued % window;
            if (!prepare(slots[s], shared->issued)) {
                prepared = false;
                break;
            }
            std::lock_guard<std::mutex> lock(shared->mutex);
            shared->done[s] = 0;
            ++shared->issued;
            if (shared->idle > 0)
                shared->wake.notify_one();
            if (!parallel)
                break;
            if (shared->helpers < maxHelpers) {
                ++shared->helpers;
                if (helpers == Helpers::Pool)
                    pool.start(help);
                else if (!ownThreads.start(help))
                    --shared->helpers;
            }
        }
        if (head == shared->issued)
            break;
        // The head job: run it when nobody has, else while a helper runs
        // it do the next job nobody has taken, and wait only when there is
        // none.
        const std::size_t s = head % window;
        std::unique_lock<std::mutex> lock(shared->mutex);
        for (;;) {
            if (shared->taken == head) {
                ++shared->taken;
                lock.unlock();
                work(slots[s]);
                break;
            }
            if (shared->done[s] != 0) {
                lock.unlock();
                break;
            }
            if (shared->taken < shared->issued) {
                const std::size_t other = shared->taken++ % window;
                lock.unlock();
                work(slots[other]);
                lock.lock();
                shared->done[other] = 1;
                continue;
            }
            shared->changed.wait(lock, [&] { return shared->done[s] != 0; });
            lock.unlock();
            break;
        }
        if (!finish(slots[s], head)) {
            finished = false;
            break;
        }
        ++head;
    }
    return prepared && finished && head == count;
}
