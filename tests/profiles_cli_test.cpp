/*
 * Runs the convert, check and merge commands through runCliCaught on files in a temporary program
 * folder, and compares exit codes, printed text and written files with what is expected. Code 0
 * means done or nothing found, 1 that a file or the units could not be used, 2 that the arguments
 * were refused, and 3 that check has findings. Each test first calls writeUnits, since a command
 * fails when its data folder holds no units. Some results are compared with stored reference
 * files, others with text in the test.
 */
#include "CliRun.h"
#include "ProfileFixtures.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
QByteArray fileBytes(const QString &path)
{
    // A file that cannot be opened gives a marker text instead of nothing, so a failed comparison
    // tells an absent file from an empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Three units, listed in this order: ARMCOM, CORAK, ARMSOLAR.
void writeUnits(const TempProgramDir &dir)
{
    dir.writeFile("Units/a.fbi", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "d"}));
    dir.writeFile("Units/b.fbi", fbiText({"CORAK", "AK", "CORE", "KBOT", "d"}));
    dir.writeFile("Units/c.fbi", fbiText({"ARMSOLAR", "Solar", "ARM", "ENERGY", "d"}));
}
} // namespace

// A slot ending in _data fills the table for the test of the same name, which Qt Test then runs
// once for each row.
class ProfilesCliTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void convertTessary();
    void convertOptions();
    void convertOptionBounds();
    void convertTextAgain();
    void failures_data();
    void failures();
    void check();
    void checkClean();
    void checkFailures_data();
    void checkFailures();
    void convertAndMergeCountLosses();
};

void ProfilesCliTest::convertTessary()
{
    TempProgramDir dir;
    writeUnits(dir);
    QVERIFY(dir.writeFile("in.tsy", testData("profiles/tessary_in.tsy")));
    QVERIFY(dir.writeFile("in.set", testData("profiles/tessary_in.set")));
    // in.set is not an argument; it is found beside in.tsy, and out.set is written beside out.txt.
    // The fixed --date matters because the profile's header holds a date and the output is
    // compared byte for byte.
    const CliRun r = runCliCaught({"convert", "--data-dir", dir.programDir(), "--tessary", "--date",
                                   "05-06-2007", dir.path("in.tsy"), dir.path("out.txt")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(fileBytes(dir.path("out.txt")), testData("profiles/tessary_out.txt"));
    QCOMPARE(fileBytes(dir.path("out.set")), testData("profiles/tessary_out.set"));
}

void ProfilesCliTest::convertOptions()
{
    TempProgramDir dir;
    writeUnits(dir);
    QVERIFY(dir.writeFile("in.tsy", testData("profiles/tessary_in.tsy")));
    const CliRun r = runCliCaught({"convert", "--data-dir", dir.programDir(), "--tessary", "--easy",
                                   "100", "--medium", "10", "--hard", "200", "--weight-max", "3",
                                   "--limit-max", "5", dir.path("in.tsy"), dir.path("out.txt")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QByteArray text = fileBytes(dir.path("out.txt"));
    QVERIFY(text.startsWith("/ ---"));
    QVERIFY(text.contains("Date: " + QDate::currentDate().toString("MM-dd-yyyy").toLatin1()));
    QVERIFY(text.contains("Weight Armcom 3\r\n"));   // clamped to 3
    QVERIFY(text.contains("Weight Armsolar 3\r\n")); // no build set: included
    const qsizetype easy = text.indexOf("Plan Easy"), medium = text.indexOf("Plan Medium"),
                    hard = text.indexOf("Plan Hard");
    // --limit-max acts on the count that is read, before the percentages. From 5, easy at 100
    // gives 5, medium at 10 gives 0.5, cut to 0, and hard at 200 gives 10, which is above the
    // maximum and still written.
    QVERIFY(text.indexOf("Limit Corak 5\r\n", easy) < medium);
    QVERIFY(text.indexOf("Limit Corak 0\r\n", medium) < hard);
    QVERIFY(text.indexOf("Limit Corak 10\r\n", hard) > hard);
}

void ProfilesCliTest::convertOptionBounds()
{
    // 0 and 999 are the ends of the accepted range.
    TempProgramDir dir;
    writeUnits(dir);
    QVERIFY(dir.writeFile("in.txt", "Weight CORAK 4\r\nLimit CORAK 7\r\n"));
    // The 000 shows that repeated zeros are accepted. With --weight-max 0 the weight 4 becomes 0,
    // and with --limit-max 999 the limit 7 stays 7 until the percentages are applied.
    const CliRun r = runCliCaught({"convert", "--data-dir", dir.programDir(), "--easy", "0",
                                   "--medium", "000", "--hard", "999", "--weight-max", "0",
                                   "--limit-max", "999", dir.path("in.txt"), dir.path("out.txt")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QByteArray text = fileBytes(dir.path("out.txt"));
    QVERIFY(text.contains("Weight Corak 0\r\n"));
    const qsizetype hard = text.indexOf("Plan Hard");
    QVERIFY(text.indexOf("Limit Corak 0\r\n") < hard);
    QVERIFY(text.indexOf("Limit Corak 69\r\n", hard) > hard); // 9.99 x 7 rounded down
}

void ProfilesCliTest::convertTextAgain()
{
    // The written profile converts to itself.
    TempProgramDir dir;
    writeUnits(dir);
    QVERIFY(dir.writeFile("in.txt", testData("profiles/tessary_out.txt")));
    QVERIFY(dir.writeFile("in.set", testData("profiles/tessary_out.set")));
    // This is the date in the stored file's header; with another one the bytes would differ. As in
    // convertTessary, the percentages are left at their defaults.
    const CliRun r = runCliCaught({"convert", "--data-dir", dir.programDir(), "--date",
                                   "05-06-2007", dir.path("in.txt"), dir.path("again.txt")});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(fileBytes(dir.path("again.txt")), testData("profiles/tessary_out.txt"));
    QCOMPARE(fileBytes(dir.path("again.set")), testData("profiles/tessary_out.set"));
}

void ProfilesCliTest::failures_data()
{
    QTest::addColumn<QStringList>("args"); // %D the program folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Rows with code 1 have well-formed arguments but name a file that cannot be used; rows with
    // code 2 are refused for the arguments themselves. The message is a piece of the error text,
    // enough to show that it points at the right argument.
    QTest::newRow("missing input")
        << QStringList{"%D/nothere.txt", "%D/out.txt"} << 1 << "nothere.txt";
    QTest::newRow("input is a folder") << QStringList{"%D/Units", "%D/out.txt"} << 1 << "Units";
    QTest::newRow("output folder missing")
        << QStringList{"%D/in.txt", "%D/no/out.txt"} << 1 << "out.txt";
    QTest::newRow("one argument") << QStringList{"%D/in.txt"} << 2 << "IN and OUT";
    QTest::newRow("bad number") << QStringList{"--easy", "x", "%D/in.txt", "%D/o.txt"} << 2
                                << "--easy";
    QTest::newRow("bad date") << QStringList{"--date", "2007-05-06", "%D/in.txt", "%D/o.txt"} << 2
                              << "--date";
    QTest::newRow("unknown option")
        << QStringList{"--nope", "%D/in.txt", "%D/o.txt"} << 2 << "nope";
    QTest::newRow("percentage above 999")
        << QStringList{"--easy", "1000", "%D/in.txt", "%D/o.txt"} << 2 << "--easy";
    QTest::newRow("negative maximum")
        << QStringList{"--weight-max", "-1", "%D/in.txt", "%D/o.txt"} << 2 << "--weight-max";
    // Only digits are taken. QString::toInt alone would read +5 as 5, and the blank before 50 in
    // the next row would not stop it either.
    QTest::newRow("number with a sign")
        << QStringList{"--limit-max", "+5", "%D/in.txt", "%D/o.txt"} << 2 << "--limit-max";
    QTest::newRow("number with blanks")
        << QStringList{"--hard", " 50", "%D/in.txt", "%D/o.txt"} << 2 << "--hard";
    QTest::newRow("date without leading zeros")
        << QStringList{"--date", "5-6-2007", "%D/in.txt", "%D/o.txt"} << 2 << "--date";
    // The form is right, two digits, two digits and four, but February has no 30th, so looking at
    // the form is not enough.
    QTest::newRow("date that does not exist")
        << QStringList{"--date", "02-30-2007", "%D/in.txt", "%D/o.txt"} << 2 << "--date";
}

void ProfilesCliTest::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    TempProgramDir dir;
    writeUnits(dir);
    QVERIFY(dir.writeFile("in.txt", "Weight ARMCOM 1\r\n"));
    QStringList full{"convert", "--data-dir", dir.programDir()};
    // Each argument is taken as a copy because replace changes the string in place. chopped(1)
    // takes the last character off the folder path, since the rows bring their own slash after %D.
    for (QString a : args)
        full << a.replace(QStringLiteral("%D"), dir.path(QString()).chopped(1));
    const CliRun r = runCliCaught(full);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The rows use out.txt and o.txt as output names; a failed run must leave neither behind in
    // the program folder.
    QVERIFY(!QFile::exists(dir.path("out.txt")) && !QFile::exists(dir.path("o.txt")));
    // Without --data-dir: the window's folder, which holds no units here.
    const CliRun bare = runCliCaught({"convert", dir.path("in.txt"), dir.path("o.txt")});
    QCOMPARE(bare.code, 1);
    QVERIFY2(bare.err.contains(QStringLiteral("No units found")), qPrintable(bare.err));
}

void ProfilesCliTest::check()
{
    TempProgramDir dir;
    writeUnits(dir);
    QVERIFY(dir.writeFile("in.txt", "Weight ARM 0.2\r\nWeight ARMCOM 2\r\nplan easy\r\n"
                                    "Weight ARMCOM 3\r\nWeight\tNOSUCH\\x 1\r\nplan hard\r\n"
                                    "Limit ARMCOM 60\r\nLimit CORAK 4\r\n"));
    const CliRun r = runCliCaught(
        {"check", "--data-dir", dir.programDir(), "--limit-max", "70", dir.path("in.txt")});
    QCOMPARE(r.code, 3);
    QCOMPARE(r.out, QStringLiteral("absent\t0\tARMSOLAR: not in the profile; saved with Weight 0 "
                                   "and Limit 0\n"
                                   "not-kept\t1\tWeight ARM 0.2: a category weight, which the "
                                   "save does not keep\n"
                                   "changed\t2\tWeight ARMCOM 2: the save keeps one Weight for "
                                   "every plan, so 2 also for plan easy (line 4 gives 3)\n"
                                   "not-kept\t4\tWeight ARMCOM 3: the save keeps one Weight for "
                                   "every plan, from line 2\n"
                                   "not-kept\t5\tWeight\\tNOSUCH\\\\x 1: no unit of this name in "
                                   "the catalogue\n"
                                   "5 findings: 3 not-kept, 1 changed, 0 misread, 1 absent, 0 "
                                   "clamped, 0 duplicate, 0 not-a-profile\n"));
    QCOMPARE(r.err, QString());
    // With the default LimitMax, 60 is cut to 50.
    const CliRun clamped =
        runCliCaught({"check", "--data-dir", dir.programDir(), dir.path("in.txt")});
    QCOMPARE(clamped.code, 3);
    QVERIFY(clamped.out.contains(
        QLatin1String("clamped\t7\tLimit ARMCOM 60: more than LimitMax; saved as 50 in plan "
                      "hard\n")));
    // The other tool's profile: only its own kinds.
    QVERIFY(dir.writeFile("in.tsy", "[ARMCOM;]\r\nWeight=2\r\nLimit=1\r\n[CORAK;]\r\n"
                                    "Weight=30\r\n[ARM;]\r\nWeight=1\r\n"));
    const CliRun tsy =
        runCliCaught({"check", "--data-dir", dir.programDir(), "--tessary", dir.path("in.tsy")});
    QCOMPARE(tsy.code, 3);
    QCOMPARE(tsy.out, QStringLiteral("absent\t0\tARMSOLAR: not in the profile; saved with Weight "
                                     "0 and Limit 0\n"
                                     "clamped\t0\tCORAK: Weight 30 read as 10 (WeightMax)\n"
                                     "2 findings: 0 not-kept, 0 changed, 0 misread, 1 absent, 1 "
                                     "clamped, 0 duplicate, 0 not-a-profile\n"));
}

void ProfilesCliTest::checkClean()
{
    // What convert writes checks clean with the same options.
    TempProgramDir dir;
    writeUnits(dir);
    QVERIFY(dir.writeFile("in.tsy", "[ARMCOM;]\r\nWeight=2.5\r\nLimit=3\r\n[CORAK;]\r\n"
                                    "Weight=1\r\nLimit=9\r\n[ARMSOLAR;]\r\nWeight=0\r\n"));
    QCOMPARE(runCliCaught({"convert", "--data-dir", dir.programDir(), "--tessary", "--easy", "30",
                           dir.path("in.tsy"), dir.path("out.txt")})
                 .code,
             0);
    // CORAK's limit 9 at 30 percent is 2.7, written as 2 in plan easy. check works the count out
    // again from the percentages it is given, so it needs the same --easy 30 to agree with the
    // file.
    const CliRun r = runCliCaught(
        {"check", "--data-dir", dir.programDir(), "--easy", "30", dir.path("out.txt")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, QStringLiteral("0 findings: 0 not-kept, 0 changed, 0 misread, 0 absent, 0 "
                                   "clamped, 0 duplicate, 0 not-a-profile\n"));
    // Checked with other percentages, its easy counts would change.
    const CliRun other =
        runCliCaught({"check", "--data-dir", dir.programDir(), dir.path("out.txt")});
    // Without --easy the percentage is 50, and CORAK's 9 gives 4.5, saved as 4, while the file has
    // 2. A finding makes the exit code 3.
    QCOMPARE(other.code, 3);
    QVERIFY(other.out.contains(QLatin1String("saved as 4 in plan easy")));
}

void ProfilesCliTest::checkFailures_data()
{
    QTest::addColumn<QStringList>("args"); // %D the program folder
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing profile") << QStringList{"%D/nothere.txt"} << 1 << "nothere.txt";
    QTest::newRow("profile is a folder") << QStringList{"%D/Units"} << 1 << "folder";
    QTest::newRow("no profile") << QStringList{} << 2 << "PROFILE";
    QTest::newRow("two profiles") << QStringList{"%D/in.txt", "%D/in.txt"} << 2 << "PROFILE";
    QTest::newRow("bad number") << QStringList{"--hard", "x", "%D/in.txt"} << 2 << "--hard";
    QTest::newRow("unknown option") << QStringList{"--nope", "%D/in.txt"} << 2 << "nope";
}

void ProfilesCliTest::checkFailures()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    TempProgramDir dir;
    writeUnits(dir);
    QVERIFY(dir.writeFile("in.txt", "Weight ARMCOM 1\r\n"));
    QStringList full{"check", "--data-dir", dir.programDir()};
    for (QString a : args)
        full << a.replace(QStringLiteral("%D"), dir.path(QString()).chopped(1));
    const CliRun r = runCliCaught(full);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // No --data-dir: the window's folder, which holds no units here.
    QCOMPARE(runCliCaught({"check", dir.path("in.txt")}).code, 1);
    const CliRun help = runCliCaught({"check", "--help"});
    QCOMPARE(help.code, 0);
    QVERIFY(help.out.startsWith(QLatin1String("Usage: quarnel-cli check [options] PROFILE")));
}

void ProfilesCliTest::convertAndMergeCountLosses()
{
    TempProgramDir dir;
    writeUnits(dir);
    QVERIFY(dir.writeFile("in.txt", "Weight ARM 0.2\r\nWeight ARMCOM 2\r\nplan easy\r\n"
                                    "Weight ARMCOM 3\r\nLimit ARMCOM 4\r\nWeight CORAKX 1\r\n"));
    // This profile names an unknown unit too, so counting it would change the numbers in merge's
    // note; they must stay those of in.txt alone.
    QVERIFY(dir.writeFile("other.txt", "Weight ARMSOLAR 1\r\nWeight NOSUCH 1\r\n"));
    // The counts are a note on standard error, and the exit code stays 0. Both places are filled
    // by one arg call, so a percent sign in the path is not taken for another place.
    const QString note =
        QStringLiteral("quarnel-cli %1: '%2': a save drops 2 lines and changes 2, 1 value misread "
                       "(quarnel-cli check lists them)\n");
    const CliRun convert = runCliCaught(
        {"convert", "--data-dir", dir.programDir(), dir.path("in.txt"), dir.path("out.txt")});
    QCOMPARE(convert.code, 0);
    QCOMPARE(convert.err, note.arg(QLatin1String("convert"), dir.path("in.txt")));
    // Merge counts its base only.
    const CliRun merge =
        runCliCaught({"merge", "--data-dir", dir.programDir(), "--trait", "Core Kbots",
                      dir.path("in.txt"), dir.path("other.txt"), dir.path("hybrid.txt")});
    QCOMPARE(merge.code, 0);
    QCOMPARE(merge.err, note.arg(QLatin1String("merge"), dir.path("in.txt")));
    const CliRun quiet = runCliCaught(
        {"convert", "--data-dir", dir.programDir(), dir.path("out.txt"), dir.path("again.txt")});
    QCOMPARE(quiet.code, 0);
    QCOMPARE(quiet.err, QString());
}

QTEST_GUILESS_MAIN(ProfilesCliTest)
#include "profiles_cli_test.moc"
