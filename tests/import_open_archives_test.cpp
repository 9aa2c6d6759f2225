// The archives of one import run: each opened once and kept up to the cap,
// those past it opened for each pass; the game folder listed once.
#include "HpiWriter.h"
#include "import/OpenArchives.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void writeArchive(const QString &path, const QByteArray &unit)
{
    HpiWriter w(0x7D);
    w.addFile("units/" + unit + ".fbi", "[UNITINFO]{UnitName=" + unit + ";}");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(w.build());
}

} // namespace

class OpenArchivesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptUpToTheCap_data();
    void keptUpToTheCap();
    void folderListedOnce();
};

void OpenArchivesTest::keptUpToTheCap_data()
{
    QTest::addColumn<int>("cap");
    QTest::addColumn<bool>("secondKept"); // the second archive stays open between passes
    QTest::newRow("none kept") << 0 << false;
    QTest::newRow("first kept") << 1 << false;
    QTest::newRow("both kept") << 2 << true;
}

void OpenArchivesTest::keptUpToTheCap()
{
    QFETCH(int, cap);
    QFETCH(bool, secondKept);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.hpi")),
                  b = dir.filePath(QStringLiteral("b.hpi"));
    writeArchive(a, "ONE");
    writeArchive(b, "TWO");
    const QString broken = dir.filePath(QStringLiteral("c.hpi"));
    {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not an archive");
    }
    OpenArchives archives(cap);
    for (int pass = 0; pass < 3; ++pass) {
        for (const QString &path : {a, b}) {
            OpenArchives::Archive &opened = archives.open(path);
            QVERIFY(opened.opened.ok);
            std::vector<HpiEntry> entries;
            QVERIFY(opened.archive.list("units", &entries));
            QCOMPARE(int(entries.size()), 1);
            archives.release(path);
        }
        // A failed open is told again at every pass, the same way.
        const Result failed = archives.open(broken).opened;
        QVERIFY(!failed.ok);
        QVERIFY(failed.error.contains(QLatin1String("not a game archive")));
        archives.release(broken);
    }
    // Kept: still open, so it reads after its file is gone; past the cap
    // it is opened again.
    QVERIFY(QFile::remove(b));
    OpenArchives::Archive &again = archives.open(b);
    QCOMPARE(again.opened.ok, secondKept);
    std::vector<HpiEntry> entries;
    QCOMPARE(again.archive.list("units", &entries), secondKept);
    archives.release(b);
}

void OpenArchivesTest::folderListedOnce()
{
    QTemporaryDir dir;
    writeArchive(dir.filePath(QStringLiteral("B.HPI")), "ONE");
    writeArchive(dir.filePath(QStringLiteral("a.hpi")), "TWO");
    writeArchive(dir.filePath(QStringLiteral("rev31.gp3")), "THREE");
    OpenArchives archives;
    QCOMPARE(archives.matching(dir.path(), "*.hpi"),
             (QStringList{QStringLiteral("a.hpi"), QStringLiteral("B.HPI")}));
    // Added after the listing: the run goes on with what it listed.
    writeArchive(dir.filePath(QStringLiteral("c.hpi")), "FOUR");
    QCOMPARE(archives.matching(dir.path(), "*.hpi"),
             (QStringList{QStringLiteral("a.hpi"), QStringLiteral("B.HPI")}));
    QCOMPARE(archives.matching(dir.path(), "*.gp?"), QStringList{QStringLiteral("rev31.gp3")});
}

QTEST_MAIN(OpenArchivesTest)
#include "import_open_archives_test.moc"
