/*
 * Builds game archives in memory, many with a field deliberately spoiled, and checks that the
 * reader gives back the right bytes or refuses with a fitting cause. HpiWriter packs the files and
 * reports in a Layout where the pieces landed; the tests change bytes at those places and pass the
 * result to openArchiveBytes(). Two stages are kept apart: a broken header or directory stops the
 * archive from opening, while broken file data lets it open and shows when that file is read. Some
 * tests also use sample archives from a corpus folder.
 */
#include "ArchiveBytes.h"
#include "HpiShapes.h"
#include "HpiWriter.h"
#include "TestSupport.h"
#include "fuzz/FuzzBodies.h"
#include "import/HpiArchive.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Text-like bytes with repeats, as unit files and pictures have.
QByteArray sampleData(int size, quint32 seed)
{
    // The same size and seed give the same bytes in each run, so a failure can be repeated.
    QRandomGenerator rng(seed);
    static const QByteArray words[] = {"UnitName=ARMCOM;",    "\r\n\t",
                                       "Side=ARM;",           "\0\0\0\0",
                                       "TEDClass=COMMANDER;", "Description=Commander;"};
    QByteArray out;
    while (out.size() < size) {
        // One draw in four on average adds a random byte, which breaks up the repeats; the others
        // pick from the word list, which gives the compressors something to match.
        if (rng.bounded(4) == 0)
            out.append(char(rng.bounded(256)));
        else
            out += words[rng.bounded(6)];
    }
    // The last word may run past the size asked for, so the result is cut to exactly that length.
    out.truncate(size);
    return out;
}

QStringList names(const std::vector<HpiEntry> &entries)
{
    // The added slash lets one comparison check both the names and which of them are folders. The
    // archive's order is kept.
    QStringList out;
    for (const HpiEntry &e : entries)
        out << QString::fromLatin1(e.name) + (e.isDirectory ? QStringLiteral("/") : QString());
    return out;
}

QByteArray corpusArchive(const QString &name)
{
    // A missing file gives an empty array, which the callers take to mean that there is no corpus.
    QFile f(corpusDir() + QStringLiteral("/archives/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens and reads every file; true when all of it decoded.
bool readsWhole(const QByteArray &archive)
{
    HpiArchive a;
    if (!openArchiveBytes(a, archive))
        return false;
    // A failed file clears the flag but does not end the walk, so a damaged archive still has its
    // other files read.
    bool ok = true;
    // The lambda calls itself for each subfolder, which it can do through the named std::function.
    // The recursion relies on the reader refusing to open an archive whose folders form a loop.
    std::function<void(const std::vector<HpiEntry> &)> walk = [&](const std::vector<HpiEntry> &es) {
        for (const HpiEntry &e : es) {
            if (e.isDirectory) {
                walk(a.children(e));
            } else {
                QByteArray data;
                if (!a.readAll(e, &data) || data.size() != qsizetype(e.size))
                    ok = false;
            }
        }
    };
    // The empty path stands for the root folder. An archive that opens but holds no files counts
    // as read whole.
    std::vector<HpiEntry> root;
    a.list(QByteArray(), &root);
    walk(root);
    return ok;
}

} // namespace

class ImportHpiTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void lz77WorkedExample();
    void lz77EncoderUsesMatchesAndRuns();
    void foldersFoundWithoutCase();
    void namesThatLeaveTheFolderAreNoEntries();
    void directoryAmplification_data();
    void directoryAmplification();
    void refusedArchives_data();
    void refusedArchives();
    void damagedArchives_data();
    void damagedArchives();
    void zeroChecksumIsAccepted();
    void extractKeepsOldFileOnFailure();
    void truncatedAndFlippedNeverCrash();
    void readHereAsRead_data();
    void readHereAsRead();
    void corpusUnitArchive();
    void corpusEncryptedLz77();
};

void ImportHpiTest::roundTrip_data()
{
    QTest::addColumn<quint32>("key");
    QTest::addColumn<int>("compression");
    QTest::addColumn<bool>("inner");
    QTest::addColumn<int>("size");
    const struct {
        const char *name;
        int compression;
    } kinds[] = {{"stored", HpiWriter::Stored},
                 {"lz77", HpiWriter::Lz77},
                 {"zlib", HpiWriter::Zlib},
                 {"storedchunks", HpiWriter::StoredChunks}};
    for (const auto &k : kinds) {
        for (quint32 key : {0u, 0x7Du, 0x1FFu}) {
            for (bool inner : {false, true}) {
                // The sizes sit around the 65536-byte chunk: 65536 fills one, 65537 needs a second
                // for a single byte, and 200000 takes four, as three hold just 196608.
                for (int size : {0, 1, 4095, 65536, 65537, 200000}) {
                    // Stored files are not split into chunks, so the inner variant is left out for
                    // them. That gives 18 rows for stored and 36 for each of the other three
                    // kinds, 126 in total.
                    if (k.compression == HpiWriter::Stored && inner)
                        continue;
                    QTest::addRow("%s key%x inner%d size%d", k.name, key, int(inner), size)
                        << key << k.compression << inner << size;
                }
            }
        }
    }
}

void ImportHpiTest::roundTrip()
{
    QFETCH(quint32, key);
    QFETCH(int, compression);
    QFETCH(bool, inner);
    QFETCH(int, size);
    HpiWriter w(key);
    const QByteArray data = sampleData(size, quint32(size) + key);
    // A second file of another size in a deeper folder can show a wrong offset or a mixed-up
    // record that a single file would hide.
    const QByteArray other = sampleData(300, 7);
    w.addFile("units/ARMCOM.FBI", data, HpiWriter::Compression(compression), inner);
    w.addFile("units/deep/x.fbi", other, HpiWriter::Compression(compression), inner);
    const QByteArray archive = w.build();
    HpiArchive a;
    const Result opened = openArchiveBytes(a, archive);
    QVERIFY2(opened, qPrintable(opened.error));
    QByteArray got;
    // The path uses a backslash and other letter case than the stored one; both must still find
    // the file.
    const Result read = a.readAll(QByteArray("Units\\armcom.fbi"), &got);
    QVERIFY2(read, qPrintable(read.error));
    QCOMPARE(got.size(), data.size());
    QVERIFY(got == data);
    QVERIFY(a.readAll(QByteArray("UNITS/Deep/X.FBI"), &got));
    QVERIFY(got == other);
}

// Tag bits are read from the lowest up, 0 for a literal and 1 for a match. Tag 0x20 thus means
// five literals, a match and two literals. The match bytes 30 00 form 0x0030: the upper twelve
// bits are position 3, the low four plus 2 are length 2. Positions count from 1, so this copies EN
// out of [MENU. D1 00 gives position 13 and length 3, the line break and tab. Tag 0x01 then brings
// position 0, which ends the data.
void ImportHpiTest::lz77WorkedExample()
{
    // After both decryptions: tag 0x20, "[MENU", match (3, 2), "TR", tag 0x80,
    // "Y1]\r\n\t{", match (13, 3), then the end marker.
    const QByteArray in = QByteArray::fromHex("205B4D454E553000545280593"
                                              "15D0D0A097BD10001"
                                              "0000");
    // Before the second match 5 + 2 + 2 + 7 = 16 bytes are out, and the match adds 3, which makes
    // 19.
    QByteArray out(19, '\0');
    QVERIFY(hpiDecodeLz77(reinterpret_cast<const unsigned char *>(in.constData()), in.size(),
                          reinterpret_cast<unsigned char *>(out.data()), out.size()));
    QCOMPARE(out, QByteArray("[MENUENTRY1]\r\n\t{\r\n\t"));
    // Output that does not end where the chunk says is an error.
    QByteArray longer(20, '\0');
    // The end marker comes after 19 bytes, one short of the 20 promised.
    QVERIFY(!hpiDecodeLz77(reinterpret_cast<const unsigned char *>(in.constData()), in.size(),
                           reinterpret_cast<unsigned char *>(longer.data()), longer.size()));
    // With room for 18 bytes the last match is one byte too long. The decoder must refuse it and
    // not write past the buffer.
    QByteArray shorter(18, '\0');
    QVERIFY(!hpiDecodeLz77(reinterpret_cast<const unsigned char *>(in.constData()), in.size(),
                           reinterpret_cast<unsigned char *>(shorter.data()), shorter.size()));
    // No end marker before the input ends.
    QVERIFY(!hpiDecodeLz77(reinterpret_cast<const unsigned char *>(in.constData()), in.size() - 2,
                           reinterpret_cast<unsigned char *>(out.data()), out.size()));
}

void ImportHpiTest::lz77EncoderUsesMatchesAndRuns()
{
    // A run is one literal and overlapping matches: a few bytes for 5000.
    const QByteArray run(5000, 'a');
    const QByteArray coded = hpiEncodeLz77(run);
    // A match covers at most 17 bytes, four bits plus 2, so the 4999 bytes after the first literal
    // need 295 matches of two bytes each. With that literal, 38 tag bytes and the two-byte end
    // marker this comes to 631 bytes, under the limit of 700.
    QVERIFY2(coded.size() < 700, QByteArray::number(coded.size()));
    QByteArray out(run.size(), '\0');
    QVERIFY(hpiDecodeLz77(reinterpret_cast<const unsigned char *>(coded.constData()), coded.size(),
                          reinterpret_cast<unsigned char *>(out.data()), out.size()));
    QCOMPARE(out, run);
    // Repeats farther back than the window's wrap point still decode.
    const QByteArray text = sampleData(65536, 3);
    const QByteArray coded2 = hpiEncodeLz77(text);
    // The limit is 49152 bytes. Literals alone would take nine bytes for every eight, so it can be
    // met only by finding matches. Twelve position bits reach 4096 places, which this text goes
    // round sixteen times.
    QVERIFY(coded2.size() < text.size() * 3 / 4);
    QByteArray out2(text.size(), '\0');
    QVERIFY(hpiDecodeLz77(reinterpret_cast<const unsigned char *>(coded2.constData()),
                          coded2.size(), reinterpret_cast<unsigned char *>(out2.data()),
                          out2.size()));
    QVERIFY(out2 == text);
}

void ImportHpiTest::foldersFoundWithoutCase()
{
    HpiWriter w(0x7D);
    w.addFile("Units/ARMCOM.FBI", "a");
    w.addFile("Units/armpw.fbi", "b", HpiWriter::Lz77);
    w.addFolder("Units/sub");
    w.addFile("Units/CORAK.FBI", "c", HpiWriter::Stored);
    w.addFile("UnitPics/ARMCOM.PCX", "d");
    w.addFile("anims/x.gaf", "e");
    HpiArchive a;
    QVERIFY(openArchiveBytes(a, w.build()));
    std::vector<HpiEntry> entries;
    QVERIFY(a.list("units", &entries));
    // The archive's own order is expected, not a sorted one, so the folder stands between the
    // files as it was added.
    QCOMPARE(names(entries), QStringList({"ARMCOM.FBI", "armpw.fbi", "sub/", "CORAK.FBI"}));
    // entries is reused from call to call, so list() has to replace what it held.
    QVERIFY(a.list("UNITPICS", &entries));
    QCOMPARE(names(entries), QStringList({"ARMCOM.PCX"}));
    // An empty folder succeeds with no entries, while the unknown folder further down fails. A
    // caller must look at the result to tell them apart.
    QVERIFY(a.list("units\\SUB", &entries));
    QVERIFY(entries.empty());
    QVERIFY(a.list("", &entries));
    QCOMPARE(names(entries), QStringList({"Units/", "UnitPics/", "anims/"}));
    QVERIFY(!a.list("weapons", &entries));
    QVERIFY(!a.list("units/ARMCOM.FBI", &entries));
    QByteArray data;
    QVERIFY(a.readAll(QByteArray("units\\corak.fbi"), &data));
    QCOMPARE(data, QByteArray("c"));
    QVERIFY(!a.readAll(QByteArray("units/missing.fbi"), &data));
}

void ImportHpiTest::namesThatLeaveTheFolderAreNoEntries()
{
    HpiWriter w;
    w.addFile("units/ok.fbi", "a");
    // On Windows a colon can follow a drive letter and a backslash separates folders, so a name
    // with either could lead out of the folder that files are extracted to.
    w.addFile("units/C:evil.fbi", "b");
    w.addFile("units/..\\evil.fbi", "c");
    w.addFolder("units/..");
    // This file lies inside the folder named .. and must disappear together with it.
    w.addFile("units/../evil.fbi", "d");
    HpiArchive a;
    // Such names do not make the archive unreadable: it opens, and the entry with a plain name
    // stays.
    QVERIFY(openArchiveBytes(a, w.build()));
    std::vector<HpiEntry> entries;
    QVERIFY(a.list("units", &entries));
    QCOMPARE(names(entries), QStringList({"ok.fbi"}));
}

void ImportHpiTest::directoryAmplification_data()
{
    // sharedName makes the entries point at one stored name, so a small file can describe far more
    // text than it holds. listed and damaged count the entries given back and those dropped.
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("nameLength");
    QTest::addColumn<bool>("sharedName");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("damaged");
    // Names up to 255 bytes are names; a longer one is a damaged entry.
    QTest::newRow("a 255-byte name") << 1 << 255 << true << true << 1 << 0;
    QTest::newRow("a 256-byte name") << 1 << 256 << true << true << 0 << 1;
    // Copied for each entry, the name would take 4000 times 262144 bytes, about 1 GB. Each entry
    // counts as damaged even though they share the name.
    QTest::newRow("one 256 KiB name for 4000 entries")
        << 4000 << 256 * 1024 << true << true << 0 << 4000;
    QTest::newRow("900 names of 1000 bytes") << 900 << 1000 << false << true << 0 << 900;
    // What the directory would take to hold is past eight times its size.
    QTest::newRow("one 255-byte name for 100000 entries")
        << 100000 << 255 << true << false << 0 << 0;
    // Here the names alone would fit: 110000 times 12 bytes is 1.32 MB, against 7.92 MB for eight
    // times the nine-byte entries. The estimate must therefore count a cost for each entry besides
    // its name.
    QTest::newRow("110000 entries of one short name") << 110000 << 12 << true << false << 0 << 0;
    // Names of their own keep a directory well within it.
    QTest::newRow("30000 entries of their own names") << 30000 << 12 << false << true << 30000 << 0;
}

void ImportHpiTest::directoryAmplification()
{
    QFETCH(int, entries);
    QFETCH(int, nameLength);
    QFETCH(bool, sharedName);
    QFETCH(bool, opens);
    QFETCH(int, listed);
    QFETCH(int, damaged);
    const QByteArray bytes = hpiNameShape(entries, nameLength, sharedName);
    // Checks the test data itself. One name of 262144 bytes and 4000 entries of nine bytes come to
    // 298144, so the limit holds only while the name is stored once.
    if (entries == 4000)
        QVERIFY(bytes.size() < 300000);
    HpiArchive a;
    const Result opened = openArchiveBytes(a, bytes, QStringLiteral("bomb.ufo"));
    QCOMPARE(bool(opened), opens);
    if (!opens) {
        QCOMPARE(opened.error, QStringLiteral("'bomb.ufo' cannot be opened: its directory would "
                                              "take more than 8 times its size to hold"));
        return;
    }
    std::vector<HpiEntry> units;
    QVERIFY(a.list("units", &units));
    QCOMPARE(int(units.size()), listed);
    // A listed name has to come back at its full length, not cut short.
    if (listed > 0)
        QCOMPARE(units.front().name.size(), qsizetype(nameLength));
    QCOMPARE(a.damagedEntries(), damaged);
    // One note sums up the damaged entries, so 4000 of them give a single line. Without damage the
    // list must be empty.
    QStringList notes;
    if (damaged > 0)
        notes << QStringLiteral("'bomb.ufo': %1 damaged entries (names longer than 255 bytes)")
                     .arg(damaged);
    QCOMPARE(a.notes(), notes);
}

void ImportHpiTest::refusedArchives_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("cause");
    HpiWriter w;
    w.addFile("units/a.fbi", "x");
    const QByteArray good = w.build();
    // The changed archives are copies of one good archive with a single change, so the cause
    // reported can come from nothing else.
    QByteArray kingdoms = good;
    HpiWriter::setPlainU32(kingdoms, 4, 0x00020000);
    QByteArray saved = good;
    // The version stands at offset 4; a saved game has the letters BANK there.
    saved.replace(4, 4, "BANK");
    QByteArray unknown = good;
    HpiWriter::setPlainU32(unknown, 4, 0x00010001);
    QByteArray notHapi = good;
    notHapi[0] = 'X';
    QTest::newRow("kingdoms") << kingdoms << QStringLiteral("Kingdoms");
    QTest::newRow("saved game") << saved << QStringLiteral("saved game");
    QTest::newRow("unknown version") << unknown << QStringLiteral("0x00010001");
    QTest::newRow("not an archive") << notHapi << QStringLiteral("not a game archive");
    // The header takes 20 bytes, its last field being the root's position at 16, so 19 bytes are
    // one too few.
    QTest::newRow("short") << good.left(19) << QStringLiteral("too short");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("too short");
}

void ImportHpiTest::refusedArchives()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, cause);
    HpiArchive a;
    const Result opened = openArchiveBytes(a, archive, QStringLiteral("rev31.gp3"));
    QVERIFY(!opened);
    QVERIFY(!a.isOpen());
    QVERIFY2(opened.error.startsWith(QStringLiteral("'rev31.gp3' cannot be opened: ")),
             qPrintable(opened.error));
    QVERIFY2(opened.error.contains(cause), qPrintable(opened.error));
    // After a failed open the object can still be asked: listing fails and gives no entries.
    std::vector<HpiEntry> entries;
    QVERIFY(!a.list("units", &entries));
    QVERIFY(entries.empty());
}

// Each row spoils a fresh copy of a good archive. opens is false where the header or directory is
// broken and true where the fault shows only on reading the file. The 70000 bytes take two chunks
// when packed, of 65536 and 4464 bytes.
void ImportHpiTest::damagedArchives_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<bool>("opens");
    for (int compression : {int(HpiWriter::Lz77), int(HpiWriter::Zlib), int(HpiWriter::Stored)}) {
        HpiWriter w(0x7D);
        w.addFile("units/sub/deeper/a.fbi", sampleData(70000, 1),
                  HpiWriter::Compression(compression));
        HpiWriter::Layout lay;
        const QByteArray good = w.build(&lay);
        // Put before the row names, so that the same damage can be told apart by compression.
        const QByteArray tag = QByteArray::number(compression) + " ";
        const std::uint32_t fileData = lay.fileData["units/sub/deeper/a.fbi"];
        const std::uint32_t fileRec = lay.fileRecord["units/sub/deeper/a.fbi"];
        auto row = [&](const char *name, const QByteArray &bytes, bool opens) {
            QTest::newRow((tag + name).constData()) << bytes << opens;
        };
        QByteArray b;

        b = good;
        HpiWriter::setPlainU32(b, lay.entry["units/sub/deeper"] + 4, lay.folderRecord["units"]);
        row("folder loops to an ancestor", b, false);
        b = good;
        // An entry takes nine bytes: the name's position at 0, the record's position at 4 and the
        // kind at 8. Stepping back nine bytes from a record lands among the entries, where no
        // record begins.
        HpiWriter::setPlainU32(b, lay.entry["units/sub"] + 4, lay.folderRecord["units/sub"] - 9);
        row("folder record points into an entry", b, false);
        b = good;
        // That many entries of nine bytes would need about 2.4 GB, so the count has to be held
        // against the file's size before it is relied on.
        HpiWriter::setPlainU32(b, lay.folderRecord["units"], 0x10000000);
        row("huge entry count", b, false);
        b = good;
        // So close to the 32-bit limit that adding 16 wraps round to 0, which a bounds check done
        // in 32 bits could miss.
        HpiWriter::setPlainU32(b, lay.entry["units"], 0xFFFFFFF0);
        row("name outside", b, false);
        b = good;
        HpiWriter::setPlainU32(b, 8, std::uint32_t(good.size()) + 1);
        row("directory end past the file", b, false);
        b = good;
        HpiWriter::setPlainU32(b, 8, 0xFFFFFFFF);
        row("directory end huge", b, false);
        b = good;
        HpiWriter::setPlainU32(b, 16, 4);
        row("root inside the header", b, false);
        b = good;
        HpiWriter::setPlainByte(b, lay.entry["units"] + 8, 7);
        row("unknown entry kind", b, false);
        b = good;
        // The position itself lies inside the file, so the archive opens, but three bytes are too
        // few for the data that should follow.
        HpiWriter::setPlainU32(b, fileRec, std::uint32_t(good.size()) - 3);
        row("data offset near the end", b, true);
        b = good;
        HpiWriter::setPlainU32(b, fileRec + 4, 0xFFFFFFF0);
        row("size claim huge", b, true);
        b = good;
        // For packed data 70001 bytes still mean two chunks, so the size table keeps its length.
        // The fault shows because the last chunk gives 4464 bytes where 4465 are needed.
        HpiWriter::setPlainU32(b, fileRec + 4, 70001);
        row("size claim one more", b, true);
        b = good;
        HpiWriter::setPlainByte(b, fileRec + 8, 9);
        row("unknown compression", b, true);
        if (compression == HpiWriter::Stored)
            continue;
        // A chunk's header takes 19 bytes: the marker at 0, the method at 5, the packed size at 7,
        // the unpacked size at 11 and the checksum at 15. The payload follows at 19.
        const std::uint32_t chunk0 = fileData + 8; // after the two-entry size table
        b = good;
        HpiWriter::setPlainByte(b, chunk0 + 19 + 5,
                                std::uint8_t(HpiWriter::plainByte(b, chunk0 + 19 + 5) ^ 0x40));
        row("payload byte flipped (checksum)", b, true);
        b = good;
        HpiWriter::setPlainU32(b, chunk0 + 11, 65535);
        row("chunk decompresses to the wrong size", b, true);
        b = good;
        HpiWriter::setPlainU32(b, chunk0 + 7, HpiWriter::plainU32(b, chunk0 + 7) + 1);
        row("chunk size disagrees with the table", b, true);
        b = good;
        HpiWriter::setPlainU32(b, fileData, 0xFFFFFFFF);
        // The table's figure includes the 19-byte header, so 0xFFFFFFFF there and 0xFFFFFFEC here
        // agree. This row passes the comparison that the one above fails, and has to be caught by
        // the bounds of the file.
        HpiWriter::setPlainU32(b, chunk0 + 7, 0xFFFFFFFF - 19);
        row("chunk size huge", b, true);
        b = good;
        HpiWriter::setPlainByte(b, chunk0, 'X');
        row("chunk marker", b, true);
        b = good;
        HpiWriter::setPlainByte(b, chunk0 + 5, 3);
        row("chunk method", b, true);
        b = good;
        // A wrong checksum that is not 0 must fail; zeroChecksumIsAccepted() covers the one value
        // that is let through.
        HpiWriter::setPlainU32(b, chunk0 + 15, HpiWriter::plainU32(b, chunk0 + 15) + 1);
        row("checksum field", b, true);
        b = good;
        b.chop(10);
        row("last chunk cut short", b, true);
    }
}

void ImportHpiTest::damagedArchives()
{
    QFETCH(QByteArray, archive);
    QFETCH(bool, opens);
    HpiArchive a;
    const Result opened = openArchiveBytes(a, archive, QStringLiteral("bad.hpi"));
    QCOMPARE(opened.ok, opens);
    if (!opened) {
        QVERIFY2(opened.error.startsWith(QStringLiteral("'bad.hpi' cannot be opened: damaged")),
                 qPrintable(opened.error));
        return;
    }
    QByteArray data;
    const Result read = a.readAll(QByteArray("units/sub/deeper/a.fbi"), &data);
    QVERIFY(!read);
    // When the last chunk is cut short, the first one is still whole. Its bytes must not be handed
    // out as if they were the file.
    QVERIFY(data.isEmpty());
    QVERIFY2(read.error.contains(QStringLiteral("damaged")), qPrintable(read.error));
}

void ImportHpiTest::zeroChecksumIsAccepted()
{
    // Some archive writers leave the checksum 0; such chunks still read.
    HpiWriter w(0x7D);
    const QByteArray data = sampleData(1000, 9);
    w.addFile("units/a.fbi", data, HpiWriter::Zlib);
    HpiWriter::Layout lay;
    QByteArray archive = w.build(&lay);
    // 1000 bytes fit in one chunk, so the size table is a single entry of four bytes, and the
    // checksum stands 15 bytes into the chunk behind it.
    HpiWriter::setPlainU32(archive, lay.fileData["units/a.fbi"] + 4 + 15, 0);
    HpiArchive a;
    QVERIFY(openArchiveBytes(a, archive));
    QByteArray got;
    const Result read = a.readAll(QByteArray("units/a.fbi"), &got);
    QVERIFY2(read, qPrintable(read.error));
    QVERIFY(got == data);
}

void ImportHpiTest::extractKeepsOldFileOnFailure()
{
    HpiWriter w(0x7D);
    w.addFile("units/good.fbi", "new content", HpiWriter::Lz77);
    w.addFile("units/bad.fbi", sampleData(5000, 2), HpiWriter::Zlib);
    HpiWriter::Layout lay;
    QByteArray archive = w.build(&lay);
    const std::uint32_t payload = lay.fileData["units/bad.fbi"] + 4 + 19;
    // Adding 1 changes the byte whatever it was, as 255 becomes 0.
    HpiWriter::setPlainByte(archive, payload,
                            std::uint8_t(HpiWriter::plainByte(archive, payload) + 1));
    QTemporaryDir dir;
    const QString target = dir.path() + QStringLiteral("/a.fbi");
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    HpiArchive a;
    QVERIFY(openArchiveBytes(a, archive, QStringLiteral("x.hpi")));
    const Result extracted = a.extract(QByteArray("units/bad.fbi"), target);
    QVERIFY(!extracted);
    QVERIFY(extracted.error.contains(QStringLiteral("bad.fbi")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    old.close();
    // Hidden files are listed too, so a temporary file left by the failed extraction would be
    // seen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"a.fbi"}));
    // Damage to one file must not spoil its neighbour, and an extraction that works does replace
    // the old content.
    QVERIFY(a.extract(QByteArray("UNITS/GOOD.FBI"), target));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("new content"));
    QVERIFY(!a.extract(QByteArray("units"), target));
}

void ImportHpiTest::truncatedAndFlippedNeverCrash()
{
    HpiWriter w(0x55);
    w.addFile("units/a.fbi", sampleData(3000, 5), HpiWriter::Lz77);
    w.addFile("units/b.fbi", sampleData(3000, 6), HpiWriter::Zlib, false);
    w.addFile("unitpics/a.pcx", sampleData(500, 7), HpiWriter::Stored);
    const QByteArray good = w.build();
    // The untouched archive has to read whole, or the damaged copies below would prove nothing.
    QVERIFY(readsWhole(good));
    // The result is ignored, as a damaged copy may fail or still read. What counts here and in the
    // rounds below is that the reader returns at all.
    for (int len = 0; len < good.size(); len += 7)
        readsWhole(good.left(len));
    // A fixed seed makes the same 2000 damaged copies in each run, so a crash can be repeated.
    QRandomGenerator rng(42);
    for (int round = 0; round < 2000; ++round) {
        QByteArray b = good;
        for (int k = 0; k < 3; ++k)
            b[int(rng.bounded(quint32(b.size())))] = char(rng.bounded(256));
        readsWhole(b);
    }
}

// The rows of damagedArchives_data() are reused together with its two columns. A column added
// there needs a value in the rows added here as well.
void ImportHpiTest::readHereAsRead_data()
{
    // Every damage the reader knows, in each compression, and files of no,
    // one and several chunks.
    damagedArchives_data();
    HpiWriter w(0x7D);
    for (int compression : {int(HpiWriter::Lz77), int(HpiWriter::Zlib), int(HpiWriter::Stored),
                            int(HpiWriter::StoredChunks)}) {
        const QByteArray tag = QByteArray::number(compression);
        // The entry names carry the compression number and the size, so a failure message points
        // at the exact file.
        for (int size : {0, 1, 65536, 65537, 200000})
            w.addFile("units/" + tag + "-" + QByteArray::number(size) + ".fbi",
                      sampleData(size, quint32(size + compression)),
                      HpiWriter::Compression(compression));
    }
    QTest::newRow("sizes") << w.build() << true;
    const QByteArray corpus = corpusArchive(QStringLiteral("ArmImp.ufo"));
    // A missing sample counts as a failure only where the corpus is required; elsewhere the row is
    // simply not added.
    if (corpus.isEmpty())
        QUARNEL_FAIL_IF_CORPUS_REQUIRED("no corpus archive ArmImp.ufo");
    else
        QTest::newRow("corpus") << corpus << true;
}

void ImportHpiTest::readHereAsRead()
{
    QFETCH(QByteArray, archive);
    HpiArchive a;
    // An archive that does not open has no files to compare, so its row passes here. Whether it
    // should open is checked by damagedArchives().
    if (!openArchiveBytes(a, archive, QStringLiteral("x.hpi")))
        return;
    int files = 0;
    std::function<void(const std::vector<HpiEntry> &)> walk = [&](const std::vector<HpiEntry> &es) {
        for (const HpiEntry &e : es) {
            if (e.isDirectory) {
                walk(a.children(e));
                continue;
            }
            ++files;
            // A failed check returns only from this call of the lambda. Qt has recorded the
            // failure by then, so the test fails even if the walk goes on in a parent folder.
            for (int refuseAt : {-1, 0, 1, 2})
                QVERIFY2(readsHereAsRead(a, e, refuseAt),
                         qPrintable(QString::fromLatin1(e.name) + QStringLiteral(" refusing ") +
                                    QString::number(refuseAt)));
        }
    };
    std::vector<HpiEntry> root;
    a.list(QByteArray(), &root);
    walk(root);
    // Without this, a walk that reached no file would pass with nothing compared.
    QVERIFY(files > 0);
}

void ImportHpiTest::corpusUnitArchive()
{
    const QByteArray bytes = corpusArchive(QStringLiteral("deployablebridgev6.ufo"));
    if (bytes.isEmpty())
        QUARNEL_SKIP_WITHOUT_CORPUS("no corpus");
    HpiArchive a;
    const Result opened = openArchiveBytes(a, bytes);
    QVERIFY2(opened, qPrintable(opened.error));
    std::vector<HpiEntry> units, pics;
    QVERIFY(a.list("units", &units));
    QVERIFY(a.list("UNITPICS", &pics));
    QVERIFY(!units.empty());
    QVERIFY(!pics.empty());
    for (const HpiEntry &e : units) {
        QByteArray data;
        const Result read = a.readAll(e, &data);
        QVERIFY2(read, qPrintable(read.error));
        // A successful read could still hold wrong bytes, so the unit files are also searched for
        // a key that belongs in them.
        if (e.name.toLower().endsWith(".fbi"))
            QVERIFY(data.toLower().contains("unitname="));
    }
    for (const HpiEntry &e : pics) {
        QByteArray data;
        const Result read = a.readAll(e, &data);
        QVERIFY2(read, qPrintable(read.error));
        QCOMPARE(data.at(0), char(10)); // PCX marker
    }
    // This also reads the files outside the two folders checked above.
    QVERIFY(readsWhole(bytes));
}

void ImportHpiTest::corpusEncryptedLz77()
{
    const QByteArray bytes = corpusArchive(QStringLiteral("ArmImp.ufo"));
    if (bytes.isEmpty())
        QUARNEL_SKIP_WITHOUT_CORPUS("no corpus");
    HpiArchive a;
    const Result opened = openArchiveBytes(a, bytes);
    QVERIFY2(opened, qPrintable(opened.error));
    HpiEntry e;
    QVERIFY(a.find("TEXTURES/armimp.GAF", &e));
    // Makes sure that the sample really takes the LZ77 path; one packed in another way could pass
    // while testing something else.
    QCOMPARE(e.compression, std::uint8_t(1));
    QByteArray data;
    const Result read = a.readAll(e, &data);
    QVERIFY2(read, qPrintable(read.error));
    QCOMPARE(data.size(), qsizetype(e.size));
    QVERIFY(readsWhole(bytes));
}

QTEST_GUILESS_MAIN(ImportHpiTest)
#include "import_hpi_test.moc"
