/*
 * Checks the readers of both profile formats against values worked out by hand, against slow
 * literal look-ups and against what the writer saves. A test fills a Definitions with units first,
 * since the reader only looks up names already there, then loads a text and compares the results.
 * Opening changes Units and the identity; merging fills MergeUnits and FileAIName instead. Units
 * count from 1 in both lists. The default locale is shared by the whole process: tests set it
 * freely and cleanup puts it back, while a test that changes the C library's locale must restore
 * that itself before its checks.
 */
#include "ChildProcess.h"
#include "ProfileFixtures.h"
#include "ReferenceReaders.h"
#include "TestSupport.h"

#include "Cli.h"

#include "core/Definitions.h"
#include "core/Numbers.h"
#include "core/TextRules.h"
#include "import/UnitLoader.h"
#include "profiles/AiProfileReader.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/BuildSet.h"
#include "profiles/KeyBlanks.h"
#include "profiles/NameTable.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtTest>
#include <clocale>
#include <random>
#include <unistd.h>

namespace {

// The reader's look-ups done literally, as slowly as the format describes
// them: the whole text upper-cased afresh for every search.
float oracleNumber(const QByteArray &upper, qsizetype p, qsizetype keyLength)
{
    // The value ends at the line feed, or at the text's end if none follows. Just one CR before
    // the line feed is dropped: "2\r\r\n" keeps a CR in the value, and so does a last line that
    // ends in a CR alone.
    qsizetype end = upper.indexOf('\n', p);
    if (end < 0)
        end = upper.size();
    else if (end - 1 >= p && upper[end - 1] == '\r')
        --end;
    // Cuts the line from the key's start, then the key itself. If the key matched the start of a
    // longer name, the rest of that name stays in front: "WEIGHT ARM" found in "WEIGHT ARMCOM 3"
    // leaves "COM 3".
    QByteArray rest = upper.mid(p, end - p).mid(keyLength);
    while (rest.startsWith(' ') || rest.startsWith('\t'))
        rest.remove(0, 1);
    while (rest.endsWith(' ') || rest.endsWith('\t'))
        rest.chop(1);
    // Either mark, at most one, read as "." whatever the locale.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d+)?|[.,]\\d+)$"));
    if (number.match(QString::fromLatin1(rest)).hasMatch())
        return float(QByteArray(rest).replace(',', '.').toDouble());
    // What is not a whole number is read by its digits alone, wherever they stand: "1.5X" gives
    // 15, "COM 3" gives 3 and "X" gives 0. Sign and decimal mark are lost on this path.
    QByteArray digits;
    for (char c : rest)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits.isEmpty() ? 0.0f : float(digits.toDouble());
}

float oracleWeight(const QByteArray &name, const QByteArray &text)
{
    // The first match anywhere wins, even inside a line or at the start of a longer name, and a
    // name without a match weighs 0.
    const QByteArray upper = upperCase(text);
    const QByteArray key = upperCase("WEIGHT " + name);
    const qsizetype p = upper.indexOf(key);
    return p < 0 ? 0.0f : oracleNumber(upper, p, key.size());
}

float oracleLimit(const QByteArray &name, const QByteArray &text)
{
    // The search starts at the first "PLAN HARD", or at the text's start if there is none, so
    // limits of the hard plan go before earlier ones.
    const QByteArray upper = upperCase(text);
    qsizetype h = upper.indexOf("PLAN HARD");
    if (h < 0)
        h = 0;
    // The name keeps its own case here on purpose. The first search upper-cases the key, but the
    // fallback looks for it as it is in the upper-cased text, so only a name already in capitals
    // can be found before the hard plan.
    const QByteArray key = "LIMIT " + name;
    qsizetype p = upperCase(text).indexOf(upperCase(key), h);
    if (p < 0)
        p = upper.indexOf(key);
    return p < 0 ? 0.0f : oracleNumber(upper, p, key.size());
}

// A profile full of near misses: names that start other names, odd cases,
// broken numbers, keys inside lines, mixed line ends, with or without a
// hard plan.
QByteArray generatedProfile(std::mt19937 &rng, const std::vector<QByteArray> &names, QChar sep)
{
    // Gives 0 to n - 1 from the caller's generator, so a constant seed yields the same texts on
    // every run.
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    // A mix of whole numbers and texts that only look like them. "3,75" is a number, while "1,5.5"
    // has two marks and is read by its digits as 155.
    static const char *const numbers[] = {"2",      "2.5",   "12abc", "x",   "1.5x", "",
                                          "-3",     "+.5",   "1e3",   " 7 ", "0.25", "3,75",
                                          "5 6",    ".",     "-",     "10",  "\t.5", "\t2.25",
                                          " \t3\t", "1,5.5", "\t,75", "4,",  "\t",   "1\t2"};
    // Only the first three end a line. A blank or a lone CR lets the next entry run on in the same
    // line, so one value's text then holds the next key and number too.
    static const char *const ends[] = {"\r\n", "\n", "\r\r\n", " ", "\r"};
    QByteArray text = "// Auth: someone //\r\n";
    const int lines = 20 + pick(60);
    // One profile in three has no hard plan at all, which makes the limit search start at the top
    // of the text.
    const int hardAt = pick(3) == 0 ? -1 : pick(lines);
    for (int l = 0; l < lines; ++l) {
        if (l == hardAt)
            text += pick(2) ? "plan hard\n" : "PLAN Hard\r\n";
        if (pick(6) == 0)
            text += pick(2) ? "Plan Easy\r\n" : "plan medium\n";
        QByteArray name = names[size_t(pick(int(names.size())))];
        if (pick(3) == 0)
            name = pick(2) ? lowerCase(name) : properCase(name);
        // Turns the name into a longer one that starts with it, so the look-up of the short name
        // can stop at this line.
        if (pick(5) == 0)
            name += "X";
        QByteArray number = numbers[pick(int(std::size(numbers)))];
        // Writes the numbers with the locale's mark: under a decimal comma "2.5" becomes "2,5" and
        // "1,5.5" becomes "1,5,5".
        if (sep != QLatin1Char('.'))
            number.replace('.', ',');
        const QByteArray key =
            pick(2) ? (pick(2) ? "Weight " : "WEIGHT ") : (pick(2) ? "Limit " : "limit ");
        if (pick(8) == 0)
            text += "junk ";
        text += key + name + ' ' + number + ends[pick(5)];
    }
    return text;
}

// What a failed load must leave alone. The label field holds the identity's caption, and the order
// of the fields is the one snapshot fills them in.
struct Snapshot {
    std::vector<UnitRecord> units;
    QByteArray name, author, label, file;
};
Snapshot snapshot(const Definitions &d)
{
    return {d.Units, d.identity.name, d.identity.author, d.identity.caption, d.FileAIName};
}
// Compares the name and the three values a load can set; floats must match exactly, as untouched
// values do.
bool sameUnits(const std::vector<UnitRecord> &a, const std::vector<UnitRecord> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].UnitName != b[i].UnitName || a[i].Weight != b[i].Weight ||
            a[i].Limit != b[i].Limit || a[i].Include != b[i].Include)
            return false;
    return true;
}

} // namespace

class ProfilesReaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this after every test function and data row, also when a check failed and left
    // the function early. Without it a decimal comma locale would carry over into the next test.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void numericPartDigits();
    void keyBlanks_data();
    void keyBlanks();
    void quirks_data();
    void quirks();
    void header_data();
    void header();
    void oracleOnGeneratedProfiles_data();
    void oracleOnGeneratedProfiles();
    void roundTrip();
    void prefixNamesDoNotRoundTrip();
    void mergeMode();
    void progressPoints();
    void progressValues_data();
    void progressValues();
    void corpusProfiles();
    void failures_data();
    void failures();
    void unreadableFile();
    void fromDevice();
    void tessary_data();
    void tessary();
    void tessaryHeaderAndMerge();
    void openingReadsBuildSetAsLoadBuildSet();
    void decimalCommaCLibrary();
    void valuesAfterTabsConvert();
};

void ProfilesReaderTest::numericPartDigits()
{
    // Keeps the digits and drops everything else, the sign and the mark included; text without
    // digits gives "0" and not an empty string.
    QCOMPARE(numericPart("1.5x"), QByteArray("15"));
    QCOMPARE(numericPart("x"), QByteArray("0"));
    QCOMPARE(numericPart(""), QByteArray("0"));
    QCOMPARE(numericPart("-1 2a3"), QByteArray("123"));
    // Numbers come out as the user's number format reads them, to the bit.
    std::mt19937 rng(3);
    for (int k = 0; k < 20000; ++k) {
        QByteArray text = (rng() % 4 == 0) ? "-" : "";
        // Up to 22 digits, more than a double holds exactly, so a short cut that rounds
        // differently would show.
        const int digits = 1 + int(rng() % 22);
        // Runs from -1 to digits. The loop reaches only 0 to digits - 1, so both ends of that
        // range mean a number without a point, and 0 puts the point first, as in ".5".
        const int point = int(rng() % unsigned(digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            // The first digit is forced to 0 two times in three, which gives many leading zeros.
            text += char('0' + (d == 0 && rng() % 3 ? 0 : rng() % 10));
        }
        double expected = 0;
        QVERIFY(parseUserNumber(text, &expected) || text.endsWith('.') || text == "-");
        if (!parseUserNumber(text, &expected))
            continue;
        QCOMPARE(lineNumber(text), float(expected));
        // The added letter makes the text no number, so the reader must fall back to the digits:
        // "-1.5x" comes out as 15.
        QCOMPARE(lineNumber(text + "x"), float(numericPart(text).toDouble()));
    }
}

void ProfilesReaderTest::keyBlanks_data()
{
    // Each row gives a length and the bytes to draw from. Repeating a byte in the set makes it
    // likelier.
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("bytes"); // drawn from at random
    QTest::newRow("shorter than a stretch") << 40 << QByteArray("tTnN x\r\n");
    QTest::newRow("stretches and the tail") << 5000 << QByteArray("tTnN x\r\n");
    QTest::newRow("keys and numbers") << 3000 << QByteArray("WeightLimPlan \r\n0123456789");
    // A third of the bytes are blanks and two thirds of those follow a letter that counts, so
    // about 14 of every 64 positions are hits.
    QTest::newRow("more than eight in 64 bytes") << 2200 << QByteArray("tn ");
    QTest::newRow("one stretch to the byte") << 1024 + 64 + 1 << QByteArray("t ");
    // With the top bit masked off, 0xD4 and 0xF4 would look like T and t, 0xEE and 0xCE like n and
    // N, and 0xA0 like a blank. None of them may be taken for those characters.
    QTest::newRow("bytes above 0x7F") << 3000 << QByteArray("\xD4\xF4t \xEE\xCEn\xA0");
}

void ProfilesReaderTest::keyBlanks()
{
    QFETCH(int, length);
    QFETCH(QByteArray, bytes);
    std::mt19937 rng{unsigned(length)};
    QByteArray text(length, ' ');
    for (char &c : text)
        c = bytes[int(rng() % unsigned(bytes.size()))];
    QList<qsizetype> expected;
    // Expected are the blanks right after t or n in either case, the last letters of "Weight",
    // "Limit" and "plan". Setting bit 0x20 folds capitals onto small letters. The loop starts at 1
    // because a blank at position 0 has no byte before it.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char before = char(text[i - 1] | 0x20);
        if (text[i] == ' ' && (before == 't' || before == 'n'))
            expected << i;
    }
    // Both scans where the processor has the wide one, the baseline always.
    for (const bool wide : {false, true}) {
        // Without processor support for the wide scan, that round is left out and only the
        // baseline is tested.
        if (wide && !wideKeyBlanks())
            continue;
        QList<qsizetype> got;
        // The callback collects positions in the order they are reported, so the comparison also
        // requires them in rising order, each one once.
        forEachKeyBlank(
            text.constData(), text.size(), [&](qsizetype at) { got << at; }, wide);
        QCOMPARE(got, expected);
    }
}

void ProfilesReaderTest::quirks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("names"); // separated by "|"
    QTest::addColumn<QString>("expected"); // "weight/limit" per name, separated by " "
    // An exponent is not part of a number, so "1e3" is read by its digits as 13. "Weight I" has
    // nothing after the key and gives 0.
    QTest::newRow("numbers as written")
        << QByteArray("Weight A 2.5\r\nWeight B 12abc\r\nWeight C x\r\nWeight D 1.5x\r\nWeight E   "
                      "7  \r\nWeight F -2\r\nWeight G +.5\r\nWeight H 1e3\r\nWeight I\r\n")
        << QByteArray("A|B|C|D|E|F|G|H|I") << "2.5/0 12/0 0/0 15/0 7/0 -2/0 0.5/0 13/0 0/0";
    QTest::newRow("any case of keys and names")
        << QByteArray("wEiGhT armcom 3\r\nLIMIT ArmCom 4\r\n") << QByteArray("ARMCOM|armcom")
        << "3/4 3/4";
    // The key "Weight ARMCOM" first matches inside the ARMCOMX line. The value text is then "X 5",
    // whose digits give 5, and ARMCOM's own line with 2 is never reached.
    QTest::newRow("name that starts a longer name")
        << QByteArray(
               "Weight ARMCOMX 5\r\nWeight ARMCOM 2\r\nLimit ARMCOMX 6\r\nLimit ARMCOM 1\r\n")
        << QByteArray("ARMCOM|ARMCOMX") << "5/6 5/6";
    QTest::newRow("key inside a line")
        << QByteArray("junk Weight A 4 more\r\n") << QByteArray("A") << "4/0";
    QTest::newRow("no hard plan: first limit anywhere")
        << QByteArray("plan easy\r\nLimit A 1\r\nplan medium\r\nLimit A 2\r\n") << QByteArray("A")
        << "0/1";
    // The hard plan holds only armc, whose 9 beats the earlier 5. ARMA is in capitals and falls
    // back to the 3 before the plan, while armb, in small letters, is not found there and gets 0.
    QTest::newRow("hard plan first, capitals fall back")
        << QByteArray("plan easy\r\nLimit ARMA 3\r\nLimit armb 4\r\nLimit armc 5\r\nPLAN "
                      "HARD\r\nLimit armc 9\r\n")
        << QByteArray("ARMA|armb|ARMC") << "0/3 0/0 0/9";
    // Only the upper bound is applied: 50 is cut to 20 and 99 to 50, but -5 and -3 stay as they
    // are.
    QTest::newRow("clamped to the maxima")
        << QByteArray("Weight A 50\r\nLimit A 99\r\nWeight B -5\r\nLimit B -3\r\n")
        << QByteArray("A|B") << "20/50 -5/-3";
    QTest::newRow("bare LF ends a line")
        << QByteArray("Weight A 2\nWeight B 3\nplan hard\nLimit A 4\nLimit B 5")
        << QByteArray("A|B") << "2/4 3/5";
    // Just one CR goes with the line feed. A's value is "2\r", read by its digits as 2. B's is
    // "1.5\r" with no line feed at all, so its digits give 15.
    QTest::newRow("CR before CR LF stays in the line")
        << QByteArray("Weight A 2\r\r\nWeight B 1.5\r") << QByteArray("A|B|C") << "2/0 15/0 0/0";
    QTest::newRow("numbers about a word long")
        << QByteArray("Weight A 0000007\r\nWeight B 00000012\r\nWeight C 12.4567\r\nWeight D "
                      "1.234567\r\nWeight E 0,25\nWeight F 1.5  \r\nWeight G 7.\r\nWeight H "
                      "3\r\r\nWeight I 19\r\n// the numbers above are not the text's last\r\n")
        << QByteArray("A|B|C|D|E|F|G|H|I")
        << "7/0 12/0 12.4567/0 1.234567/0 0.25/0 1.5/0 7/0 3/0 19/0";
    QTest::newRow("unmentioned unit gets 0 and 0")
        << QByteArray("Weight A 2\r\n") << QByteArray("Z") << "0/0";
}

// Loads each text through the file reader and also asks the one-name functions, so the fast pass
// over all names and the single look-ups are held to the same table.
void ProfilesReaderTest::quirks()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, names);
    QFETCH(QString, expected);
    TempProgramDir dir;
    QVERIFY(dir.writeFile("p.txt", text));
    Definitions defs;
    std::vector<FixtureUnit> fixtureUnits;
    for (const QByteArray &n : names.split('|'))
        fixtureUnits.push_back({n, "KBOT", 1, 1});
    addUnits(defs, fixtureUnits);
    // Sets a weight maximum of 20, so a value of 12 or 15 shows uncut; the limit keeps its maximum
    // of 50.
    defs.OptionValues[optWeightMax] = 20;
    RecordingProgress progress;
    const Result r = loadAiProfile(defs, dir.path("p.txt"), false, progress);
    QVERIFY2(r.ok, qPrintable(r.error));
    QStringList got;
    for (int i = 1; i <= defs.unitCount(); ++i) {
        got << fromCp1252(numberText(defs.Units[i].Weight, QLatin1Char('.')) + '/' +
                          numberText(defs.Units[i].Limit, QLatin1Char('.')));
        // The one-name look-ups agree with the reader (before clamping).
        const QByteArray &n = defs.Units[i].UnitName;
        // The one-name functions return the value as read, so the maximum is applied here before
        // comparing.
        QCOMPARE(std::min(getWeightValue(n, text), 20.0f), defs.Units[i].Weight);
        QCOMPARE(std::min(getLimitValue(n, text), 50.0f), defs.Units[i].Limit);
    }
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
}

// The expected name appears in three forms: aiName without "AI", label with " AI" put after it,
// and mergeName as merging reads it, with "AI" left in.
void ProfilesReaderTest::header_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("author");
    QTest::addColumn<QByteArray>("aiName");
    QTest::addColumn<QByteArray>("label");
    QTest::addColumn<QByteArray>("mergeName");
    QTest::newRow("as the writer writes it")
        << QByteArray("Date: x\r\nAuth: Tester\r\nName: Example AI\r\nUsed: q\r\n") << "p.txt"
        << QByteArray("Tester") << QByteArray("Example") << QByteArray("Example AI")
        << QByteArray("Example AI");
    // The two ways of loading end a field differently. Opening stops at the line's end and gets
    // "Joe"; merging goes on to the "//", past the line break, and gets "Joe more".
    QTest::newRow("comment fields up to //")
        << QByteArray("// Auth:  Bob  // Name: Joe\r\n more //\r\n") << "p.txt" << QByteArray("Bob")
        << QByteArray("Joe") << QByteArray("Joe AI") << QByteArray("Joe more");
    QTest::newRow("no fields: N/A and the file name")
        << QByteArray("Weight A 1\r\n") << "hard.txt" << QByteArray("N/A") << QByteArray("hard")
        << QByteArray("hard AI") << QByteArray("hard");
    QTest::newRow("file name without extension")
        << QByteArray("") << "hard" << QByteArray("N/A") << QByteArray("hard")
        << QByteArray("hard AI") << QByteArray("hard");
    // Every "AI" is cut, not just a last word: "MAIN AI" loses two of them and, once trimmed, is
    // "MN".
    QTest::newRow("AI removed inside words")
        << QByteArray("Name: MAIN AI\r\n") << "p.txt" << QByteArray("N/A") << QByteArray("MN")
        << QByteArray("MN AI") << QByteArray("MAIN AI");
    QTest::newRow("small ai stays")
        << QByteArray("Name: Kai ai\r\n") << "p.txt" << QByteArray("N/A") << QByteArray("Kai ai")
        << QByteArray("Kai ai AI") << QByteArray("Kai ai");
    QTest::newRow("bare LF ends a field")
        << QByteArray("Auth: Tester\nName: Lf AI\nplan hard\n") << "p.txt" << QByteArray("Tester")
        << QByteArray("Lf") << QByteArray("Lf AI") << QByteArray("Lf AI");
    QTest::newRow("key is case-sensitive")
        << QByteArray("auth: x\r\nNAME: y\r\n") << "q.txt" << QByteArray("N/A") << QByteArray("q")
        << QByteArray("q AI") << QByteArray("q");
    // A field that holds only blanks counts as missing, so the author becomes "N/A" and the name
    // comes from the file.
    QTest::newRow("empty name field")
        << QByteArray("Name:   \r\nAuth:\r\n") << "e.txt" << QByteArray("N/A") << QByteArray("e")
        << QByteArray("e AI") << QByteArray("e");
}

void ProfilesReaderTest::header()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, file);
    QFETCH(QByteArray, author);
    QFETCH(QByteArray, aiName);
    QFETCH(QByteArray, label);
    QFETCH(QByteArray, mergeName);
    TempProgramDir dir;
    QVERIFY(dir.writeFile(file, text));
    Definitions defs;
    addUnits(defs, {{"A", "KBOT", 1, 1}});
    defs.identity.author = "old";
    RecordingProgress progress;
    // Merging comes first, while the identity still holds its earlier values: it may set only
    // FileAIName. The later load without merging then replaces author, name and caption.
    QVERIFY(loadAiProfile(defs, dir.path(file), true, progress).ok);
    QCOMPARE(defs.FileAIName, mergeName);
    QCOMPARE(defs.identity.author, QByteArray("old"));
    QCOMPARE(defs.identity.caption, QByteArray("New AI"));
    QVERIFY(loadAiProfile(defs, dir.path(file), false, progress).ok);
    QCOMPARE(defs.identity.author, author);
    QCOMPARE(defs.identity.name, aiName);
    QCOMPARE(defs.identity.caption, label);
}

void ProfilesReaderTest::oracleOnGeneratedProfiles_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("blanks");    // whether some names hold a blank
    QTest::addColumn<bool>("longNames"); // names of one, two and more words of eight bytes
    QTest::newRow("decimal point") << "C" << true << false;
    QTest::newRow("decimal comma") << "de_DE" << true << false;
    QTest::newRow("no name holds a blank") << "C" << false << false;
    QTest::newRow("names across words") << "C" << false << true;
}

void ProfilesReaderTest::oracleOnGeneratedProfiles()
{
    QFETCH(QString, locale);
    QFETCH(bool, blanks);
    QFETCH(bool, longNames);
    QLocale::setDefault(QLocale(locale));
    const QChar sep = userDecimalSeparator();
    // Includes names that start others, the same name in different cases, a blank inside or at the
    // end, bytes above 0x7F and an empty name. The empty one matches the first Weight key of all,
    // so a line "Weight ArmPw2 5" would give it the digits 25.
    std::vector<QByteArray> names = {"ARM",  "ARMCOM", "ARMCOMX", "armpw",   "ArmPw2", "A",
                                     "CORE", "COR",    "C\xE9L",  "c\xC9l",  "",       "A B",
                                     "1",    "LIMIT",  "X",       "ARMCOM ", "corak",  "CORAK"};
    if (!blanks)
        names = {"ARM", "ARMCOM", "ARMCOMX", "armpw", "ArmPw2", "A",
                 "COR", "CORE",   "corak",   "X",     "1"};
    // Comes last so that it replaces either list above. The names are shorter than, exactly, and
    // longer than one or two words of eight bytes, and several share their first eight bytes.
    if (longNames)
        names = {"ARMSOLAR",
                 "ARMSOLAR2",
                 "armsolarx",
                 "ARMCOMMAND",
                 "ArmCommander",
                 "ARMCOMMANDER1234",
                 "ARMCOMMANDER12345",
                 "CORSOLARPLANTA",
                 "CORSOLARPLANTABIG",
                 "cor\xE9nergie",
                 "CORENERGIE",
                 "CORE",
                 "Z_9",
                 "z_9_LONGER_THAN_EIGHTEEN",
                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"}; // every digit and capital
    // Two generators with constant seeds: drawing guesses takes nothing from the first, so the
    // profiles stay the same however many guesses a round needs.
    std::mt19937 rng(20261218), guesses(7);
    TempProgramDir dir;
    for (int round = 0; round < 150; ++round) {
        const QByteArray text = generatedProfile(rng, names, sep);
        Definitions defs;
        // High maxima keep nearly every generated value uncut, so the loaded units can be compared
        // with the literal results.
        defs.OptionValues[optWeightMax] = 1000000;
        defs.OptionValues[optLimitMax] = 1000000;
        for (const QByteArray &n : names)
            addUnits(defs, {{n, "KBOT", 0, 0}});
        std::vector<float> w, l;
        ProfileLookup(text).find(names, UnitNames(names, upperCaseTable()), &w, &l);
        // Guesses of the order, any of them wrong (a shorter or longer name
        // than the key's, say), change no value.
        UnitNames guessed(names, upperCaseTable());
        // The guesses only say where to look first. The first is a valid group, 0 to groups - 1;
        // each next one runs from -1 to groups - 1, so -1 occurs among them too.
        const int groups = guessed.table.groups();
        guessed.firstGuess = int(guesses() % unsigned(groups));
        for (int g = 0; g < groups; ++g)
            guessed.nextGuess.push_back(int(guesses() % unsigned(groups + 1)) - 1);
        std::vector<float> gw, gl;
        ProfileLookup(text).find(names, guessed, &gw, &gl);
        // Exact equality is meant: a wrong guess may cost time but must not change one bit of a
        // value.
        QCOMPARE(gw, w);
        QCOMPARE(gl, l);
        QVERIFY(dir.writeFile("g.txt", text));
        RecordingProgress progress;
        QVERIFY(loadAiProfile(defs, dir.path("g.txt"), false, progress).ok);
        for (size_t k = 0; k < names.size(); ++k) {
            const float ow = oracleWeight(names[k], text), ol = oracleLimit(names[k], text);
            // Holds four ways to the oracle at once: the look-up of all names, the loaded units,
            // and the two one-name functions. Name k belongs to unit k + 1, as units count from 1.
            if (w[k] != ow || l[k] != ol || defs.Units[k + 1].Weight != std::min(ow, 1e6f) ||
                defs.Units[k + 1].Limit != std::min(ol, 1e6f) ||
                getWeightValue(names[k], text) != ow || getLimitValue(names[k], text) != ol)
                QFAIL(qPrintable(QStringLiteral("round %1, name '%2': %3/%4, oracle %5/%6\n%7")
                                     .arg(round)
                                     .arg(fromCp1252(names[k]))
                                     .arg(double(w[k]))
                                     .arg(double(l[k]))
                                     .arg(double(ow))
                                     .arg(double(ol))
                                     .arg(fromCp1252(text))));
        }
    }
}

// Saves, loads into a fresh catalogue and saves again. Both profile files and both build set texts
// must be equal byte for byte, under a decimal point as well as a decimal comma.
void ProfilesReaderTest::roundTrip()
{
    for (const char *loc : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
        Definitions defs;
        addUnits(defs, {{"ARMCK", "CNSTR", 2.5f, 3},
                        {"CORAK", "KBOT", 0.25f, 7, true, "CORE"},
                        {"ARMFLASH", "TANK", 1, 2, false},
                        {"corsolar", "ENERGY", 9.75f, 12},
                        {"ARMPW", "kbot", 3, 4},
                        {"CORSUB", "SHIP", 10, 50, true, "CORE"}});
        defs.identity.author = "Me";
        defs.identity.caption = "Trip AI";
        TempProgramDir dir;
        RecordingProgress progress;
        // The date is passed in and is the same for both saves; with today's date the two files
        // could differ if midnight fell between them.
        QVERIFY(saveAiProfile(defs, dir.path("trip.txt"), progress, QDate(2001, 2, 3)).ok);
        QFile first(dir.path("trip.txt"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray bytes = first.readAll();
        const QByteArray setBytes = buildSetText(defs);

        Definitions back;
        // The same names in the same order, but with weights and limits of 0 and every unit
        // included, so whatever matches later must have come from the saved files.
        addUnits(back, {{"ARMCK", "CNSTR"},
                        {"CORAK", "KBOT", 0, 0, true, "CORE"},
                        {"ARMFLASH", "TANK"},
                        {"corsolar", "ENERGY"},
                        {"ARMPW", "kbot"},
                        {"CORSUB", "SHIP", 0, 0, true, "CORE"}});
        QVERIFY(loadAiProfile(back, dir.path("trip.txt"), false, progress).ok);
        // The excluded flag is not in the profile's lines: it comes back through the build set
        // saved beside the profile.
        QCOMPARE(back.Units[3].Include, false);
        QCOMPARE(back.Units[3].Weight, 0.0f); // excluded: no lines
        QCOMPARE(back.Units[2].Weight, 0.25f);
        QCOMPARE(back.Units[4].Limit, 12.0f);
        QCOMPARE(back.identity.author, QByteArray("Me"));
        QCOMPARE(back.identity.caption, QByteArray("Trip AI"));
        // The unit of a class without section has no lines either; give it
        // its values back as the user would, then the second save is equal.
        back.Units[3].Weight = 1;
        back.Units[3].Limit = 2;
        back.Units[5].Weight = 3;
        back.Units[5].Limit = 4;
        QVERIFY(saveAiProfile(back, dir.path("again.txt"), progress, QDate(2001, 2, 3)).ok);
        QFile second(dir.path("again.txt"));
        QVERIFY(second.open(QIODevice::ReadOnly));
        QCOMPARE(second.readAll(), bytes);
        QCOMPARE(buildSetText(back), setBytes);
    }
}

void ProfilesReaderTest::prefixNamesDoNotRoundTrip()
{
    // ARMCOM's line comes after ARMCOMX's: reading finds the longer name first.
    Definitions defs;
    addUnits(defs, {{"ARMCOMX", "COMMANDER", 4, 5}, {"ARMCOM", "COMMANDER", 2, 3}});
    TempProgramDir dir;
    RecordingProgress progress;
    QVERIFY(saveAiProfile(defs, dir.path("p.txt"), progress, QDate(2001, 2, 3)).ok);
    QVERIFY(loadAiProfile(defs, dir.path("p.txt"), false, progress).ok);
    // ARMCOM was saved with 2 and 3. Its key matches inside "Weight ARMCOMX 4" first, leaving "X
    // 4" and so the digits 4; its limit becomes 5 in the same way.
    QCOMPARE(defs.Units[2].Weight, 4.0f);
    QCOMPARE(defs.Units[2].Limit, 5.0f);
}

// Merging reads a second parent next to the open profile: the values go to MergeUnits, and the
// open units and identity stay untouched.
void ProfilesReaderTest::mergeMode()
{
    TempProgramDir dir;
    QVERIFY(
        dir.writeFile("other.txt", "Name: Second AI\r\nWeight A 7\r\nplan hard\r\nLimit A 8\r\n"));
    // Would exclude A if it were read, so A still being included below shows that merging passes
    // over the build set.
    QVERIFY(dir.writeFile("other.set", "[A]\r\nSet=Don't Build;\r\n"));
    Definitions defs;
    addUnits(defs, {{"A", "KBOT", 1, 2}, {"B", "TANK", 3, 4, false}});
    defs.identity.name = "Mine";
    const std::vector<UnitRecord> before = defs.Units;
    RecordingProgress progress;
    QVERIFY(loadAiProfile(defs, dir.path("other.txt"), true, progress).ok);
    QVERIFY(sameUnits(defs.Units, before));
    // Both lists have the same length and order, so one index means the same unit in each.
    QCOMPARE(defs.MergeUnits.size(), defs.Units.size());
    QCOMPARE(defs.MergeUnits[1].Weight, 7.0f);
    QCOMPARE(defs.MergeUnits[1].Limit, 8.0f);
    QCOMPARE(defs.MergeUnits[1].Include, true); // the build set is not read
    QCOMPARE(defs.MergeUnits[2].Weight, 0.0f);  // not mentioned: 0, not the first parent's
    QCOMPARE(defs.MergeUnits[2].Limit, 0.0f);
    // Class and Include are carried over from the open units; only weight and limit come from the
    // file that is merged.
    QCOMPARE(defs.MergeUnits[2].TEDClass, QByteArray("TANK"));
    QCOMPARE(defs.MergeUnits[2].Include, false);
    QCOMPARE(defs.FileAIName, QByteArray("Second AI"));
    QCOMPARE(defs.identity.name, QByteArray("Mine"));
}

void ProfilesReaderTest::progressPoints()
{
    TempProgramDir dir;
    // A text without any key: progress depends on the number of units, not on what the file holds.
    QVERIFY(dir.writeFile("p.txt", "x"));
    Definitions defs;
    for (int i = 0; i < 10; ++i)
        addUnits(defs, {{"U" + QByteArray::number(i), "KBOT"}});
    RecordingProgress progress;
    QVERIFY(loadAiProfile(defs, dir.path("p.txt"), false, progress).ok);
    QCOMPARE(progress.statuses, QStringList{QStringLiteral("Processing... 'p.txt'")});
    QCOMPARE(progress.maximum(), 10);
    QCOMPARE(progress.value(), 10);
    QCOMPARE(progress.repaints, 5); // the start, then 20, 50, 90 and 100 percent
    // The reader leaves the progress open after its last step; closing it is up to the caller.
    QVERIFY(!progress.calls.contains(QStringLiteral("close")));
}

void ProfilesReaderTest::progressValues_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<QList<int>>("values"); // after the 0 of the start
    // Of seven units the percentages are 14, 28, 42, 57, 71, 85 and 100, so just the last one is
    // shown.
    QTest::newRow("none at 20, 50 or 90 percent") << 7 << QList<int>{7};
    QTest::newRow("one unit each") << 10 << QList<int>{2, 5, 9, 10};
    QTest::newRow("a hundred") << 100 << QList<int>{20, 50, 90, 100};
    // The percentage is cut, not rounded: 66 of 333 is 19.8 and counts as 19, while 67, 68 and 69
    // are 20.1 to 20.7 and all count as 20. With many units each mark is therefore hit several
    // times in a row.
    QTest::newRow("runs of units")
        << 333 << QList<int>{67, 68, 69, 167, 168, 169, 300, 301, 302, 303, 333};
}

void ProfilesReaderTest::progressValues()
{
    QFETCH(int, units);
    QFETCH(QList<int>, values);
    // Keeps every value set, then passes it on so that the base class still records value and
    // repaints as usual.
    class ValuesProgress : public RecordingProgress {
    public:
        void setValue(int value) override
        {
            values << value;
            RecordingProgress::setValue(value);
        }
        QList<int> values;
    };
    TempProgramDir dir;
    QVERIFY(dir.writeFile("p.txt", "x"));
    Definitions defs;
    for (int i = 0; i < units; ++i)
        addUnits(defs, {{"U" + QByteArray::number(i), "KBOT"}});
    ValuesProgress progress;
    QVERIFY(loadAiProfile(defs, dir.path("p.txt"), false, progress).ok);
    QCOMPARE(progress.values, QList<int>{0} + values);
}

void ProfilesReaderTest::corpusProfiles()
{
    const QString corpus = corpusDir();
    if (corpus.isEmpty())
        QUARNEL_SKIP_WITHOUT_CORPUS("the shared corpus is absent");
    Definitions defs;
    // The trailing slash is put on here, as the program folder is given with its separator.
    defs.ProgramDir = corpus + QLatin1Char('/');
    SilentProgress silent;
    loadCatalogue(defs, silent);
    QVERIFY(defs.unitCount() >= 30);
    for (const char *file : {"DEFAULT.TXT", "Acid.txt"}) {
        const QString path = corpus + QStringLiteral("/ai/") + QLatin1String(file);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // Guards the purpose of this case: these files must go through the handling of lines that
        // end in a bare LF.
        QVERIFY(!text.contains('\r')); // these have Unix line ends
        RecordingProgress progress;
        QVERIFY(loadAiProfile(defs, path, false, progress).ok);
        for (int i = 1; i <= defs.unitCount(); ++i) {
            const UnitRecord &u = defs.Units[i];
            // The oracle knows no maxima, so 10 for weights and 50 for limits, the ones in force
            // here, are applied to its results.
            QCOMPARE(u.Weight, std::min(oracleWeight(u.UnitName, text), 10.0f));
            QCOMPARE(u.Limit, std::min(oracleLimit(u.UnitName, text), 50.0f));
        }
        QCOMPARE(defs.identity.author, QByteArray("N/A"));
        QCOMPARE(defs.FileAIName, baseNameOf(QLatin1String(file)).toLatin1());
    }
    // DEFAULT.TXT read as its lines say.
    const QString path = corpus + QStringLiteral("/ai/DEFAULT.TXT");
    RecordingProgress progress;
    QVERIFY(loadAiProfile(defs, path, false, progress).ok);
    auto unit = [&](const char *name) -> const UnitRecord & {
        for (int i = 1; i <= defs.unitCount(); ++i)
            if (defs.Units[i].UnitName == name)
                return defs.Units[i];
        // Static because the lambda returns a reference, which must outlive the call. A name that
        // is not in the catalogue yields this blank record.
        static UnitRecord none;
        return none;
    };
    QCOMPARE(unit("CORKROG").Weight, 2.0f);
    QCOMPARE(unit("CORKROG").Limit, 2.0f);
    QCOMPARE(unit("ARMPW").Limit, 10.0f);
    QCOMPARE(unit("CORAK").Limit, 10.0f);
    QCOMPARE(unit("ARMCK").Limit, 1.0f); // "Limit ARMCKFUS 1" comes first
    QCOMPARE(defs.identity.caption, QByteArray("DEFAULT AI"));
}

void ProfilesReaderTest::failures_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("missing file") << "missing";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("build set is a folder") << "setfolder";
}

// A load that fails must change nothing: the same Definitions goes through both readers, merging
// or not, and is compared with one snapshot after each.
void ProfilesReaderTest::failures()
{
    QFETCH(QString, what);
    TempProgramDir dir;
    QString path = dir.path("p.txt");
    // The path the error has to name: the profile itself, or the build set when that is what
    // cannot be read.
    QString named = path;
    if (what == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (what == QLatin1String("setfolder")) {
        QVERIFY(dir.writeFile("p.txt", "Weight A 3\r\n"));
        QVERIFY(QDir().mkpath(dir.path("p.set")));
        named = dir.path("p.set");
    }
    Definitions defs;
    exampleCatalogue(defs);
    // An excluded unit makes a reader visible that resets the flags before it knows the build set
    // can be read.
    defs.Units[1].Include = false;
    const Snapshot before = snapshot(defs);
    for (bool tessary : {false, true}) {
        for (bool merge : {false, true}) {
            if (merge && what == QLatin1String("setfolder"))
                continue; // merging reads no build set
            RecordingProgress progress;
            const Result r = tessary ? loadTessaryProfile(defs, path, merge, progress)
                                     : loadAiProfile(defs, path, merge, progress);
            QVERIFY(!r.ok);
            QVERIFY2(r.error.contains(QDir::toNativeSeparators(named)), qPrintable(r.error));
            // A message of the bare path, or one with a few words around it, is too short: at
            // least 17 characters besides the path are asked for.
            QVERIFY2(r.error.size() > named.size() + 16, qPrintable(r.error)); // and a reason
            QVERIFY(sameUnits(defs.Units, before.units));
            QCOMPARE(defs.identity.name, before.name);
            QCOMPARE(defs.identity.author, before.author);
            QCOMPARE(defs.identity.caption, before.label);
            QCOMPARE(defs.FileAIName, before.file);
        }
    }
}

// A plain function rather than a slot, so that it can be run directly or handed to a child
// process.
static void unreadableFileBody()
{
    TempProgramDir dir;
    QVERIFY(dir.writeFile("p.txt", "Weight ARMCK 3\r\n"));
    // Leaves the owner write permission only, so the file exists but opening it for reading fails.
    QFile::setPermissions(dir.path("p.txt"), QFile::WriteOwner);
    Definitions defs;
    exampleCatalogue(defs);
    RecordingProgress progress;
    const Result r = loadAiProfile(defs, dir.path("p.txt"), false, progress);
    QVERIFY(!r.ok);
    QVERIFY(r.error.contains(QStringLiteral("p.txt")));
    // The example catalogue's own weight, not the 3 in the file.
    QCOMPARE(defs.Units[1].Weight, 2.5f);
}

void ProfilesReaderTest::unreadableFile()
{
    if (geteuid() != 0) {
        unreadableFileBody();
        return;
    }
    // Root reads unreadable files: the case runs as nobody.
    const ChildRun run = runAsNobody(unreadableFileBody);
    if (!run.started)
        QUARNEL_SKIP_OUTSIDE_CI(qPrintable(run.why));
    // The checks ran in the child process, so its exit code is what tells this one how they went.
    QCOMPARE(run.exitCode, 0);
}

// The text comes from an open device, and the path beside it needs no file behind it: the folder
// does not exist, yet the load succeeds. The path is still used to name the source in errors.
void ProfilesReaderTest::fromDevice()
{
    QBuffer buffer;
    buffer.setData("Name: Buf AI\r\nWeight ARMCK 4\r\n");
    Definitions defs;
    exampleCatalogue(defs);
    RecordingProgress progress;
    QVERIFY(loadAiProfile(defs, buffer, QStringLiteral("/nowhere/b.txt"), false, progress).ok);
    QCOMPARE(defs.Units[1].Weight, 4.0f);
    QCOMPARE(defs.identity.caption, QByteArray("Buf AI"));
    FailingDevice broken(0);
    QVERIFY(broken.open(QIODevice::ReadOnly));
    const Result r = loadAiProfile(defs, broken, QStringLiteral("/nowhere/c.txt"), false, progress);
    QVERIFY(!r.ok);
    QVERIFY(r.error.contains(QDir::toNativeSeparators(QStringLiteral("/nowhere/c.txt"))));
    // Still the 4 of the load before: a device that fails while being read changes no unit.
    QCOMPARE(defs.Units[1].Weight, 4.0f);
}

void ProfilesReaderTest::tessary_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected"); // weight/limit of ARMCOM, armpw, CORAK
    QTest::newRow("sections in any case with ;")
        << QByteArray("[armcom;]\r\nWeight=2.5\r\nLimit=3\r\n[ARMPW;]\nweight = 4 \nLIMIT=1\n")
        << "C"
        << "2.5/3 4/1 0/0";
    QTest::newRow("section without ; is not found")
        << QByteArray("[ARMCOM]\r\nWeight=2\r\nLimit=3\r\n") << "C"
        << "0/0 0/0 0/0";
    // Only the maxima are applied, 10 and 50 here: 11 and 51 are cut, while -1 and -2 stay.
    QTest::newRow("clamped")
        << QByteArray("[ARMCOM;]\r\nWeight=11\r\nLimit=51\r\n[CORAK;]\r\nWeight=-1\r\nLimit=-2\r\n")
        << "C"
        << "10/50 0/0 -1/-2";
    // There is no fallback to digits in this format: "12abc" is 0 here, where the AI text reader
    // makes it 12.
    QTest::newRow("no number counts as 0")
        << QByteArray("[ARMCOM;]\r\nWeight=12abc\r\nLimit=1.5x\r\n[ARMPW;]\r\nWeight=\r\n") << "C"
        << "0/0 0/0 0/0";
    QTest::newRow("decimal comma")
        << QByteArray("[ARMCOM;]\r\nWeight=2,5\r\nLimit=3\r\n[ARMPW;]\r\nWeight=2.5\r\n") << "de_DE"
        << "2.5/3 2.5/0 0/0";
    QTest::newRow("either mark under C")
        << QByteArray("[ARMCOM;]\r\nWeight=0,5\r\nLimit=1,5.5\r\n[CORAK;]\r\nWeight=.5\r\n") << "C"
        << "0.5/0 0/0 0.5/0";
    // The second section is ignored as a whole. Its Limit=3 does not fill the gap in the first, so
    // the limit is 0.
    QTest::newRow("first section of a name wins")
        << QByteArray("[ARMCOM;]\r\nWeight=1\r\n[armcom;]\r\nWeight=2\r\nLimit=3\r\n") << "C"
        << "1/0 0/0 0/0";
}

void ProfilesReaderTest::tessary()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QLocale::setDefault(QLocale(locale));
    TempProgramDir dir;
    QVERIFY(dir.writeFile("t.tsy", text));
    Definitions defs;
    // All units start at 5 and 5, so a 0 in the results was written by the load: a unit without a
    // section is reset, not skipped.
    addUnits(defs,
             {{"ARMCOM", "COMMANDER", 5, 5}, {"armpw", "KBOT", 5, 5}, {"CORAK", "KBOT", 5, 5}});
    RecordingProgress progress;
    QVERIFY(loadTessaryProfile(defs, dir.path("t.tsy"), false, progress).ok);
    QStringList got;
    for (int i = 1; i <= 3; ++i)
        got << fromCp1252(numberText(defs.Units[i].Weight, QLatin1Char('.')) + '/' +
                          numberText(defs.Units[i].Limit, QLatin1Char('.')));
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
}

void ProfilesReaderTest::tessaryHeaderAndMerge()
{
    TempProgramDir dir;
    // Header fields here run on to the next "//", even past a line break, which is dropped without
    // leaving a blank: "Two\nLines AI" becomes "TwoLines AI", and the author "SomeOne".
    QVERIFY(dir.writeFile("t.tsy", "// Auth: Some\r\nOne //\r\n// Name: Two\nLines AI //\r\n"
                                   "[ARMCOM;]\r\nWeight=2\r\nLimit=3\r\n"));
    QVERIFY(dir.writeFile("t.set", "[ARMPW]\r\nSet=don't build;\r\n"));
    Definitions defs;
    addUnits(defs, {{"ARMCOM", "COMMANDER", 5, 5}, {"ARMPW", "KBOT", 5, 5}});
    RecordingProgress progress;
    // Merging runs first, while ARMPW is still included, to show that it leaves the build set
    // unread. The second load, without merging, then reads t.set and excludes ARMPW.
    QVERIFY(loadTessaryProfile(defs, dir.path("t.tsy"), true, progress).ok);
    QCOMPARE(defs.FileAIName, QByteArray("TwoLines AI"));
    QCOMPARE(defs.MergeUnits[1].Weight, 2.0f);
    QCOMPARE(defs.MergeUnits[2].Weight, 0.0f);
    QCOMPARE(defs.Units[2].Include, true);
    QVERIFY(loadTessaryProfile(defs, dir.path("t.tsy"), false, progress).ok);
    QCOMPARE(defs.identity.author, QByteArray("SomeOne"));
    QCOMPARE(defs.identity.name, QByteArray("TwoLines"));
    QCOMPARE(defs.identity.caption, QByteArray("TwoLines AI"));
    QCOMPARE(defs.Units[1].Limit, 3.0f);
    QCOMPARE(defs.Units[1].Include, true);
    QCOMPARE(defs.Units[2].Include, false);
}

void ProfilesReaderTest::openingReadsBuildSetAsLoadBuildSet()
{
    // Opening shares its name table with the build set only when trimming
    // changes no name; both ways answer as loadBuildSet does, and both as
    // the unit-by-unit literal look-up of the same text.
    std::mt19937 rng(11);
    // " CORAK" and "B " match a unit only once trimmed, "armpw" and "b" test case, and "X" belongs
    // to no unit. Twelve sections drawn from six always repeat at least one, so which of them wins
    // is tested too.
    static const char *const sections[] = {"ARMPW", "armpw", " CORAK", "B ", "b", "X"};
    static const char *const sets[] = {"Build;", "Don't Build;", " don't build; ", ""};
    // Trimming changes nothing in the first list, but in the second it alters " B " and "corak\r",
    // so each way of building the name table gets its turn.
    const std::vector<std::vector<QByteArray>> catalogues = {{"ARMPW", "armpw", "CORAK", "B"},
                                                             {"ARMPW", " B ", "corak\r", "b"}};
    for (int round = 0; round < 40; ++round) {
        QByteArray set;
        for (int l = 0; l < 12; ++l)
            set += QByteArray("[") + sections[rng() % 6] + "]\r\nSet=" + sets[rng() % 4] + "\r\n";
        for (const auto &names : catalogues) {
            TempProgramDir dir;
            QVERIFY(dir.writeFile("p.txt", "WEIGHT ARMPW 1\r\n"));
            QVERIFY(dir.writeFile("p.set", set));
            // Two equal catalogues, each with all units included: one is opened with the profile,
            // the other only gets the build set, so the flags can be compared unit by unit.
            Definitions opened, loaded;
            for (const QByteArray &name : names) {
                addUnits(opened, {{name, "KBOT", 0, 0, true}});
                addUnits(loaded, {{name, "KBOT", 0, 0, true}});
            }
            RecordingProgress progress;
            QVERIFY(loadAiProfile(opened, dir.path("p.txt"), false, progress).ok);
            QVERIFY(loadBuildSet(loaded, dir.path("p.txt")).ok);
            // This list has one entry per unit and starts at 0, hence the i - 1 below.
            const std::vector<char> literal = literalBuildSetIncludes(loaded, set);
            for (int i = 1; i <= loaded.unitCount(); ++i) {
                QCOMPARE(opened.Units[i].Include, loaded.Units[i].Include);
                QCOMPARE(loaded.Units[i].Include, bool(literal[size_t(i - 1)]));
            }
        }
    }
}

void ProfilesReaderTest::decimalCommaCLibrary()
{
    // QCoreApplication takes the C library's locale from the environment;
    // under a decimal comma locale its number conversions must not be used.
    const char *found = nullptr;
    // setlocale returns null for a locale that is not installed, so the loop stops at the first
    // name that works and leaves that locale in force.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        if ((found = std::setlocale(LC_NUMERIC, name)))
            break;
    if (!found)
        QUARNEL_SKIP_OUTSIDE_CI("no decimal comma locale installed (tools/bootstrap.sh makes one)");
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TempProgramDir dir;
    QVERIFY(dir.writeFile("p.txt", "Weight ARMCOM 0,123456789012345678\r\nLimit ARMCOM 2,5\r\n"));
    QVERIFY(dir.writeFile("t.tsy", "[ARMCOM;]\r\nWeight=2,5\r\nLimit=0,25\r\n"));
    Definitions defs;
    addUnits(defs, {{"ARMCOM", "COMMANDER", 5, 5}});
    RecordingProgress progress;
    // The results are kept and checked later. A check that fails leaves the function at once,
    // which here would skip the line that puts the C locale back.
    const bool aiOk = loadAiProfile(defs, dir.path("p.txt"), false, progress).ok;
    // Copied now because the second load overwrites the same unit.
    const float weight = defs.Units[1].Weight, limit = defs.Units[1].Limit;
    const bool tsyOk = loadTessaryProfile(defs, dir.path("t.tsy"), false, progress).ok;
    std::setlocale(LC_NUMERIC, "C");
    QVERIFY(aiOk && tsyOk);
    // More digits than a float or a double can hold, so the value read must round to the same
    // float as the literal does.
    QCOMPARE(weight, 0.123456789012345678f);
    QCOMPARE(limit, 2.5f);
    QCOMPARE(defs.Units[1].Weight, 2.5f);
    QCOMPARE(defs.Units[1].Limit, 0.25f);
}

void ProfilesReaderTest::valuesAfterTabsConvert()
{
    // Community profiles put a tab before the value and some write ",";
    // convert reads them as the game does and writes "." under any locale.
    TempProgramDir dir;
    QVERIFY(dir.writeFile("Units/a.fbi", fbiText({"X", "Ex", "ARM", "KBOT", ""})));
    QVERIFY(dir.writeFile("Units/b.fbi", fbiText({"ARMSOLAR", "Solar", "ARM", "ENERGY", ""})));
    QVERIFY(dir.writeFile("Units/c.fbi", fbiText({"Y", "Why", "ARM", "KBOT", ""})));
    QVERIFY(dir.writeFile("in.txt", "Weight X\t.5\r\nWeight ARMSOLAR\t2.25\r\nWeight Y 0,9 \r\n"
                                    "Limit X\t 30\r\nLimit ARMSOLAR\t1,5x\r\n"));
    const char *cLibrary = nullptr;
    // Tries the names only to learn which one is installed. A successful try changes the locale,
    // so it is set back to "C" before the first run.
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8"})
        if (!cLibrary && std::setlocale(LC_NUMERIC, name))
            cLibrary = name;
    std::setlocale(LC_NUMERIC, "C");
    QMap<QString, QByteArray> written;
    for (const char *loc : {"C", "de_DE"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
        // The C library's locale is switched for the comma run alone, and only if one was found;
        // otherwise that run changes just Qt's default locale.
        if (loc[0] == 'd' && cLibrary)
            std::setlocale(LC_NUMERIC, cLibrary);
        QString out, err;
        QTextStream o(&out), e(&err);
        const QString target = dir.path(QStringLiteral("out-%1.txt").arg(QString::fromLatin1(loc)));
        const int code = runCli({"quarnel-cli", "convert", "--data-dir", dir.programDir(), "--date",
                                 "01-02-2003", dir.path("in.txt"), target},
                                o, e);
        // Put back before any check, as a failing one would leave the function with the comma
        // locale still set.
        std::setlocale(LC_NUMERIC, "C");
        QVERIFY2(code == 0, qPrintable(err));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        written[QString::fromLatin1(loc)] = f.readAll();
    }
    const QByteArray text = written.value("C");
    // The file's ".5" is written with a leading zero, and the tab before the value becomes a
    // single blank.
    QVERIFY2(text.contains("\r\nWeight X 0.5\r\n"), text.constData());
    QVERIFY(text.contains("\r\nWeight Armsolar 2.25\r\n"));
    QVERIFY(text.contains("\r\nWeight Y 0.9\r\n"));
    QVERIFY(text.contains("\r\nLimit X 30\r\n"));
    QVERIFY(text.contains("\r\nLimit Armsolar 15\r\n")); // no number: its digits
    // Both runs must write the same bytes, so the user's locale has no part in what ends up in the
    // file.
    QCOMPARE(written.value("de_DE"), text);
    // Skips only at the very end: without the locale the checks above have still run, and only the
    // switch of the C library is reported as not covered.
    if (!cLibrary)
        QUARNEL_SKIP_OUTSIDE_CI("no de_DE.UTF-8 C library locale (tools/bootstrap.sh makes one)");
}

QTEST_GUILESS_MAIN(ProfilesReaderTest)
#include "profiles_reader_test.moc"
