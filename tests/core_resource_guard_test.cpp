// The category view's resource guard: when a build goes on, asks whether to
// stop, stops with what is built or stops for want of memory.
#include "core/ResourceGuard.h"

#include <QtTest>
#include <new>

// The steps as letters: B build, S stop early, M out of memory.
namespace {

char letter(ResourceGuard::Step step)
{
    switch (step) {
    case ResourceGuard::Step::Build:
        return 'B';
    case ResourceGuard::Step::StopEarly:
        return 'S';
    case ResourceGuard::Step::OutOfMemory:
        return 'M';
    }
    return '?';
}

} // namespace

class ResourceGuardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decisions_data();
    void decisions();
    void poolsInOrder();
    void noQueryNeverAsks();
};

void ResourceGuardTest::decisions_data()
{
    // figures: what the query answers, call by call (three calls a check,
    // pools 1, 0, 2); -1 throws std::bad_alloc. answers: the user's, true to
    // stop. memoryOutAfter: the check after which the build runs out of
    // memory (-1 never). The checks go on until one does not say B or the
    // figures run out.
    QTest::addColumn<QList<int>>("figures");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("memoryOutAfter");
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<QList<int>>("thresholds"); // after each check
    QTest::addColumn<int>("asked");

    QTest::newRow("plenty") << QList<int>{80, 80, 80, 21, 21, 21} << QList<bool>{} << -1
                            << QByteArray("BB") << QList<int>{20, 20} << 0;
    QTest::newRow("at the threshold is short") << QList<int>{21, 21, 20} << QList<bool>{false} << -1
                                               << QByteArray("B") << QList<int>{10} << 1;
    QTest::newRow("graphics short") << QList<int>{5, 80, 80} << QList<bool>{false} << -1
                                    << QByteArray("B") << QList<int>{10} << 1;
    QTest::newRow("system short") << QList<int>{80, 5, 80} << QList<bool>{false} << -1
                                  << QByteArray("B") << QList<int>{10} << 1;
    QTest::newRow("user short, stop") << QList<int>{80, 80, 80, 80, 80, 5} << QList<bool>{true}
                                      << -1 << QByteArray("BS") << QList<int>{20, 20} << 1;
    // 3 % free: asked at 20, 10 and 5; above 2 the build goes on.
    QTest::newRow("go on halves") << QList<int>(15, 3) << QList<bool>(3, false) << -1
                                  << QByteArray("BBBBB") << QList<int>{10, 5, 2, 2, 2} << 3;
    // At 0 % every check asks, down to the threshold 0 and at it.
    QTest::newRow("nothing free") << QList<int>(21, 0) << QList<bool>(7, false) << -1
                                  << QByteArray("BBBBBBB") << QList<int>{10, 5, 2, 1, 0, 0, 0} << 7;
    QTest::newRow("stop after going on")
        << QList<int>{10, 10, 10, 30, 30, 30, 10, 10, 10} << QList<bool>{false, true} << -1
        << QByteArray("BBS") << QList<int>{10, 10, 10} << 2;
    QTest::newRow("reading runs out") << QList<int>{80, 80, 80, -1} << QList<bool>{} << -1
                                      << QByteArray("BM") << QList<int>{20, 20} << 0;
    // Short and out of memory at once: no question.
    QTest::newRow("reading runs out while short")
        << QList<int>{5, -1} << QList<bool>{} << -1 << QByteArray("M") << QList<int>{20} << 0;
    QTest::newRow("build runs out") << QList<int>(9, 90) << QList<bool>{} << 1 << QByteArray("BBM")
                                    << QList<int>{20, 20, 20} << 0;
    QTest::newRow("build runs out while short") << QList<int>{90, 90, 90, 1, 1, 1} << QList<bool>{}
                                                << 0 << QByteArray("BM") << QList<int>{20, 20} << 0;
}

void ResourceGuardTest::decisions()
{
    QFETCH(QList<int>, figures);
    QFETCH(QList<bool>, answers);
    QFETCH(int, memoryOutAfter);
    QFETCH(QByteArray, steps);
    QFETCH(QList<int>, thresholds);
    QFETCH(int, asked);

    int call = 0;
    const FreeResourceQuery query = [&](int) {
        const int figure = figures.value(call++, 100);
        if (figure < 0)
            throw std::bad_alloc();
        return figure;
    };
    int questions = 0;
    ResourceGuard guard(query, [&] { return answers.value(questions++, true); });
    QCOMPARE(guard.threshold(), ResourceGuard::firstThreshold);

    QByteArray taken;
    QList<int> after;
    while (call < figures.size()) {
        taken += letter(guard.beforeEntry());
        after << guard.threshold();
        if (!taken.endsWith('B'))
            break;
        if (taken.size() - 1 == memoryOutAfter)
            guard.ranOutOfMemory();
    }
    QCOMPARE(taken, steps);
    QCOMPARE(after, thresholds);
    QCOMPARE(questions, asked);
}

void ResourceGuardTest::poolsInOrder()
{
    QList<int> pools;
    const FreeResourceQuery query = [&](int pool) {
        pools << pool;
        return pool == 2 ? 1 : 90;
    };
    bool asked = false;
    ResourceGuard guard(query, [&] {
        asked = true;
        return false;
    });
    QCOMPARE(guard.beforeEntry(), ResourceGuard::Step::Build);
    QVERIFY(asked);
    QCOMPARE(guard.beforeEntry(), ResourceGuard::Step::Build);
    QCOMPARE(pools, (QList<int>{1, 0, 2, 1, 0, 2}));
}

void ResourceGuardTest::noQueryNeverAsks()
{
    const FreeResourceQuery none;
    int asked = 0;
    ResourceGuard guard(none, [&] { return ++asked > 0; });
    for (int i = 0; i < 3; ++i)
        QCOMPARE(guard.beforeEntry(), ResourceGuard::Step::Build);
    guard.ranOutOfMemory();
    QCOMPARE(guard.beforeEntry(), ResourceGuard::Step::OutOfMemory);
    QCOMPARE(asked, 0);
    QCOMPARE(guard.threshold(), ResourceGuard::firstThreshold);
}

QTEST_GUILESS_MAIN(ResourceGuardTest)
#include "core_resource_guard_test.moc"
