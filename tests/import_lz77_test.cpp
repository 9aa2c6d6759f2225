// The fast LZ77 decoder against a literal one with its own ring window: on
// encoded data, on generated streams that reach every corner of the window
// (cells not written yet, the cell being written, the wrap), on every LZ77
// chunk of the fuzz corpus and the real archives, and on damaged forms of
// them. Both must accept and reject the same chunks with the same output,
// and the fast one must never write past the output's end.

#include "HpiWriter.h"
#include "ReferenceReaders.h"
#include "TestSupport.h"
#include "import/HpiArchive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

namespace {

struct Chunk {
    QByteArray payload;
    qint64 outLen = 0;
};

constexpr int kGuard = 64;

// Same verdict, the same bytes when both accept, nothing written outside the
// output. Guard bytes on both sides: a cell not written yet must read as 0,
// never as whatever lies before the output.
bool agree(const QByteArray &in, qint64 outLen, QString *why)
{
    const auto *p = reinterpret_cast<const unsigned char *>(in.constData());
    QByteArray fast(qsizetype(kGuard + outLen + kGuard), '\x55'),
        reference(qsizetype(outLen), '\x55');
    const bool a = hpiDecodeLz77(p, in.size(),
                                 reinterpret_cast<unsigned char *>(fast.data()) + kGuard, outLen);
    const bool b = hpiDecodeLz77Reference(
        p, in.size(), reinterpret_cast<unsigned char *>(reference.data()), outLen);
    const QString what = QStringLiteral("%1 bytes to %2: %3")
                             .arg(in.size())
                             .arg(outLen)
                             .arg(QString::fromLatin1(in.left(48).toHex()));
    if (fast.left(kGuard) != QByteArray(kGuard, '\x55') ||
        fast.mid(qsizetype(kGuard + outLen)) != QByteArray(kGuard, '\x55')) {
        *why = QStringLiteral("written past the output's end on ") + what;
        return false;
    }
    if (a != b) {
        *why = QStringLiteral("fast decoder %1, reference %2 on %3")
                   .arg(a ? "accepts" : "rejects", b ? "accepts" : "rejects", what);
        return false;
    }
    if (a && fast.mid(kGuard, qsizetype(outLen)) != reference) {
        *why = QStringLiteral("different output on ") + what;
        return false;
    }
    return true;
}

// A stream of literals and matches that ends with the end marker; *produced
// is what it decodes to. Matches are chosen by distance back (runs, near,
// far, exactly one window back) or by any cell at all, including cells not
// written yet.
QByteArray generatedStream(QRandomGenerator &rng, qint64 target, qint64 *produced)
{
    QByteArray out;
    qint64 op = 0;
    qsizetype tagAt = -1;
    int bits = 8;
    auto item = [&](bool match) {
        if (bits == 8) {
            tagAt = out.size();
            out.append('\0');
            bits = 0;
        }
        if (match)
            out[tagAt] = char(std::uint8_t(out[tagAt]) | (1u << bits));
        ++bits;
    };
    const int literalShare = rng.bounded(1, 9); // of 10
    while (op < target) {
        if (rng.bounded(10) < literalShare) {
            item(false);
            out.append(char(rng.bounded(4) == 0 ? rng.bounded(256) : rng.bounded(4)));
            ++op;
            continue;
        }
        const unsigned w = unsigned(op + 1) & 0xFFF;
        unsigned off = 0;
        switch (rng.bounded(7)) {
        case 0: // overlapping runs
            off = (w - rng.bounded(1, 8)) & 0xFFF;
            break;
        case 1: // near
            off = (w - rng.bounded(8, 40)) & 0xFFF;
            break;
        case 2: // far, up to w itself
            off = (w - rng.bounded(40, 4097)) & 0xFFF;
            break;
        case 3: // one whole window back
            off = w;
            break;
        case 4: // the oldest cells
            off = (w + rng.bounded(1, 20)) & 0xFFF;
            break;
        case 5: // early: just before the first byte
            off = 4096 - rng.bounded(1, 40);
            break;
        default: // any cell
            off = rng.bounded(4096);
            break;
        }
        if (off == 0)
            off = 1;
        const unsigned len = rng.bounded(2, 18);
        item(true);
        const unsigned v = (off << 4) | (len - 2);
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
        op += len;
    }
    item(true);
    out.append('\0');
    out.append('\0');
    *produced = op;
    return out;
}

std::uint32_t u32At(const QByteArray &b, qsizetype at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

// Every LZ77 chunk in an archive's bytes, found by its marker after the
// archive key is taken off, with its own key taken off too; a chunk cut by
// the archive's end is kept as it is.
std::vector<Chunk> lz77ChunksIn(const QByteArray &archive)
{
    std::vector<Chunk> out;
    if (archive.size() < 20)
        return out;
    QByteArray d = archive;
    hpiDecrypt(d.data() + 20, d.size() - 20, 20, hpiKey(u32At(d, 12)));
    for (qsizetype at = d.indexOf("SQSH", 20); at >= 0 && at + 19 <= d.size();
         at = d.indexOf("SQSH", at + 1)) {
        if (d[at + 5] != 1)
            continue;
        const qint64 comp = u32At(d, at + 7);
        QByteArray payload = d.mid(at + 19, qsizetype(std::min<qint64>(comp, 1 << 20)));
        if (d[at + 6] != 0)
            for (qsizetype k = 0; k < payload.size(); ++k)
                payload[k] = char(std::uint8_t(std::uint8_t(payload[k]) - std::uint8_t(k)) ^
                                  std::uint8_t(k));
        out.push_back({payload, std::min<qint64>(u32At(d, at + 11), 1 << 17)});
    }
    return out;
}

QList<QByteArray> archives()
{
    QList<QByteArray> out;
    const QDir fuzz(QStringLiteral(QUARNEL_SOURCE_DIR "/tests/fuzz/corpus/hpi"));
    const QDir real(corpusDir() + QStringLiteral("/archives"));
    for (const QDir &dir : {fuzz, real}) {
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out << f.readAll();
        }
    }
    return out;
}

// Wrong lengths, cut streams, trailing bytes, flipped bits and bytes.
bool damagedFormsAgree(const Chunk &chunk, QRandomGenerator &rng, int rounds, int *cases,
                       QString *why)
{
    const QByteArray &p = chunk.payload;
    for (const qint64 outLen : {chunk.outLen - 1, chunk.outLen + 1, qint64(0), qint64(65536)})
        if (outLen >= 0 && !agree(p, outLen, why))
            return false;
    for (const qsizetype cut :
         {qsizetype(0), qsizetype(1), qsizetype(2), p.size() / 2, p.size() - 2, p.size() - 1})
        if (cut >= 0 && cut < p.size() && !agree(p.left(cut), chunk.outLen, why))
            return false;
    if (!agree(p + QByteArray("\0\x01\x02", 3), chunk.outLen, why))
        return false;
    if (p.isEmpty())
        return true;
    for (int round = 0; round < rounds; ++round) {
        QByteArray b = p;
        const int at = int(rng.bounded(quint32(b.size())));
        if (round % 3)
            b[at] = char(b[at] ^ char(1 << rng.bounded(8)));
        else
            b[at] = char(rng.bounded(256));
        ++*cases;
        if (!agree(b, chunk.outLen, why))
            return false;
    }
    return true;
}

} // namespace

class ImportLz77Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodedDataAgrees_data();
    void encodedDataAgrees();
    void generatedStreamsAgree();
    void corpusChunksAndDamagedChunksAgree();
};

void ImportLz77Test::encodedDataAgrees_data()
{
    QTest::addColumn<QByteArray>("data");
    QRandomGenerator rng(11);
    QByteArray noise(65536, '\0');
    for (char &c : noise)
        c = char(rng.bounded(256));
    QByteArray text;
    while (text.size() < 65536)
        text += "UnitName=ARMCOM;\r\n\tSide=ARM;\r\n\tBuildCostMetal=" +
                QByteArray::number(rng.bounded(5000)) + ";\r\n";
    text.truncate(65536);
    QByteArray runs;
    while (runs.size() < 65536)
        runs += QByteArray(int(rng.bounded(1, 300)), char(rng.bounded(6)));
    runs.truncate(65536);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("zeros") << QByteArray(65536, '\0');
    QTest::newRow("one run") << QByteArray(65536, 'a');
    QTest::newRow("noise") << noise;
    QTest::newRow("text") << text;
    QTest::newRow("runs") << runs;
    QTest::newRow("short text") << text.left(150);
    QTest::newRow("text just past 4 KiB") << text.left(4097);
}

void ImportLz77Test::encodedDataAgrees()
{
    QFETCH(QByteArray, data);
    const QByteArray coded = hpiEncodeLz77(data);
    QString why;
    QVERIFY2(agree(coded, data.size(), &why), qPrintable(why));
    QByteArray out(data.size(), '\0');
    QVERIFY(hpiDecodeLz77(reinterpret_cast<const unsigned char *>(coded.constData()), coded.size(),
                          reinterpret_cast<unsigned char *>(out.data()), out.size()));
    QVERIFY(out == data);
}

void ImportLz77Test::generatedStreamsAgree()
{
    QRandomGenerator rng(5);
    QString why;
    int accepted = 0;
    for (int round = 0; round < 600; ++round) {
        // Sizes around the fast loop's hand-over and the window, and whole chunks.
        const qint64 target = round % 4 == 0   ? qint64(rng.bounded(1, 400))
                              : round % 4 == 1 ? qint64(rng.bounded(3900, 8400))
                                               : qint64(rng.bounded(60000, 65537));
        qint64 produced = 0;
        QByteArray stream = generatedStream(rng, target, &produced);
        if (round % 5 == 0)
            stream += QByteArray("\x12\x34\x56", int(rng.bounded(1, 4))); // bytes after the end
        QVERIFY2(agree(stream, produced, &why), qPrintable(why));
        QByteArray out(qsizetype(produced), '\0');
        accepted += hpiDecodeLz77Reference(reinterpret_cast<const unsigned char *>(stream.data()),
                                           stream.size(),
                                           reinterpret_cast<unsigned char *>(out.data()), produced);
        for (const qint64 outLen : {produced - 1, produced + 1, produced - 17})
            if (outLen >= 0)
                QVERIFY2(agree(stream, outLen, &why), qPrintable(why));
        QVERIFY2(agree(stream.left(stream.size() - 2), produced, &why), qPrintable(why));
    }
    QCOMPARE(accepted, 600);
}

void ImportLz77Test::corpusChunksAndDamagedChunksAgree()
{
    if (corpusDir().isEmpty())
        QUARNEL_FAIL_IF_CORPUS_REQUIRED("the shared corpus is absent");
    QSet<QByteArray> done;
    int cases = 0;
    QRandomGenerator rng(7);
    QString why;
    for (const QByteArray &archive : archives()) {
        for (const Chunk &chunk : lz77ChunksIn(archive)) {
            if (done.contains(chunk.payload))
                continue;
            done.insert(chunk.payload);
            QVERIFY2(agree(chunk.payload, chunk.outLen, &why), qPrintable(why));
            QVERIFY2(damagedFormsAgree(chunk, rng, 200, &cases, &why), qPrintable(why));
        }
    }
    qInfo("%d distinct chunks, %d damaged forms", int(done.size()), cases);
    QVERIFY(done.size() > 10);
}

QTEST_GUILESS_MAIN(ImportLz77Test)
#include "import_lz77_test.moc"
