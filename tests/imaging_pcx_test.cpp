/*
 * Checks the PCX decoder at three levels: decodePcx on bytes in memory, loadPcx on a file with
 * scripted questions, and probePcxStatus, which judges a file without decoding its body. Most
 * pictures are built in memory, so a test knows the header, runs and palette it feeds in. An 8-bit
 * file without a palette is a case of its own: loadPcx shows a message for it, while the other
 * failures tested here only fill the error text. One test covers the lookup of names regardless of
 * case, and one reads real pictures when a corpus is present.
 */
#include "PcxReference.h"
#include "PcxWriter.h"
#include "TestSupport.h"

#include "core/FolderLookup.h"
#include "core/SystemFiles.h"
#include "imaging/PcxDecoder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/stat.h>

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the slot of the same name without the ending, which then runs once for each row.
class PcxTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests of this object. The rows of otherKindsGiveNothing and brokenFilesFail
    // reuse one file name, so each row must write its file before it loads it.
    TempProgramDir m_dir;
    QString write(const QString &name, const QByteArray &bytes)
    {
        m_dir.writeFile(QStringLiteral("Units/") + name, bytes);
        return m_dir.path(QStringLiteral("Units/") + name);
    }

private Q_SLOTS:
    void palettedPicture();
    void paddingColumnsKept();
    void runsAndLines_data();
    void runsAndLines();
    void missingPaletteAskedOnce();
    void threePlanes();
    void threePlanesWithPadding();
    void headerGeometry_data();
    void headerGeometry();
    void paletteFromTheFileEnd();
    void otherKindsGiveNothing_data();
    void otherKindsGiveNothing();
    void brokenFilesFail_data();
    void brokenFilesFail();
    void missingFile();
    void corpusPictures();
    void lookupIgnoresCase();
    void probeStatus_data();
    void probeStatus();
};

void PcxTest::palettedPicture()
{
    // Entry i is (i, 255 - i, 7i mod 256), so no two entries are alike and a wrong index shows up
    // as a wrong colour. Entry 200 is (200, 55, 120), because 1400 mod 256 is 120.
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette << qRgb(i, 255 - i, (i * 7) & 0xFF);
    const QString file = write(QStringLiteral("pal.pcx"),
                               pcx256(
                                   64, 64, [](int x, int y) { return (x + 3 * y) & 0xFF; },
                                   QList<unsigned int>(palette.begin(), palette.end())));
    ScriptedQuestions q;
    QString error;
    const QImage img = loadPcx(file, &q, &error);
    QCOMPARE(img.size(), QSize(64, 64));
    QCOMPARE(img.format(), QImage::Format_Indexed8);
    QCOMPARE(img.colorCount(), 256);
    QCOMPARE(img.color(200), qRgb(200, 55, (200 * 7) & 0xFF));
    // The steps reach indexes on both sides of 0xC0, from which a byte can no longer stand for
    // itself in the data: (60, 63) gives 60 + 189 = 249, which has to be stored as a run of one.
    for (int y = 0; y < 64; y += 9)
        for (int x = 0; x < 64; x += 5) {
            QCOMPARE(img.pixelIndex(x, y), (x + 3 * y) & 0xFF);
            QCOMPARE(img.pixel(x, y), palette[(x + 3 * y) & 0xFF]);
        }
    QCOMPARE(q.asked.size(), 0);
    QVERIFY(error.isEmpty());
}

void PcxTest::paddingColumnsKept()
{
    // Width 63, 64 bytes per line: the bitmap is as wide as the scan line.
    QByteArray bytes = pcx256(63, 5, [](int x, int) { return x; });
    // Bytes 66 and 67 of the header hold the bytes per line, low byte first. This makes sure the
    // writer did pad the line to 64, since the checks below mean nothing otherwise.
    QCOMPARE(bytes[66], char(64));
    const QImage img = loadPcx(write(QStringLiteral("pad.pcx"), bytes));
    QCOMPARE(img.size(), QSize(64, 5));
    QCOMPARE(img.pixelIndex(62, 4), 62);
    // Column 63 lies past the 63 pixels asked for; it holds the writer's fill byte, index 0.
    QCOMPARE(img.pixelIndex(63, 4), 0);
}

void PcxTest::runsAndLines_data()
{
    // A data byte of 0xC0 or more is a run: its low six bits are the count and the next byte is
    // the value. 0xCA 0x05 therefore means ten times 5. Smaller bytes stand for themselves.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("pixels"); // rows of width bytes, top first

    // A run of 10 starting 4 before the line's end fills 4; the next line
    // starts with the next byte of the file.
    QTest::newRow("run cut at line end")
        << 8 << 2 << QByteArray("\x01\x02\x03\x04\xCA\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D", 14)
        << QByteArray("\x01\x02\x03\x04\x05\x05\x05\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D", 16);
    // 0xC0 is a run of 0: writes nothing and skips the byte after it.
    QTest::newRow("run of zero") << 4 << 1 << QByteArray("\xC0\x07\x01\x02\x03\x04", 6)
                                 << QByteArray("\x01\x02\x03\x04", 4);
    // 0xFF is the longest run, 0xC0 + 63, so a line of 64 needs one more byte.
    QTest::newRow("run of 63 and literal") << 64 << 1 << QByteArray("\xFF\x2A\x01", 3)
                                           << QByteArray(63, '\x2A') + QByteArray("\x01", 1);
    QTest::newRow("byte 0xC0 as a run of one")
        << 2 << 1 << QByteArray("\xC1\xC0\xC1\xFE", 4) << QByteArray("\xC0\xFE", 2);
}

void PcxTest::runsAndLines()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, pixels);
    // With as many bytes per line as pixels there is no padding, so the expected bytes map
    // straight to pixels. The palette block must follow, or the status would be NoPalette.
    const QByteArray bytes = pcxHeader(8, width, height, 1, width) + data + pcxPalette();
    const PcxResult r = decodePcx(bytes, QStringLiteral("x.pcx"));
    QCOMPARE(r.status, PcxResult::Picture);
    QCOMPARE(r.image.size(), QSize(width, height));
    // The cast through uchar matters where char is signed: 0xFE would otherwise compare as -2 and
    // not as 254.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            QCOMPARE(r.image.pixelIndex(x, y), int(uchar(pixels[y * width + x])));
}

void PcxTest::missingPaletteAskedOnce()
{
    QByteArray bytes = pcx256(8, 8, [](int x, int y) { return x ^ y; });
    // The marker before the palette has to be 12, so 11 is a near miss. The colour bytes behind it
    // stay intact and must still not be used.
    bytes[bytes.size() - 769] = 11;
    const QString file = write(QStringLiteral("nopal.pcx"), bytes);
    ScriptedQuestions q;
    QString error;
    QVERIFY(loadPcx(file, &q, &error).isNull());
    // Exactly one question of any kind counts as correct here; the caller also gets a null image
    // and an error that names the file.
    QCOMPARE(q.count(QStringLiteral("message")), 1);
    QCOMPARE(
        q.asked[0].text,
        QStringLiteral("The PCX that was passed didn't have a 256 colour palette! Can't read it!"));
    QCOMPARE(q.asked[0].icon, Questions::Icon::Exclamation);
    QCOMPARE(q.asked[0].buttons, Questions::Buttons::Ok);
    QVERIFY(q.asked[0].title.isEmpty()); // the application's title
    QVERIFY(error.contains(QStringLiteral("nopal.pcx")));
    // The file is closed again: it can be removed at once.
    QVERIFY(QFile::remove(file));
}

void PcxTest::threePlanes()
{
    // 2 x 1 with 2 bytes per line: the stream is R0 R1 G0 G1 B0 B1.
    const QByteArray bytes = pcxHeader(8, 2, 1, 3, 2) + QByteArray("\x10\x20\x30\x40\x50\x60", 6);
    ScriptedQuestions q;
    const QImage img = loadPcx(write(QStringLiteral("rgb.pcx"), bytes), &q);
    // Pixel x takes byte x of each plane line, and the plane lines are 2 bytes apart: pixel 0 uses
    // stream bytes 0, 2 and 4. No palette block follows, and the 24-bit kind must not ask for one.
    QCOMPARE(img.size(), QSize(2, 1));
    QCOMPARE(img.format(), QImage::Format_RGB32);
    QCOMPARE(img.pixel(0, 0), qRgb(0x10, 0x30, 0x50));
    QCOMPARE(img.pixel(1, 0), qRgb(0x20, 0x40, 0x60));
    QCOMPARE(q.asked.size(), 0);
}

void PcxTest::threePlanesWithPadding()
{
    // Runs may cross plane and line borders in the 24-bit stream.
    const QByteArray bytes =
        pcx24(5, 7, 6, [](int x, int y) { return qRgb(x * 40, y * 30, (x == y) ? 0xC5 : 0x11); });
    // Red reaches 160 and green 180, both below 0xC0, so only the blue value 0xC5 on the diagonal
    // has to be stored as a run. The sixth byte of each plane line is padding and, unlike in the
    // 8-bit kind, does not become a column.
    const PcxResult r = decodePcx(bytes, QStringLiteral("big.pcx"));
    QCOMPARE(r.status, PcxResult::Picture);
    QCOMPARE(r.image.size(), QSize(5, 7));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(r.image.pixel(x, y), qRgb(x * 40, y * 30, (x == y) ? 0xC5 : 0x11));
    // One stream: a run spanning the whole picture is fine.
    const QByteArray grey = pcxHeader(8, 4, 2, 3, 4) + QByteArray("\xD8\x80", 2);
    // 0xD8 is a run of 24, which is 4 bytes x 3 planes x 2 rows. The 8-bit kind would cut such a
    // run at the end of the line.
    const PcxResult g = decodePcx(grey, QStringLiteral("grey.pcx"));
    QCOMPARE(g.status, PcxResult::Picture);
    QCOMPARE(g.image.pixel(3, 1), qRgb(0x80, 0x80, 0x80));
}

namespace {

// A header whose corners are given as they stand in the file.
QByteArray headerAt(int planes, int xMin, int yMin, int xMax, int yMax, int bytesPerLine)
{
    // The size of 1 x 1 given here is only a filler, as the loop overwrites all four corners.
    QByteArray h = pcxHeader(8, 1, 1, planes, bytesPerLine);
    const int v[] = {xMin, yMin, xMax, yMax};
    // The corners are 16-bit values at offsets 4 to 11, low byte first, in the order xMin, yMin,
    // xMax, yMax. A negative one is kept in two's complement: -2 becomes FE FF.
    for (int i = 0; i < 4; ++i) {
        h[4 + 2 * i] = char(v[i] & 0xFF);
        h[5 + 2 * i] = char((v[i] >> 8) & 0xFF);
    }
    return h;
}

} // namespace

void PcxTest::headerGeometry_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QByteArray>("firstRow"); // indexes, or R G B triples

    // Width and height come from both corners, signed: 3..6 is 4 wide,
    // -2..0 is 3 high; the 8-bit kind is as wide as its 6-byte scan line.
    QByteArray data;
    // Three rows of 6 bytes. All values are below 0xC0, so each one is a literal.
    for (int i = 0; i < 18; ++i)
        data.append(char(i + 1));
    QTest::newRow("8-bit, corners off the origin")
        << headerAt(1, 3, -2, 6, 0, 6) + data + pcxPalette() << QSize(6, 3)
        << QByteArray("\x01\x02\x03\x04\x05\x06", 6);
    // The 8-bit kind takes its width from the scan line, not from the corners.
    QTest::newRow("8-bit, corners wider than the line")
        << headerAt(1, 0, 0, 9, 0, 4) + QByteArray("\x07\x08\x09\x0A", 4) + pcxPalette()
        << QSize(4, 1) << QByteArray("\x07\x08\x09\x0A", 4);
    // 24-bit: -1..1 is 3 wide, 5..6 is 2 high; 4 bytes per plane line.
    QTest::newRow("24-bit, corners off the origin")
        << headerAt(3, -1, 5, 1, 6, 4) +
               QByteArray("\x10\x11\x12\x00\x20\x21\x22\x00\x30\x31\x32\x00"
                          "\x40\x41\x42\x00\x50\x51\x52\x00\x60\x61\x62\x00",
                          24)
        << QSize(3, 2) << QByteArray("\x10\x20\x30\x11\x21\x31\x12\x22\x32", 9);
}

void PcxTest::headerGeometry()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QByteArray, firstRow);
    const PcxResult r = decodePcx(bytes, QStringLiteral("corners.pcx"));
    QCOMPARE(r.status, PcxResult::Picture);
    QCOMPARE(r.image.size(), size);
    // Only the top row is compared by pixel; the height is covered by the size check. The format
    // decides how firstRow is read: one byte for each indexed pixel, three for each RGB pixel. In
    // the 24-bit row pixel 1 is 0x11, 0x21, 0x31, the second byte of each plane line.
    for (int x = 0; x < size.width(); ++x) {
        if (r.image.format() == QImage::Format_Indexed8) {
            QCOMPARE(r.image.pixelIndex(x, 0), int(uchar(firstRow[x])));
        } else {
            const QRgb c = r.image.pixel(x, 0);
            QCOMPARE(qRed(c), int(uchar(firstRow[3 * x])));
            QCOMPARE(qGreen(c), int(uchar(firstRow[3 * x + 1])));
            QCOMPARE(qBlue(c), int(uchar(firstRow[3 * x + 2])));
        }
    }
}

void PcxTest::paletteFromTheFileEnd()
{
    // Bytes between the picture data and the palette are never read; the
    // palette is the file's last 768 bytes.
    QList<QRgb> palette;
    for (int i = 0; i < 256; ++i)
        palette << qRgb(255 - i, i, 0x40);
    // The four bytes after the data include 0x0C twice, the value of the palette marker. A reader
    // that looked for the palette right after the data, or took the first marker it met, would get
    // shifted colours.
    const QByteArray bytes = pcxHeader(8, 2, 1, 1, 2) + QByteArray("\x05\xC1\xFA", 3) +
                             QByteArray("\x0C\x0C\x99\xC5", 4) + pcxPalette(palette);
    const PcxResult r = decodePcx(bytes, QStringLiteral("tail.pcx"));
    QCOMPARE(r.status, PcxResult::Picture);
    QCOMPARE(r.image.size(), QSize(2, 1));
    QCOMPARE(r.image.pixelIndex(0, 0), 5);
    QCOMPARE(r.image.pixelIndex(1, 0), 0xFA);
    // Entry 250 is (255 - 250, 250, 0x40). Together with entry 0 below it shows that the palette
    // starts at the right byte.
    QCOMPARE(r.image.pixel(1, 0), qRgb(5, 0xFA, 0x40));
    QCOMPARE(r.image.color(0), qRgb(255, 0, 0x40));
}

void PcxTest::otherKindsGiveNothing_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("planes");
    // These tests decode 8 bits with one plane or with three; each row here differs from both in
    // bits or planes.
    QTest::newRow("1 bit") << 1 << 1;
    QTest::newRow("4 bits") << 4 << 1;
    QTest::newRow("4 bits 4 planes") << 4 << 4;
    QTest::newRow("8 bits 2 planes") << 8 << 2;
    QTest::newRow("8 bits 4 planes") << 8 << 4;
}

void PcxTest::otherKindsGiveNothing()
{
    QFETCH(int, bits);
    QFETCH(int, planes);
    // 64 bytes fill even the largest row, 4 lines of 4 planes of 4 bytes, and a palette is
    // present. What is refused is thus the kind and not a lack of data.
    const QByteArray bytes =
        pcxHeader(bits, 4, 4, planes, 4) + QByteArray(64, '\x01') + pcxPalette();
    ScriptedQuestions q;
    QString error;
    QVERIFY(loadPcx(write(QStringLiteral("other.pcx"), bytes), &q, &error).isNull());
    // Unlike a missing palette, an unsupported kind shows no message; the reason is only in the
    // error text.
    QCOMPARE(q.asked.size(), 0);
    QCOMPARE(decodePcx(bytes, QString()).status, PcxResult::NotSupported);
    QVERIFY(!error.isEmpty());
}

void PcxTest::brokenFilesFail_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A PCX header is 128 bytes long, so 100 bytes cannot hold one.
    QTest::newRow("shorter than a header") << QByteArray(100, '\x0A');
    QTest::newRow("header only") << pcxHeader(8, 16, 16, 1, 16);
    // The data stops after two rows; not even the palette block after it
    // (which a short file's decoding runs into) fills the picture.
    QTest::newRow("8-bit data ends early")
        << pcxHeader(8, 128, 128, 1, 128) + QByteArray(256, '\x01') + pcxPalette();
    // A header promising 8192 x 8192 over a few bytes allocates nothing.
    QTest::newRow("8-bit huge promise")
        << pcxHeader(8, 8192, 8192, 1, 8192) + QByteArray(200, '\xFF') + pcxPalette();
    QTest::newRow("8-bit too wide") << pcxHeader(8, 9000, 2, 1, 9000) + pcxPalette();
    QTest::newRow("negative size") << pcxHeader(8, -5, 4, 1, 4) + pcxPalette();
    QTest::newRow("no bytes per line") << pcxHeader(8, 4, 4, 1, 0) + pcxPalette();
    QTest::newRow("24-bit truncated")
        << pcx24(8, 8, 8, [](int x, int y) { return qRgb(x, y, x * y); }).left(150);
    // The picture needs 2 x 3 = 6 bytes and gets 7. The 24-bit stream has to end with the picture,
    // whereas the 8-bit kind ignores extra bytes before its palette, as paletteFromTheFileEnd
    // shows.
    QTest::newRow("24-bit too much data")
        << pcxHeader(8, 2, 1, 3, 2) + QByteArray("\x10\x20\x30\x40\x50\x60\x70", 7);
    // 4000 bytes of 0xFF are 2000 runs of 63, or 126,000 bytes, against the 192,000,000 that the
    // header promises.
    QTest::newRow("24-bit huge promise")
        << pcxHeader(8, 8000, 8000, 3, 8000) + QByteArray(4000, '\xFF');
    // Six bytes are just what one line of three 2-byte planes takes, so the amount of data is not
    // the fault: pixels 2 and 3 have no byte in their plane line. The 8-bit kind takes its width
    // from the line instead.
    QTest::newRow("24-bit width beyond the line") << pcxHeader(8, 4, 1, 3, 2) + QByteArray(6, 'x');
}

void PcxTest::brokenFilesFail()
{
    QFETCH(QByteArray, bytes);
    ScriptedQuestions q;
    QString error;
    QVERIFY(loadPcx(write(QStringLiteral("broken.pcx"), bytes), &q, &error).isNull());
    QCOMPARE(q.asked.size(), 0);
    QVERIFY2(error.contains(QStringLiteral("broken.pcx")), qPrintable(error));
    // loadPcx gives a null image for every kind of failure, so the exact status is checked on the
    // bytes directly.
    QCOMPARE(decodePcx(bytes, QString()).status, PcxResult::Failed);
}

void PcxTest::missingFile()
{
    QString error;
    ScriptedQuestions q;
    QVERIFY(loadPcx(m_dir.path(QStringLiteral("Units/none.pcx")), &q, &error).isNull());
    QVERIFY(error.contains(QStringLiteral("none.pcx")));
    QCOMPARE(q.asked.size(), 0);
}

void PcxTest::corpusPictures()
{
    const QString corpus = corpusDir();
    if (corpus.isEmpty())
        QUARNEL_SKIP_WITHOUT_CORPUS("the corpus of real game files is absent");
    const QStringList files =
        QDir(corpus + QStringLiteral("/Units"))
            .entryList({QStringLiteral("*.PCX"), QStringLiteral("*.pcx")}, QDir::Files);
    // A corpus without pictures must fail here, or the loop would pass without having checked
    // anything.
    QVERIFY(!files.isEmpty());
    for (const QString &f : files) {
        QString error;
        // No questions object is passed, so any problem has to show up in the null image and the
        // error text.
        const QImage img = loadPcx(corpus + QStringLiteral("/Units/") + f, nullptr, &error);
        QVERIFY2(!img.isNull(), qPrintable(f + QStringLiteral(": ") + error));
        QCOMPARE(img.size(), QSize(96, 96));
        QCOMPARE(img.format(), QImage::Format_Indexed8);
        QCOMPARE(img.colorCount(), 256);
    }
}

void PcxTest::lookupIgnoresCase()
{
    // Needs a file system that tells case apart, because two of the names differ in nothing else.
    // ARMCOM.pcx is listed before armcom.PCX since 'A' (0x41) sorts before 'a' (0x61).
    TempProgramDir dir;
    dir.writeFile(QStringLiteral("Units/armcom.PCX"), "a");
    dir.writeFile(QStringLiteral("Units/ARMCOM.pcx"), "b");
    dir.writeFile(QStringLiteral("Units/CorAk.Pcx"), "c");
    // Lies one level above Units, so the "../pic.pcx" lookups below point at a real file. Their
    // empty results show that leaving the folder is refused, not that nothing was found.
    dir.writeFile(QStringLiteral("pic.pcx"), "d");
    const CaseBlindFolder index(dir.unitsDir(), FolderEntries::Files, NameCase::CodePage);
    // Of names that differ only in case the first listed (raw bytes) wins.
    QCOMPARE(QFileInfo(caseBlindPath(dir.unitsDir(), index, "ArmCom.pcx")).fileName(),
             QStringLiteral("ARMCOM.pcx"));
    QCOMPARE(QFileInfo(caseBlindPath(dir.unitsDir(), index, "CORAK.PCX")).fileName(),
             QStringLiteral("CorAk.Pcx"));
    QCOMPARE(caseBlindPath(dir.unitsDir(), index, "corak.pcx"),
             QDir(dir.unitsDir()).filePath(QStringLiteral("CorAk.Pcx")));
    QVERIFY(caseBlindPath(dir.unitsDir(), index, "missing.pcx").isEmpty());
    QVERIFY(caseBlindPath(dir.unitsDir(), index, "../pic.pcx").isEmpty());
    QVERIFY(caseBlindPath(dir.unitsDir(), index, "..\\pic.pcx").isEmpty());
    // findIgnoringCase gives the name as it is on disk, without the folder that caseBlindPath puts
    // before it.
    QCOMPARE(
        findIgnoringCase(dir.unitsDir(), "corak.PCX", FolderEntries::Files, NameCase::CodePage),
        QStringLiteral("CorAk.Pcx"));
    QVERIFY(findIgnoringCase(dir.unitsDir(), "../pic.pcx", FolderEntries::Files, NameCase::CodePage)
                .isEmpty());
}

void PcxTest::probeStatus_data()
{
    QTest::addColumn<QString>("kind"); // what stands at the name
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("decoded"); // readPcx's status for a file
    const int picture = PcxResult::Picture, noPalette = PcxResult::NoPalette,
              other = PcxResult::NotSupported, failed = PcxResult::Failed;
    const QByteArray small = pcx256(8, 8, [](int x, int y) { return x ^ y; });
    // Past the size that is read in one go: the marker is read on its own.
    const QByteArray large = pcx256(200, 200, [](int x, int y) { return (x * 7 + y) & 0xFF; });
    // Guards the rows that use it: at 16 KiB or less they would take the same path as the small
    // picture. Neighbouring pixels in a row differ by 7, so runs hardly shorten the 40,000 bytes.
    QVERIFY(large.size() > 16 * 1024);
    // Works on its own copy, so small and large keep their palettes for the other rows.
    auto withoutPalette = [](QByteArray b) {
        b[b.size() - 769] = 0;
        return b;
    };
    QTest::newRow("8-bit") << "file" << small << picture << picture;
    QTest::newRow("8-bit, large") << "file" << large << picture << picture;
    QTest::newRow("no palette") << "file" << withoutPalette(small) << noPalette << noPalette;
    QTest::newRow("no palette, large") << "file" << withoutPalette(large) << noPalette << noPalette;
    // Has no palette block and still counts as a picture, as only the 8-bit kind with one plane
    // needs the marker.
    QTest::newRow("24-bit") << "file"
                            << pcxHeader(8, 2, 1, 3, 2) + QByteArray("\x10\x20\x30\x40\x50\x60", 6)
                            << picture << picture;
    QTest::newRow("4-bit") << "file" << pcxHeader(4, 4, 4, 1, 2) + QByteArray(900, '\x01') << other
                           << other;
    QTest::newRow("two planes") << "file" << pcxHeader(8, 4, 4, 2, 4) + pcxPalette() << other
                                << other;
    QTest::newRow("short header") << "file" << QByteArray(100, '\x0A') << failed << failed;
    // The header alone is valid, but at 128 bytes the file is too short for the 769 bytes of a
    // palette block.
    QTest::newRow("header only, 8-bit") << "file" << pcxHeader(8, 4, 4, 1, 4) << failed << failed;
    // The body is only checked by decoding.
    QTest::newRow("truncated body")
        << "file" << pcxHeader(8, 128, 128, 1, 128) + QByteArray(256, '\x01') + pcxPalette()
        << picture << failed;
    // In this row and the next two there is no regular file at the name, and both readers must
    // report that as a plain failure.
    QTest::newRow("missing") << "missing" << QByteArray() << failed << failed;
    QTest::newRow("folder") << "folder" << QByteArray() << failed << failed;
    // Opening a pipe to read blocks until something writes to it. Both readers must therefore find
    // out what stands at the name before they open it, or the test would hang.
    QTest::newRow("pipe") << "pipe" << QByteArray() << failed << failed;
    QTest::newRow("link to a file") << "link" << small << picture << picture;
}

void PcxTest::probeStatus()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(int, decoded);
    TempProgramDir dir;
    // The kind "missing" matches none of the branches below, so nothing is created at this path.
    const QString path = dir.path(QStringLiteral("Units/Probe.pcx"));
    if (kind == QLatin1String("file"))
        QVERIFY(dir.writeFile(QStringLiteral("Units/Probe.pcx"), bytes));
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); // never opened to read
    else if (kind == QLatin1String("link")) {
        // The target of the link is relative and resolves against the link's own folder, Units.
        // Its name does not end in .pcx, so the row also shows that the ending of the target does
        // not count.
        QVERIFY(dir.writeFile(QStringLiteral("Units/target.bin"), bytes));
        QVERIFY(QFile::link(QStringLiteral("target.bin"), path));
    }
    // Made only after the entry exists, so that the folder can know about it. The last check's
    // "../Units/Probe.pcx" leads back to the same entry, so in rows with a good picture its Failed
    // comes from the form of the name alone.
    const FolderFiles folder(dir.unitsDir());
    QCOMPARE(int(probePcxStatus(folder, "Probe.pcx")), status);
    QCOMPARE(int(readPcx(path).status), decoded);
    // Only names inside the folder.
    QCOMPARE(int(probePcxStatus(folder, "../Units/Probe.pcx")), int(PcxResult::Failed));
}

// Starts the tests without a GUI application, so no display is needed; QImage works without one.
// The .moc file has to be included below because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(PcxTest)
#include "imaging_pcx_test.moc"
