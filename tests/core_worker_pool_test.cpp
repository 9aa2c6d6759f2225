// runInOrder: jobs prepared and finished in order on the calling thread,
// worked anywhere, stopped by a false or an exception, and safe to start
// from inside a job of the same pool.
#include "core/SystemFiles.h"
#include "core/WorkerPool.h"

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

Q_DECLARE_METATYPE(Helpers)

namespace {

constexpr qint64 kNever = -1;

struct Job {
    std::size_t index = 0;
    quint64 value = 0;
};

// The work's answer for job i, which only a job that ran for i can know.
quint64 answer(std::size_t i)
{
    return (quint64(i) * 2654435761u) ^ 0x5bd1e995u;
}

// What one run did, as the calling thread saw it.
struct Outcome {
    bool returned = false;
    std::vector<std::size_t> prepared, finished; // every call, in call order
    std::vector<int> worked;                     // times each job was worked
    bool offCaller = false;                      // a prepare or finish ran on another thread
    bool wrongResult = false;                    // a finish saw another job's value
    std::size_t mostBetween = 0;                 // most jobs between prepare and finish
    int runningAtEnd = 0;                        // work still running when the run ended
};

// Runs count jobs over window slots; prepare fails at prepareFails and
// finish at finishFails (kNever: not at all). The work of a job may itself
// run a few jobs in order, as a sink reading a file would.
Outcome runJobs(std::size_t count, std::size_t window, qint64 prepareFails = kNever,
                qint64 finishFails = kNever, std::size_t nested = 0,
                Helpers helpers = Helpers::Pool)
{
    Outcome out;
    out.worked.assign(count, 0);
    std::mutex mutex;
    std::atomic<int> running{0};
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<Job> slots(window);
    auto prepare = [&](Job &job, std::size_t i) {
        out.offCaller = out.offCaller || std::this_thread::get_id() != caller;
        out.prepared.push_back(i);
        out.mostBetween = std::max(out.mostBetween, out.prepared.size() - out.finished.size());
        job.index = i;
        job.value = 0;
        return qint64(i) != prepareFails;
    };
    auto work = [&](Job &job) {
        ++running;
        quint64 value = answer(job.index);
        if (nested > 0) {
            Outcome inner = runJobs(nested, 2);
            if (!inner.returned || inner.finished.size() != nested || inner.wrongResult)
                value = 0;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++out.worked[job.index];
        }
        job.value = value;
        --running;
    };
    auto finish = [&](Job &job, std::size_t i) {
        out.offCaller = out.offCaller || std::this_thread::get_id() != caller;
        out.finished.push_back(i);
        out.wrongResult = out.wrongResult || job.index != i || job.value != answer(i);
        return qint64(i) != finishFails;
    };
    out.returned = runInOrder(count, slots, prepare, work, finish, 0, helpers);
    out.runningAtEnd = running;
    return out;
}

std::vector<std::size_t> upTo(std::size_t n)
{
    std::vector<std::size_t> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = i;
    return out;
}

// What holds for every run: both ends in order on the caller, each job
// worked once before its finish and only after its prepare, never more
// jobs open than slots, nothing left running.
bool wellFormed(const Outcome &o, std::size_t window, QString *why)
{
    const std::size_t prepared = o.prepared.size();
    if (o.prepared != upTo(prepared) || o.finished != upTo(o.finished.size()))
        *why = QStringLiteral("out of order");
    else if (o.offCaller)
        *why = QStringLiteral("prepare or finish off the calling thread");
    else if (o.wrongResult)
        *why = QStringLiteral("a finish saw another job's result");
    else if (o.mostBetween > window)
        *why = QStringLiteral("%1 jobs open over %2 slots").arg(o.mostBetween).arg(window);
    else if (o.runningAtEnd != 0)
        *why = QStringLiteral("%1 jobs still working at the end").arg(o.runningAtEnd);
    for (std::size_t i = 0; why->isEmpty() && i < o.worked.size(); ++i) {
        const int most = i < prepared ? 1 : 0;
        const int least = i < o.finished.size() ? 1 : 0;
        if (o.worked[i] < least || o.worked[i] > most)
            *why = QStringLiteral("job %1 worked %2 times").arg(i).arg(o.worked[i]);
    }
    return why->isEmpty();
}

} // namespace

class WorkerPoolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inOrder_data();
    void inOrder();
    void throwingFinishEndsTheWork();
    void fromEveryPoolThread();
    void ownTablesReadTheCallersFolder();
};

void WorkerPoolTest::inOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("window");
    QTest::addColumn<qint64>("prepareFails");
    QTest::addColumn<qint64>("finishFails");
    QTest::addColumn<bool>("returned");
    QTest::addColumn<int>("finished");
    QTest::addColumn<Helpers>("helpers");

    const int threads = workerPool().maxThreadCount();
    for (const Helpers h : {Helpers::Pool, Helpers::OwnFileTables}) {
        const char *on = h == Helpers::Pool ? "" : ", own threads";
        QTest::addRow("no jobs%s", on) << 0 << 4 << kNever << kNever << true << 0 << h;
        QTest::addRow("one job%s", on) << 1 << 4 << kNever << kNever << true << 1 << h;
        QTest::addRow("one slot%s", on) << 9 << 1 << kNever << kNever << true << 9 << h;
        QTest::addRow("fewer jobs than slots%s", on)
            << 3 << 16 << kNever << kNever << true << 3 << h;
        QTest::addRow("more jobs than workers%s", on)
            << 2000 << 3 << kNever << kNever << true << 2000 << h;
        QTest::addRow("more slots than workers%s", on)
            << 40 * threads << 4 * threads + 1 << kNever << kNever << true << 40 * threads << h;
        QTest::addRow("first prepare fails%s", on)
            << 10 << 4 << qint64(0) << kNever << false << 0 << h;
        // Jobs prepared before the failure still finish, in order.
        QTest::addRow("prepare fails midway%s", on)
            << 50 << 4 << qint64(20) << kNever << false << 20 << h;
        QTest::addRow("first finish fails%s", on)
            << 10 << 4 << kNever << qint64(0) << false << 1 << h;
        QTest::addRow("finish fails midway%s", on)
            << 50 << 4 << kNever << qint64(20) << false << 21 << h;
        QTest::addRow("last finish fails%s", on)
            << 50 << 4 << kNever << qint64(49) << false << 50 << h;
    }
}

void WorkerPoolTest::inOrder()
{
    QFETCH(int, count);
    QFETCH(int, window);
    QFETCH(qint64, prepareFails);
    QFETCH(qint64, finishFails);
    QFETCH(bool, returned);
    QFETCH(int, finished);
    QFETCH(Helpers, helpers);
    const Outcome o =
        runJobs(std::size_t(count), std::size_t(window), prepareFails, finishFails, 0, helpers);
    QString why;
    QVERIFY2(wellFormed(o, std::size_t(window), &why), qPrintable(why));
    QCOMPARE(o.returned, returned);
    QCOMPARE(int(o.finished.size()), finished);
    if (prepareFails != kNever) // nothing prepared after the failing one
        QCOMPARE(qint64(o.prepared.size()), prepareFails + 1);
}

void WorkerPoolTest::throwingFinishEndsTheWork()
{
    // An exception from a finish leaves runInOrder only once no helper
    // still works on the caller's slots; the jobs opened after it are held
    // on the helpers until it is thrown.
    constexpr std::size_t kThrowAt = 3;
    std::vector<Job> slots(8);
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool thrown = false;
    std::atomic<int> running{0};
    auto prepare = [](Job &job, std::size_t i) {
        job.index = i;
        return true;
    };
    auto work = [&](Job &job) {
        ++running;
        if (job.index > kThrowAt && std::this_thread::get_id() != caller) {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return thrown; });
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // still busy
        }
        job.value = answer(job.index);
        --running;
    };
    auto finish = [&](Job &, std::size_t i) {
        if (i == kThrowAt) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                thrown = true;
            }
            changed.notify_all();
            throw std::runtime_error("stop");
        }
        return true;
    };
    bool caught = false;
    int runningAtCatch = -1;
    try {
        runInOrder(100, slots, prepare, work, finish);
    } catch (const std::runtime_error &) {
        caught = true;
        runningAtCatch = running;
    }
    workerPool().waitForDone(); // nothing of the run stays on the pool past its lambdas
    QVERIFY(caught);
    QCOMPARE(runningAtCatch, 0);
    // The pool is as good as before.
    const Outcome o = runJobs(200, 4);
    QString why;
    QVERIFY2(wellFormed(o, 4, &why), qPrintable(why));
    QVERIFY(o.returned);
}

void WorkerPoolTest::fromEveryPoolThread()
{
    // Every thread of the pool runs jobs in order at once, each job
    // running a few of its own: no helper is free to start, and each run
    // must still end.
    QThreadPool &pool = workerPool();
    const int threads = pool.maxThreadCount();
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0, ended = 0;
    std::vector<Outcome> outcomes(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        pool.start([&, t] {
            std::unique_lock<std::mutex> lock(mutex);
            ++started;
            changed.notify_all();
            changed.wait(lock, [&] { return started == threads; });
            lock.unlock();
            outcomes[std::size_t(t)] = runJobs(64, 4, kNever, kNever, 3);
            lock.lock();
            ++ended;
            changed.notify_all();
        });
    }
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return ended == threads; });
    lock.unlock();
    for (const Outcome &o : outcomes) {
        QString why;
        QVERIFY2(wellFormed(o, 4, &why), qPrintable(why));
        QVERIFY(o.returned);
        QCOMPARE(int(o.finished.size()), 64);
    }
}

void WorkerPoolTest::ownTablesReadTheCallersFolder()
{
    // Helpers with tables of their own still reach a folder the caller
    // opened before the run, and read its files by name.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    constexpr int kFiles = 300;
    for (int i = 0; i < kFiles; ++i) {
        QFile f(dir.filePath(QStringLiteral("f%1").arg(i)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(answer(std::size_t(i))));
    }
    const FolderFiles folder(dir.path());
    struct Read {
        std::size_t index = 0;
        QByteArray text;
    };
    std::vector<Read> slots(8);
    int wrong = 0, finished = 0;
    auto prepare = [](Read &r, std::size_t i) {
        r.index = i;
        return true;
    };
    auto work = [&](Read &r) {
        thread_local std::vector<char> buffer;
        const QByteArray name = "f" + QByteArray::number(qulonglong(r.index));
        const qint64 n = folder.readRegularFile(name.constData(), 64, buffer);
        r.text = n < 0 ? QByteArray() : QByteArray(buffer.data(), qsizetype(n));
    };
    auto finish = [&](Read &r, std::size_t i) {
        wrong += r.text != QByteArray::number(answer(i)) ? 1 : 0;
        ++finished;
        return true;
    };
    QVERIFY(runInOrder(kFiles, slots, prepare, work, finish, 0, Helpers::OwnFileTables));
    QCOMPARE(finished, kFiles);
    QCOMPARE(wrong, 0);
}

QTEST_GUILESS_MAIN(WorkerPoolTest)
#include "core_worker_pool_test.moc"
