/*
 * Checks how a unit's Include flag is written to and read from the build set, the .set file beside
 * a profile, where the value Don't Build; excludes a unit. The first tests load hand-written or
 * just generated text and look at the flags that result. The last two build random texts and hold
 * the quick readers, iniValuesOf, applyBuildSet and loadAiProfile, against iniValueIn, the plain
 * look-up of one key. Units are numbered from 1, so the first one added is Units[1].
 */
#include "ApplyBuildSet.h"
#include "ProfileFixtures.h"
#include "ReferenceReaders.h"
#include "TestSupport.h"

#include "core/Definitions.h"
#include "core/TextRules.h"
#include "profiles/AiProfileReader.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/BuildSet.h"

#include <QtTest>
#include <cstring>
#include <random>

class ProfilesBuildSetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void values_data();
    void values();
    void firstBlockWinsAndCase();
    void savedExclusionComesBack();
    void noFileChangesNothing();
    void nameWithoutExtension();
    void indexAgreesWithLookup();
    void openAgreesWithLookup();
};

void ProfilesBuildSetTest::values_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("include");
    // A unit is left out only when its value, with quotes and outer blanks removed and case
    // ignored, is Don't Build; with both the apostrophe and the semicolon. Other values, an empty
    // one or a missing Set key leave it in.
    QTest::newRow("written Build") << QByteArray("Set=Build;") << true;
    QTest::newRow("written Don't Build") << QByteArray("Set=Don't Build;") << false;
    QTest::newRow("any case") << QByteArray("set = dON'T bUILD;  ") << false;
    QTest::newRow("quoted") << QByteArray("Set=\"Don't Build;\"") << false;
    QTest::newRow("without ;") << QByteArray("Set=Don't Build") << true;
    QTest::newRow("without apostrophe") << QByteArray("Set=Dont Build;") << true;
    QTest::newRow("empty value") << QByteArray("Set=") << true;
    QTest::newRow("no Set key") << QByteArray("Other=Don't Build;") << true;
}

void ProfilesBuildSetTest::values()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, include);
    TempProgramDir dir;
    QVERIFY(dir.writeFile("p.set", "[BUILD SET]\r\nAiName=X;\r\n[ARMCOM]\r\n" + block + "\r\n"));
    Definitions defs;
    // ARMCOM starts with the opposite of the expected flag and NOBLOCK starts excluded, so a load
    // that did nothing would fail both checks.
    addUnits(defs, {{"ARMCOM", "COMMANDER", 0, 0, !include}, {"NOBLOCK", "KBOT", 0, 0, false}});
    QVERIFY(loadBuildSet(defs, dir.path("p.txt")).ok);
    QCOMPARE(defs.Units[1].Include, include);
    QCOMPARE(defs.Units[2].Include, true); // no block: included
}

void ProfilesBuildSetTest::firstBlockWinsAndCase()
{
    Definitions defs;
    // The names differ only in case, and buildSetText writes both as [ARMPW]. On reading, both
    // units find the first of the two blocks, which says Don't Build;, so the second unit goes
    // from included to excluded.
    addUnits(defs, {{"armpw", "KBOT", 0, 0, false}, {"ARMPW", "KBOT", 0, 0, true}});
    const QByteArray text = buildSetText(defs);
    QVERIFY(text.contains("[ARMPW]\r\nSet=Don't Build;\r\n\r\n[ARMPW]\r\nSet=Build;\r\n\r\n"));
    applyBuildSet(defs, text);
    QCOMPARE(defs.Units[1].Include, false);
    QCOMPARE(defs.Units[2].Include, false);
}

void ProfilesBuildSetTest::savedExclusionComesBack()
{
    Definitions defs;
    mixedCatalogue(defs);
    TempProgramDir dir;
    RecordingProgress progress;
    QVERIFY(saveAiProfile(defs, dir.path("m.txt"), progress, QDate(2000, 1, 1)).ok);
    // Overwrites the flags with a pattern unrelated to the saved one, odd numbers included and
    // even ones excluded, so the flags checked below have to come from the file.
    for (int i = 1; i <= defs.unitCount(); ++i)
        defs.Units[i].Include = i % 2;
    QVERIFY(loadBuildSet(defs, dir.path("m.txt")).ok);
    for (int i = 1; i <= defs.unitCount(); ++i)
        QCOMPARE(defs.Units[i].Include, defs.Units[i].UnitName != "ARMFLASH");
}

void ProfilesBuildSetTest::noFileChangesNothing()
{
    TempProgramDir dir;
    Definitions defs;
    addUnits(defs, {{"A", "KBOT", 0, 0, false}, {"B", "KBOT", 0, 0, true}});
    // No p.set was written. That is a success which leaves both flags as they were, unlike a file
    // that exists but has no block for a unit, which sets the unit to included.
    QVERIFY(loadBuildSet(defs, dir.path("p.txt")).ok);
    QCOMPARE(defs.Units[1].Include, false);
    QCOMPARE(defs.Units[2].Include, true);
}

void ProfilesBuildSetTest::nameWithoutExtension()
{
    // Saved as "hard": the build set is "hard.set" beside it, never a hidden
    // ".set" or one in the parent folder.
    Definitions defs;
    exampleCatalogue(defs);
    defs.Units[2].Include = false;
    TempProgramDir dir;
    QVERIFY(QDir().mkpath(dir.path("sub")));
    RecordingProgress progress;
    QVERIFY(saveAiProfile(defs, dir.path("sub/hard"), progress, QDate(2000, 1, 1)).ok);
    QVERIFY(QFile::exists(dir.path("sub/hard.set")));
    QVERIFY(!QFile::exists(dir.path("sub/.set")));
    QCOMPARE(QDir(dir.path("sub")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    defs.Units[2].Include = true;
    QVERIFY(loadBuildSet(defs, dir.path("sub/hard")).ok);
    QCOMPARE(defs.Units[2].Include, false);
}

void ProfilesBuildSetTest::indexAgreesWithLookup()
{
    // The one-pass index answers as the private-profile look-up does.
    std::mt19937 rng(7);
    // Gives a number from 0 to n - 1. The counts passed below match the array sizes, such as
    // pick(7) for the seven sections, so a change to an array needs the same change to its count.
    // The fixed seed makes a failing round come back on the next run.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // Some names differ only in case, outer blanks or a trailing semicolon, to see that both
    // readers match or part them alike.
    static const char *const sections[] = {"A", "a", " B ", "b;", "C", "[", ""};
    static const char *const keys[] = {"Set", "SET", " set ", "Weight", "x"};
    static const char *const values[] = {"Build;", " 'q' ", "\"Don't Build;\"", "",
                                         "2.5",    "a=b",   "don'T build;",     "DON'T BUILD; "};
    static const char *const ends[] = {"\r\n", "\n", "\r\r\n"};
    for (int round = 0; round < 300; ++round) {
        QByteArray text;
        // Can be 0, which tries the empty text: no block is found, and each unit must come out
        // included.
        const int lines = pick(30);
        for (int l = 0; l < lines; ++l) {
            switch (pick(5)) {
            case 0:
                text += QByteArray(pick(2) ? " [" : "[") + sections[pick(7)] + (pick(4) ? "]" : "");
                break;
            case 1:
                text += "junk";
                break;
            default:
                text += QByteArray(keys[pick(5)]) + "=" + values[pick(8)];
            }
            text += ends[pick(3)];
        }
        // The one-pass look-up of many sections at once answers as the
        // literal look-up does.
        const std::vector<QByteArray> wanted(std::begin(sections), std::end(sections));
        const std::vector<QByteArray> wantedKeys(std::begin(keys), std::end(keys));
        // The answers come section by section with the keys running fastest: all[0] to all[4] are
        // the five keys of A, and all[5] is Set of a. The loops below walk in the same order
        // through all 35.
        const std::vector<QByteArray> all = iniValuesOf(text, wanted, wantedKeys, "0");
        size_t at = 0;
        for (const char *s : sections) {
            for (const char *k : keys)
                QCOMPARE(all[at++], iniValueIn(text, s, k, "0"));
        }
        // The one-pass reading of a whole build set answers the same.
        Definitions defs;
        for (const char *s : sections) {
            UnitRecord u;
            u.UnitName = s;
            u.Include = pick(2);
            defs.Units.push_back(u);
        }
        applyBuildSet(defs, text);
        for (int i = 1; i <= defs.unitCount(); ++i)
            QCOMPARE(defs.Units[i].Include, upperCase(iniValueIn(text, defs.Units[i].UnitName,
                                                                 "Set", "0")) != "DON'T BUILD;");
    }
}

void ProfilesBuildSetTest::openAgreesWithLookup()
{
    // Opening a profile reads its build set by the catalogue's own table and
    // takes the lines as the program writes them by their bytes: written
    // sections out of order, repeated, in other cases, with odd lines among
    // them, answer as the literal look-up does.
    std::mt19937 rng(11);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const char *const names[] = {"ARMCOM", "armcom", "CORAK", "ARMCOM1", "Arm]X", "B", ""};
    // The last entry has no line end, so whatever is added next runs on in the same line, as in
    // Set=Don't Build;[ARMCOM].
    static const char *const lines[] = {
        "Set=Build;\r\n",       "Set=Don't Build;\r\n", "\r\n",
        "set=don't build;\r\n", "Set=Don't Build;\n",   " Set = Don't Build;\r\n",
        "Set=Build;\n",         "AiName=X;\r\n",        "; Set=Don't Build;\r\n",
        "[BUILD SET]\r\n",      "Set=Don't Build;"};
    TempProgramDir dir;
    QVERIFY(dir.writeFile("p.txt", "Weight ARMCOM 1\r\n"));
    for (int round = 0; round < 200; ++round) {
        QByteArray text;
        const int count = pick(24);
        for (int l = 0; l < count; ++l) {
            if (pick(2))
                text += QByteArray(pick(6) ? "[" : " [") + names[pick(7)] +
                        (pick(6)   ? "]\r\n"
                         : pick(2) ? "]\n"
                                   : " ] \r\n");
            else
                text += lines[pick(11)];
        }
        QVERIFY(dir.writeFile("p.set", text));
        Definitions defs;
        for (const char *name : names) {
            // A name holding "]" leaves every section line to the general rules.
            if (round % 2 && std::strchr(name, ']'))
                continue;
            UnitRecord u;
            u.UnitName = name;
            u.Include = pick(2);
            defs.Units.push_back(u);
        }
        SilentProgress progress;
        QVERIFY(loadAiProfile(defs, dir.path("p.txt"), false, progress).ok);
        for (int i = 1; i <= defs.unitCount(); ++i)
            QCOMPARE(defs.Units[i].Include, upperCase(iniValueIn(text, defs.Units[i].UnitName,
                                                                 "Set", "0")) != "DON'T BUILD;");
    }
}

QTEST_GUILESS_MAIN(ProfilesBuildSetTest)
#include "profiles_buildset_test.moc"
