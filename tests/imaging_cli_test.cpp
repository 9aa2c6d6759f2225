/*
 * Runs the picture command in this process through runCli and checks its exit code, its messages
 * and the PNG it leaves behind. Each case builds PCX bytes in memory, puts them into a temporary
 * folder and passes the input and output paths to run(). The exit code tells the outcomes apart: 0
 * for a written picture, 1 for an input that gives none, 2 for wrong arguments.
 */
#include "Cli.h"
#include "PcxWriter.h"
#include "TestSupport.h"

#include "imaging/PcxDecoder.h"

#include <QImage>
#include <QTest>

class PictureCliTest : public QObject {
    Q_OBJECT

private:
    int run(const QStringList &args, QString *out, QString *err)
    {
        QTextStream o(out), e(err);
        return runCli(QStringList{QStringLiteral("quarnel-cli"), QStringLiteral("picture")} + args,
                      o, e);
    }

private Q_SLOTS:
    void writesPng_data();
    void writesPng();
    void noPicture_data();
    void noPicture();
    void usage();
};

void PictureCliTest::writesPng_data()
{
    QTest::addColumn<QByteArray>("pcx");
    QTest::addColumn<QSize>("size");
    QList<unsigned int> palette;
    for (int i = 0; i < 256; ++i)
        palette << ((unsigned(i) << 16) | (unsigned(255 - i) << 8) | 7u);
    // Seven pixels take an 8-byte scan line and the 8-bit kind keeps the padding column, hence 8 x
    // 3.
    QTest::newRow("paletted, padding column kept")
        << pcx256(
               7, 3, [](int x, int y) { return x * 10 + y; }, palette)
        << QSize(8, 3);
    QTest::newRow("three planes") << pcx24(3, 2, 4, [](int x, int y) {
        return qRgb(x * 50, y * 90, 200);
    }) << QSize(3, 2);
}

void PictureCliTest::writesPng()
{
    QFETCH(QByteArray, pcx);
    QFETCH(QSize, size);
    TempProgramDir dir;
    dir.writeFile(QStringLiteral("in.pcx"), pcx);
    QString out, err;
    QCOMPARE(
        run({dir.path(QStringLiteral("in.pcx")), dir.path(QStringLiteral("out.png"))}, &out, &err),
        0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QImage png(dir.path(QStringLiteral("out.png")), "png");
    QCOMPARE(png.size(), size);
    // The decoder supplies the expected colours, so this checks only the way from decoded image to
    // PNG. Setting alpha to 0xFF on both sides leaves just the colours to compare.
    const PcxResult expected = decodePcx(pcx, QString());
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            QCOMPARE(png.pixel(x, y) | 0xFF000000u, expected.image.pixel(x, y) | 0xFF000000u);
}

void PictureCliTest::noPicture_data()
{
    QTest::addColumn<QByteArray>("pcx");
    QTest::addColumn<QString>("reason");
    QByteArray nopal = pcx256(4, 4, [](int, int) { return 1; });
    // The palette block is a marker byte and 256 x 3 colour bytes, so the marker stands 769 bytes
    // before the end.
    nopal[nopal.size() - 769] = 0;
    QTest::newRow("no palette") << nopal << QStringLiteral("256 colour palette");
    QTest::newRow("4 bits") << pcxHeader(4, 4, 4, 1, 2) + QByteArray(900, '\x01')
                            << QStringLiteral("4 bits per pixel");
    // The header takes 128 of the 140 bytes. The plane value changes every 8 bytes, so the 12 left
    // give at most 48 of the 192 bytes needed.
    QTest::newRow("truncated") << pcx24(8, 8, 8, [](int, int) { return qRgb(1, 2, 3); }).left(140)
                               << QStringLiteral("ends before");
    QTest::newRow("missing file") << QByteArray() << QStringLiteral("cannot open");
}

void PictureCliTest::noPicture()
{
    QFETCH(QByteArray, pcx);
    QFETCH(QString, reason);
    TempProgramDir dir;
    // A null array marks the row whose input file must not exist.
    if (!pcx.isNull())
        dir.writeFile(QStringLiteral("in.pcx"), pcx);
    QString out, err;
    QCOMPARE(
        run({dir.path(QStringLiteral("in.pcx")), dir.path(QStringLiteral("out.png"))}, &out, &err),
        1);
    QVERIFY2(err.contains(reason), qPrintable(err));
    QVERIFY(err.contains(QStringLiteral("in.pcx")));
    QVERIFY(!QFile::exists(dir.path(QStringLiteral("out.png"))));
}

void PictureCliTest::usage()
{
    QString out, err;
    QCOMPARE(run({QStringLiteral("only.pcx")}, &out, &err), 2);
    QVERIFY(err.contains(QStringLiteral("OUT.png")));
}

QTEST_GUILESS_MAIN(PictureCliTest)
#include "imaging_cli_test.moc"
