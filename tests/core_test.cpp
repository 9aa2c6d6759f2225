/*
 * Checks the core helpers without a window: text and number rules, case-blind file look-up,
 * category membership, fresh tables, stored settings and the questions object that declines
 * everything. Most tests are table-driven: a _data function fills rows of input and expected
 * result, and its partner fetches one row and compares it with what the core function returns. Two
 * tests take their expectation from elsewhere instead, number texts from printf and folder
 * listings from QDir. File tests build their own temporary folder. The default locale and the
 * settings path belong to the whole process, so the tests that change them do so in their own
 * bodies.
 */
#include "TestSupport.h"

#include "core/Categories.h"
#include "core/Definitions.h"
#include "core/FolderLookup.h"
#include "core/Numbers.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"
#include "core/TextRules.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// QtTest calls these slots by name and pairs each foo_data with foo, which then runs once per row.
// A slot often has the same name as the function it tests and hides it, hence the leading :: in
// such calls.
class CoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nullQuestionsDeclineEverything();
    void properCase_data();
    void properCase();
    void upperLowerCp1252();
    void cp1252RoundTrip();
    void numberText_data();
    void numberText();
    void numberTextDecimalComma();
    void numberTextAsPrintf();
    void parseUserNumber_data();
    void parseUserNumber();
    void rounding();
    void hundredths_data();
    void hundredths();
    void fileNameOrder();
    void wildcard_data();
    void wildcard();
    void stripAtNulCuts();
    void trims_data();
    void trims();
    void folderLookup_data();
    void folderLookup();
    void folderListingAsQDir();
    void categories_data();
    void categories();
    void freshTables();
    void mainSides();
    void settingsDefaultsAndFallbacks();
};

void CoreTest::properCase_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("words") << QByteArray("ARM commander") << QByteArray("Arm Commander");
    QTest::newRow("after tab and newline") << QByteArray("a\tb\nc\rd") << QByteArray("A\tB\nC\rD");
    // The length is given because the array would otherwise end at the NUL. A NUL starts a new
    // word just as a blank does.
    QTest::newRow("after NUL") << QByteArray("x\0y", 3) << QByteArray("X\0Y", 3);
    QTest::newRow("punctuation is no word break")
        << QByteArray("BIG-BERTHA (x)") << QByteArray("Big-bertha (x)");
    QTest::newRow("digits stay") << QByteArray("3RD unit") << QByteArray("3rd Unit");
    // Bytes beyond ASCII have case as well: 0xC9 is already a capital and stays, and 0x9A, first
    // in its word, becomes 0x8A.
    QTest::newRow("cp1252 letters") << QByteArray("\xC9LAN \x9Avu") << QByteArray("\xC9lan \x8Avu");
    // 0xD7 has no case but still takes the first place in the word, so the X after it is lowered.
    QTest::newRow("multiply sign is no letter") << QByteArray("\xD7X") << QByteArray("\xD7x");
}

void CoreTest::properCase()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    QCOMPARE(::properCase(in), out);
}

void CoreTest::upperLowerCp1252()
{
    // Subtracting 0x20 is not enough here: 0xE9 does go to 0xC9, but 0xFF goes to 0x9F and 0x9C to
    // 0x8C, while the division sign 0xF7 must not become 0xD7.
    QCOMPARE(upperCase("abc\xE9\xFF\x9C\xF7"), QByteArray("ABC\xC9\x9F\x8C\xF7"));
    QCOMPARE(lowerCase("ABC\xC9\x9F\x8C\xD7"), QByteArray("abc\xE9\xFF\x9C\xD7"));
}

void CoreTest::cp1252RoundTrip()
{
    // Each byte from 1 to 255 has to survive the way to Unicode and back, including the five that
    // code page 1252 leaves undefined, such as 0x81.
    QByteArray all;
    for (int c = 1; c < 256; ++c)
        all.append(char(c));
    QCOMPARE(toCp1252(fromCp1252(all)), all);
    // 0x80 tells the code page from Latin-1, which would give the control character U+0080 and not
    // the euro sign.
    QCOMPARE(fromCp1252("\x80"), QString(QChar(0x20AC)));
    QCOMPARE(toCp1252(QString::fromUtf8("a\xE2\x98\x83z")), QByteArray("a?z")); // snowman
}

void CoreTest::numberText_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("zero") << 0.0f << QByteArray("0");
    QTest::newRow("whole") << 10.0f << QByteArray("10");
    QTest::newRow("fraction") << 12.5f << QByteArray("12.5");
    QTest::newRow("below one") << 0.25f << QByteArray("0.25");
    QTest::newRow("negative") << -3.75f << QByteArray("-3.75");
    QTest::newRow("tiny") << 0.00001f << QByteArray("0.00001");
    // The nearest float is 123456792. Seven significant digits are kept and the rest filled with
    // zeros, which gives 123456800.
    QTest::newRow("large") << 123456789.0f << QByteArray("123456800");
    QTest::newRow("seven digits") << 1.1f << QByteArray("1.1");
    QTest::newRow("two decimals") << 3.14f << QByteArray("3.14");
    // The product is about 0.30000001 as a float; at seven digits the noise is gone and the
    // trailing zeros are dropped.
    QTest::newRow("float noise cut") << 0.1f * 3 << QByteArray("0.3");
    QTest::newRow("hundredth steps") << 9.99f << QByteArray("9.99");
}

void CoreTest::numberText()
{
    QFETCH(float, value);
    QFETCH(QByteArray, text);
    QCOMPARE(::numberText(value, QChar('.')), text);
}

void CoreTest::numberTextDecimalComma()
{
    // The default locale is process-wide, so the old one is kept here and put back at the end.
    // Called without a separator, both functions follow this default.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QCOMPARE(::numberText(12.5f), QByteArray("12,5"));
    double v = 0;
    QVERIFY(::parseUserNumber("3,25", &v));
    QCOMPARE(v, 3.25);
    // With a decimal comma the point makes the text invalid; it is not skipped as a grouping mark,
    // which would give 325.
    QVERIFY(!::parseUserNumber("3.25", &v));
    QLocale::setDefault(saved);
}

namespace {

// The text as "%.6e" gives the seven digits, laid out without an exponent.
QByteArray printfNumberText(float value, char separator)
{
    const double v = double(value);
    // -0.0 equals 0.0 too, so both zeros give "0" without a sign.
    if (v == 0.0)
        return "0";
    char buf[64];
    // Taking the absolute value keeps the layout fixed: one digit at 0, the point at 1, six digits
    // from 2, then the exponent. The sign is put back at the end.
    std::snprintf(buf, sizeof buf, "%.6e", std::fabs(v));
    QByteArray digits = QByteArray(1, buf[0]) + QByteArray(buf + 2, 6);
    // Counts the digits before the point, which is the exponent plus one. 12.5 prints as
    // 1.250000e+01, so pointAt is 2 and the digits 125 split into 12 and 5.
    const int pointAt = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    // At least one digit stays, so the text cannot end up empty.
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);
    QByteArray whole, fraction;
    // Below one, the zeros after the point come from the negative count: 0.00001 has exponent -5
    // and pointAt -4, so four zeros go before the digit 1.
    if (pointAt <= 0) {
        whole = "0";
        fraction = QByteArray(-pointAt, '0') + digits;
    } else if (pointAt >= digits.size()) {
        // When the digits end before the point, zeros fill the gap: 1234568 with pointAt 9 gets
        // two and becomes 123456800. With equal lengths none is added.
        whole = digits + QByteArray(pointAt - digits.size(), '0');
    } else {
        whole = digits.left(pointAt);
        fraction = digits.mid(pointAt);
    }
    // The separator appears only with a fraction, so a whole number ends without one.
    return (v < 0 ? "-" : "") + whole + (fraction.isEmpty() ? "" : separator + fraction);
}

} // namespace

void CoreTest::numberTextAsPrintf()
{
    // Every slider step of a Weight and a Limit, halves at the seventh
    // digit, the edges of each power of ten, and floats of every magnitude.
    std::vector<float> values;
    // Covers 0.00 to 1000.00 in hundredths and the whole numbers up to 100000.
    for (int p = 0; p <= 100000; ++p) {
        values.push_back(float(double(p) / 100.0));
        values.push_back(float(p));
    }
    // 1000000.5 and its followers are exact as floats and have eight digits, so cutting to seven
    // is a true tie. These values show whether ties are broken as printf breaks them.
    for (int i = 0; i < 2000; ++i)
        values.push_back(float(1000000 + i) + 0.5f);
    for (float ten = 1e-6f; ten < 1e9f; ten *= 10.0f)
        for (float v = ten, i = 0; i < 50; ++i) {
            // Walks up through fifty neighbouring floats from the power of ten; 2 * ten below only
            // gives nextafter its direction.
            values.push_back(v);
            values.push_back(std::nextafter(ten, 0.0f) - i * std::numeric_limits<float>::epsilon());
            v = std::nextafter(v, 2 * ten);
        }
    // A fixed seed gives the same bit patterns on each run, so a failure can be repeated. The
    // unsigned multiplication wraps by definition.
    std::uint32_t bits = 12345;
    for (int i = 0; i < 100000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // Random bits can also form infinities and NaNs, which have no digits to compare.
        if (std::isfinite(v))
            values.push_back(v);
    }
    // QFAIL leaves the test at the first mismatch. Nine significant digits in its message are
    // enough to identify the float exactly.
    for (const float v : values)
        for (const char separator : {'.', ','})
            if (::numberText(v, QChar(separator)) != printfNumberText(v, separator))
                QFAIL(qPrintable(QStringLiteral("%1: %2, not %3")
                                     .arg(double(v), 0, 'g', 9)
                                     .arg(QString::fromLatin1(::numberText(v, QChar(separator))),
                                          QString::fromLatin1(printfNumberText(v, separator)))));
}

void CoreTest::hundredths_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<float>("expected");
    // 0.625 is exact in binary, so this is a real tie: half-up gives 0.63 where half-to-even would
    // give 0.62.
    QTest::newRow("true half goes up") << 0.625f << 0.63f;
    QTest::newRow("eighth goes up") << 0.125f << 0.13f;
    // The decision rests on the float's true value. Multiplying by 100 in float arithmetic would
    // round to exactly 267.5 and wrongly lead to 2.68.
    QTest::newRow("below a half") << 2.675f << 2.67f; // 2.67499995 as a float
    QTest::newRow("no digit left") << 0.004f << 0.0f;
    QTest::newRow("up to a whole") << 9.996f << 10.0f;
    QTest::newRow("kept") << 3.5f << 3.5f;
}

void CoreTest::hundredths()
{
    QFETCH(float, value);
    QFETCH(float, expected);
    // QCOMPARE accepts floats that differ by about one part in 100000, far less than a hundredth
    // for the values used here. An expected 0 must be met exactly.
    QCOMPARE(::hundredths(value), expected);
}

void CoreTest::parseUserNumber_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("int") << QByteArray("42") << true << 42.0;
    QTest::newRow("signed") << QByteArray("-7.5") << true << -7.5;
    QTest::newRow("plus") << QByteArray("+3") << true << 3.0;
    // Digits may be missing before the separator but not after it, as the next row shows.
    QTest::newRow("leading separator") << QByteArray(".5") << true << 0.5;
    QTest::newRow("trailing separator") << QByteArray("5.") << false << 0.0;
    // Only sign, digits and separator count as a number; exponents, blanks and words are refused
    // even where a C parser would take them. The 0.0 in refused rows is a filler that is not
    // compared.
    QTest::newRow("exponent") << QByteArray("1e3") << false << 0.0;
    QTest::newRow("empty") << QByteArray("") << false << 0.0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0.0;
    QTest::newRow("blank") << QByteArray(" 3") << false << 0.0;
    QTest::newRow("inf") << QByteArray("inf") << false << 0.0;
}

void CoreTest::parseUserNumber()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    // No valid row expects -1, so a call that reports success without storing a value fails the
    // comparison.
    double got = -1;
    QCOMPARE(::parseUserNumber(text, &got, QChar('.')), valid);
    if (valid)
        QCOMPARE(got, value);
}

void CoreTest::rounding()
{
    // Ties go to the even neighbour, so 2.5 falls to 2 while 3.5 rises to 4.
    QCOMPARE(roundHalfEven(2.5), 2.0);
    QCOMPARE(roundHalfEven(3.5), 4.0);
    QCOMPARE(roundHalfEven(-2.5), -2.0);
    // Rounds down and not towards zero; plain truncation would give 0 here.
    QCOMPARE(intPart(-0.5), -1.0);
    QCOMPARE(intPart(7.9), 7.0);
}

void CoreTest::fileNameOrder()
{
    // Letters compare as capitals: "_" (0x5F) comes after "Z" (0x5A) but before "a" (0x61), so
    // folding to small letters would put _x.fbi first. Names alike but for case fall back to their
    // bytes, capitals first. std::sort is not stable, so fileNameLess itself must settle such
    // pairs.
    QList<QByteArray> names = {"b.fbi", "ARMCOM.FBI", "armcom.fbi", "Armcsa.fbi", "_x.fbi"};
    std::sort(names.begin(), names.end(), fileNameLess);
    const QList<QByteArray> want = {"ARMCOM.FBI", "armcom.fbi", "Armcsa.fbi", "b.fbi", "_x.fbi"};
    QCOMPARE(names, want);
}

void CoreTest::wildcard_data()
{
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("match");
    QTest::newRow("fbi") << QByteArray("*.fbi") << QByteArray("ARMCOM.FBI") << true;
    // "?" stands for exactly one character, so GP3 fits and gp33 does not; case is ignored.
    QTest::newRow("gp?") << QByteArray("*.gp?") << QByteArray("rev31.GP3") << true;
    QTest::newRow("gp? too long") << QByteArray("*.gp?") << QByteArray("rev31.gp33") << false;
    QTest::newRow("other ext") << QByteArray("*.fbi") << QByteArray("a.fbx") << false;
    // "*" may match nothing at all.
    QTest::newRow("bare ext") << QByteArray("*.fbi") << QByteArray(".fbi") << true;
}

void CoreTest::wildcard()
{
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, name);
    QFETCH(bool, match);
    QCOMPARE(wildcardMatch(pattern, name), match);
}

void CoreTest::stripAtNulCuts()
{
    QCOMPARE(stripAtNul(QByteArray("abc\0def", 7)), QByteArray("abc"));
    QCOMPARE(stripAtNul(QByteArray("abc  ")), QByteArray("abc"));
    // A NUL ends the text and the blank before it stays. Trailing blanks are dropped only when
    // there is no NUL, as in the line above.
    QCOMPARE(stripAtNul(QByteArray("ab \0", 4)), QByteArray("ab "));
    QCOMPARE(stripAtNul(QStringLiteral("C:\\TA   ")), QStringLiteral("C:\\TA"));
}

void CoreTest::trims_data()
{
    // The two trims differ on tabs and on CRs at the end only.
    QTest::addColumn<QByteArray>("text");
    // The result expected from trimBlanks; the ini column holds the one from trimIniBlanks.
    QTest::addColumn<QByteArray>("blanks");
    QTest::addColumn<QByteArray>("ini");
    QTest::newRow("plain") << QByteArray("a b") << QByteArray("a b") << QByteArray("a b");
    QTest::newRow("blanks") << QByteArray("  a b  ") << QByteArray("a b") << QByteArray("a b");
    QTest::newRow("only blanks") << QByteArray("   ") << QByteArray() << QByteArray();
    QTest::newRow("tabs") << QByteArray("\t a\t") << QByteArray("\t a\t") << QByteArray("a");
    QTest::newRow("final CR") << QByteArray(" a\r") << QByteArray("a\r") << QByteArray("a");
    // trimIniBlanks takes blanks, tabs and CRs off the end in whatever order they come, while
    // trimBlanks stops at the last CR.
    QTest::newRow("CRs among blanks at the end")
        << QByteArray("a \r\t\r ") << QByteArray("a \r\t\r") << QByteArray("a");
    // At the start a CR is not removed, and it also shields the blank behind it.
    QTest::newRow("CR at the start stays")
        << QByteArray("\r a") << QByteArray("\r a") << QByteArray("\r a");
    QTest::newRow("line feed stays")
        << QByteArray("a\n ") << QByteArray("a\n") << QByteArray("a\n");
    // The literal is split because "a" is a hex digit and would otherwise be read as part of the
    // escape \xA0.
    QTest::newRow("no-break space stays") << QByteArray("\xA0"
                                                        "a")
                                          << QByteArray("\xA0"
                                                        "a")
                                          << QByteArray("\xA0"
                                                        "a");
}

void CoreTest::trims()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, blanks);
    QFETCH(QByteArray, ini);
    QCOMPARE(trimBlanks(text), blanks);
    // Checks the QString version with the same rows. There 0xA0 becomes U+00A0, which
    // QString::trimmed() would remove, so the no-break space row guards against using it.
    QCOMPARE(trimBlanks(fromCp1252(text)), fromCp1252(blanks));
    QCOMPARE(trimIniBlanks(text), ini);
}

void CoreTest::folderLookup_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");     // CaseBlindFolder::existing
    QTest::addColumn<QString>("foundOnce"); // findIgnoringCase
    // Enum values travel through the table as ints and are cast back in folderLookup.
    const int files = int(FolderEntries::Files), any = int(FolderEntries::Any);
    const int codePage = int(NameCase::CodePage), both = int(NameCase::CodePageOrUnicode),
              unicode = int(NameCase::Unicode);
    // These rows must hold under all three case rules; the rule's number in the row name keeps the
    // names distinct.
    for (int rule : {codePage, both, unicode}) {
        const QByteArray r = QByteArray::number(rule);
        // Of names alike but for case the first in name order; the one-off
        // look-up takes the name as written first.
        QTest::newRow("first in name order " + r) << files << rule << "armcom.PCX"
                                                  << "ARMCOM.PCX"
                                                  << "ARMCOM.PCX";
        QTest::newRow("as written first " + r) << files << rule << "armcom.pcx"
                                               << "ARMCOM.PCX"
                                               << "armcom.pcx";
        // The folder does hold an x.txt, so a look-up that dropped the "../" would find it and
        // fail this row.
        QTest::newRow("folder part " + r) << any << rule << "../x.txt"
                                          << ""
                                          << "";
        QTest::newRow("backslash " + r) << any << rule << "Sub\\x"
                                        << ""
                                        << "";
        QTest::newRow("empty " + r) << any << rule << ""
                                    << ""
                                    << "";
        // A folder blocks a name; it is no file.
        QTest::newRow("folder as file " + r) << files << rule << "SUB"
                                             << ""
                                             << "";
        // The result has the spelling found on disk, "Sub", not the one asked for.
        QTest::newRow("folder as entry " + r) << any << rule << "SUB"
                                              << "Sub"
                                              << "Sub";
        QTest::newRow("code-page letters " + r)
            << files << rule << QString::fromUtf8("\u00c9t\u00c9.TXT")
            << QString::fromUtf8("\u00e9t\u00e9.txt") << QString::fromUtf8("\u00e9t\u00e9.txt");
    }
    // Beyond the code page: read as "?" ...
    QTest::newRow("beyond the code page as ?")
        << files << codePage << "X?.FBI" << QString::fromUtf8("x\u4e00.fbi")
        << QString::fromUtf8("x\u4e00.fbi");
    // The middle rule is not simply the other two together. It refuses the "?" match that the code
    // page alone accepts, and further down it refuses the micro sign match that Unicode alone
    // accepts.
    QTest::newRow("beyond the code page as ?, kept apart") << files << both << "X?.FBI"
                                                           << ""
                                                           << "";
    QTest::newRow("beyond the code page as ?, folded") << files << unicode << "X?.FBI"
                                                       << ""
                                                       << "";
    // ... or by Unicode's case.
    for (int rule : {codePage, both, unicode})
        QTest::newRow("beyond the code page, other case " + QByteArray::number(rule))
            << files << rule << QString::fromUtf8("X\u4e00.FBI") << QString::fromUtf8("x\u4e00.fbi")
            << QString::fromUtf8("x\u4e00.fbi");
    // Micro sign and Greek capital mu are one only under Unicode's folding.
    QTest::newRow("micro sign, code page")
        << files << codePage << QString::fromUtf8("\u039c.TXT") << ""
        << "";
    QTest::newRow("micro sign, code page or Unicode")
        << files << both << QString::fromUtf8("\u039c.TXT") << ""
        << "";
    QTest::newRow("micro sign, Unicode")
        << files << unicode << QString::fromUtf8("\u039c.TXT") << QString::fromUtf8("\u00b5.txt")
        << QString::fromUtf8("\u00b5.txt");
}

void CoreTest::folderLookup()
{
    QFETCH(int, entries);
    QFETCH(int, rule);
    QFETCH(QString, name);
    QFETCH(QString, found);
    QFETCH(QString, foundOnce);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Sub")));
    // armcom.pcx and ARMCOM.PCX must be two files, so the temporary folder has to be on a
    // case-sensitive file system.
    for (const QString &file :
         {QStringLiteral("armcom.pcx"), QStringLiteral("ARMCOM.PCX"), QStringLiteral("x.txt"),
          QString::fromUtf8("\u00e9t\u00e9.txt"), QString::fromUtf8("x\u4e00.fbi"),
          QString::fromUtf8("\u00b5.txt")}) {
        QFile f(QDir(dir.path()).filePath(file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const CaseBlindFolder folder(dir.path(), FolderEntries(entries), NameCase(rule));
    QCOMPARE(folder.existing(name), found);
    // With nothing found the path must be empty and not the path of the folder itself.
    QCOMPARE(caseBlindPath(dir.path(), folder, name),
             found.isEmpty() ? QString() : QDir(dir.path()).filePath(found));
    QCOMPARE(findIgnoringCase(dir.path(), name, FolderEntries(entries), NameCase(rule)), foundOnce);
}

void CoreTest::folderListingAsQDir()
{
    // Every kind of entry a folder can hold, listed as QDir lists it.
    QTemporaryDir dir;
    // Kept as bytes in the file system's encoding, so that the system calls below can append names
    // that a QString could not carry.
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Sub")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral(".hiddenSub")));
    for (const char *file : {"a.pcx", "A.PCX", ".hidden.pcx", "b", "\xc3\xa9t\xc3\xa9.pcx"}) {
        QFile f(QFile::decodeName(root + file));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A name that is no UTF-8.
    const int raw = ::open((root + "bad\xff.pcx").constData(), O_CREAT | O_WRONLY, 0644);
    // Created with open() because QFile takes its name as a QString, and the lone byte 0xFF would
    // not survive that conversion.
    QVERIFY(raw >= 0);
    ::close(raw);
    // A pipe is neither file nor folder, so it should show up among Any entries but not among
    // Files.
    QCOMPARE(::mkfifo((root + "pipe.pcx").constData(), 0644), 0);
    // Link targets are relative to the folder that holds the link, so they resolve whatever the
    // working directory is. The set covers links to a file, a folder, nothing, a pipe and another
    // link.
    QCOMPARE(::symlink("a.pcx", (root + "toFile.pcx").constData()), 0);
    QCOMPARE(::symlink("Sub", (root + "toSub").constData()), 0);
    QCOMPARE(::symlink("missing", (root + "broken.pcx").constData()), 0);
    QCOMPARE(::symlink("pipe.pcx", (root + "toPipe.pcx").constData()), 0);
    QCOMPARE(::symlink("toFile.pcx", (root + "toLink.pcx").constData()), 0);

    // The QDir filters that match each FolderEntries value. Hidden entries count in both; System
    // adds pipes and broken links to the second.
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot;
    const QDir::Filters any = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const auto &[entries, filters] :
         {std::pair{FolderEntries::Files, files}, std::pair{FolderEntries::Any, any}}) {
        QStringList listed = folderEntryNames(dir.path(), entries);
        // Sorted so that only the set of names matters, not the order in which folderEntryNames
        // returns them.
        listed.sort();
        QCOMPARE(listed, QDir(dir.path()).entryList(filters, QDir::Name));
    }
    // A folder that does not exist gives an empty list.
    QVERIFY(folderEntryNames(dir.path() + QStringLiteral("/none"), FolderEntries::Any).isEmpty());
    ::unlink((root + "bad\xff.pcx").constData()); // QTemporaryDir cannot name it
}

void CoreTest::categories_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("tedClass");
    QTest::addColumn<bool>("member");
    QTest::addColumn<bool>("memberIgnoringCase");
    // An empty class is a member under both comparisons.
    QTest::newRow("empty class everywhere") << "Commanders" << QByteArray() << true << true;
    QTest::newRow("energy") << "Resources" << QByteArray("ENERGY") << true << true;
    // The caption is found with or without the "&" that marks a menu shortcut.
    QTest::newRow("metal") << "&Resources" << QByteArray("METAL") << true << true;
    QTest::newRow("water navy") << "Navy" << QByteArray("WATER") << true << true;
    QTest::newRow("lower kbot") << "Kbots" << QByteArray("kbot") << false << true;
    // The class is searched for as a substring of the category's list, so even a text that runs
    // across a ";" counts as a member.
    QTest::newRow("substring") << "All" << QByteArray("AL;PLANT") << true << true;
    QTest::newRow("other") << "Kbots" << QByteArray("TANK") << false << false;
}

void CoreTest::categories()
{
    QFETCH(QString, caption);
    QFETCH(QByteArray, tedClass);
    QFETCH(bool, member);
    QFETCH(bool, memberIgnoringCase);
    const Category *c = findCategory(caption);
    // Leaves the test if the caption is unknown, before the pointer is used.
    QVERIFY(c);
    QCOMPARE(inCategory(tedClass, *c), member);
    QCOMPARE(inCategoryIgnoringCase(tedClass, *c), memberIgnoringCase);
}

void CoreTest::freshTables()
{
    Definitions d;
    QCOMPARE(d.unitCount(), 0);
    QCOMPARE(d.sideCount(), 0);
    // Declared without an initialiser, so the zero and false values must come from the record
    // itself.
    const UnitRecord u;
    QVERIFY(u.Name.isEmpty() && u.Weight == 0 && u.Limit == 0 && !u.Build && !u.Include);
    // The tables start empty, but the options already hold their defaults, the same 50 that
    // SettingsStore gives for EasyLimit and LimitMax.
    QCOMPARE(d.OptionValues[optEasyLimit], 50);
    QCOMPARE(d.OptionValues[optLimitMax], 50);
}

void CoreTest::mainSides()
{
    QVERIFY(isMainSide("ARM"));
    QVERIFY(isMainSide("core"));
    QVERIFY(isMainSide("M")); // a substring of "ARM;CORE"
    QVERIFY(!isMainSide("GOK"));
}

void CoreTest::settingsDefaultsAndFallbacks()
{
    QTemporaryDir dir;
    // Must come before the store is made, since QSettings objects that already exist keep their
    // old path. It keeps the test away from the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    SettingsStore store(QStringLiteral("quarnel-test"));
    // Nothing is stored yet, so these values are the built-in defaults for each name.
    QCOMPARE(store.readOption("EasyLimit"), 50);
    QCOMPARE(store.readOption("MediumLimit"), 75);
    QCOMPARE(store.readOption("HardLimit"), 100);
    QCOMPARE(store.readOption("WeightMax"), 10);
    QCOMPARE(store.readOption("LimitMax"), 50);
    QCOMPARE(store.readOption("Extract"), 0);
    QCOMPARE(store.readOption("Random"), 0);
    QCOMPARE(store.read("LastDir", "/x/"), QStringLiteral("/x/"));
    QVERIFY(store.write("Extract", "-1"));
    QCOMPARE(store.readOption("Extract"), -1);
    // A stored text that is no usable whole number gives the option's default again: here a word,
    // below 40000, which exceeds a signed 16-bit number, and 12.5 with its fraction.
    store.write("EasyLimit", "junk");
    QCOMPARE(store.readOption("EasyLimit"), 50);
    store.write("HardLimit", "40000");
    QCOMPARE(store.readOption("HardLimit"), 100);
    store.write("WeightMax", "12.5");
    QCOMPARE(store.readOption("WeightMax"), 10);
    // The smallest signed 16-bit value is still accepted.
    store.write("LimitMax", "-32768");
    QCOMPARE(store.readOption("LimitMax"), -32768);
    // Confirms that the store really wrote below the temporary folder.
    QVERIFY(store.fileName().startsWith(dir.path()));
}

void CoreTest::nullQuestionsDeclineEverything()
{
    NullQuestions null;
    // Called through the base class, as code that is handed a Questions would do.
    Questions &questions = null;
    // The answer is Cancel even though the box offers only Yes and No, so a caller must not treat
    // "not No" as consent.
    QCOMPARE(questions.message(QStringLiteral("Replace?"), Questions::Buttons::YesNo),
             Questions::Answer::Cancel);
    // Preset so that the check below shows a declined question leaves the caller's text alone.
    QString answer = QStringLiteral("kept");
    QVERIFY(!questions.inputText(QStringLiteral("Name"), QString(), QStringLiteral("x"), &answer));
    QCOMPARE(answer, QStringLiteral("kept"));
    // Not a sensible choice from a list of one filter, so any write by the two file questions
    // would show.
    int filter = 3;
    QVERIFY(questions.openFileName(QString(), QString(), {QStringLiteral("Text (*.txt)")}, &filter)
                .isEmpty());
    QVERIFY(questions
                .saveFileName(QString(), QString(), QStringLiteral("a.txt"),
                              {QStringLiteral("Text (*.txt)")}, QStringLiteral("txt"), &filter)
                .isEmpty());
    QCOMPARE(filter, 3);
    // This program would succeed if it were run, so the false comes from the refusal.
    QVERIFY(!questions.startProgram(QStringLiteral("/bin/true"), {}));
    // Nothing opens, and the report of it is declined too.
    QVERIFY(!openOrReport(questions, QUrl(QStringLiteral("https://example.org/"))));
}

// Runs with a QCoreApplication, so no display is needed. The .moc file is included below because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CoreTest)
#include "core_test.moc"
