// Replays the fuzzers' corpus (tests/fuzz/corpus) through the normal build,
// so every input that once found a fault keeps being run without clang.

#include "fuzz/FuzzBodies.h"

#include <QDir>
#include <QFile>
#include <QtTest>

// The replay compares no results: a row passes when the fuzz body returns, and a crash or abort
// inside it ends the run.
class ImportFuzzReplayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replay_data();
    void replay();
};

void ImportFuzzReplayTest::replay_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file");
    const QString root = QStringLiteral(QUARNEL_SOURCE_DIR "/tests/fuzz/corpus/");
    int rows = 0;
    // These names are both the corpus subfolders and the keys replay() dispatches on, so the two
    // places must be changed together.
    for (const char *target :
         {"hpi", "zip", "pcx", "unit", "profile", "tessary", "buildset", "wine", "import"}) {
        const QDir dir(root + QLatin1String(target));
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QTest::addRow("%s/%s", target, qPrintable(name))
                << QString::fromLatin1(target) << dir.filePath(name);
            ++rows;
        }
    }
    // A single row with no path makes replay() fail with a clear message when no target has any
    // files.
    if (rows == 0)
        QTest::newRow("none") << QString() << QString();
}

void ImportFuzzReplayTest::replay()
{
    QFETCH(QString, target);
    QFETCH(QString, file);
    if (file.isEmpty())
        QFAIL("the fuzz corpus is missing");
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    // Points into data, which has to stay alive and unchanged until the body returns.
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(data.constData());
    const std::size_t size = std::size_t(data.size());
    // The profile and tessary targets share one body and differ by its flag. The last branch takes
    // "import" and also any name not listed, so a new target needs its own branch.
    if (target == QLatin1String("hpi"))
        fuzzArchiveOne(bytes, size);
    else if (target == QLatin1String("zip"))
        fuzzZipListingOne(bytes, size);
    else if (target == QLatin1String("pcx"))
        fuzzPcxOne(bytes, size);
    else if (target == QLatin1String("unit"))
        fuzzUnitFileOne(bytes, size);
    else if (target == QLatin1String("profile"))
        fuzzProfileOne(bytes, size, false);
    else if (target == QLatin1String("tessary"))
        fuzzProfileOne(bytes, size, true);
    else if (target == QLatin1String("buildset"))
        fuzzBuildSetOne(bytes, size);
    else if (target == QLatin1String("wine"))
        fuzzWineRegistryOne(bytes, size);
    else
        fuzzImportOne(bytes, size);
}

QTEST_GUILESS_MAIN(ImportFuzzReplayTest)
#include "import_fuzzreplay_test.moc"
