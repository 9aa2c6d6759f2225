// Replays the fuzzers' corpus (tests/fuzz/corpus) through the normal build,
// so every input that once found a fault keeps being run without clang.

#include "fuzz/FuzzBodies.h"

#include <QDir>
#include <QFile>
#include <QtTest>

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
    for (const QString &target : {QStringLiteral("hpi"), QStringLiteral("zip")}) {
        const QDir dir(root + target);
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QTest::addRow("%s/%s", qPrintable(target), qPrintable(name))
                << target << dir.filePath(name);
            ++rows;
        }
    }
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
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(data.constData());
    if (target == QLatin1String("hpi"))
        fuzzArchiveOne(bytes, std::size_t(data.size()));
    else
        fuzzZipListingOne(bytes, std::size_t(data.size()));
}

QTEST_GUILESS_MAIN(ImportFuzzReplayTest)
#include "import_fuzzreplay_test.moc"
