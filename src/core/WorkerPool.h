#pragma once

#include <QThreadPool>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

// The worker threads every part of the program shares, one per core.
QThreadPool &workerPool();

// Runs a sequence of independent jobs on the pool while the calling thread
// keeps the order: for each index, prepare(slot, i) runs on the caller in
// order, work(slot) on any thread, finish(slot, i) on the caller in order.
// At most slots.size() jobs are between prepare and finish, so memory stays
// bounded whatever the count. The caller takes a job the workers have not
// started yet, so it never waits on a busy pool. A false from prepare or
// finish stops; earlier jobs still finish (in order) after a false from
// prepare. Returns false when stopped.
template <typename Slot, typename Prepare, typename Work, typename Finish>
bool runInOrder(std::size_t count, std::vector<Slot> &slots, Prepare &&prepare, Work &&work,
                Finish &&finish)
{
    enum State : int { Empty, Queued, Taken, Done };
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        int pending = 0;
        std::unique_ptr<std::atomic<int>[]> state;
    };
    const std::size_t window = slots.size();
    QThreadPool &pool = workerPool();
    const bool parallel = window > 1 && count > 1 && pool.maxThreadCount() > 1;
    auto shared = std::make_shared<Shared>();
    shared->state.reset(new std::atomic<int>[window]);
    for (std::size_t s = 0; s < window; ++s)
        shared->state[s].store(Empty);

    auto runSlot = [&](std::size_t s) {
        work(slots[s]);
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->state[s].store(Done);
        shared->changed.notify_all();
    };
    std::size_t issued = 0, head = 0;
    bool prepared = true, finished = true;
    for (;;) {
        while (prepared && issued < count && issued - head < window) {
            const std::size_t s = issued % window;
            if (!prepare(slots[s], issued)) {
                prepared = false;
                break;
            }
            shared->state[s].store(Queued);
            ++issued;
            if (!parallel)
                break;
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                ++shared->pending;
            }
            pool.start([shared, runSlot, s] {
                int expected = Queued;
                if (shared->state[s].compare_exchange_strong(expected, Taken))
                    runSlot(s);
                std::lock_guard<std::mutex> lock(shared->mutex);
                --shared->pending;
                shared->changed.notify_all();
            });
        }
        if (head == issued)
            break;
        const std::size_t s = head % window;
        int expected = Queued;
        if (shared->state[s].compare_exchange_strong(expected, Taken)) {
            runSlot(s);
        } else {
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->changed.wait(lock, [&] { return shared->state[s].load() == Done; });
        }
        shared->state[s].store(Empty);
        if (!finish(slots[s], head)) {
            finished = false;
            break;
        }
        ++head;
    }
    // Jobs not started are dropped; queued tasks still point at the slots,
    // so every one of them ends first.
    for (std::size_t s = 0; s < window; ++s) {
        int expected = Queued;
        shared->state[s].compare_exchange_strong(expected, Empty);
    }
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->changed.wait(lock, [&] { return shared->pending == 0; });
    return prepared && finished && head == count;
}
