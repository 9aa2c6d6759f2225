/*
 * Runs the merge command inside the test process and checks it in two ways: one complete merge is
 * compared with a stored result, and a table of command lines has to fail with the right code and
 * message. runCliCapture gathers both output streams as text. Each run gets its own temporary
 * program folder, which the tests fill with the units they need.
 */
#include "TestSupport.h"

#include "Cli.h"

#include <QFile>
#include <QtTest>

namespace {
// args start with the command; the program name is put in front here. What the run prints is added
// to the two strings, which the caller owns.
int runCliCapture(const QStringList &args, QString *out, QString *err)
{
    QTextStream o(out), e(err);
    return runCli(QStringList{"quarnel-cli"} + args, o, e);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class CliMergeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hybridMatchesExpectedFile();
    void usage_data();
    void usage();
};

void CliMergeTest::hybridMatchesExpectedFile()
{
    TempProgramDir dir;
    dir.writeFile("Units/ARMPW.FBI", fbiText({"ARMPW", "Peewee", "ARM", "KBOT", ""}));
    dir.writeFile("Units/ARMSOLAR.FBI", fbiText({"ARMSOLAR", "Solar", "ARM", "ENERGY", ""}));
    dir.writeFile("Units/CORAK.FBI", fbiText({"CORAK", "AK", "CORE", "KBOT", ""}));
    const QString data = QStringLiteral(QUARNEL_TEST_DATA "/merge/");
    const QString out = dir.path("hybrid.txt");
    QString o, e;
    // "core kbots" is in lower case and must still be accepted as a trait.
    QCOMPARE(runCliCapture({"merge", "--data-dir", dir.programDir(), "--trait", "Arm Resources",
                            "--trait", "core kbots", "--date", "12-18-2026", data + "base.txt",
                            data + "other.txt", out},
                           &o, &e),
             0);
    // Success is silent: not even a note may appear on standard error.
    QVERIFY2(e.isEmpty(), qPrintable(e));
    QCOMPARE(readAll(out), readAll(data + "expected.txt"));
    // The build-set file takes its name from the output, so hybrid.txt brings hybrid.set.
    QVERIFY(QFile::exists(dir.path("hybrid.set")));
}

void CliMergeTest::usage_data()
{
    // The rows leave out "merge" and --data-dir, which usage() puts in front. message is a piece
    // of text that the error must contain.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // The test creates no b.txt or o.txt. Code 2, where a missing parent gives 1, shows that the
    // command line is judged before the files are read.
    QTest::newRow("unknown trait")
        << QStringList{"--trait", "Arm Boats", "b.txt", "o.txt", "x.txt"} << 2 << "Arm Boats";
    QTest::newRow("side with no traits")
        << QStringList{"--trait", "M Kbots", "b.txt", "o.txt", "x.txt"} << 2 << "M Kbots";
    QTest::newRow("no trait") << QStringList{"b.txt", "o.txt", "x.txt"} << 2 << "--trait";
    QTest::newRow("both parents on standard input")
        << QStringList{"--trait", "Arm Kbots", "-", "-", "x.txt"} << 2 << "'-'";
    QTest::newRow("too few files") << QStringList{"b.txt", "o.txt"} << 2 << "BASE";
    QTest::newRow("percentage above 999")
        << QStringList{"--trait", "Arm Kbots", "--medium", "1000", "b.txt", "o.txt", "x.txt"} << 2
        << "--medium";
    QTest::newRow("negative percentage")
        << QStringList{"--trait", "Arm Kbots", "--easy", "-5", "b.txt", "o.txt", "x.txt"} << 2
        << "--easy";
    // Here the base is missing and the other parent exists; the next row is the reverse. The
    // message must name the file that is really missing.
    QTest::newRow("missing base") << QStringList{"--trait", "Arm Kbots", "@DIR@/none.txt",
                                                 "@DATA@other.txt", "@DIR@/x.txt"}
                                  << 1 << "none.txt";
    QTest::newRow("missing other")
        << QStringList{"--trait", "Arm Kbots", "@DATA@base.txt", "@DIR@/gone.txt", "@DIR@/x.txt"}
        << 1 << "gone.txt";
}

void CliMergeTest::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    TempProgramDir dir;
    dir.writeFile("Units/ARMPW.FBI", fbiText({"ARMPW", "Peewee", "ARM", "KBOT", ""}));
    // The folders are known only at run time, so the rows carry placeholders for them.
    args.replaceInStrings("@DIR@", dir.path(""));
    args.replaceInStrings("@DATA@", QStringLiteral(QUARNEL_TEST_DATA "/merge/"));
    QString o, e;
    QCOMPARE(runCliCapture(QStringList{"merge", "--data-dir", dir.programDir()} + args, &o, &e),
             code);
    QVERIFY2(e.contains(message), qPrintable(e));
    QVERIFY(!QFile::exists(dir.path("x.txt")));
}

QTEST_GUILESS_MAIN(CliMergeTest)
#include "cli_merge_test.moc"
