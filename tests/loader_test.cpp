/*
 * Checks the reading of unit files from the lowest layer to the top: single values cut out of
 * text, the five fields of a unit record, the catalogue built from a Units folder, and the
 * decision to restart or abort when that folder yields no units. Tests of the text readers feed
 * byte strings directly, partly against independent reference readers; tests of the loader write
 * files into a temporary program folder, point a Definitions at it and inspect the records, sides
 * and progress calls that result. Scripted questions and recorded progress stand in for the user,
 * so the dialogs and the start of a new instance become countable events. Settings files are
 * redirected to a temporary folder before the first test runs.
 */
#include "ReferenceReaders.h"
#include "TestSupport.h"
#include "TextLookups.h"
#include "UnitFieldsReference.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/SettingsStore.h"
#include "core/TextRules.h"
#include "import/UnitLoader.h"
#include "profiles/BuildSet.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>
#include <functional>
#include <random>
#include <sys/stat.h>

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test: it runs before its namesake and supplies the rows, and the namesake then runs
// once for each row.
class LoaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test knows this name and calls it once before the first test; under another name it would
    // become an ordinary test.
    void initTestCase();
    void keyValue_data();
    void keyValue();
    void unitFields_data();
    void unitFields();
    void unitFieldsAsLiteralReader();
    void realFilesByWholeKeys();
    void iniValue_data();
    void iniValue();
    void iniValueMissingFile();
    void fileNameOfPath_data();
    void fileNameOfPath();
    void catalogueOrderAndSides();
    void sidesWithoutRegardToCase_data();
    void sidesWithoutRegardToCase();
    void lowerCaseFilesLoadWithNames();
    void oddFilesNeverStopLoading();
    void randomInitialValues();
    void randomValuesInFileOrder();
    void pipesAndDevicesAreNotRead();
    void progressTexts();
    void noUnitsRestartsWithExtractOn();
    void noUnitsWithExtractOnAborts();
    void noUnitsAfterRestartAborts();
    void noUnitsSettingNotWrittenAborts();
    void missingOrFileUnitsFolder();
    void indexLimit();
    void realUnitFiles();

private:
    // Lives as long as the test object, so the redirected settings path stays valid through all
    // tests; the folder is deleted with the object.
    QTemporaryDir m_settingsDir;
};

void LoaderTest::initTestCase()
{
    // setPath affects only QSettings objects created afterwards, which is why it stands in
    // initTestCase and not in the tests that store settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

// Rows for the search of one value between a start and an end mark. A value of "kept" means the
// output must stay untouched, which goes with ok being false; a key that is not found is no
// failure and gives ok with an empty value.
void LoaderTest::keyValue_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("plain") << QByteArray("A=1;B=2;") << QByteArray("B=") << 1 << QByteArray("=")
                           << QByteArray(";") << true << QByteArray("2");
    QTest::newRow("missing key") << QByteArray("A=1;") << QByteArray("B=") << 1 << QByteArray("=")
                                 << QByteArray(";") << true << QByteArray();
    // The only ; stands before B=, so it does not close the value: the search for the end mark
    // starts behind the key.
    QTest::newRow("no end anywhere")
        << QByteArray("A=1;B=2") << QByteArray("B=") << 1 << QByteArray("=") << QByteArray(";")
        << false << QByteArray("kept");
    // A line break does not end a value; only the end mark does.
    QTest::newRow("runs on to next ;")
        << QByteArray("B=2\r\nC=3;") << QByteArray("B=") << 1 << QByteArray("=") << QByteArray(";")
        << true << QByteArray("2\r\nC=3");
    QTest::newRow("kept exactly") << QByteArray("B= x Y ;") << QByteArray("B=") << 1
                                  << QByteArray("=") << QByteArray(";") << true
                                  << QByteArray(" x Y ");
    QTest::newRow("second occurrence missing")
        << QByteArray("Name=a;") << QByteArray("Name=") << 2 << QByteArray("=") << QByteArray(";")
        << true << QByteArray();
    // One entry, third occurrence: the first search finds it, the second finds nothing, and the
    // third begins again at the start and finds "a". The row above stops at the second and gets an
    // empty value.
    QTest::newRow("search wraps to start")
        << QByteArray("Name=a;") << QByteArray("Name=") << 3 << QByteArray("=") << QByteArray(";")
        << true << QByteArray("a");
    QTest::newRow("occurrence 0 is 1")
        << QByteArray("K=v;") << QByteArray("K=") << 0 << QByteArray("=") << QByteArray(";") << true
        << QByteArray("v");
    // The end mark may be longer than one character, and the // in front of the key is not taken
    // for it. The blanks on both sides of the name belong to the value.
    QTest::newRow("colon and comment")
        << QByteArray("// Author: Jo Doe // x\r\n") << QByteArray("Author:") << 1 << QByteArray(":")
        << QByteArray("//") << true << QByteArray(" Jo Doe ");
    QTest::newRow("case-sensitive") << QByteArray("name=a;") << QByteArray("Name=") << 1
                                    << QByteArray("=") << QByteArray(";") << true << QByteArray();
}

void LoaderTest::keyValue()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, end);
    QFETCH(bool, ok);
    QFETCH(QByteArray, value);
    // Preset, so that a reader which clears or changes its output on failure is told apart from
    // one that leaves it alone.
    QByteArray got = "kept";
    QCOMPARE(keyValueIn(content, key, occurrence, start, end, &got), ok);
    QCOMPARE(got, value);

    // The same row once more through a file, since both readers must agree on every case.
    QTemporaryDir dir;
    const QString file = dir.filePath("x.fbi");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing writes out the buffered bytes; otherwise the reader could meet an empty or cut file.
    f.close();
    // readKeyValue can change the occurrence it is given, so it gets a copy. The check at the end
    // demands at least 1 afterwards, also in the row that passes 0.
    int occ = occurrence;
    got = "kept";
    QCOMPARE(readKeyValue(file, key, occ, start, end, &got), ok);
    QCOMPARE(got, value);
    QVERIFY(occ >= 1);
}

// Rows for reading the five fields. Two rules meet here: a whole key, matched in any case and
// standing on its own outside comments, decides if there is one; otherwise an exact-case search
// applies, which also hits the tail of a longer word. For Name that search takes the second hit of
// "Name=", because "UnitName=" normally holds the first.
void LoaderTest::unitFields_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("unitName");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("side");
    QTest::addColumn<QByteArray>("tedClass");
    QTest::addColumn<QByteArray>("description");
    QTest::newRow("UnitName first")
        << QByteArray("UnitName=ARMCOM;Side=ARM;Name=Commander;"
                      "TEDClass=COMMANDER;Description=Boss;")
        << QByteArray("ARMCOM") << QByteArray("Commander") << QByteArray("ARM")
        << QByteArray("COMMANDER") << QByteArray("Boss");
    // Here the second hit of "Name=" is the tail of UnitName=, which would give ARMCOM; the whole
    // key gives Commander.
    QTest::newRow("Name first keeps its own")
        << QByteArray("Name=Commander;UnitName=ARMCOM;") << QByteArray("ARMCOM")
        << QByteArray("Commander") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("no Name entry")
        << QByteArray("UnitName=ARMCOM;Side=ARM;") << QByteArray("ARMCOM") << QByteArray()
        << QByteArray("ARM") << QByteArray() << QByteArray();
    QTest::newRow("ObjectName is no Name")
        << QByteArray("ObjectName=x.3do;UnitName=U;Name=N;") << QByteArray("U") << QByteArray("N")
        << QByteArray() << QByteArray() << QByteArray();
    // Case does not rank the keys: the first whole one wins, so n is read and not N.
    QTest::newRow("lower-case name first")
        << QByteArray("UnitName=U;name=n;Name=N;") << QByteArray("U") << QByteArray("n")
        << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("last value without ;")
        << QByteArray("UnitName=U;Name=N;Description=open") << QByteArray("U") << QByteArray("N")
        << QByteArray() << QByteArray() << QByteArray();
    // Description runs to the next ; and so swallows the Side line, yet Side is still found,
    // because its key stands at the start of a line. One stretch of text serves two fields.
    QTest::newRow("value runs on")
        << QByteArray("UnitName=U;Description=a\nSide=ARM;") << QByteArray("U") << QByteArray()
        << QByteArray("ARM") << QByteArray() << QByteArray("a\nSide=ARM");
    QTest::newRow("lower-case keys, one a line")
        << QByteArray("[unitinfo]\r\n\t{\r\n\tunitname=ARMLOW;\r\n\tside=ARM;\r\n"
                      "\tobjectname=armlow.3do;\r\n\tname=Low Kbot;\r\n\ttedclass=KBOT;\r\n"
                      "\tdescription=Lower keys;\r\n\t}\r\n")
        << QByteArray("ARMLOW") << QByteArray("Low Kbot") << QByteArray("ARM") << QByteArray("KBOT")
        << QByteArray("Lower keys");
    QTest::newRow("lower-case keys, one line")
        << QByteArray("unitname=U;side=ARM;") << QByteArray("U") << QByteArray()
        << QByteArray("ARM") << QByteArray() << QByteArray();
    QTest::newRow("mixed case, Objectname before Name")
        << QByteArray("[UNITINFO]\n{\nunitName=U;\nObjectname=u.3do;\nName=Proper;\n"
                      "SIDE=CORE;\nTedClass=TANK;\nDescription=Mixed;\n}\n")
        << QByteArray("U") << QByteArray("Proper") << QByteArray("CORE") << QByteArray("TANK")
        << QByteArray("Mixed");
    // Both Name and Side appear twice as whole keys; the first of each counts, although the later
    // side stands next to the unitname.
    QTest::newRow("second reading replaces every field")
        << QByteArray("Side=ARM;Name=a;Name=b;\nunitname=U;side=CORE;") << QByteArray("U")
        << QByteArray("a") << QByteArray("ARM") << QByteArray() << QByteArray();
    // "side" follows "the" inside a value, "name" follows an x, and SideName is a longer word, so
    // none is a whole key. The exact search does not help either: there is no "Side=" in that
    // case, and "Name=" is hit once only, in SideName=, where the second hit is wanted.
    QTest::newRow("whole keys only")
        << QByteArray("{unitname=U; description=the side=ARM;x name=n;SideName=s;}")
        << QByteArray("U") << QByteArray() << QByteArray() << QByteArray()
        << QByteArray("the side=ARM");
    // Blanks may stand before and after the = and before the ;, and are not part of the value. The
    // first unitname, V, wins over the second.
    QTest::newRow("blanks around = and the value")
        << QByteArray("unitname =V;\t  unitname=U;name\t= n\t;") << QByteArray("V")
        << QByteArray("n") << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("unclosed value stays empty")
        << QByteArray("unitname=U;side=ARM") << QByteArray("U") << QByteArray() << QByteArray()
        << QByteArray() << QByteArray();
    QTest::newRow("exact UnitName, SIDE in capitals")
        << QByteArray("UnitName=U;SIDE=ARM;name=n;") << QByteArray("U") << QByteArray("n")
        << QByteArray("ARM") << QByteArray() << QByteArray();
    // A plain second hit of "Name=" would give b; the whole key rule gives a.
    QTest::newRow("no UnitName: the first whole Name")
        << QByteArray("Side=ARM;Name=a;Name=b;side=CORE;") << QByteArray() << QByteArray("a")
        << QByteArray("ARM") << QByteArray() << QByteArray();
    // No key stands on its own here, so the exact search decides: Side is found after "x ", and
    // Name takes the second hit of "Name=", which is b.
    QTest::newRow("no whole key: as the exact rule gives")
        << QByteArray("x Side=ARM;xName=a;xName=b;") << QByteArray() << QByteArray("b")
        << QByteArray("ARM") << QByteArray() << QByteArray();
    // The tails xName= and xSide= come first, but whole keys further down take precedence over
    // them, even one in another case with blanks around its =.
    QTest::newRow("whole key where the exact one is a tail")
        << QByteArray("xName=a;xSide=ARM;\nName=b;\n\tside = CORE ;") << QByteArray()
        << QByteArray("b") << QByteArray("CORE") << QByteArray() << QByteArray();
    // Covers line comments, a block comment over several lines and a comment behind a value. The
    // real entries follow the commented ones, so taking any first hit without regard to comments
    // would give old, OLD, ARM or KBOT.
    QTest::newRow("keys in comments never count")
        << QByteArray("// Name=old;\n/* UnitName=OLD;\nSide=ARM; */\nUnitName=U;\n"
                      "Side=CORE; // TEDClass=KBOT;\n/*\nName=x;*/\nName=N;TEDClass=TANK;")
        << QByteArray("U") << QByteArray("N") << QByteArray("CORE") << QByteArray("TANK")
        << QByteArray();
    // Comments hide a key from the whole key search only. With no other Side in the text the exact
    // search runs over everything and finds ARM inside the comment.
    QTest::newRow("only commented keys: the exact rule")
        << QByteArray("{// Side=ARM;\nUnitName=U;}") << QByteArray("U") << QByteArray()
        << QByteArray("ARM") << QByteArray() << QByteArray();
    // The exact search would take xName=a as the second hit of "Name=". The whole key name=
    // exists, though, and settles the field: its value has no closing ;, so Name is empty.
    QTest::newRow("a whole key unclosed is empty")
        << QByteArray("Side=ARM;\nUnitName=U;xName=a;\nname=open") << QByteArray("U")
        << QByteArray() << QByteArray("ARM") << QByteArray() << QByteArray();
    QTest::newRow("ARMFAB: SIDE in capitals")
        << QByteArray("[UNITINFO]\n{\n\tUnitName=ARMFAB;\n\tVersion=1.2;\n\tSIDE=ARM;\n"
                      "\tObjectname=ARMFAB;\n\tDesignation=GKA-AMLX;\n"
                      "\tName=Exp. Aircraft Hangar;\n"
                      "\tDescription=Produces Experimental Aircraft;\n"
                      "\tBuildCostEnergy=306056;\t\t//382570\n\tTEDClass=PLANT;\n}\n")
        << QByteArray("ARMFAB") << QByteArray("Exp. Aircraft Hangar") << QByteArray("ARM")
        << QByteArray("PLANT") << QByteArray("Produces Experimental Aircraft");
    // Name= is the first hit and the tail of UnitName= the second, so the exact search alone would
    // name this unit ARMSL instead of Seahook.
    QTest::newRow("armsl: Name before UnitName")
        << QByteArray("[UNITINFO]\r\n{\r\n\tName=Seahook;\r\n\tUnitName=ARMSL;\r\n"
                      "\tBUILDPIC=ARMSL.DDS;\r\n\t\r\n\t//    Required Tags\r\n"
                      "\tBuildCostEnergy=8253;//8091\r\n\tDescription=Fast Transport;\r\n"
                      "\tObjectName=ARMSL;\r\n\tSide=CORE;\r\n\tTEDClass=VTOL;\r\n}\r\n")
        << QByteArray("ARMSL") << QByteArray("Seahook") << QByteArray("CORE") << QByteArray("VTOL")
        << QByteArray("Fast Transport");
    // With a blank before each = there is no "name=" or "side=" to hit in any case, so every field
    // depends on the whole key search.
    QTest::newRow("araking: blanks around =")
        << QByteArray("[UNITINFO]\r\n{\r\n\tacceleration = 10;\r\n"
                      "\tcategory = ARA Monarch;\r\n\tdescription = Aramon;\r\n"
                      "\tname = Elsin;\r\n\tobjectname = ARAKING;\r\n"
                      "\tside = ARA;\r\n\ttedclass = Aramon;\r\n"
                      "\tunitname = ARAKING;\r\n}\r\n")
        << QByteArray("ARAKING") << QByteArray("Elsin") << QByteArray("ARA") << QByteArray("Aramon")
        << QByteArray("Aramon");
    QTest::newRow("empty lower-case UnitName: as the exact rule gives")
        << QByteArray("unitname=;Side=ARM;") << QByteArray() << QByteArray() << QByteArray("ARM")
        << QByteArray() << QByteArray();
    // Bytes above 127 must come through unchanged, with no decoding on the way. A hex escape in a
    // literal runs on over all hex digits that follow; j and ; end these two, while a letter from
    // a to f would be taken into the number.
    QTest::newRow("cp1252 kept") << QByteArray("UnitName=U;Name=D\xE9j\xE0;") << QByteArray("U")
                                 << QByteArray("D\xE9j\xE0") << QByteArray() << QByteArray()
                                 << QByteArray();
}

void LoaderTest::unitFields()
{
    QFETCH(QByteArray, text);
    UnitRecord u;
    readUnitFields(text, u);
    // QTEST compares with the column of that name in the current row, so the names must match
    // those given to addColumn.
    QTEST(u.UnitName, "unitName");
    QTEST(u.Name, "name");
    QTEST(u.Side, "side");
    QTEST(u.TEDClass, "tedClass");
    QTEST(u.Description, "description");
}

// Texts made of keys, near-keys, comments and values in every order give
// the five fields that the literal reader gives.
void LoaderTest::unitFieldsAsLiteralReader()
{
    // Besides full keys the pieces hold halves that only make a key when they meet: "Desc" and
    // "ription", "TED" and "Class=", "Unit" and "Name=", "/" and "*". Loose blanks, line ends and
    // comment marks then decide whether the result counts as a whole key.
    const char *pieces[] = {"UnitName=",   "Name=",       "Side=",    "TEDClass=", "Description=",
                            "name",        "NAME",        "unitname", "SIDE",      "tedclass",
                            "ObjectName=", "GermanName=", "Desc",     "ription",   "TED",
                            "Class=",      "Unit",        "=",        ";",         "\r\n",
                            "\n",          "\r",          "ARM",      "x",         " ",
                            "\t",          "\xE9",        "{",        "}",         "Side",
                            "//",          "/*",          "*/",       "/",         "*"};
    // The fixed seed makes each run build the same texts, so a difference can be reproduced.
    std::mt19937 random(12);
    for (int round = 0; round < 40000; ++round) {
        QByteArray text;
        // From 0 to 27 pieces; 0 gives the empty text, which must be read without trouble too.
        const int count = int(random() % 28);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % std::size(pieces)];
        UnitRecord u;
        readUnitFields(text, u);
        if (unitFieldList(u) != unitFieldList(unitFieldsLiterally(text)))
            QFAIL(qPrintable("differs for " + QString::fromLatin1(text.toPercentEncoding())));
    }
}

// Every real unit file, the mods' too, gives each field as its own first
// whole key says.
void LoaderTest::realFilesByWholeKeys()
{
    const QString corpus = corpusDir();
    // The corpus lies outside the project, so its absence skips the test instead of failing it.
    if (corpus.isEmpty())
        QSKIP("no shared corpus beside the project");
    int files = 0;
    for (const QString &folder : {QStringLiteral("/Units"), QStringLiteral("/mods")}) {
        const QDir dir(corpus + folder);
        // A file that fits both patterns is listed once, which the count of files below relies on.
        for (const QString &name : dir.entryList({"*.fbi", "*.FBI"}, QDir::Files)) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            UnitRecord u;
            readUnitFields(text, u);
            const QList<QByteArray> got = unitFieldList(u);
            // Must stay in the order in which unitFieldList puts the fields, since got and keys
            // are walked with the same index.
            const char *keys[] = {"Description", "Name", "Side", "TEDClass", "UnitName"};
            for (int k = 0; k < 5; ++k) {
                bool found = false;
                const QByteArray own = wholeKeyValue(text, QString::fromLatin1(keys[k]), &found);
                // A key that is absent would make the reference value empty, and an empty field
                // would then match it without proving anything.
                QVERIFY2(found, qPrintable(name + ": no " + keys[k]));
                QVERIFY2(got[k] == own, qPrintable(name + ": " + keys[k] + " " + got[k]));
            }
            ++files;
        }
    }
    // 32 files of Units, the number realUnitFiles loads too, and 3 of mods. Without this count an
    // empty or renamed folder would pass, because the loops would have nothing to check.
    QCOMPARE(files, 35);
    // The shapes that read wrongly by exact keys.
    const auto fieldsOf = [&](const char *name) {
        QFile f(corpus + "/mods/" + name);
        UnitRecord u;
        if (f.open(QIODevice::ReadOnly))
            readUnitFields(f.readAll(), u);
        return u;
    };
    QCOMPARE(fieldsOf("ARMFAB.fbi").Side, QByteArray("ARM"));
    QCOMPARE(fieldsOf("ARMFAB.fbi").TEDClass, QByteArray("PLANT"));
    QCOMPARE(fieldsOf("armsl.fbi").Name, QByteArray("Seahook"));
    QCOMPARE(fieldsOf("armsl.fbi").UnitName, QByteArray("ARMSL"));
    QCOMPARE(fieldsOf("araking.fbi").UnitName, QByteArray("ARAKING"));
    QCOMPARE(fieldsOf("araking.fbi").Name, QByteArray("Elsin"));
}

// Rows for section and key lookup. Anything not found reads as "0", while a key that is present
// without a value reads as empty; the rows keep these two apart.
void LoaderTest::iniValue_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // The ; belongs to the section name, so lookups must pass it as well. The second section
    // differs from the first in case only and holds another Weight, to show which of the two is
    // used.
    const QByteArray ini = "[ARMCOM;]\r\nWeight=3.5\r\nLimit = 2 \r\n[armcom;]\r\nWeight=9\r\n"
                           "[Q]\nName=\"quoted\"\nOther='x'\nEmpty=\n";
    QTest::newRow("plain") << ini << QByteArray("ARMCOM;") << QByteArray("Weight")
                           << QByteArray("3.5");
    QTest::newRow("blanks trimmed")
        << ini << QByteArray("ARMCOM;") << QByteArray("LIMIT") << QByteArray("2");
    // Gives 3.5 and not 9: section names are compared without case, and the search ends at the
    // first match.
    QTest::newRow("section case-blind, first wins")
        << ini << QByteArray("armcom;") << QByteArray("weight") << QByteArray("3.5");
    QTest::newRow("missing key") << ini << QByteArray("ARMCOM;") << QByteArray("Nope")
                                 << QByteArray("0");
    QTest::newRow("missing section")
        << ini << QByteArray("CORCOM;") << QByteArray("Weight") << QByteArray("0");
    QTest::newRow("double quotes")
        << ini << QByteArray("Q") << QByteArray("Name") << QByteArray("quoted");
    QTest::newRow("single quotes")
        << ini << QByteArray("Q") << QByteArray("Other") << QByteArray("x");
    QTest::newRow("empty value") << ini << QByteArray("Q") << QByteArray("Empty") << QByteArray();
    // 300 bytes go in and the first 254 come out; the rest is dropped without an error.
    QTest::newRow("cut at 254") << QByteArray("[S]\nK=" + QByteArray(300, 'a') + "\n")
                                << QByteArray("S") << QByteArray("K") << QByteArray(254, 'a');
}

void LoaderTest::iniValue()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QCOMPARE(iniValueIn(content, section, key), value);
    // The file reader must give what the text reader gives, the limit of 254 and the "0" for
    // absent keys included.
    QTemporaryDir dir;
    QFile f(dir.filePath("p.set"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QCOMPARE(readIniValue(section, key, f.fileName()), value);
}

void LoaderTest::iniValueMissingFile()
{
    QCOMPARE(readIniValue("S", "K", QStringLiteral("/nonexistent/x.set")), QByteArray("0"));
}

void LoaderTest::fileNameOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("at"); // fileNameAt: NULs count there
    QTest::newRow("windows path") << "C:\\TA\\Units\\ARMCOM.FBI"
                                  << "ARMCOM.FBI" << 12;
    QTest::newRow("unix path") << "/home/u/AI/hard.txt"
                               << "hard.txt" << 11;
    QTest::newRow("bare") << "ARMCOM.FBI"
                          << "ARMCOM.FBI" << 0;
    // The length is passed because the conversion would otherwise stop at the NUL. The text is a,
    // \, b, NUL, c: the name starts at 2, and the NUL is dropped from the name but still counts in
    // positions.
    QTest::newRow("NUL removed") << QString::fromLatin1("a\\b\0c", 5) << "bc" << 2;
    QTest::newRow("both separators") << "a\\b/c\\d"
                                     << "d" << 6;
    // The separator is the last character, so the position equals the length of 6 and the name is
    // empty.
    QTest::newRow("trailing separator") << "C:\\TA\\"
                                        << "" << 6;
}

void LoaderTest::fileNameOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(fileNameOf(path), name);
    QFETCH(int, at);
    QCOMPARE(fileNameAt(path), qsizetype(at));
}

void LoaderTest::catalogueOrderAndSides()
{
    TempProgramDir dir;
    // fbiText takes UnitName, Name, Side, TEDClass and Description in this order. The files are
    // written out of order on purpose; the catalogue must sort them by name without regard to
    // case, giving ARMCOM.FBI, armcom.fbi, b.fbi, CORAK.FBI.
    dir.writeFile("Units/b.fbi", fbiText({"B", "Bee", "arm", "KBOT", "x"}));
    dir.writeFile("Units/ARMCOM.FBI", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "c"}));
    // Differs from the file above in case only, so the test needs a file system that keeps both;
    // where case is ignored this would overwrite the other and leave three units.
    dir.writeFile("Units/armcom.fbi", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "c2"}));
    dir.writeFile("Units/CORAK.FBI", fbiText({"CORAK", "AK", "CORE", "KBOT", "k"}));
    dir.writeFile("Units/nounit.txt", "UnitName=X;");
    // A folder with a matching name is neither read as a unit nor searched for further files.
    dir.writeFile("Units/sub.fbi/inner.fbi", fbiText({"IN", "In", "ARM", "KBOT", ""}));
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    SilentProgress progress;
    const LoadReport r = loadCatalogue(defs, progress);
    QCOMPARE(r.loaded, 4);
    QCOMPARE(defs.unitCount(), 4);
    QCOMPARE(defs.Units[1].Description, QByteArray("c"));  // ARMCOM.FBI
    QCOMPARE(defs.Units[2].Description, QByteArray("c2")); // armcom.fbi: its own record
    QCOMPARE(defs.Units[3].UnitName, QByteArray("B"));
    QCOMPARE(defs.Units[4].UnitName, QByteArray("CORAK"));
    // Records count from 1; index 0 holds a blank one. Without the random option, weight and limit
    // start at 0.
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(defs.Units[i].Build && defs.Units[i].Include);
        QCOMPARE(defs.Units[i].Weight, 0.0f);
        QCOMPARE(defs.Units[i].Limit, 0.0f);
    }
    // "arm" is ARM in another case: one side, named as first met.
    QCOMPARE(defs.sideCount(), 2);
    QCOMPARE(defs.Races[1].Name, QByteArray("ARM"));
    QCOMPARE(defs.Races[2].Name, QByteArray("CORE"));
    // The two lists stay equally long, the blank entry at index 0 included, so one index fits
    // both.
    QCOMPARE(defs.MergeUnits.size(), defs.Units.size());
    QVERIFY(defs.Units[0].UnitName.isEmpty());
}

void LoaderTest::sidesWithoutRegardToCase_data()
{
    QTest::addColumn<QByteArrayList>("sides"); // of the files, in the listing's order
    QTest::addColumn<QByteArrayList>("races");
    QTest::newRow("mod writes Arm")
        << QByteArrayList{"ARM", "Arm", "CORE", "arm"} << QByteArrayList{"ARM", "CORE"};
    QTest::newRow("first spelling names it")
        << QByteArrayList{"icu", "ARM", "ICU", "Icu"} << QByteArrayList{"icu", "ARM"};
    // C9 and E9 are the capital and small form of one letter in the code page, so all three
    // spellings are one side. Folding only A to Z would make three of them.
    QTest::newRow("code page letters")
        << QByteArrayList{"\xc9T\xc9", "\xe9t\xe9", "\xe9T\xc9"} << QByteArrayList{"\xc9T\xc9"};
    QTest::newRow("a longer name is another side")
        << QByteArrayList{"ARM", "ARMY", "army", "Arm"} << QByteArrayList{"ARM", "ARMY"};
    QTest::newRow("empty side once")
        << QByteArrayList{"", "core", ""} << QByteArrayList{"", "core"};

    // Enough units for several reading batches and a side set that grows.
    auto row = [](const char *tag, int count, const std::function<QByteArray(int)> &sideOf) {
        QByteArrayList sides, races, keys;
        for (int i = 0; i < count; ++i) {
            sides << sideOf(i);
            if (!keys.contains(sides.back().toUpper())) {
                keys << sides.back().toUpper();
                races << sides.back();
            }
        }
        QTest::newRow(tag) << sides << races;
    };
    row("each unit its own side", 300, [](int i) { return "S" + QByteArray::number(i); });
    // 37 is odd, so a number comes back in the other case each time: unit 0 has SIDE0 and unit 37
    // has side0. The result is 37 sides, spelled as in units 0 to 36.
    row("sides come back in other cases", 300,
        [](int i) { return (i % 2 ? "side" : "SIDE") + QByteArray::number(i % 37); });
    // Units 0 to 44 share Run0 and so on up to Run6, which has only 30 units: seven sides in long
    // runs.
    row("runs of one side", 300, [](int i) { return "Run" + QByteArray::number(i / 45); });
    // Every fiftieth unit breaks into a run of three: units 48, 49 and 50 have S16, arm and S16. A
    // loader that compares only with the previous unit's side would add S16 twice.
    row("back to an older side", 300,
        [](int i) { return i % 50 == 49 ? QByteArray("arm") : "S" + QByteArray::number(i / 3); });
}

void LoaderTest::sidesWithoutRegardToCase()
{
    QFETCH(QByteArrayList, sides);
    QFETCH(QByteArrayList, races);
    TempProgramDir dir;
    for (int i = 0; i < sides.size(); ++i)
        dir.writeFile(QStringLiteral("Units/u%1.fbi").arg(i, 4, 10, QLatin1Char('0')),
                      "UnitName=U" + QByteArray::number(i) + ";Side=" + sides[i] + ";");
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    SilentProgress progress;
    QCOMPARE(loadCatalogue(defs, progress).loaded, int(sides.size()));
    QByteArrayList names;
    for (int r = 1; r <= defs.sideCount(); ++r)
        names << defs.Races[std::size_t(r)].Name;
    QCOMPARE(names, races);
    // Every record keeps its own spelling.
    for (int i = 0; i < sides.size(); ++i)
        QCOMPARE(defs.Units[std::size_t(i) + 1].Side, sides[i]);
}

void LoaderTest::lowerCaseFilesLoadWithNames()
{
    // Mod folders' files in lower-case keys become named records of their
    // sides, and the build-set file names them.
    TempProgramDir dir;
    dir.writeFile("Units/ARMCOM.FBI", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "c"}));
    dir.writeFile("Units/armlow.fbi", "[unitinfo]\r\n{\r\n\tunitname=ARMLOW;\r\n\tside=ARM;\r\n"
                                      "\tname=Low;\r\n\ttedclass=KBOT;\r\n}\r\n");
    dir.writeFile("Units/corlow.fbi", "[unitinfo]{unitname=CORLOW;side=CORE;name=Lower;}");
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    RecordingProgress progress;
    QCOMPARE(loadCatalogue(defs, progress).loaded, 3);
    QCOMPARE(defs.Units[2].UnitName, QByteArray("ARMLOW"));
    QCOMPARE(defs.Units[2].Name, QByteArray("Low"));
    QCOMPARE(defs.Units[2].TEDClass, QByteArray("KBOT"));
    QCOMPARE(defs.Units[3].UnitName, QByteArray("CORLOW"));
    QCOMPARE(defs.sideCount(), 2);
    QCOMPARE(defs.Races[2].Name, QByteArray("CORE"));
    QVERIFY(progress.statuses.contains(QStringLiteral("Processing... Core Lower")));
    const QByteArray set = buildSetText(defs);
    QVERIFY(set.contains("[ARMLOW]\r\nSet=Build;"));
    QVERIFY(set.contains("[CORLOW]\r\nSet=Build;"));
    // A unit whose name was not read would show up as a section with empty brackets.
    QVERIFY(!set.contains("[]"));
}

void LoaderTest::oddFilesNeverStopLoading()
{
    TempProgramDir dir;
    dir.writeFile("Units/a_empty.fbi", QByteArray());
    // The factor is odd, so any 256 bytes in a row hold each byte value once and the file holds
    // each 16 times: NULs, line ends, separators and high bytes are all present.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919) & 0xFF);
    dir.writeFile("Units/b_binary.fbi", binary);
    dir.writeFile("Units/c_nosides.fbi", "UnitName=NOSIDE;");
    dir.writeFile("Units/d_ok.fbi", fbiText({"OK", "Ok", "ARM", "KBOT", ""}));
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    SilentProgress progress;
    QCOMPARE(loadCatalogue(defs, progress).loaded, 4);
    QVERIFY(defs.Units[1].UnitName.isEmpty());
    QVERIFY(defs.Units[1].Include);
    QCOMPARE(defs.Units[3].UnitName, QByteArray("NOSIDE"));
    // The empty side is a side of its own, met first.
    QCOMPARE(defs.Races[1].Name, QByteArray());
    // Looked up as the last entry and not by number, so the check does not depend on how many
    // sides the files before it bring in.
    QCOMPARE(defs.Races.back().Name, QByteArray("ARM"));
}

void LoaderTest::randomInitialValues()
{
    TempProgramDir dir;
    for (int i = 0; i < 200; ++i)
        dir.writeFile(QStringLiteral("Units/u%1.fbi").arg(i, 3, 10, QLatin1Char('0')),
                      fbiText({"U", "N", "ARM", "KBOT", ""}));
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    // -1 switches the random start values on; optWeightMax sets the upper end of the weights.
    defs.OptionValues[optRandom] = -1;
    defs.OptionValues[optWeightMax] = 10;
    defs.Random.seed(42);
    SilentProgress progress;
    loadCatalogue(defs, progress);
    QSet<float> limits;
    for (int i = 1; i <= defs.unitCount(); ++i) {
        const UnitRecord &u = defs.Units[i];
        QVERIFY(u.Weight >= 0.0f && u.Weight <= 10.0f);
        const double hundredths = double(u.Weight) * 100.0;
        // Most hundredths have no exact float form, so a small tolerance is needed. Just below 10
        // a float is off by less than 0.000001, which times 100 stays far under 0.001.
        QVERIFY2(std::fabs(hundredths - std::round(hundredths)) < 1e-3,
                 qPrintable(QString::number(u.Weight)));
        // The limit is 1 plus two whole numbers from 0 to 2, hence 1 to 5.
        QVERIFY(u.Limit >= 1.0f && u.Limit <= 5.0f && u.Limit == std::floor(u.Limit));
        limits.insert(u.Limit);
    }
    // All five limits must occur. The rarest are 1 and 5, which need both draws in the same outer
    // third, about one unit in nine; among 200 units both turn up.
    QCOMPARE(limits.size(), 5);
}

void LoaderTest::randomValuesInFileOrder()
{
    // Files read on many threads still take the random values in name order.
    TempProgramDir dir;
    for (int i = 0; i < 300; ++i)
        dir.writeFile(QStringLiteral("Units/u%1.fbi").arg(i, 3, 10, QLatin1Char('0')),
                      fbiText({"U" + QByteArray::number(i), "N", "ARM", "KBOT", ""}));
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    defs.OptionValues[optRandom] = -1;
    defs.OptionValues[optWeightMax] = 10;
    defs.Random.seed(7);
    SilentProgress progress;
    loadCatalogue(defs, progress);
    QCOMPARE(defs.unitCount(), 300);
    // Only its generator is used: seeded alike, it yields the same sequence the loader drew from.
    Definitions expected;
    expected.Random.seed(7);
    for (int i = 1; i <= 300; ++i) {
        const UnitRecord &u = defs.Units[std::size_t(i)];
        QCOMPARE(u.UnitName, "U" + QByteArray::number(i - 1));
        // Each unit takes three draws in this order, one for the weight and two for the limit.
        // They are separate statements because the order of calls inside one expression is not
        // fixed. One draw more or less in the loader would shift the values of all later units.
        const double r1 = expected.Random.next();
        const double r2 = expected.Random.next();
        const double r3 = expected.Random.next();
        QCOMPARE(u.Weight, hundredths(float(r1) * 10.0f));
        // With draws of 0.5 and 0.9 this is floor(1.5) + floor(2.7) + 1 = 1 + 2 + 1 = 4. The step
        // through float repeats the loader's rounding, which can matter right at a third.
        QCOMPARE(u.Limit,
                 float(std::floor(double(float(r2)) * 3) + std::floor(double(float(r3)) * 3) + 1));
    }
}

void LoaderTest::pipesAndDevicesAreNotRead()
{
    // A pipe named like a unit file would block a reader that opened it
    // plainly; it loads (if listed at all) as a unit without fields.
    TempProgramDir dir;
    dir.writeFile("Units/a.fbi", fbiText({"A", "A", "ARM", "KBOT", ""}));
    dir.writeFile("Units/c.fbi", fbiText({"C", "C", "ARM", "KBOT", ""}));
    const QByteArray fifo = QFile::encodeName(dir.unitsDir() + QStringLiteral("/b.fbi"));
    // Nothing ever writes to this pipe, so a plain open for reading would wait for good.
    QCOMPARE(::mkfifo(fifo.constData(), 0644), 0);
    // The link leads to a device that never ends, so reading it to the end would not return.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.unitsDir() + QStringLiteral("/d.fbi")));
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    SilentProgress progress;
    loadCatalogue(defs, progress);
    QStringList names;
    for (int i = 1; i <= defs.unitCount(); ++i)
        names << QString::fromLatin1(defs.Units[std::size_t(i)].UnitName);
    // The pipe and the link may be left out or load blank, so only the real files are required:
    // a.fbi sorts first and c.fbi must be there despite the pipe before it.
    QVERIFY2(names.first() == QLatin1String("A") && names.contains(QLatin1String("C")),
             qPrintable(names.join(',')));
    for (const QString &n : names)
        QVERIFY(n == QLatin1String("A") || n == QLatin1String("C") || n.isEmpty());
}

void LoaderTest::progressTexts()
{
    TempProgramDir dir;
    dir.writeFile("Units/a.fbi", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", ""}));
    dir.writeFile("Units/b.fbi", fbiText({"CORAK", "AK", "core", "KBOT", ""}));
    dir.writeFile("Units/c.fbi", fbiText({"X", "X", "ARM", "KBOT", ""}));
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    RecordingProgress progress;
    // Two steps lead to the 4 checked below, so each unit counts 2; the third would reach 6 and is
    // left out because it exceeds 5.
    progress.setMaximum(5);
    progress.setValue(0);
    loadCatalogue(defs, progress);
    // The side is shown with a capital first letter and the rest small, whether the file says ARM
    // or core; the unit's name is shown as written.
    QCOMPARE(progress.statuses, (QStringList{"Processing... Arm Commander", "Processing... Core AK",
                                             "Processing... Arm X"}));
    QCOMPARE(progress.value(), 4); // the third step would pass the maximum
    QCOMPARE(progress.calls.last(), QStringLiteral("close"));
    QVERIFY(!progress.calls.contains("show"));
}

void LoaderTest::noUnitsRestartsWithExtractOn()
{
    TempProgramDir dir;
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    SettingsStore settings(QStringLiteral("restart-test"));
    // Extraction starts switched off, so a restart with it switched on is still worth trying; the
    // store must say -1 before the new instance reads it.
    settings.write("Extract", "0");
    ScriptedQuestions questions;
    RecordingProgress progress;
    const RestartInfo restart{QStringLiteral("/opt/q/quarnel"), {"--data-dir", "/x"}, false};
    // False tells the caller not to go on, as the new instance takes over. The user sees no
    // message in this case.
    QVERIFY(!loadUnits(defs, progress, questions, settings, restart));
    QCOMPARE(settings.read("Extract", ""), QStringLiteral("-1"));
    QCOMPARE(questions.count("message"), 0);
    QCOMPARE(questions.count("start"), 1);
    QCOMPARE(questions.asked[0].text, QStringLiteral("/opt/q/quarnel"));
    // The marker comes after the original arguments, which are passed on unchanged and in order.
    QCOMPARE(questions.asked[0].extra, (QStringList{"--data-dir", "/x", restartMarker()}));
}

void LoaderTest::noUnitsWithExtractOnAborts()
{
    TempProgramDir dir;
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    // Extraction is already on and still gave no units, so another start would end the same way;
    // the user is told instead.
    defs.OptionValues[optExtract] = 1;
    SettingsStore settings(QStringLiteral("abort-test"));
    ScriptedQuestions questions;
    RecordingProgress progress;
    QVERIFY(!loadUnits(defs, progress, questions, settings, RestartInfo{}));
    QCOMPARE(questions.count("start"), 0);
    QCOMPARE(questions.count("message"), 1);
    const ScriptedQuestions::Asked &a = questions.asked[0];
    QCOMPARE(a.title, QStringLiteral("Abort"));
    QCOMPARE(a.icon, Questions::Icon::Critical);
    QCOMPARE(a.text, QStringLiteral("No units found. Please extract all available unit files to "
                                    "your '") +
                         dir.programDir() + QStringLiteral("Units/' folder."));
    // The fallback comes back, which shows that the abort left no Extract entry in the store.
    QCOMPARE(settings.read("Extract", "missing"), QStringLiteral("missing"));
}

void LoaderTest::noUnitsAfterRestartAborts()
{
    // A restarted instance never restarts again, whatever the store says;
    // nor does one whose start of the new instance fails.
    for (bool afterRestart : {true, false}) {
        TempProgramDir dir;
        Definitions defs;
        defs.ProgramDir = dir.programDir();
        SettingsStore settings(QStringLiteral("again-test"));
        // Written in each round, because both rounds use the same store and the round without the
        // marker may leave it changed.
        settings.write("Extract", "0");
        ScriptedQuestions questions;
        questions.startResult = false;
        RecordingProgress progress;
        QVERIFY(
            !loadUnits(defs, progress, questions, settings, RestartInfo{"/q", {}, afterRestart}));
        // After a restart no start is even tried. In the other round one start is tried and
        // refused through startResult, and both rounds end in a single message.
        QCOMPARE(questions.count("start"), afterRestart ? 0 : 1);
        QCOMPARE(questions.count("message"), 1);
        QCOMPARE(questions.asked.last().title, QStringLiteral("Abort"));
    }
}

void LoaderTest::noUnitsSettingNotWrittenAborts()
{
    // A store that cannot be written would make the new instance restart
    // again: tell the user instead.
    TempProgramDir dir;
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    SettingsStore settings(QStringLiteral("unwritable-test"));
    // The store cannot write its file while a folder has the same path, which works even for a
    // user whom file permissions do not stop.
    QVERIFY(QDir().mkpath(settings.fileName())); // a folder where the file belongs
    ScriptedQuestions questions;
    RecordingProgress progress;
    QVERIFY(!loadUnits(defs, progress, questions, settings, RestartInfo{"/q", {}, false}));
    // The setting must be stored before the start is attempted; when storing fails, no new
    // instance may be started.
    QCOMPARE(questions.count("start"), 0);
    QCOMPARE(questions.count("message"), 1);
    QCOMPARE(questions.asked.last().title, QStringLiteral("Abort"));
}

void LoaderTest::missingOrFileUnitsFolder()
{
    QTemporaryDir dir;
    Definitions defs;
    // The loader appends "Units" directly, so ProgramDir has to end in a separator.
    defs.ProgramDir = dir.path() + QDir::separator();
    SilentProgress progress;
    QCOMPARE(loadCatalogue(defs, progress).loaded, 0); // no Units folder at all
    QFile f(dir.filePath("Units"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(loadCatalogue(defs, progress).loaded, 0); // Units is a plain file
    // Only the entry at index 0 is left, also after two loads into the same Definitions.
    QCOMPARE(defs.MergeUnits.size(), size_t(1));
}

void LoaderTest::indexLimit()
{
    // One side per unit, in an order unlike the names', and a repeat of the
    // first side that adds no second record; the last file is past the limit.
    TempProgramDir dir;
    // 3 and 32767 have no common factor, so files 0 to 32766 would all get different numbers: S0,
    // S3, S6 and on to S32766 at file 10922, then S2 at file 10923.
    auto sideOf = [](int i) { return QByteArray("S") + QByteArray::number((i * 3) % 32767); };
    for (int i = 0; i < 32768; ++i) {
        QFile f(dir.unitsDir() + QStringLiteral("/u%1.fbi").arg(i, 5, 10, QLatin1Char('0')));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // File 32766 repeats S0, so the last unit that still fits brings no new side. This
        // separates the count of units from the count of sides.
        f.write("UnitName=U;Side=" + (i == 32766 ? sideOf(0) : sideOf(i)) + ";");
    }
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    defs.OptionValues[optExtract] = 1;
    SettingsStore settings(QStringLiteral("limit-test"));
    ScriptedQuestions questions;
    SilentProgress progress;
    // Exceeding the limit does not stop the load: the result is true, and one message says that
    // files were skipped.
    QVERIFY(loadUnits(defs, progress, questions, settings, RestartInfo{}));
    QCOMPARE(defs.unitCount(), 32767);
    QCOMPARE(questions.count("message"), 1);
    QVERIFY(questions.asked[0].text.contains("skipped"));
    // Files 0 to 32765 bring one side each; 32766 repeats the first, and 32767 is not loaded.
    QCOMPARE(defs.sideCount(), 32766);
    // Sides keep the order in which the files introduce them, not the order of their names or
    // numbers.
    for (int i = 0; i < 32766; ++i)
        QCOMPARE(defs.Races[std::size_t(i) + 1].Name, sideOf(i));
}

void LoaderTest::realUnitFiles()
{
    const QString corpus = corpusDir();
    if (corpus.isEmpty())
        QUARNEL_SKIP_WITHOUT_CORPUS("no shared corpus beside the project");
    TempProgramDir dir;
    // The loader works on copies under a temporary program folder, so the shared files stay
    // untouched. The names are kept exactly, since the order checked below follows from them.
    for (const QString &name : QDir(corpus + "/Units").entryList({"*.fbi", "*.FBI"}, QDir::Files))
        QVERIFY(QFile::copy(corpus + "/Units/" + name, dir.unitsDir() + "/" + name));
    Definitions defs;
    defs.ProgramDir = dir.programDir();
    SilentProgress progress;
    QCOMPARE(loadCatalogue(defs, progress).loaded, 32);
    QCOMPARE(defs.sideCount(), 2);
    QCOMPARE(defs.Races[1].Name, QByteArray("ARM"));
    QCOMPARE(defs.Races[2].Name, QByteArray("CORE"));
    // Armcsa.fbi sorts among the upper-case names.
    QCOMPARE(defs.Units[4].UnitName, QByteArray("ARMCOM"));
    QCOMPARE(defs.Units[4].Name, QByteArray("Commander"));
    QCOMPARE(defs.Units[5].UnitName, QByteArray("ARMCSA"));
    QCOMPARE(defs.Units[17].Name, QByteArray("A.K."));
    QCOMPARE(defs.Units[17].TEDClass, QByteArray("KBOT"));
}

QTEST_GUILESS_MAIN(LoaderTest)
#include "loader_test.moc"
