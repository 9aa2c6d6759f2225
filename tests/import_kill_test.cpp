#include "ChildProcess.h"
#include "HpiWriter.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

// An import killed (SIGKILL) at any moment leaves every unit file and
// picture either absent, the old one, or complete, and the next import
// clears whatever the killed one left.
namespace {
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Text-like bytes of their own for each seed: zlib packs them a few times,
// so decoding them takes a while.
QByteArray bigBytes(qsizetype size, quint32 seed)
{
    QByteArray out(size, '\0');
    quint32 x = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        out[i] = char('a' + (x >> 28));
    }
    return out;
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

class ImportKillTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { qputenv("WINEPREFIX", QByteArray("/nonexistent-prefix")); }
    void killedAtSpreadPoints();
};

void ImportKillTest::killedAtSpreadPoints()
{
    TempProgramDir program;
    QTemporaryDir game;
    // Large unit files and pictures, written one by one; half of them
    // replace an old file of that name.
    QHash<QString, QByteArray> complete, old;
    HpiWriter w;
    for (int i = 0; i < 8; ++i) {
        const bool picture = i % 4 == 3;
        const QString name = QStringLiteral("SLOW%1.%2")
                                 .arg(i, 3, 10, QLatin1Char('0'))
                                 .arg(picture ? QStringLiteral("PCX") : QStringLiteral("FBI"));
        complete[name] = bigBytes((picture ? 6 : 12) << 20, quint32(i + 1));
        w.addFile((picture ? "unitpics/" : "units/") + name.toLatin1(), complete[name]);
        if (i % 2 == 0)
            old[name] = "old " + name.toLatin1();
    }
    QVERIFY(writeBytes(game.path() + QStringLiteral("/totala1.hpi"), w.build()));
    const QString units = program.unitsDir();
    auto resetUnits = [&] {
        QDir(units).removeRecursively();
        QVERIFY(QDir().mkpath(units));
        for (auto it = old.cbegin(); it != old.cend(); ++it)
            QVERIFY(writeBytes(units + QLatin1Char('/') + it.key(), it.value()));
    };
    const QStringList args{QStringLiteral("import"), QStringLiteral("--data-dir"),
                           program.programDir(), QStringLiteral("--game-dir"), game.path()};
    auto checkUnits = [&](const QString &when) {
        for (const QString &name : QDir(units).entryList(QDir::Files | QDir::Hidden)) {
            if (name.startsWith(QLatin1Char('.')))
                continue; // the lock or a temporary: no unit file
            QVERIFY2(complete.contains(name), qPrintable(when + ": " + name));
            const QByteArray bytes = fileBytes(units + QLatin1Char('/') + name);
            QVERIFY2(
                bytes == complete[name] || (old.contains(name) && bytes == old[name]),
                qPrintable(
                    QStringLiteral("%1: %2 holds %3 bytes").arg(when, name).arg(bytes.size())));
        }
    };

    // A whole run first: how long it takes places the kills.
    resetUnits();
    QElapsedTimer timer;
    timer.start();
    const ChildRun whole = runKilledAfter(cliProgram(), args, 120000);
    const qint64 span = std::max<qint64>(timer.elapsed(), 10);
    QVERIFY2(whole.started, qPrintable(whole.why));
    QVERIFY2(whole.exitCode == 0, whole.err.constData());
    for (auto it = complete.cbegin(); it != complete.cend(); ++it)
        QVERIFY(fileBytes(units + QLatin1Char('/') + it.key()) == it.value());

    for (int tenth = 0; tenth <= 9; ++tenth) {
        resetUnits();
        const int at = int(span * tenth / 10);
        const ChildRun killed = runKilledAfter(cliProgram(), args, at);
        QVERIFY2(killed.started, qPrintable(killed.why));
        checkUnits(QStringLiteral("killed after %1 ms").arg(at));
        // The next import finishes the work and leaves nothing else.
        const ChildRun next = runKilledAfter(cliProgram(), args, 120000);
        QVERIFY2(next.exitCode == 0, next.err.constData());
        QStringList names = complete.keys();
        names.sort();
        QCOMPARE(QDir(units).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                           QDir::NoDotAndDotDot,
                                       QDir::Name),
                 names);
        for (auto it = complete.cbegin(); it != complete.cend(); ++it)
            QVERIFY(fileBytes(units + QLatin1Char('/') + it.key()) == it.value());
    }
}

QTEST_GUILESS_MAIN(ImportKillTest)
#include "import_kill_test.moc"
