/*
 * Runs profileFindings() on small hand-made profiles, on random ones and on a shared corpus, and
 * compares its report with expected texts or with what a real save writes. A profile's text goes
 * into a temporary folder and is checked against a fixture catalogue; the findings come back as a
 * list that digest() shortens to "kind:line" and findingAt() searches. Where a save is made,
 * profileLines() takes the written file apart so that each input line can be looked up in it. The
 * default locale is shared by all cases, and cleanup() sets it back after each.
 */
#include "ProfileFixtures.h"
#include "ReferenceReaders.h"
#include "TestSupport.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/TextRules.h"
#include "import/UnitLoader.h"
#include "profiles/AiProfileReader.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/BuildSet.h"
#include "profiles/ProfileFindings.h"
#include "profiles/ProfileFormat.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>
#include <random>

namespace {

// "kind:line" of each finding, separated by blanks.
QString digest(const std::vector<ProfileFinding> &findings)
{
    // Keeps the order of the list, so a comparison of two digests also checks the order in which
    // the findings are reported, such as "misread:1 not-kept:2".
    QStringList parts;
    for (const ProfileFinding &f : findings)
        parts << findingKindName(f.kind) + QLatin1Char(':') + QString::number(f.line);
    return parts.join(QLatin1Char(' '));
}

const ProfileFinding *findingAt(const std::vector<ProfileFinding> &findings, FindingKind kind,
                                int line)
{
    for (const ProfileFinding &f : findings)
        if (f.kind == kind && f.line == line)
            return &f;
    return nullptr;
}

std::vector<ProfileFinding> findingsOf(const Definitions &defs, const QByteArray &text,
                                       ProfileFormat format = ProfileFormat::AiText,
                                       const QByteArray &buildSet = {})
{
    // The folder lives only as long as this call. That is enough, as the findings hold their texts
    // themselves and the file is not needed again.
    TempProgramDir dir;
    const QString name =
        format == ProfileFormat::Tessary ? QStringLiteral("p.tsy") : QStringLiteral("p.txt");
    dir.writeFile(name, text);
    // The build set is not passed on. It lies beside the profile under the same base name, p.set
    // next to p.txt, and profileFindings() has to find it there.
    if (!buildSet.isEmpty())
        dir.writeFile(QStringLiteral("p.set"), buildSet);
    std::vector<ProfileFinding> findings;
    // QVERIFY cannot be used in a function that returns a value, so a failed read gives a warning
    // with the error text, and the caller's comparison decides.
    const Result r = profileFindings(defs, dir.path(name), format, &findings);
    if (!r)
        qWarning("%s", qPrintable(r.error));
    return findings;
}

Definitions corpusCatalogue()
{
    Definitions defs;
    // loadCatalogue() is given no path of its own, so ProgramDir has to name the corpus, with the
    // slash at its end, before the call.
    defs.ProgramDir = corpusDir() + QLatin1Char('/');
    SilentProgress silent;
    loadCatalogue(defs, silent);
    return defs;
}

// The Weight and Limit lines of a profile as (plan, keyword, name) ->
// value text, with the plan a line stands in.
QMap<QString, QByteArray> profileLines(const QByteArray &text)
{
    // Keys look like "HARD LIMIT ARMCK" or, before any plan line, "none WEIGHT ARMCK". A repeated
    // key keeps the value of the last line, as insert() replaces.
    QMap<QString, QByteArray> lines;
    QString plan = QStringLiteral("none");
    for (QByteArray line : text.split('\n')) {
        // trimmed() also takes the CR of a CR LF file, and simplified() below makes one blank of
        // each run of tabs and blanks, so neither shows in keys or values.
        line = line.trimmed();
        const QByteArray upper = upperCase(line);
        if (upper.startsWith("PLAN ")) {
            plan = QString::fromLatin1(upper.mid(5));
            continue;
        }
        // A value is read and printed again before it is stored. predictsTheSave() does the same
        // with its input values, so ".5" and "0.5" compare equal there when they print alike.
        const QList<QByteArray> words = upper.simplified().split(' ');
        if (words.size() == 3 && (words[0] == "WEIGHT" || words[0] == "LIMIT"))
            lines.insert(plan + QLatin1Char(' ') + QString::fromLatin1(words[0] + ' ' + words[1]),
                         numberText(lineNumber(words[2])));
    }
    return lines;
}

} // namespace

class ProfilesFindingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Called after each test function and each data row, even one that failed, so the de_DE of
    // writtenProfileChecksClean() cannot change how a later case reads its numbers.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void lines_data();
    void lines();
    void texts();
    void stateUntouched();
    void buildSetCounts();
    void writtenProfileChecksClean();
    void predictsTheSave();
    void tessary();
    void unreadable();
    void summaryAndMessage();
    void corpusDefault();
};

// Each row is a profile and the digest it must give, with lines counted from 1 and plan lines
// included in the count. An empty digest means that a save gives each value back.
void ProfilesFindingsTest::lines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // The catalogue: ARMCK (CNSTR, 2.5, 4), CORCA (VTOL, 1, 8), ARMPW (excluded),
    // ARMWEIRD (class in no section); EasyLimit 50, MediumLimit 75, HardLimit 100.
    QTest::newRow("program's own shape") << QByteArray("Weight ARMCK 2.5\nWeight CORCA 1\n"
                                                       "plan easy\nLimit ARMCK 2\nLimit CORCA 4\n"
                                                       "plan medium\nLimit ARMCK 3\nLimit CORCA 6\n"
                                                       "plan hard\nLimit ARMCK 4\nLimit CORCA 8\n")
                                         << QString();
    QTest::newRow("category and missing unit not kept")
        << QByteArray("Weight ARMCK 2.5\nWeight ARM 0.2\nWEIGHT plant 2\nweight CORCA 1\n"
                      "plan hard\nLimit ARMCK 4\nLimit CORCA 8\n")
        << "not-kept:2 not-kept:3";
    QTest::newRow("excluded unit and class in no section not kept")
        << QByteArray("Weight ARMCK 2.5\nWeight CORCA 1\nWeight ARMPW 3\nWeight ARMWEIRD 1\n"
                      "plan hard\nLimit ARMCK 4\nLimit CORCA 8\nLimit armpw 1\n")
        << "not-kept:3 not-kept:4 not-kept:8";
    QTest::newRow("limit before any plan, second line in a plan")
        << QByteArray("Limit ARMCK 9\nWeight ARMCK 2.5\nWeight CORCA 1\nWeight ARMCK 2.5\n"
                      "plan hard\nLimit ARMCK 4\nLimit CORCA 8\nLimit ARMCK 4\n")
        << "not-kept:1 not-kept:4 not-kept:8";
    // The save keeps one Weight for every plan: the first line's, which
    // then stands for plan easy too; the plan's own line is not kept.
    QTest::newRow("later weights and counts changed, printed form compared")
        << QByteArray("Weight ARMCK 2.50\nWeight CORCA 1\n plan EASY \nWeight ARMCK 3\n"
                      "Limit ARMCK 2.0\nLimit CORCA 5\nplan hard\nWeight CORCA 1.0\n"
                      "Limit ARMCK 4\nLimit CORCA 8\n")
        << "changed:1 not-kept:4 changed:6 not-kept:8";
    QTest::newRow("prefix of another name misread, the line is kept")
        << QByteArray("Weight CORCAN 3\nWeight ARMCK 2.5\nplan hard\nLimit ARMCK 4\n"
                      "Limit CORCA 8\n")
        << "misread:1";
    QTest::newRow("text inside a line misread; the real line then not kept")
        << QByteArray("// Weight ARMCK 5 was too much\nWeight ARMCK 2.5\nWeight CORCA 1\n"
                      "plan hard\nLimit ARMCK 4\nLimit CORCA 8\n")
        << "misread:1 not-kept:2";
    QTest::newRow("limit from before the hard plan: its line stays")
        << QByteArray("Weight ARMCK 2.5\nWeight CORCA 1\nplan easy\nLimit CORCA 4\nplan hard\n"
                      "Limit ARMCK 4\n")
        << "changed:4";
    QTest::newRow("absent when nothing names the unit")
        << QByteArray("Weight ARMCK 2.5\nplan hard\nLimit ARMCK 4\n") << "absent:0";
    // The maxima are 10 for a Weight and 50 for a Limit, so 25 and 80 are cut. The saved numbers
    // differ from the lines, yet only clamped is reported and not changed as well.
    QTest::newRow("clamped only, on its own line")
        << QByteArray("Weight ARMCK 25\nWeight CORCA 1\nplan hard\nLimit ARMCK 4\n"
                      "Limit CORCA 80\n")
        << "clamped:1 clamped:5";
    // The reader takes "Weight", one blank and the name; the CR left
    // before CR LF makes the rest no number.
    QTest::newRow("CR LF, blanks and tabs, no final line end")
        << QByteArray("\tWeight\tARMCK 2.5\r\n  Weight CORCA 1\r\r\nplan hard\r\nLimit ARMCK 4\r\n"
                      "Limit CORCA 8")
        << "not-kept:1 misread:2";
    QTest::newRow("no plan line: each Limit from its first line, kept")
        << QByteArray("Weight ARMCK\t2.5\r\nLimit ARMCK\t 4\r\nLimit CORCA 8\r\nWeight CORCA 1\r\n"
                      "Limit ARMCK 3\r\n")
        << "not-kept:5";
    QTest::newRow("values after tabs kept, a comma changed")
        << QByteArray("Weight ARMCK\t.5\nWeight CORCA 0,9\nplan hard\nLimit ARMCK\t4\n"
                      "Limit CORCA 8\n")
        << "changed:2";
    // Text after the digits makes a value no number, both when it is joined to them ("1.5x") and
    // after a blank ("8 units"). Such lines are misread and not changed.
    QTest::newRow("no number misread")
        << QByteArray("Weight ARMCK 1.5x\nWeight CORCA 1\nLimit CORCA 8 units\n")
        << "misread:1 misread:3";
    QTest::newRow("a Weight of one plan stands for every plan")
        << QByteArray("plan easy\nLimit ARMCK 2\nplan hard\nWeight ARMCK 2.5\nLimit ARMCK 4\n"
                      "Weight CORCA 1\nLimit CORCA 8\n")
        << "changed:4 changed:6";
    QTest::newRow("a Limit before the plans, taken when the hard plan lacks it")
        << QByteArray("Weight ARMCK 2.5\nWeight CORCA 1\nLimit CORCA 8\nLimit ARMCK 9\n"
                      "plan hard\nLimit ARMCK 4\n")
        << "not-kept:4";
}

void ProfilesFindingsTest::lines()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    Definitions defs;
    // The false in ARMPW's entry is what excludes it. ARMWEIRD is not excluded; its class ROBOT
    // belongs to no section.
    addUnits(defs, {{"ARMCK", "CNSTR"},
                    {"CORCA", "VTOL", 0, 0, true, "CORE"},
                    {"ARMPW", "KBOT", 0, 0, false},
                    {"ARMWEIRD", "ROBOT"}});
    // A read of the program's own shape of this text gives these values.
    QCOMPARE(digest(findingsOf(defs, text)), expected);
}

void ProfilesFindingsTest::texts()
{
    Definitions defs;
    addUnits(defs, {{"ARMCK", "CNSTR"}, {"CORCA", "VTOL"}, {"ARMCOM", "COMMANDER"}});
    const std::vector<ProfileFinding> f = findingsOf(
        defs, "Weight CORCAN 3\nWeight ARMCK 12\nplan easy\nLimit ARMCK 9\nLimit ARMCK 1\n"
              "plan hard\nLimit ARMCK 4\nLimit armcom\t70\nWeight ARM .2\n");
    const ProfileFinding *misread = findingAt(f, FindingKind::Misread, 1);
    QVERIFY(misread);
    QCOMPARE(misread->text, QStringLiteral("CORCA: Weight 3 read from \"Weight CORCAN 3\", a line "
                                           "for CORCAN"));
    QCOMPARE(misread->saved, QByteArray("3"));
    // CORCA reads the line, so a save keeps its value.
    QVERIFY(!findingAt(f, FindingKind::NotKept, 1));
    QCOMPARE(findingAt(f, FindingKind::Clamped, 2)->text,
             QStringLiteral("Weight ARMCK 12: more than WeightMax; saved as Weight 10"));
    QCOMPARE(findingAt(f, FindingKind::Changed, 4)->text,
             QStringLiteral("Limit ARMCK 9: saved as 2 in plan easy"));
    QCOMPARE(findingAt(f, FindingKind::NotKept, 5)->text,
             QStringLiteral("Limit ARMCK 1: a second Limit line for this unit in plan easy (the "
                            "first is line 4)"));
    // The finding quotes the line as it stands in the file, with its tab and its lower-case name.
    QCOMPARE(findingAt(f, FindingKind::Clamped, 8)->text,
             QStringLiteral("Limit armcom\t70: more than LimitMax; saved as 50 in plan hard"));
    QCOMPARE(findingAt(f, FindingKind::NotKept, 9)->text,
             QStringLiteral("Weight ARM .2: a category weight, which the save does not keep"));

    // The file's own text and what the save writes, "." as the mark.
    const std::vector<ProfileFinding> n =
        findingsOf(defs, "Weight ARMCK 1.5x\nWeight CORCA\t0,9\nWeight ARMCOM 2\nplan easy\n"
                         "Weight ARMCOM 3\nWeight PLANT 2\nplan hard\nLimit ARMCK 4.5\n"
                         "Limit CORCA 3\nLimit CORCA 1\nLimit NOSUCH 1\nLimit ARMCOM 2\n");
    // The digits alone are read, without the point, so "1.5x" becomes 15, which is then cut to 10.
    // One misread finding tells both steps, and the digest below shows no clamped:1 beside it.
    QCOMPARE(findingAt(n, FindingKind::Misread, 1)->text,
             QStringLiteral("Weight ARMCK 1.5x: '1.5x' is no number; read as 15, saved as Weight "
                            "10 (WeightMax)"));
    QCOMPARE(findingAt(n, FindingKind::Misread, 1)->saved, QByteArray("10"));
    QCOMPARE(findingAt(n, FindingKind::Changed, 2)->text,
             QStringLiteral("Weight CORCA\t0,9: saved as Weight 0.9, with \".\" as the decimal "
                            "mark"));
    QCOMPARE(findingAt(n, FindingKind::Changed, 2)->saved, QByteArray("0.9"));
    QCOMPARE(findingAt(n, FindingKind::Changed, 3)->text,
             QStringLiteral("Weight ARMCOM 2: the save keeps one Weight for every plan, so 2 also "
                            "for plan easy (line 5 gives 3)"));
    QCOMPARE(findingAt(n, FindingKind::NotKept, 5)->text,
             QStringLiteral("Weight ARMCOM 3: the save keeps one Weight for every plan, from "
                            "line 3"));
    QCOMPARE(findingAt(n, FindingKind::NotKept, 6)->text,
             QStringLiteral("Weight PLANT 2: a category weight, which the save does not keep"));
    // A Limit is saved as a whole count, so 4.5 comes out as 4 even in the hard plan, where it was
    // read.
    QCOMPARE(findingAt(n, FindingKind::Changed, 8)->text,
             QStringLiteral("Limit ARMCK 4.5: saved as 4 in plan hard"));
    QCOMPARE(findingAt(n, FindingKind::NotKept, 10)->text,
             QStringLiteral("Limit CORCA 1: a second Limit line for this unit in plan hard (the "
                            "first is line 9)"));
    QCOMPARE(findingAt(n, FindingKind::NotKept, 11)->text,
             QStringLiteral("Limit NOSUCH 1: no unit of this name in the catalogue"));
    QCOMPARE(digest(n), QStringLiteral("misread:1 changed:2 changed:3 not-kept:5 not-kept:6 "
                                       "changed:8 not-kept:10 not-kept:11"));
    // Only in the hard plan: the save writes it for the others too.
    const std::vector<ProfileFinding> h =
        findingsOf(defs, "plan easy\nplan hard\nWeight ARMCK\t2\nWeight CORCA 1\n"
                         "Weight ARMCOM 1\nplan medium\nWeight ARMCOM 1\n");
    QCOMPARE(findingAt(h, FindingKind::Changed, 3)->text,
             QStringLiteral("Weight ARMCK\t2: the save keeps one Weight for every plan, so 2 "
                            "also for plan easy (none given) and plan medium (none given)"));
    QCOMPARE(findingAt(h, FindingKind::Changed, 5)->text,
             QStringLiteral("Weight ARMCOM 1: the save keeps one Weight for every plan, so 1 "
                            "also for plan easy (none given)"));
    // Without a plan line a Limit anywhere is the hard plan's, and kept.
    const std::vector<ProfileFinding> p =
        findingsOf(defs, "Weight ARMCK 2\r\nLimit ARMCK\t 30\r\nWeight CORCA 1\r\nLimit CORCA 0\r\n"
                         "Weight ARMCOM 1\r\nLimit ARMCOM 1\r\nLimit ARMCOM 2\r\n");
    QCOMPARE(digest(p), QStringLiteral("not-kept:7"));
    QCOMPARE(p[0].text, QStringLiteral("Limit ARMCOM 2: a second Limit line for this unit before "
                                       "any plan (the first is line 6)"));

    // The two names differ only in letter case, and one line serves both units. Neither is absent,
    // and the one finding tells them apart by unit number.
    Definitions twice;
    addUnits(twice, {{"ARMCK", "CNSTR"}, {"armck", "KBOT"}});
    const std::vector<ProfileFinding> d = findingsOf(twice, "Weight ARMCK 1\n");
    QCOMPARE(digest(d), QStringLiteral("duplicate:0"));
    QCOMPARE(d[0].text, QStringLiteral("armck: the UnitName of both ARMCK (ARM, unit 1) and armck "
                                       "(ARM, unit 2)"));

    Definitions odd;
    addUnits(odd, {{"ARMCK", "CNSTR"}});
    // The key word is found within a header line, so ARMCK gets its Weight from text that was not
    // meant as a Weight line. The finding says so, as the unit's name does match here.
    const std::vector<ProfileFinding> m = findingsOf(odd, "Name: Weight ARMCK 3\nplan hard\n");
    QCOMPARE(findingAt(m, FindingKind::Misread, 1)->text,
             QStringLiteral("ARMCK: Weight 3 read from \"Name: Weight ARMCK 3\", not at a line's "
                            "start"));
    // A very long line is quoted in part.
    const QByteArray longLine = "Weight NOSUCH " + QByteArray(500, '7');
    const std::vector<ProfileFinding> l = findingsOf(odd, longLine + "\nWeight ARMCK 0\n");
    QVERIFY(findingAt(l, FindingKind::NotKept, 1)->text.size() < 160);
}

// A check reads a profile and its build set as an open does, but must leave no mark on the
// catalogue. The files below therefore hold other values than the catalogue for each thing that is
// compared: name, author, weights, limits and Include flags.
void ProfilesFindingsTest::stateUntouched()
{
    Definitions defs;
    exampleCatalogue(defs);
    // Unit 1 starts out excluded and MergeUnits is filled, so that flags or weights written back
    // to either list would show.
    defs.Units[1].Include = false;
    defs.MergeUnits = defs.Units;
    defs.FileAIName = "Before";
    defs.Modified = false;
    TempProgramDir dir;
    dir.writeFile(QStringLiteral("p.txt"),
                  "Name: Other\nAuth: Else\nWeight ARMCK 7\nplan hard\nLimit ARMCOM 3\n");
    dir.writeFile(QStringLiteral("p.set"), "[ARMCK]\nSet=Build;\n[ARMCOM]\nSet=Don't Build;\n");
    // These copies are taken before the call; the values in defs are compared with them after it.
    const std::vector<UnitRecord> units = defs.Units;
    const ProfileIdentity identity = defs.identity;
    const QString cwd = QDir::currentPath();
    std::vector<ProfileFinding> findings;
    QVERIFY(
        profileFindings(defs, dir.path(QStringLiteral("p.txt")), ProfileFormat::AiText, &findings)
            .ok);
    // Read with the build set's flags: ARMCOM left out, ARMCK written.
    QCOMPARE(digest(findings), QStringLiteral("not-kept:5"));
    // The sizes are compared first, as the loop indexes both lists by the old size. It starts at 1
    // because units are numbered from 1.
    QCOMPARE(defs.Units.size(), units.size());
    for (size_t i = 1; i < units.size(); ++i) {
        QCOMPARE(defs.Units[i].Weight, units[i].Weight);
        QCOMPARE(defs.Units[i].Limit, units[i].Limit);
        QCOMPARE(defs.Units[i].Include, units[i].Include);
        QCOMPARE(defs.MergeUnits[i].Weight, units[i].Weight);
    }
    QCOMPARE(defs.FileAIName, QByteArray("Before"));
    QCOMPARE(defs.identity.caption, identity.caption);
    QCOMPARE(defs.identity.author, identity.author);
    QCOMPARE(defs.Modified, false);
    QCOMPARE(QDir::currentPath(), cwd);
}

void ProfilesFindingsTest::buildSetCounts()
{
    // Without a build set the flags stay as they were: the excluded unit's
    // line is not kept; with one that includes it, the line is kept.
    Definitions defs;
    addUnits(defs, {{"ARMCK", "CNSTR", 0, 0, false}});
    const QByteArray text = "Weight ARMCK 1\nplan hard\nLimit ARMCK 2\n";
    // The catalogue excludes the unit, so both of its lines, 1 and 3, are lost in a save. In the
    // second call "Set=Build;" includes it for this check and both are kept.
    QCOMPARE(digest(findingsOf(defs, text)), QStringLiteral("not-kept:1 not-kept:3"));
    QCOMPARE(digest(findingsOf(defs, text, ProfileFormat::AiText, "[ARMCK]\nSet=Build;\n")),
             QString());
}

void ProfilesFindingsTest::writtenProfileChecksClean()
{
    // Saved with HardLimit 100, values within the maxima, one name per unit
    // and every included unit in a section: nothing to report, in either
    // number format, with excluded units and units of a class in no section.
    for (const char *loc : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
        // The second catalogue stays without units when the corpus is absent, and the loop below
        // passes over it.
        std::vector<Definitions> catalogues(2);
        addUnits(catalogues[0], {{"ARMCK", "CNSTR", 2.5f, 3},
                                 {"CORAK", "KBOT", 0.25f, 7, true, "CORE"},
                                 {"ARMFLASH", "TANK", 1, 2, false},
                                 {"corsolar", "ENERGY", 9.75f, 12},
                                 {"ARMPW", "kbot", 3, 4, false},
                                 {"CORSUB", "SHIP", 10, 50, true, "CORE"},
                                 {"ARMWIN", "WATER", 0, 0}});
        if (corpusDir().isEmpty()) {
            QUARNEL_FAIL_IF_CORPUS_REQUIRED("the shared corpus is absent");
        } else {
            catalogues[1] = corpusCatalogue();
            std::mt19937 rng(7);
            for (int i = 1; i <= catalogues[1].unitCount(); ++i) {
                UnitRecord &u = catalogues[1].Units[size_t(i)];
                // Weights run from 0.00 to 10.00 in steps of a hundredth, 237 giving 2.37, and
                // limits from 0 to 50. Both stay within the maxima, so no clamped finding can come
                // from them.
                u.Weight = float(int(rng() % 1001)) / 100.0f;
                u.Limit = float(rng() % 51);
                // About one unit in five is excluded, and so is each unit whose class has no
                // section.
                u.Include = rng() % 5 != 0 && profileSectionOf(u.TEDClass) >= 0;
            }
        }
        for (Definitions &defs : catalogues) {
            if (defs.unitCount() == 0)
                continue;
            TempProgramDir dir;
            SilentProgress progress;
            const QString path = dir.path(QStringLiteral("mine.txt"));
            // The profile is written under the locale of this round. A decimal comma in the file
            // would come back as a changed line, so the de_DE round also shows that the save
            // writes a point.
            QVERIFY(
                saveAiProfile(defs, path, progress, QDate::currentDate(), FileWriter::Sync::None)
                    .ok);
            std::vector<ProfileFinding> findings;
            QVERIFY(profileFindings(defs, path, ProfileFormat::AiText, &findings).ok);
            QCOMPARE(digest(findings), QString());
        }
    }
}

// Each random profile goes two ways: through profileFindings(), and through a real open and save
// whose output profileLines() takes apart. Each line of the input is then looked up in that output
// and must have fared as its findings say.
void ProfilesFindingsTest::predictsTheSave()
{
    // Whatever a profile holds: a line that is neither not-kept nor changed
    // comes out of open and save as it went in; a changed line comes out
    // with the value its finding names; a not-kept one does not come out.
    Definitions base;
    findingsCatalogue(base);
    const std::vector<QByteArray> names = {"ARMCK", "armckx", "CORCA", "CORCAN",
                                           "ARMPW", "ARMODD", "ARM",   "Corca"};
    static const char *const values[] = {"1", "2.5", ".5", "3", "12", "60", "7x", "0", "-1"};
    std::array<int, findingKindCount> seen{};
    // With a fixed seed the same profiles come up on each run, so a failure can be repeated.
    std::mt19937 rng(11);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 150; ++round) {
        QByteArray text;
        static const char *const plans[] = {"plan easy", "plan medium", "PLAN HARD"};
        int nextPlan = 0;
        for (int l = 0; l < 25; ++l) {
            if (nextPlan < 3 && pick(6) == 0)
                text += QByteArray(plans[nextPlan++]) + '\n';
            text += pick(2) ? "Weight " : "Limit ";
            text += names[size_t(pick(int(names.size())))] + ' ' + values[pick(9)] + '\n';
        }
        TempProgramDir dir;
        const QString in = dir.path(QStringLiteral("in.txt"));
        dir.writeFile(QStringLiteral("in.txt"), text);
        std::vector<ProfileFinding> findings;
        QVERIFY(profileFindings(base, in, ProfileFormat::AiText, &findings).ok);
        // The read fills the catalogue, so each round starts from a fresh copy; otherwise values
        // of one profile could stay on for units that the next does not name.
        Definitions defs = base;
        SilentProgress progress;
        QVERIFY(loadAiProfile(defs, in, false, progress).ok);
        QVERIFY(saveAiProfile(defs, dir.path(QStringLiteral("out.txt")), progress,
                              QDate::currentDate(), FileWriter::Sync::None)
                    .ok);
        for (const ProfileFinding &f : findings)
            ++seen[size_t(f.kind)];
        QFile out(dir.path(QStringLiteral("out.txt")));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QMap<QString, QByteArray> saved = profileLines(out.readAll());

        const QList<QByteArray> inLines = text.split('\n');
        QString plan = QStringLiteral("none");
        for (int n = 1; n <= inLines.size(); ++n) {
            const QByteArray upper = upperCase(inLines[n - 1]);
            if (upper.startsWith("PLAN ")) {
                plan = QString::fromLatin1(upper.mid(5));
                continue;
            }
            const QList<QByteArray> words = upper.split(' ');
            // Passes over the empty piece after the last line end. The generator puts single
            // blanks between the three words, so the key lines all get through.
            if (words.size() != 3)
                continue;
            const QString key =
                plan + QLatin1Char(' ') + QString::fromLatin1(words[0] + ' ' + words[1]);
            // A Weight line stands in the saved weights, before any plan; a
            // Limit before any plan, when kept, is the hard plan's.
            const QString savedKey =
                words[0] == "WEIGHT"
                    ? QStringLiteral("none ") + QString::fromLatin1(words[0] + ' ' + words[1])
                : plan == QLatin1String("none")
                    ? QStringLiteral("HARD ") + QString::fromLatin1(words[0] + ' ' + words[1])
                    : key;
            const bool notKept = findingAt(findings, FindingKind::NotKept, n);
            const ProfileFinding *changed = findingAt(findings, FindingKind::Changed, n);
            const bool clamped = findingAt(findings, FindingKind::Clamped, n);
            // Read for another unit or by its digits: the oracle below covers it.
            if (findingAt(findings, FindingKind::Misread, n))
                continue;
            if (notKept) {
                QVERIFY2(!changed, qPrintable(key));
                // A unit the save does not write has no line at all.
                const QString why = findingAt(findings, FindingKind::NotKept, n)->text;
                // This rests on the wording of the findings. "a second Limit line" and "one Weight
                // for every plan" tell of a unit that the save does write, from another line, so
                // its key may well be in the output. For the other reasons, such as a category or
                // an excluded unit, the key must be missing.
                if (!why.contains(QLatin1String("second")) && !why.contains(QLatin1String("plan")))
                    QVERIFY2(!saved.contains(savedKey), qPrintable(text + key));
                continue;
            }
            // A line that is neither misread nor dropped must have its key in the output. For a
            // clamped line this is the only check, as its value is meant to differ.
            QVERIFY2(saved.contains(savedKey), qPrintable(text + key));
            if (changed) {
                QVERIFY2(changed->saved == saved.value(savedKey), qPrintable(text + changed->text));
            } else if (!clamped) {
                QVERIFY2(saved.value(savedKey) == numberText(lineNumber(words[2])),
                         qPrintable(text + key));
            }
        }
    }
    // The profiles held every kind of line.
    for (FindingKind k :
         {FindingKind::NotKept, FindingKind::Changed, FindingKind::Misread, FindingKind::Clamped})
        QVERIFY2(seen[size_t(k)] > 10, qPrintable(findingKindName(k)));
}

void ProfilesFindingsTest::tessary()
{
    Definitions defs;
    addUnits(
        defs,
        {{"ARMCK", "CNSTR"}, {"CORCA", "VTOL"}, {"ARMPW", "KBOT", 0, 0, false}, {"corca", "VTOL"}});
    // Only absent, clamped and duplicate: a section the catalogue lacks and
    // a section without the ";" say nothing.
    const QByteArray text = "[ARMCK;]\nWeight=30\nLimit=2\n[CORCAN;]\nWeight=1\n[CORCA]\n"
                            "Weight=1\n[corca;]\nLimit=99\n";
    // Weight 30 of ARMCK is cut once. Limit 99 stands under [corca;], which CORCA and corca share
    // by name, and so is cut for two units: three clamped findings in all, then the duplicate.
    QCOMPARE(digest(findingsOf(defs, text, ProfileFormat::Tessary)),
             QStringLiteral("clamped:0 clamped:0 clamped:0 duplicate:0"));
    const std::vector<ProfileFinding> none = findingsOf(
        defs, "[ARMCK;]\nWeight=1\nLimit=2\n[CORCA]\nWeight=1\n", ProfileFormat::Tessary);
    // [CORCA] without the ";" is not taken as a section, so the two units of that name are both
    // absent. ARMPW is not in the profile either, but it is excluded and not reported.
    QCOMPARE(digest(none), QStringLiteral("absent:0 absent:0 duplicate:0"));
    QVERIFY(none[0].text.startsWith(QLatin1String("CORCA: not in the profile")));
}

void ProfilesFindingsTest::unreadable()
{
    Definitions defs;
    exampleCatalogue(defs);
    TempProgramDir dir;
    std::vector<ProfileFinding> findings;
    const Result missing = profileFindings(defs, dir.path(QStringLiteral("none.txt")),
                                           ProfileFormat::AiText, &findings);
    QVERIFY(!missing.ok);
    QVERIFY(missing.error.contains(QLatin1String("none.txt")));
    // A folder exists but cannot be read as a profile. The error has to say that it is one, while
    // for a missing file it has to name the file.
    const Result folder = profileFindings(defs, dir.unitsDir(), ProfileFormat::Tessary, &findings);
    QVERIFY(!folder.ok);
    QVERIFY(folder.error.contains(QLatin1String("folder")));
}

void ProfilesFindingsTest::summaryAndMessage()
{
    std::vector<ProfileFinding> findings;
    // Each kind is listed even when its count is 0, and the word is "finding" for exactly one.
    QCOMPARE(findingsSummary(findings),
             QStringLiteral("0 findings: 0 not-kept, 0 changed, 0 misread, 0 absent, 0 clamped, "
                            "0 duplicate, 0 not-a-profile"));
    QCOMPARE(openFindingsMessage(findings, QStringLiteral("a.txt")), QString());
    findings.push_back({FindingKind::Absent, 0, QStringLiteral("A: not in the profile")});
    QCOMPARE(findingsSummary(findings),
             QStringLiteral("1 finding: 0 not-kept, 0 changed, 0 misread, 1 absent, 0 clamped, "
                            "0 duplicate, 0 not-a-profile"));
    // An absent unit costs the file no line, so there is still nothing to tell the user about a
    // save.
    QCOMPARE(openFindingsMessage(findings, QStringLiteral("a.txt")), QString());
    findings.push_back({FindingKind::Changed, 4, QStringLiteral("Weight A 3: saved as Weight 2")});
    findings.push_back({FindingKind::NotKept, 7, QStringLiteral("Weight ARM 1: no unit")});
    findings.push_back({FindingKind::NotKept, 9, QStringLiteral("Weight CORE 1: no unit")});
    QCOMPARE(openFindingsMessage(findings, QStringLiteral("a.txt")),
             QStringLiteral("Saving 'a.txt' would drop 2 lines and change 1 line of it.\n\n"
                            "The first, line 4: Weight A 3: saved as Weight 2\n\n"
                            "File > Check Profile... lists them all."));
}

void ProfilesFindingsTest::corpusDefault()
{
    if (corpusDir().isEmpty())
        QUARNEL_SKIP_WITHOUT_CORPUS("the shared corpus is absent");
    const Definitions defs = corpusCatalogue();
    // Makes sure that the catalogue was really loaded; with no units the checks below would say
    // little about the profile.
    QVERIFY(defs.unitCount() >= 30);
    const QString path = corpusDir() + QStringLiteral("/ai/DEFAULT.TXT");
    std::vector<ProfileFinding> findings;
    QVERIFY(profileFindings(defs, path, ProfileFormat::AiText, &findings).ok);
    // Compares only the beginning of the text, so a check can leave out the end of a long message.
    // A missing finding gives false.
    auto has = [&](FindingKind kind, int line, const QString &text) {
        const ProfileFinding *f = findingAt(findings, kind, line);
        return f && f->text.startsWith(text);
    };
    // Category weights in each plan are not kept.
    QVERIFY(has(FindingKind::NotKept, 7,
                QStringLiteral("Weight ARM 0.2: a category weight, which the save does not keep")));
    QVERIFY(has(FindingKind::NotKept, 16, QStringLiteral("Weight PLANT 2: a category weight")));
    QVERIFY(has(FindingKind::NotKept, 331, QStringLiteral("Weight ARM 0.2: a category weight")));
    // CORCA reads CORCAN's line, so the save keeps it.
    QVERIFY(!findingAt(findings, FindingKind::NotKept, 39));
    // ARMACK's later weights give way to its first, which the save keeps
    // for every plan; ARMMEX's easy and medium counts are derived anew from
    // the hard plan's 14.
    QVERIFY(has(FindingKind::Changed, 21,
                QStringLiteral("Weight ARMACK 2: the save keeps one Weight for every plan, so 2 "
                               "also for plan medium (line 346 gives 3) and plan hard (line 687 "
                               "gives 4)")));
    QVERIFY(has(FindingKind::NotKept, 346,
                QStringLiteral("Weight ARMACK 3: the save keeps one Weight for every plan, from "
                               "line 21")));
    QVERIFY(has(FindingKind::NotKept, 687, QStringLiteral("Weight ARMACK 4: the save keeps one")));
    // The count is 14 * 50 / 100 = 7 here and 14 * 75 / 100 = 10.5, saved as 10, for plan medium
    // below.
    QVERIFY(
        has(FindingKind::Changed, 88, QStringLiteral("Limit ARMMEX 8: saved as 7 in plan easy")));
    QVERIFY(has(FindingKind::Changed, 423,
                QStringLiteral("Limit ARMMEX 12: saved as 10 in plan medium")));
    QVERIFY(!findingAt(findings, FindingKind::Changed, 768));
    // CORCA's weight comes from CORCAN's line.
    QVERIFY(
        has(FindingKind::Misread, 39,
            QStringLiteral("CORCA: Weight 2 read from \"Weight CORCAN 2\", a line for CORCAN")));
    // The commanders are in no line of it.
    QVERIFY(has(FindingKind::Absent, 0, QStringLiteral("ARMCOM: not in the profile")));
    const std::array<int, findingKindCount> counts = countFindings(findings);
    QCOMPARE(counts[size_t(FindingKind::Clamped)], 0);
    QCOMPARE(counts[size_t(FindingKind::Duplicate)], 0);
    QVERIFY(openFindingsMessage(findings, QStringLiteral("DEFAULT.TXT"))
                .contains(QLatin1String("The first, line 7: Weight ARM 0.2")));
}

// Runs the cases without a GUI application, as none of them opens a window.
QTEST_GUILESS_MAIN(ProfilesFindingsTest)
#include "profiles_findings_test.moc"
