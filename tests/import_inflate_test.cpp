// The fast zlib decoder against zlib itself: on every zlib chunk the fuzz
// corpus (and the real archives, when present) holds, and on damaged forms
// of them, both must accept and reject the same chunks with the same output.

#include "ArchiveBytes.h"
#include "ReferenceReaders.h"
#include "TestSupport.h"
#include "import/HpiArchive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>
#include <functional>
#include <mutex>
#include <zlib.h>

namespace {

// Checks that hpiInflate and hpiInflateReference give the same verdict and bytes, in two ways. One
// test reads whole archives through HpiArchive with each inflater and compares the resulting
// lists. The other reads them through recordingInflater, which gathers chunks by way of the global
// g_seen, adds streams made with zlib, then passes every distinct payload and its damaged forms to
// agree(). g_seen has to point at a live vector for as long as recordingInflater can be called.
struct Chunk {
    QByteArray payload;
    qint64 outLen = 0;
};

std::mutex g_seenMutex;
// A global because the inflater's signature has no room for a context argument.
std::vector<Chunk> *g_seen = nullptr;

// Hands every chunk on to zlib, keeping a copy.
bool recordingInflater(const unsigned char *in, qint64 inLen, unsigned char *out, qint64 outLen)
{
    {
        // Held for the push alone, so the zlib call below runs outside the lock.
        std::lock_guard<std::mutex> lock(g_seenMutex);
        // This QByteArray constructor copies the bytes, so the record does not depend on the
        // caller's input buffer.
        g_seen->push_back(
            {QByteArray(reinterpret_cast<const char *>(in), qsizetype(inLen)), outLen});
    }
    return hpiInflateReference(in, inLen, out, outLen);
}

// What reading every file of an archive gives: per file, its bytes or its
// error text.
QStringList readEverything(const QByteArray &bytes, HpiInflater inflater)
{
    HpiArchive a(inflater);
    // An archive that fails to open gives a one-item list with its error, so refusals are compared
    // too.
    if (const Result opened = openArchiveBytes(a, bytes); !opened)
        return {opened.error};
    QStringList out;
    // A std::function, since the lambda calls itself for subdirectories. The walk is depth first
    // in listing order, so equal archives give lists that line up item by item.
    std::function<void(const std::vector<HpiEntry> &)> walk = [&](const std::vector<HpiEntry> &es) {
        for (const HpiEntry &e : es) {
            if (e.isDirectory) {
                walk(a.children(e));
                continue;
            }
            QByteArray data;
            if (const Result read = a.readAll(e, &data))
                out << QString::fromLatin1(data.toHex());
            else
                out << read.error;
        }
    };
    std::vector<HpiEntry> root;
    a.list(QByteArray(), &root);
    walk(root);
    return out;
}

QList<QByteArray> archives()
{
    QList<QByteArray> out;
    const QDir fuzz(QStringLiteral(QUARNEL_SOURCE_DIR "/tests/fuzz/corpus/hpi"));
    const QDir real(corpusDir() + QStringLiteral("/archives"));
    // Sorted names keep the chunk order, and with it the random damage, repeatable. A directory
    // that does not exist adds nothing.
    for (const QDir &dir : {fuzz, real}) {
        for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out << f.readAll();
        }
    }
    return out;
}

// Same verdict, and the same bytes when both accept.
bool agree(const QByteArray &in, qint64 outLen, QString *why)
{
    const auto *p = reinterpret_cast<const unsigned char *>(in.constData());
    // Both buffers start with the same filler, so an accepted byte that only one decoder wrote
    // shows up unless it happens to be 0x55.
    QByteArray fast(qsizetype(outLen), '\x55'), reference(qsizetype(outLen), '\x55');
    const bool a = hpiInflate(p, in.size(), reinterpret_cast<unsigned char *>(fast.data()), outLen);
    const bool b = hpiInflateReference(p, in.size(),
                                       reinterpret_cast<unsigned char *>(reference.data()), outLen);
    if (a != b) {
        *why = QStringLiteral("libdeflate %1, zlib %2 on %3 bytes to %4: %5")
                   .arg(a ? "accepts" : "rejects", b ? "accepts" : "rejects")
                   .arg(in.size())
                   .arg(outLen)
                   .arg(QString::fromLatin1(in.left(48).toHex()));
        return false;
    }
    // After a rejection the output is not compared, as either decoder may stop partway.
    if (a && fast != reference) {
        *why = QStringLiteral("different output on %1 bytes").arg(in.size());
        return false;
    }
    return true;
}

} // namespace

class ImportInflateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void archivesReadTheSame();
    void chunksAndDamagedChunksAgree();
};

void ImportInflateTest::archivesReadTheSame()
{
    if (corpusDir().isEmpty())
        QUARNEL_FAIL_IF_CORPUS_REQUIRED("the shared corpus is absent");
    const QList<QByteArray> all = archives();
    QVERIFY(!all.isEmpty());
    for (const QByteArray &bytes : all)
        QCOMPARE(readEverything(bytes, hpiInflate), readEverything(bytes, hpiInflateReference));
}

void ImportInflateTest::chunksAndDamagedChunksAgree()
{
    if (corpusDir().isEmpty())
        QUARNEL_FAIL_IF_CORPUS_REQUIRED("the shared corpus is absent");
    std::vector<Chunk> seen;
    g_seen = &seen;
    for (const QByteArray &bytes : archives())
        readEverything(bytes, recordingInflater);
    // Cleared while seen is still alive; the pushes below go to the vector directly.
    g_seen = nullptr;
    // A few streams of our own beside them: every level, stored blocks,
    // fixed and dynamic codes, an empty stream.
    for (int level = 0; level <= 9; ++level) {
        for (const int size : {0, 1, 300, 65536}) {
            QByteArray data;
            QRandomGenerator rng(quint32(size + level));
            for (int i = 0; i < size; ++i)
                data.append(rng.bounded(3) == 0 ? char(rng.bounded(256)) : "UnitName=ARM;"[i % 13]);
            // compressBound gives the worst-case size; compress2 then sets len to the real one, to
            // which the buffer is trimmed.
            uLongf len = compressBound(uLong(size));
            QByteArray c(qsizetype(len), '\0');
            compress2(reinterpret_cast<Bytef *>(c.data()), &len,
                      reinterpret_cast<const Bytef *>(data.constData()), uLong(size), level);
            c.resize(qsizetype(len));
            seen.push_back({c, size});
        }
    }
    // Keyed by payload alone: a repeated payload is skipped even if its outLen differs.
    QSet<QByteArray> done;
    int cases = 0;
    QRandomGenerator rng(7);
    QString why;
    for (const Chunk &chunk : seen) {
        const QByteArray &p = chunk.payload;
        if (done.contains(p))
            continue;
        done.insert(p);
        QVERIFY2(agree(p, chunk.outLen, &why), qPrintable(why));
        // Wrong lengths, cut streams, trailing bytes.
        for (const qint64 outLen : {chunk.outLen - 1, chunk.outLen + 1, qint64(0)})
            if (outLen >= 0)
                QVERIFY2(agree(p, outLen, &why), qPrintable(why));
        // A 10-byte payload is cut to 0, 1, 2, 5, 6 and 9 bytes. Where the payload ends with its
        // zlib stream, size - 4 drops exactly the Adler-32 checksum.
        for (const qsizetype cut :
             {qsizetype(0), qsizetype(1), qsizetype(2), p.size() / 2, p.size() - 4, p.size() - 1})
            if (cut >= 0 && cut < p.size())
                QVERIFY2(agree(p.left(cut), chunk.outLen, &why), qPrintable(why));
        // The length is given because the literal starts with a NUL, which would otherwise end it
        // at once.
        QVERIFY2(agree(p + QByteArray("\0\x01\x02", 3), chunk.outLen, &why), qPrintable(why));
        // Flipped bits and bytes, most of them near the start where the
        // block headers and code tables sit.
        if (p.isEmpty())
            continue;
        for (int round = 0; round < 400; ++round) {
            QByteArray b = p;
            // Odd rounds pick from the whole payload, even ones from the first 64 bytes at most.
            const quint32 span = quint32(round % 2 ? b.size() : std::min<qsizetype>(b.size(), 64));
            const int at = int(rng.bounded(span));
            if (round % 3)
                b[at] = char(b[at] ^ char(1 << rng.bounded(8)));
            else
                b[at] = char(rng.bounded(256));
            ++cases;
            QVERIFY2(agree(b, chunk.outLen, &why), qPrintable(why));
        }
    }
    qInfo("%d distinct chunks, %d damaged forms", int(done.size()), cases);
    // The generated streams are at most 10 levels x 4 sizes = 40, so passing takes at least one
    // chunk from an archive.
    QVERIFY(done.size() > 40);
}

QTEST_GUILESS_MAIN(ImportInflateTest)
#include "import_inflate_test.moc"
