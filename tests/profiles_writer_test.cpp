/*
 * Checks that an AI profile and the build set saved beside it come out with the right bytes, and
 * that a save that fails leaves the old files alone. Most cases fill a Definitions from a fixture
 * and pass a fixed date, so the text can be repeated, then use aiProfileText directly or
 * saveAiProfile with a RecordingProgress. The failure cases stop the save at different points,
 * such as a missing folder, a full disk or a failing device, then look at the error text, the
 * progress calls and what was written.
 */
#include "ChildProcess.h"
#include "ProfileFixtures.h"
#include "TestSupport.h"

#include "core/Definitions.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/BuildSet.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// Gives a marker for a file that cannot be opened, so a missing file never compares equal to one
// that is expected to be empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
} // namespace

class ProfilesWriterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this after each test function and data row, also when a failed check returned
    // early. The default locale belongs to the whole process, so without this a German one would
    // stay in force for later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void expectedFiles_data();
    void expectedFiles();
    void decimalComma();
    void planCounts_data();
    void planCounts();
    void parentLine();
    void sectionsAndProperCase();
    void progressReports();
    void buildSetName_data();
    void buildSetName();
    void missingFolderFails();
    void buildSetFailureKeepsOldProfile();
    void partWayFailureKeepsOldFiles();
    void readOnlyFileKeepsOld();
    void failingDevice();
};

void ProfilesWriterTest::expectedFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("date");
    QTest::newRow("the format's example") << "example" << QDate(2000, 12, 31);
    // This row has no fixture: expectedFiles sets only the caption, so the files show what is
    // written when there are no units.
    QTest::newRow("empty catalogue skeleton") << "empty" << QDate(2026, 7, 4);
    QTest::newRow("merge header, excluded, odd classes") << "mixed" << QDate(2003, 1, 2);
}

void ProfilesWriterTest::expectedFiles()
{
    QFETCH(QString, name);
    QFETCH(QDate, date);
    Definitions defs;
    if (name == QLatin1String("example"))
        exampleCatalogue(defs);
    else if (name == QLatin1String("mixed"))
        mixedCatalogue(defs);
    else
        defs.identity.caption = "Empty AI";
    const QByteArray expected = testData(QStringLiteral("profiles/%1.txt").arg(name));
    const QByteArray expectedSet = testData(QStringLiteral("profiles/%1.set").arg(name));
    // Two empty arrays compare equal, so an empty expected file would let an empty result pass the
    // comparisons below.
    QVERIFY(!expected.isEmpty() && !expectedSet.isEmpty());
    // The texts are compared in memory before anything is saved. If only the later file
    // comparisons fail, the fault lies in the saving and not in the text.
    QCOMPARE(aiProfileText(defs, date), expected);
    QCOMPARE(buildSetText(defs), expectedSet);

    TempProgramDir dir;
    const QString path = dir.path(name + QStringLiteral(".txt"));
    RecordingProgress progress;
    // Only the profile's path is passed. The build set's place follows from it: example.txt puts
    // example.set in the same folder.
    const Result saved = saveAiProfile(defs, path, progress, date);
    QVERIFY2(saved.ok, qPrintable(saved.error));
    QCOMPARE(fileBytes(path), expected);
    QCOMPARE(fileBytes(dir.path(name + QStringLiteral(".set"))), expectedSet);
}

void ProfilesWriterTest::decimalComma()
{
    // The game's files always use ".": a profile saved under a decimal
    // comma locale is the same bytes as one saved under C.
    QMap<QString, QByteArray> saved;
    for (const char *loc : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
        // Proves that the locale switch took effect. Otherwise the loop could compare two runs
        // that both used a point.
        QCOMPARE(QLocale().decimalPoint(), QString(loc[0] == 'C' ? "." : ","));
        Definitions defs;
        mixedCatalogue(defs);
        TempProgramDir dir;
        RecordingProgress progress;
        const QString path = dir.path(QStringLiteral("mixed.txt"));
        QVERIFY(saveAiProfile(defs, path, progress, QDate(2000, 12, 31)).ok);
        saved[QString::fromLatin1(loc)] = fileBytes(path);
    }
    QCOMPARE(saved.value("de_DE"), saved.value("C"));
    // Equal bytes would also result if both runs were wrong in the same way, so one fraction is
    // checked outright, with its point and its CR LF line end.
    QVERIFY(saved.value("C").contains("Weight Armsub 1.25\r\n"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Definitions defs;
    exampleCatalogue(defs);
    // The same comma locale must not reach the text made in memory, which is held against the
    // stored file here.
    QCOMPARE(aiProfileText(defs, QDate(2000, 12, 31)), testData("profiles/example.txt"));
}

void ProfilesWriterTest::planCounts_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<float>("limit");
    QTest::addColumn<double>("count");
    // 50 percent of 1 is 0.5, and the fraction is dropped, which leaves 0.
    QTest::newRow("half of 1") << 50 << 1.0f << 0.0;
    QTest::newRow("half of 3") << 50 << 3.0f << 1.0;
    // The limit's own fraction goes too: 2.9 at 100 percent gives 2, not 3.
    QTest::newRow("whole part at 100") << 100 << 2.9f << 2.0;
    // 50 percent of -3 is -1.5. Rounding down gives -2, where cutting off the fraction would give
    // -1.
    QTest::newRow("negative rounds down") << 50 << -3.0f << -2.0;
    // In double arithmetic 29 / 100 * 100 is 28.999999999999996, which rounds down to 28.
    // Multiplying first, or working in float, would give 29, so the order and the type of the
    // calculation matter.
    QTest::newRow("double precision 29 of 100") << 29 << 100.0f << 28.0;
    // The percentage is not capped at 100: 150 percent of 3 is 4.5, which gives 4.
    QTest::newRow("above 100 percent") << 150 << 3.0f << 4.0;
}

void ProfilesWriterTest::planCounts()
{
    QFETCH(int, percent);
    QFETCH(float, limit);
    QFETCH(double, count);
    QCOMPARE(planCount(percent, limit), count);
    Definitions defs;
    addUnits(defs, {{"U", "TANK", 1, limit}});
    defs.OptionValues[optHardLimit] = percent;
    const QByteArray text = aiProfileText(defs, QDate(2000, 1, 1));
    // Cuts off all that stands before the hard plan, so a limit line of an earlier plan cannot
    // satisfy the check.
    const QByteArray hard = text.mid(text.indexOf("Plan Hard"));
    // The line breaks on both sides make this a match of the whole line; without them "Limit U 2"
    // would also be found in "Limit U 28".
    QVERIFY2(hard.contains("\r\nLimit U " + QByteArray::number(count, 'f', 0) + "\r\n"),
             hard.constData());
}

void ProfilesWriterTest::parentLine()
{
    Definitions defs;
    // The list ends in a separator, which must not reach the file: "Alpha AI, " is written as
    // "Alpha AI".
    defs.ParentAIs = "Alpha AI, ";
    QByteArray text = aiProfileText(defs, QDate(2000, 1, 1));
    QVERIFY(text.contains("\r\nUsed: Quarnel Build 1.1.0\r\n Parent AIs: Alpha AI\r\n -----"));
    // With no parents the whole line is left out, and the dashes follow the "Used" line directly.
    defs.ParentAIs.clear();
    text = aiProfileText(defs, QDate(2000, 1, 1));
    QVERIFY(!text.contains("Parent"));
    QVERIFY(text.contains("\r\nUsed: Quarnel Build 1.1.0\r\n -----"));
}

void ProfilesWriterTest::sectionsAndProperCase()
{
    Definitions defs;
    // The second unit has its class in lower case. Classes are matched by exact case, so it lands
    // in no section and its name is missing from the text.
    addUnits(defs, {{"ARM_X-Y", "CNSTR", 1, 1},
                    {"coRE Z", "cnstr", 1, 1},
                    {"ELAN", "CNSTR", 1, 1, true, "NEW"}});
    // Texts are Windows-1252 bytes.
    defs.Units[3].UnitName = "\xC9LAN";
    const QByteArray text = aiProfileText(defs, QDate(2000, 1, 1));
    // Proper case raises only the first letter here: the letters after "_" and "-" become small.
    // The byte C9 is already a capital and stays, while the LAN after it becomes lan.
    QVERIFY(text.contains(
        "/ Workers /\r\n\r\nWeight Arm_x-y 1\r\nWeight \xC9lan 1\r\n\r\n/ Commanders /"));
    QVERIFY(!text.contains("Core"));
    // A section is found by the exact spelling of the class, and -1 means that there is none.
    QCOMPARE(profileSectionOf("WATER"), 5);
    QCOMPARE(profileSectionOf("Water"), -1);
}

void ProfilesWriterTest::progressReports()
{
    Definitions defs;
    exampleCatalogue(defs);
    TempProgramDir dir;
    RecordingProgress progress;
    QVERIFY(saveAiProfile(defs, dir.path("x.txt"), progress, QDate(2000, 1, 1)).ok);
    QCOMPARE(progress.calls.first(), QStringLiteral("show"));
    QCOMPARE(progress.calls.last(), QStringLiteral("close"));
    // One status is shown for the save, and it names the file without its folder.
    QCOMPARE(progress.statuses, QStringList{QStringLiteral("Saving ... 'x.txt'")});
    QCOMPARE(progress.maximum(), 100);
    QCOMPARE(progress.value(), 100);
    // The count is exact, so a change in how often saveAiProfile repaints must be matched here.
    QCOMPARE(progress.repaints, 5);
}

void ProfilesWriterTest::buildSetName_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("buildSet");
    // A three-character extension is replaced by .set, whatever it is.
    QTest::newRow("txt") << "/a/b/hard.txt"
                         << "/a/b/hard.set";
    QTest::newRow("tsy") << "/a/b/hard.tsy"
                         << "/a/b/hard.set";
    QTest::newRow("no extension") << "/a/b/hard"
                                  << "/a/b/hard.set";
    QTest::newRow("short name") << "/a/b/x"
                                << "/a/b/x.set";
    // Only a dot in the file name counts. Cutting at the last dot of the path would give "/a.set".
    QTest::newRow("dot in folder only") << "/a.bcd/x"
                                        << "/a.bcd/x.set";
    // An extension of two characters is taken as part of the name, so .set is added after it.
    QTest::newRow("two-letter extension") << "/a/x.ai"
                                          << "/a/x.ai.set";
    // Replacing the extension here would give x.set, which is the profile itself where file names
    // ignore case. Adding .set keeps the two files apart.
    QTest::newRow("profile named .set") << "/a/x.SET"
                                        << "/a/x.SET.set";
    // The name is looked at as it stands: a NUL counts as a character.
    QTest::newRow("NUL in the name") << QString::fromLatin1("/a/x.t\0t", 8) << "/a/x.set";
    QTest::newRow("backslash folders") << "C:\\ai\\easy.txt"
                                       << "C:\\ai\\easy.set";
}

void ProfilesWriterTest::buildSetName()
{
    QFETCH(QString, profile);
    QFETCH(QString, buildSet);
    QCOMPARE(buildSetPath(profile), buildSet);
}

void ProfilesWriterTest::missingFolderFails()
{
    Definitions defs;
    exampleCatalogue(defs);
    TempProgramDir dir;
    const QString path = dir.path("no/such/folder/x.txt");
    RecordingProgress progress;
    const Result saved = saveAiProfile(defs, path, progress, QDate(2000, 1, 1));
    QVERIFY(!saved.ok);
    QVERIFY2(saved.error.contains(QDir::toNativeSeparators(path)), qPrintable(saved.error));
    // An error that ended in ": ." would have an empty reason in it.
    QVERIFY(!saved.error.endsWith(QLatin1String(": .")));
    // The progress display must be closed on the failing path too.
    QCOMPARE(progress.calls.last(), QStringLiteral("close"));
}

void ProfilesWriterTest::buildSetFailureKeepsOldProfile()
{
    Definitions defs;
    exampleCatalogue(defs);
    TempProgramDir dir;
    // The profile itself could be written here. It must still keep its old contents, because its
    // build set cannot be saved.
    QVERIFY(dir.writeFile("x.txt", "old profile"));
    QVERIFY(QDir(dir.path(".")).mkdir("x.set")); // a folder where the build set goes
    RecordingProgress progress;
    const Result saved = saveAiProfile(defs, dir.path("x.txt"), progress, QDate(2000, 1, 1));
    QVERIFY(!saved.ok);
    QVERIFY2(saved.error.contains(QStringLiteral("x.set")), qPrintable(saved.error));
    QCOMPARE(fileBytes(dir.path("x.txt")), QByteArray("old profile"));
    QCOMPARE(progress.calls.last(), QStringLiteral("close"));
}

void ProfilesWriterTest::partWayFailureKeepsOldFiles()
{
    // A file size limit makes the disk "full" after a few bytes.
    Definitions defs;
    exampleCatalogue(defs);
    TempProgramDir dir;
    QVERIFY(dir.writeFile("x.txt", "old profile"));
    QVERIFY(dir.writeFile("x.set", "old set"));
    struct rlimit old {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
    // A write beyond the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the save can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
    // but could not raise a lowered hard limit.
    small.rlim_cur = 100;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    RecordingProgress progress;
    const Result saved = saveAiProfile(defs, dir.path("x.txt"), progress, QDate(2000, 1, 1));
    // The limit and the signal handler go back before the first check, because a failed check
    // returns at once and both hold for the whole process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!saved.ok);
    QVERIFY2(saved.error.contains(QStringLiteral("x.txt")), qPrintable(saved.error));
    QCOMPARE(fileBytes(dir.path("x.txt")), QByteArray("old profile"));
    QCOMPARE(fileBytes(dir.path("x.set")), QByteArray("old set"));
    QCOMPARE(QDir(dir.path(".")).entryList(QDir::Files).size(), 2); // no temporary left
}

// A plain function and not a slot, so that it can be called directly or handed to runAsNobody.
static void readOnlyFileKeepsOldBody()
{
    Definitions defs;
    exampleCatalogue(defs);
    TempProgramDir dir;
    const QString sub = dir.path("ro");
    QVERIFY(QDir().mkpath(sub));
    QVERIFY(dir.writeFile("ro/x.txt", "old profile"));
    // Without write permission on the folder no file can be created in it or renamed over x.txt.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    RecordingProgress progress;
    const Result saved = saveAiProfile(defs, sub + "/x.txt", progress, QDate(2000, 1, 1));
    // Permission comes back before the checks, so the temporary folder can be removed even if one
    // of them returns early.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!saved.ok);
    QVERIFY2(saved.error.contains(QStringLiteral("x.txt")), qPrintable(saved.error));
    QCOMPARE(fileBytes(sub + "/x.txt"), QByteArray("old profile"));

    // A read-only file in a writable folder is not replaced either.
    QVERIFY(dir.writeFile("y.txt", "old"));
    // Renaming a new file over an old one needs write permission on the folder only, so a
    // read-only file has to be refused on its own account. The error must say that this is the
    // reason.
    QFile::setPermissions(dir.path("y.txt"), QFile::ReadOwner);
    const Result second = saveAiProfile(defs, dir.path("y.txt"), progress, QDate(2000, 1, 1));
    QVERIFY(!second.ok);
    QVERIFY2(second.error.contains(QStringLiteral("read-only")), qPrintable(second.error));
    QCOMPARE(fileBytes(dir.path("y.txt")), QByteArray("old"));
}

void ProfilesWriterTest::readOnlyFileKeepsOld()
{
    if (geteuid() != 0) {
        readOnlyFileKeepsOldBody();
        return;
    }
    // Root writes read-only files and folders: the case runs as nobody.
    const ChildRun run = runAsNobody(readOnlyFileKeepsOldBody);
    if (!run.started)
        QUARNEL_SKIP_OUTSIDE_CI(qPrintable(run.why));
    // Checks that fail in another process do not count in this one, so the exit code carries the
    // outcome.
    QCOMPARE(run.exitCode, 0);
}

void ProfilesWriterTest::failingDevice()
{
    Definitions defs;
    exampleCatalogue(defs);
    FailingDevice profile(50);
    QBuffer buildSet;
    QVERIFY(profile.open(QIODevice::WriteOnly));
    // The buffer is open and ready, so if it stays empty below, that is because nothing was
    // written and not because it could not be.
    QVERIFY(buildSet.open(QIODevice::WriteOnly));
    RecordingProgress progress;
    // This form of saveAiProfile writes to devices that are already open. The path serves the
    // messages, and the error must begin with it.
    const Result saved = saveAiProfile(defs, profile, buildSet, QStringLiteral("/p/x.txt"),
                                       progress, QDate(2000, 1, 1));
    QVERIFY(!saved.ok);
    QVERIFY2(saved.error.startsWith(
                 QStringLiteral("Could not save '%1'").arg(QDir::toNativeSeparators("/p/x.txt"))),
             qPrintable(saved.error));
    QCOMPARE(buildSet.data(), QByteArray()); // the build set is not written after a failure
    QCOMPARE(progress.calls.last(), QStringLiteral("close"));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(ProfilesWriterTest)
#include "profiles_writer_test.moc"
