// Files that hold nothing a profile reader takes: told apart from profiles
// by one look at their bytes, and reported by convert.
#include "ProfileFixtures.h"
#include "TestSupport.h"

#include "Cli.h"
#include "profiles/ProfileFiles.h"
#include "profiles/ProfileShape.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class NotAProfileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void looks_data();
    void looks();
    void corpusFiles();
    void message();
    void convertTellsAndGoesOn_data();
    void convertTellsAndGoesOn();
};

// The column says whether the text should pass for a profile. One line with a Weight or Limit key,
// a bracketed section with such a key, or a header field is enough, wherever it stands in the
// text.
void NotAProfileTest::looks_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("profile");
    QTest::newRow("weight line") << QByteArray("Weight ARMCOM 2\r\n") << true;
    QTest::newRow("limit line, small letters") << QByteArray("limit armcom 3") << true;
    QTest::newRow("after a tab") << QByteArray("plan hard\r\nWEIGHT\tARMSOLAR .5") << true;
    QTest::newRow("indented") << QByteArray("\t  Limit CORAK 1") << true;
    QTest::newRow("other tool's key") << QByteArray("[ARMCOM;]\r\nWeight=2\r\n") << true;
    QTest::newRow("other tool's key with blanks") << QByteArray("[X;]\nlimit = 4") << true;
    QTest::newRow("header name only") << QByteArray("// Name: Foo AI\r\n") << true;
    QTest::newRow("header author only") << QByteArray("Auth: someone") << true;
    QTest::newRow("empty") << QByteArray() << false;
    // Both key words occur here, but letters follow them instead of a blank, so neither is a key.
    QTest::newRow("prose") << QByteArray("A weightless, limitless read me.\r\n") << false;
    // The reverse case: a blank and a number follow, but letters stand before the key word.
    QTest::newRow("inside a word") << QByteArray("Overweight 5\r\nunlimit 3") << false;
    // Nothing follows the key, so there is no blank to end it; a scan must also not read past the
    // last byte here.
    QTest::newRow("key at the very end") << QByteArray("notes\r\nWeight") << false;
    QTest::newRow("key before a line end") << QByteArray("Weight\r\nLimit\n") << false;
    // Weight and Limit count in any case, but the header keys only as "Name:" and "Auth:".
    QTest::newRow("header key in small letters") << QByteArray("name: x\r\nauth: y") << false;
    QTest::newRow("unit file") << QByteArray("[UNITINFO]\r\n{\r\n\tUnitName=ARMCOM;\r\n\tName="
                                             "Commander;\r\n\tSide=ARM;\r\n}\r\n")
                               << false;
    // Since 7919 is odd, the low byte of i * 7919 + 13 takes all 256 values in every run of 256
    // steps. The 8192 bytes therefore hold each value 32 times, zero bytes and line ends included,
    // and are the same on every run.
    QByteArray binary(8192, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 7919 + 13) & 0xFF);
    QTest::newRow("binary") << binary << false;
    // The only key comes after 8192 bytes of noise, so a look that stopped at a zero byte or after
    // a first block would miss it.
    QTest::newRow("binary with a line") << binary + "\r\nWeight ARMCOM 1" << true;
}

void NotAProfileTest::looks()
{
    QFETCH(QByteArray, text);
    // The function answers the opposite question, hence the negation before the comparison with
    // the "profile" column.
    QTEST(!holdsNoProfileLine(text), "profile");
}

void NotAProfileTest::corpusFiles()
{
    // Every real profile is one; no unit file is.
    const QString corpus = corpusDir();
    if (corpus.isEmpty())
        QUARNEL_SKIP_WITHOUT_CORPUS("no shared corpus beside the project");
    int profiles = 0;
    for (const QFileInfo &f : QDir(corpus + "/ai").entryInfoList(QDir::Files)) {
        QByteArray text;
        QVERIFY(readWholeFile(f.filePath(), &text));
        QVERIFY2(!holdsNoProfileLine(text), qPrintable(f.fileName()));
        QVERIFY(notAProfileNote(f.filePath()).isEmpty());
        ++profiles;
    }
    // An empty or missing folder would run the loop no times and pass without testing anything.
    QVERIFY(profiles > 0);
    for (const QString &folder : {QStringLiteral("/Units"), QStringLiteral("/mods")}) {
        for (const QFileInfo &f :
             QDir(corpus + folder).entryInfoList({"*.fbi", "*.FBI"}, QDir::Files)) {
            QByteArray text;
            QVERIFY(readWholeFile(f.filePath(), &text));
            QVERIFY2(holdsNoProfileLine(text), qPrintable(f.fileName()));
        }
    }
}

void NotAProfileTest::message()
{
    TempProgramDir dir;
    QVERIFY(dir.writeFile("notes.txt", "Nothing here.\r\n"));
    const QString path = dir.path("notes.txt");
    // The message shows the path with the platform's own separators, so the expected text is built
    // with toNativeSeparators too.
    QCOMPARE(notAProfileMessage(displayPath(path)),
             QStringLiteral("'%1' holds no Weight or Limit line; is it an AI profile?")
                 .arg(QDir::toNativeSeparators(path)));
    QCOMPARE(notAProfileNote(path), notAProfileMessage(displayPath(path)));
    QVERIFY(dir.writeFile("ai.txt", "Weight ARMCOM 1\r\n"));
    QVERIFY(notAProfileNote(dir.path("ai.txt")).isEmpty());
    // A file that cannot be read again gets no note: its read said so.
    QVERIFY(notAProfileNote(dir.path("gone.txt")).isEmpty());
}

void NotAProfileTest::convertTellsAndGoesOn_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("tessary");
    QTest::addColumn<bool>("told");
    QTest::newRow("read me") << QByteArray("Read me first.\r\n") << false << true;
    // The length is given because the bytes hold zeros: without it the array would end at the
    // first one, after 8 of the 16 bytes.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false << true;
    QTest::newRow("read me as the other tool's")
        << QByteArray("[notes]\r\nx=1\r\n") << true << true;
    QTest::newRow("profile") << QByteArray("Weight ARMCOM 2\r\nLimit ARMCOM 3\r\n") << false
                             << false;
    QTest::newRow("other tool's profile")
        << QByteArray("[ARMCOM;]\r\nWeight=2\r\nLimit=3\r\n") << true << false;
}

void NotAProfileTest::convertTellsAndGoesOn()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, tessary);
    QFETCH(bool, told);
    TempProgramDir dir;
    // The catalogue needs this one unit, as the check on the written file looks for ARMCOM's
    // weight line.
    dir.writeFile("Units/a.fbi", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "d"}));
    QVERIFY(dir.writeFile("in.txt", text));
    QStringList args{"quarnel-cli",    "convert", "--data-dir",
                     dir.programDir(), "--date",  "05-06-2007"};
    if (tessary)
        args << "--tessary";
    args << dir.path("in.txt") << dir.path("out.txt");
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runCli(args, o, e);
    e.flush();
    // The note is a warning only: convert ends with 0 whether or not it was given.
    QCOMPARE(code, 0);
    const QString line = QStringLiteral("quarnel-cli convert: '%1' holds no Weight or Limit "
                                        "line; is it an AI profile?\n")
                             .arg(QDir::toNativeSeparators(dir.path("in.txt")));
    QCOMPARE(err.contains(line), told);
    // Read and written as before: the unit at 0 or at the file's values.
    QFile written(dir.path("out.txt"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Upper-casing makes the search independent of how the writer spells key and name. Only the
    // rows that are not told about give ARMCOM a weight of 2, so the line is there exactly when
    // told is false.
    QCOMPARE(written.readAll().toUpper().contains("WEIGHT ARMCOM 2\r\n"), !told);
}

QTEST_MAIN(NotAProfileTest)
#include "profiles_not_a_profile_test.moc"
