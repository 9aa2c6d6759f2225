/*
 * Checks the comparison of two profiles, as a function on two catalogues and as the diff command
 * on two files. What counts is the value a save would write, so 0.50 and .5 are equal, while one
 * changed Limit can make up to three rows, one for each plan. The first tests change a copy of
 * threeUnits and look at the rows; the cli tests check text, JSON and exit codes, 0 for equal, 3
 * for different, 1 for a missing file and 2 for misuse. The last test holds the command against a
 * separate reading of the files convert writes.
 */
#include "CliRun.h"
#include "ProfileFixtures.h"
#include "TestSupport.h"

#include "core/TextRules.h"
#include "profiles/ProfileDiff.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ARMCOM (a commander), CORAK (a kbot) and ARMODD, whose class has no
// section of the profile.
Definitions threeUnits()
{
    Definitions defs;
    // The numbers are Weight, then Limit: ARMCOM has 2 and 4. The units become Units[1] to
    // Units[3] in this order, which the changes in differences_data rely on.
    addUnits(defs, {{"ARMCOM", "COMMANDER", 2, 4},
                    {"CORAK", "KBOT", 1, 10, true, "CORE"},
                    {"ARMODD", "ROBOT", 3, 3}});
    defs.identity.caption = "Same AI";
    defs.identity.author = "Me";
    return defs;
}

// One row a line: "UnitName field a b" (header rows without a name).
QStringList rows(const std::vector<ProfileDifference> &diffs)
{
    // trimmed takes off the blank that an empty unit name leaves in front. An empty value of A
    // inside a row still shows as two blanks in a row, as after Parent AIs in the header case.
    QStringList list;
    for (const ProfileDifference &d : diffs)
        list << (QString::fromLatin1(d.unitName) + QLatin1Char(' ') + diffFieldName(d.field) +
                 QLatin1Char(' ') + QString::fromLatin1(d.a) + QLatin1Char(' ') +
                 QString::fromLatin1(d.b))
                    .trimmed();
    return list;
}

// What a saved profile and its build-set file hold per unit, read line by
// line from the files alone: "plan key value" entries and "Set=..." under
// the upper-case UnitName; header lines under "".
QMap<QByteArray, QStringList> savedEntries(const QByteArray &profile, const QByteArray &buildSet)
{
    QMap<QByteArray, QStringList> entries;
    // Lines above the first plan heading are filed under weights. Below Plan Easy, the line Limit
    // Corak 5 becomes the entry "plan easy Limit 5" of CORAK, so the same count in two plans stays
    // two entries.
    QByteArray plan = "weights";
    for (const QByteArray &raw : profile.split('\n')) {
        const QByteArray line = raw.trimmed();
        const QList<QByteArray> words = line.split(' ');
        if (line.startsWith("Name:") || line.startsWith("Auth:") || line.startsWith("Parent AIs:"))
            entries[QByteArray()] << QString::fromLatin1(line);
        else if (line.toLower().startsWith("plan "))
            plan = line.toLower();
        else if (words.size() == 3 && (words[0] == "Weight" || words[0] == "Limit"))
            entries[words[1].toUpper()]
                << QString::fromLatin1(plan + ' ' + words[0] + ' ' + words[2]);
    }
    QByteArray unit;
    for (const QByteArray &raw : buildSet.split('\n')) {
        const QByteArray line = raw.trimmed();
        // [BUILD SET] is no unit. With it skipped, unit stays empty until the first unit's
        // section, and a Set line before that is ignored. Cutting the first and last character
        // turns [CORAK] into CORAK.
        if (line.startsWith('[') && line != "[BUILD SET]")
            unit = line.mid(1, line.size() - 2);
        else if (line.startsWith("Set=") && !unit.isEmpty())
            entries[unit] << QString::fromLatin1(line);
    }
    // Sorted so that two files with the same lines in another order compare equal.
    for (QStringList &list : entries)
        list.sort();
    return entries;
}

// The units (upper case) whose saved entries differ; "" when the header does.
QSet<QByteArray> differingEntries(const QMap<QByteArray, QStringList> &a,
                                  const QMap<QByteArray, QStringList> &b)
{
    QSet<QByteArray> names;
    // One pass is not enough, since a unit that only b has is never met in a. A name absent from
    // one map reads there as an empty list, which differs from the other's list because a stored
    // list has at least one entry.
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value())
            names.insert(it.key());
    for (auto it = b.begin(); it != b.end(); ++it)
        if (a.value(it.key()) != it.value())
            names.insert(it.key());
    return names;
}

} // namespace

class ProfilesDiffTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void differences_data();
    void differences();
    void summary();
    void cliValuesAsSaved_data();
    void cliValuesAsSaved();
    void cliJson();
    void cliMisuse_data();
    void cliMisuse();
    void corpusAgainstSavedFiles_data();
    void corpusAgainstSavedFiles();
};

void ProfilesDiffTest::differences_data()
{
    QTest::addColumn<std::function<void(Definitions &)>>("change");
    QTest::addColumn<QStringList>("expected");
    using Change = std::function<void(Definitions &)>;
    QTest::addRow("equal") << Change([](Definitions &) {}) << QStringList();
    // The plans take 50, 75 and 100 percent, rounded down: 4.4 gives 2, 3 and 4, the same as 4
    // does.
    QTest::addRow("limits that print alike")
        << Change([](Definitions &d) { d.Units[1].Limit = 4.4f; }) << QStringList();
    // 5 gives 2.5, 3.75 and 5, written as 2, 3 and 5, so only the hard count differs from the 2, 3
    // and 4 that a limit of 4 gives.
    QTest::addRow("one plan's count") << Change([](Definitions &d) { d.Units[1].Limit = 5; })
                                      << QStringList{"ARMCOM Limit hard 4 5"};
    QTest::addRow("every plan's count") << Change([](Definitions &d) {
        d.Units[2].Limit = 20;
    }) << QStringList{"CORAK Limit easy 5 10", "CORAK Limit medium 7 15", "CORAK Limit hard 10 20"};
    QTest::addRow("weight") << Change([](Definitions &d) { d.Units[2].Weight = 1.25f; })
                            << QStringList{"CORAK Weight 1 1.25"};
    QTest::addRow("excluded with its values kept")
        << Change([](Definitions &d) { d.Units[1].Include = false; })
        << QStringList{"ARMCOM Include Build Don't Build"};
    // Leaving a unit out does not hide its other values: a weight changed as well gets its own row
    // after Include.
    QTest::addRow("excluded with other values") << Change([](Definitions &d) {
        d.Units[1].Include = false;
        d.Units[1].Weight = 0;
    }) << QStringList{"ARMCOM Include Build Don't Build", "ARMCOM Weight 2 0"};
    // ARMODD's class has no section in the profile, so its weight is not saved and 7 against 3 is
    // no difference. The flag belongs to the build set, which does not depend on the sections.
    QTest::addRow("no section: values unsaved") << Change([](Definitions &d) {
        d.Units[3].Weight = 7;
        d.Units[3].Include = false;
    }) << QStringList{"ARMODD Include Build Don't Build"};
    QTest::addRow("header") << Change([](Definitions &d) {
        d.identity.caption = "Other AI";
        d.identity.author = "You";
        d.ParentAIs = "Alpha AI, ";
    }) << QStringList{"Name Same AI Other AI", "Author Me You", "Parent AIs  Alpha AI"};
}

void ProfilesDiffTest::differences()
{
    QFETCH(std::function<void(Definitions &)>, change);
    QFETCH(QStringList, expected);
    const Definitions a = threeUnits();
    Definitions b = threeUnits();
    change(b);
    const std::vector<ProfileDifference> diffs = profileDifferences(a, b);
    QCOMPARE(rows(diffs), expected);
    // The section is 1 for ARMCOM, 4 for CORAK and -1 for ARMODD, which has none. Header rows
    // belong to no unit and are passed over.
    for (const ProfileDifference &d : diffs)
        if (!d.isHeader())
            QCOMPARE(d.section, d.unit == 3 ? -1 : (d.unit == 1 ? 1 : 4));
}

void ProfilesDiffTest::summary()
{
    const Definitions a = threeUnits();
    Definitions b = threeUnits();
    b.identity.author = "You";
    b.Units[1].Weight = 9;
    b.Units[2].Limit = 20;
    const std::vector<ProfileDifference> diffs = profileDifferences(a, b);
    QCOMPARE(differingUnitCount(diffs), 2);
    // The author is one header field, ARMCOM's weight one value and CORAK's Limit three, one for
    // each plan: 1 + 1 + 3 = 5 differences, 4 of them values.
    QCOMPARE(differencesSummary(diffs),
             QStringLiteral("5 differences: 1 header field, 4 values of 2 units"));
    QCOMPARE(differencesSummary({}),
             QStringLiteral("0 differences: 0 header fields, 0 values of 0 units"));
    QCOMPARE(diffSectionName(1), QStringLiteral("Commanders"));
    QCOMPARE(diffSectionName(-1), QString());
}

void ProfilesDiffTest::cliValuesAsSaved_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<QString>("bName");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    const QByteArray header = "Name: Same AI\r\nAuth: Me\r\n";
    QTest::addRow("0.50 and .5") << header + "Weight ARMCOM 0.50\r\nLimit ARMCOM 3\r\n"
                                 << header + "Weight ARMCOM .5\r\nLimit ARMCOM 3.0\r\n"
                                 << "b.txt" << 0
                                 << "0 differences: 0 header fields, 0 values of 0 units\n";
    QTest::addRow("a decimal comma")
        << header + "Weight ARMCOM 1,5\r\n"
        << header + "Weight ARMCOM 1.5\r\n"
        << "b.txt" << 0 << "0 differences: 0 header fields, 0 values of 0 units\n";
    // The columns are kind, UnitName, field, value in A and value in B. A header row leaves the
    // name empty, hence the two tabs after header.
    QTest::addRow("weight and author")
        << header + "Weight ARMCOM 2\r\n"
        << QByteArray("Name: Same AI\r\nAuth: You\r\nWeight ARMCOM 2.5\r\n") << "b.txt" << 3
        << "header\t\tAuthor\tMe\tYou\nunit\tARMCOM\tWeight\t2\t2.5\n"
           "2 differences: 1 header field, 1 value of 1 unit\n";
    // The ending of the name selects the other format, with no --tessary given. A limit of 4 gives
    // 2, 3 and 4 for the plans, while 6 gives 3, 4.5 cut to 4, and 6, so three rows differ and the
    // equal weight gives none.
    QTest::addRow("a .tsy name reads the other tool's profile")
        << header + "Weight ARMCOM 2\r\nLimit ARMCOM 4\r\n"
        << QByteArray("Name: Same AI\r\nAuth: Me\r\n[ARMCOM;]\r\nWeight=2\r\nLimit=6\r\n")
        << "b.tsy" << 3
        << "unit\tARMCOM\tLimit easy\t2\t3\nunit\tARMCOM\tLimit medium\t3\t4\n"
           "unit\tARMCOM\tLimit hard\t4\t6\n3 differences: 0 header fields, 3 values of 1 unit\n";
}

void ProfilesDiffTest::cliValuesAsSaved()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(QString, bName);
    QFETCH(int, code);
    QFETCH(QString, out);
    TempProgramDir dir;
    dir.writeFile("Units/a.fbi", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "d"}));
    dir.writeFile("a.txt", a);
    dir.writeFile(bName, b);
    const CliRun r =
        runCliCaught({"diff", "--data-dir", dir.programDir(), dir.path("a.txt"), dir.path(bName)});
    QCOMPARE(r.code, code);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, QString());
}

void ProfilesDiffTest::cliJson()
{
    TempProgramDir dir;
    dir.writeFile("Units/a.fbi", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "d"}));
    dir.writeFile("Units/b.fbi", fbiText({"CORAK", "AK", "CORE", "KBOT", "d"}));
    // The two profiles are the same and A has no build set, which leaves its units included. The
    // single difference must then come from b.set.
    dir.writeFile("a.txt", "Name: One\r\nWeight ARMCOM 1\r\nWeight CORAK 1\r\n");
    dir.writeFile("b.txt", "Name: One\r\nWeight ARMCOM 1\r\nWeight CORAK 1\r\n");
    // CORAK left out of B's build set.
    dir.writeFile("b.set", "[ARMCOM]\r\nSet=Build;\r\n[CORAK]\r\nSet=Don't Build;\r\n");
    const CliRun r = runCliCaught({"diff", "--data-dir", dir.programDir(), "--format", "json",
                                   dir.path("a.txt"), dir.path("b.txt")});
    QCOMPARE(r.code, 3);
    const QJsonObject doc = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonArray list = doc.value("differences").toArray();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0].toObject(), (QJsonObject{{"kind", "unit"},
                                              {"UnitName", "CORAK"},
                                              {"field", "Include"},
                                              {"a", "Build"},
                                              {"b", "Don't Build"}}));
    QCOMPARE(doc.value("summary").toObject(),
             (QJsonObject{{"differences", 1}, {"header", 0}, {"values", 1}, {"units", 1}}));
}

void ProfilesDiffTest::cliMisuse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    // Only the beginning of the error text is compared, so the last row can stop before the reason
    // why the file could not be opened.
    QTest::addColumn<QString>("err");
    QTest::addRow("one profile") << QStringList{"a.txt"} << 2
                                 << "quarnel-cli diff: needs A and B\n";
    QTest::addRow("three profiles")
        << QStringList{"a.txt", "a.txt", "a.txt"} << 2 << "quarnel-cli diff: needs A and B\n";
    QTest::addRow("both standard input")
        << QStringList{"-", "-"} << 2 << "quarnel-cli diff: only one of A and B may be '-'\n";
    QTest::addRow("format") << QStringList{"--format", "xml", "a.txt", "a.txt"} << 2
                            << "quarnel-cli diff: --format takes tsv or json, not 'xml'\n";
    QTest::addRow("percentage") << QStringList{"--easy", "x", "a.txt", "a.txt"} << 2
                                << "quarnel-cli diff: --easy needs a whole number from 0 to "
                                   "999, not 'x'\n";
    QTest::addRow("no date") << QStringList{"--date", "01-01-2000", "a.txt", "a.txt"} << 2
                             << "quarnel-cli diff: Unknown option 'date'.\n";
    QTest::addRow("missing B") << QStringList{"a.txt", "none.txt"} << 1
                               << "quarnel-cli diff: 'none.txt': Could not open";
}

void ProfilesDiffTest::cliMisuse()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, err);
    TempProgramDir dir;
    dir.writeFile("Units/a.fbi", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "d"}));
    dir.writeFile("a.txt", "Weight ARMCOM 1\r\n");
    const QString here = QDir::currentPath();
    // The rows give bare names such as a.txt, which are looked up in the current folder. The old
    // folder is restored before the checks, because a failing check returns at once and would
    // leave later tests in this temporary one.
    QDir::setCurrent(dir.programDir());
    const CliRun r = runCliCaught(QStringList{"diff", "--data-dir", dir.programDir()} + args);
    QDir::setCurrent(here);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.startsWith(err), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

void ProfilesDiffTest::corpusAgainstSavedFiles_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // Unit names separated by blanks, each given a Don't Build; block in B's build set. Empty
    // means that B gets no build set file.
    QTest::addColumn<QByteArray>("excludedInB");
    QTest::addRow("Acid, DEFAULT") << "Acid.txt"
                                   << "DEFAULT.TXT" << QByteArray();
    QTest::addRow("Flasher, Abandon Hope") << "Flasher.txt"
                                           << "Abandon Hope.txt" << QByteArray();
    QTest::addRow("DEFAULT, Flasher, a build set")
        << "DEFAULT.TXT"
        << "Flasher.txt" << QByteArray("ARMCOM CORAK ARMSOLAR");
    QTest::addRow("one profile, a build set") << "Acid.txt"
                                              << "Acid.txt" << QByteArray("ARMVP CORMEX");
}

void ProfilesDiffTest::corpusAgainstSavedFiles()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QByteArray, excludedInB);
    if (corpusDir().isEmpty())
        QUARNEL_SKIP_WITHOUT_CORPUS("the shared corpus is absent");
    TempProgramDir dir;
    // Each side has its own folder, so that in.set can stand beside B's in.txt without being
    // picked up for A.
    QVERIFY(dir.writeFile("a/in.txt", fileBytes(corpusDir() + "/ai/" + a)));
    QVERIFY(dir.writeFile("b/in.txt", fileBytes(corpusDir() + "/ai/" + b)));
    if (!excludedInB.isEmpty()) {
        QByteArray set = "[BUILD SET]\r\n";
        for (const QByteArray &name : excludedInB.split(' '))
            set += '[' + name + "]\r\nSet=Don't Build;\r\n";
        QVERIFY(dir.writeFile("b/in.set", set));
    }
    const QString units = corpusDir();
    const CliRun diff =
        runCliCaught({"diff", "--data-dir", units, dir.path("a/in.txt"), dir.path("b/in.txt")});
    QVERIFY2(diff.code == 0 || diff.code == 3, qPrintable(diff.err));
    // convert writes what a save of each side holds. Reading those files with savedEntries gives
    // the expected names without using the diff code.
    for (const QString side : {"a", "b"}) {
        const CliRun convert =
            runCliCaught({"convert", "--data-dir", units, "--date", "01-02-2003",
                          dir.path(side + "/in.txt"), dir.path(side + "/out.txt")});
        QVERIFY2(convert.code == 0, qPrintable(convert.err));
    }
    const QSet<QByteArray> expected = differingEntries(
        savedEntries(fileBytes(dir.path("a/out.txt")), fileBytes(dir.path("a/out.set"))),
        savedEntries(fileBytes(dir.path("b/out.txt")), fileBytes(dir.path("b/out.set"))));
    QVERIFY(!expected.isEmpty());

    // A unit with several rows counts once, since only the set of names is compared. Header rows
    // go in as the empty name, the key savedEntries uses for header lines.
    QSet<QByteArray> listed;
    QStringList lines = diff.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    const QString summary = lines.takeLast();
    QVERIFY2(summary.contains(QStringLiteral(" differences: ")), qPrintable(summary));
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        QCOMPARE(fields.size(), 5);
        listed.insert(fields[0] == QLatin1String("header") ? QByteArray()
                                                           : fields[1].toLatin1().toUpper());
    }
    QCOMPARE(diff.code, 3);
    QCOMPARE(listed, expected);
}

QTEST_GUILESS_MAIN(ProfilesDiffTest)
#include "profiles_diff_test.moc"
