/*
 * Tests the conventions that the tool's commands share by calling runCli inside the test process,
 * with buffers as standard streams, and comparing exit code, output bytes and error text. cli
 * captures the output, while cliOn takes any device, so a test can pass one that fails. Tests that
 * need files build a fresh Inputs folder, and a _data function fills the table for the test of the
 * same name, which runs once per row. The exit codes expected are 0 for success, 1 for a failure
 * while running, 2 for a refused command line and 3 for a check with findings.
 */
#include "ChildProcess.h"
#include "HpiWriter.h"
#include "TestSupport.h"

#include "Cli.h"
#include "core/ProgramArguments.h"
#include "core/SystemFiles.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>
#include <unistd.h>

// What every command shares: "-" for the standard streams, no input
// replaced by accident, standard output checked, one message form, JSON
// listings, the help of one command and the shell completions.
namespace {
// out is empty in what cliOn returns, as the bytes went to the caller's device; cli fills it in
// afterwards.
struct Run {
    int code;
    QByteArray out;
    QString err;
};
// args start with the command, because the program name is put in front here. The input is copied
// into a local array that QBuffer reads in place, so the array has to outlive the runCli call.
Run cliOn(QIODevice &outDevice, const QStringList &args, const QByteArray &input = QByteArray())
{
    QByteArray in = input;
    QBuffer inBuffer(&in);
    inBuffer.open(QIODevice::ReadOnly);
    QString err;
    QTextStream o(&outDevice), e(&err);
    const int code = runCli(QStringList{QStringLiteral("quarnel-cli")} + args, &inBuffer, o, e);
    // QTextStream holds text back in a buffer; without this flush the end of the output could
    // still be missing when cli reads the device.
    o.flush();
    return {code, QByteArray(), err};
}
Run cli(const QStringList &args, const QByteArray &input = QByteArray())
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    Run r = cliOn(out, args, input);
    r.out = out.data();
    return r;
}
// A file that cannot be opened gives "<missing>", so it does not compare equal to an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A program folder with two units, a profile with its build-set file and an
// archive.
struct Inputs {
    TempProgramDir dir;
    Inputs()
    {
        // The five fields are UnitName, Name, Side, TEDClass and Description, the names under
        // which jsonListings reads them back.
        dir.writeFile("Units/a.fbi", fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", "d"}));
        // The byte \xe9 is an accented e in Windows-1252 and no valid UTF-8 on its own, and a tab
        // is also what separates the columns of the plain listing. jsonListings expects both to
        // arrive as ordinary text.
        dir.writeFile("Units/b.fbi", fbiText({"CORAK", "AK \xe9", "CORE", "KBOT", "tab\there"}));
        // Only CORAK is named, so check reports ARMCOM as absent and exits with 3 for this
        // profile.
        dir.writeFile("in.txt", "Weight CORAK 4\r\nLimit CORAK 7\r\n");
        dir.writeFile("in.set", "[CORAK]\r\nInclude=1\r\n");
        HpiWriter w(0x7D);
        w.addFile("Units/ARMCOM.FBI", "x", HpiWriter::Lz77);
        dir.writeFile("in.ufo", w.build());
    }
    QString d() const { return dir.programDir(); }
    QString p(const QString &name) const { return dir.path(name); }
};

// The one form of an error or a note, and the line that follows a usage error.
bool wellFormed(const QString &line)
{
    // Accepts "quarnel-cli: text" and "quarnel-cli convert: 'file': text". A second space, or
    // nothing at all, after the command's colon does not match.
    static const QRegularExpression message(
        QStringLiteral("^quarnel-cli( [a-z]+)?: ('[^\\n]*': )?[^ \\n].*$"));
    static const QRegularExpression tryHelp(
        QStringLiteral("^Try 'quarnel-cli( [a-z]+)? --help'\\.$"));
    return message.match(line).hasMatch() || tryHelp.match(line).hasMatch();
}
} // namespace

class CliConventionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void standardStreams();
    void oneStandardInput();
    void inputsKept_data();
    void inputsKept();
    void standardOutputChecked_data();
    void standardOutputChecked();
    void messageForm_data();
    void messageForm();
    void jsonListings();
    void helpCommand();
    void completions_data();
    void completions();
};

void CliConventionsTest::standardStreams()
{
    Inputs in;
    // OUT "-": the profile on standard output, no file, a note saying so.
    const Run toOut =
        cli({"convert", "--data-dir", in.d(), "--date", "05-06-2007", in.p("in.txt"), "-"});
    QVERIFY2(toOut.code == 0, qPrintable(toOut.err));
    // The input spells the unit CORAK and the output Corak, so this also shows that the profile
    // was written anew and not copied through.
    QVERIFY(toOut.out.contains("Weight Corak 4\r\n"));
    // Neither "-" nor the build-set name made from it may turn up as a file, be it in the input
    // folder or, on the next line, in the folder the test runs in.
    QVERIFY(!QFile::exists(in.p("-")) && !QFile::exists(in.p("-.set")));
    QVERIFY(!QFile::exists("-") && !QFile::exists("-.set"));
    // The note is the last line (the check's counts may come before it).
    QVERIFY2(toOut.err.endsWith(QStringLiteral("quarnel-cli convert: '-': the profile goes to "
                                               "standard output; no build-set file is written\n")),
             qPrintable(toOut.err));

    // IN "-": standard input, no build-set file read; the same profile.
    const Run fromIn =
        cli({"convert", "--data-dir", in.d(), "--date", "05-06-2007", "-", in.p("out.txt")},
            fileBytes(in.p("in.txt")));
    QVERIFY2(fromIn.code == 0, qPrintable(fromIn.err));
    // Here the note has to come first; further messages may follow it, so only the start is
    // compared.
    QVERIFY2(fromIn.err.startsWith(QStringLiteral("quarnel-cli convert: '-': the profile is read "
                                                  "from standard input; no build-set file is "
                                                  "read\n")),
             qPrintable(fromIn.err));
    QVERIFY(fileBytes(in.p("out.txt")).contains("Weight Corak 4\r\n"));
    // Reading no build-set file does not stop one from being written: out.txt still gets its
    // out.set.
    QVERIFY(QFile::exists(in.p("out.set")));

    // check reads standard input too.
    const Run checked = cli({"check", "--data-dir", in.d(), "-"}, "Weight NOSUCH 1\r\n");
    // Code 3 means that the check ran and found something. The finding is a line of kind, line
    // number and text with tabs between them.
    QCOMPARE(checked.code, 3);
    QVERIFY(checked.out.contains("not-kept\t1\tWeight NOSUCH 1"));
}

void CliConventionsTest::oneStandardInput()
{
    Inputs in;
    // merge takes two parents and an output. With "-" for all three, both parents would have to
    // come from the one standard input, so the command is refused and standard output stays empty.
    const Run r = cli({"merge", "--data-dir", in.d(), "--trait", "Core Kbots", "-", "-", "-"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains("'-'"), qPrintable(r.err));
    QCOMPARE(r.out, QByteArray());
}

void CliConventionsTest::inputsKept_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target"); // the output's name, made by how
    QTest::addColumn<QString>("how");    // "" (the input itself), "link", "hard link"
    // Each command gets five collisions. An output profile brings a build-set file along, so the
    // input can be hit in two places: in.txt itself, by name or through a link, and the in.set
    // beside it.
    for (const char *c : {"convert", "merge"}) {
        QTest::addRow("%s onto its input", c) << c << "in.txt"
                                              << "";
        QTest::addRow("%s onto a link to its input", c) << c << "link.txt"
                                                        << "link";
        QTest::addRow("%s onto a hard link to its input", c) << c << "hard.txt"
                                                             << "hard link";
        QTest::addRow("%s onto the input's build-set file", c) << c << "in.set"
                                                               << "";
        // The profile name other.txt collides with nothing; only other.set, which would be written
        // along with it, leads back to an input.
        QTest::addRow("%s whose build-set file is a link to the input's", c) << c << "other.txt"
                                                                             << "set link";
    }
}

void CliConventionsTest::inputsKept()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QFETCH(QString, how);
    Inputs in;
    // With an empty how nothing is made, since target already names in.txt or in.set.
    if (how == "link")
        QVERIFY(QFile::link(in.p("in.txt"), in.p(target)));
    else if (how == "hard link")
        QCOMPARE(::link(QFile::encodeName(in.p("in.txt")).constData(),
                        QFile::encodeName(in.p(target)).constData()),
                 0);
    // The portable file calls know a file by its resolved name only.
    if (how == "hard link" && !sameFile(in.p("in.txt"), in.p(target)))
        QSKIP("this build tells files apart by name, not by identity");
    // The link is made at other.set, the build-set name that belongs to the target other.txt.
    if (how == "set link")
        QVERIFY(QFile::link(in.p("in.set"), in.p("other.set")));
    // Both files are read before the run, so the comparison after the refusal shows that not a
    // byte of either changed.
    const QByteArray profile = fileBytes(in.p("in.txt"));
    const QByteArray buildSet = fileBytes(in.p("in.set"));
    QStringList args{command, "--data-dir", in.d()};
    // merge needs one parent more than convert has inputs, so in.txt goes in once here. The two
    // names added below are then the second parent and the output for merge, and the input and the
    // output for convert.
    if (command == "merge")
        args << "--trait"
             << "Core Kbots" << in.p("in.txt");
    const Run refused = cli(args + QStringList{in.p("in.txt"), in.p(target)});
    QCOMPARE(refused.code, 2);
    QVERIFY2(refused.err.contains("--in-place"), qPrintable(refused.err));
    QCOMPARE(fileBytes(in.p("in.txt")), profile);
    QCOMPARE(fileBytes(in.p("in.set")), buildSet);
    // Asked for, it is done.
    const Run done = cli(args + QStringList{"--in-place", in.p("in.txt"), in.p(target)});
    // Only the exit code is checked, because the inputs may now be rewritten.
    QVERIFY2(done.code == 0, qPrintable(done.err));
}

void CliConventionsTest::standardOutputChecked_data()
{
    // A row holds a complete command line without the program name; the placeholders are filled in
    // by the test, as the folder is made anew for each row.
    QTest::addColumn<QStringList>("args"); // %D the program folder, %P a file in it
    QTest::newRow("units") << QStringList{"units", "--data-dir", "%D"};
    QTest::newRow("units as JSON") << QStringList{"units", "--data-dir", "%D", "--format", "json"};
    QTest::newRow("check with findings") << QStringList{"check", "--data-dir", "%D", "%Pin.txt"};
    QTest::newRow("archive list") << QStringList{"archive", "list", "%Pin.ufo"};
    QTest::newRow("convert to standard output")
        << QStringList{"convert", "--data-dir", "%D", "%Pin.txt", "-"};
    QTest::newRow("help") << QStringList{"help", "units"};
}

void CliConventionsTest::standardOutputChecked()
{
    // A full disk: every command fails at its end, whatever it found.
    QFETCH(QStringList, args);
    Inputs in;
    QFile full(QStringLiteral("/dev/full"));
    // Opening /dev/full succeeds and the writes to it then fail for lack of space, so the error
    // comes up only when output is written or flushed. Systems without the device skip the test.
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("no /dev/full");
    args.replaceInStrings("%D", in.d());
    // The path of an empty name has to end in a separator here, so that "%Pin.txt" becomes the
    // path of in.txt in the folder.
    args.replaceInStrings("%P", in.p(QString()));
    const Run r = cliOn(full, args);
    // The failed write takes precedence over the command's own result: the check row, which would
    // otherwise exit with 3, has to give 1 as well.
    QCOMPARE(r.code, 1);
    // The start of the line differs with the command, so only the end is compared.
    QVERIFY2(r.err.endsWith(QStringLiteral(": Could not write to standard output: No space left "
                                           "on device.\n")),
             qPrintable(r.err));
}

void CliConventionsTest::messageForm_data()
{
    QTest::addColumn<QStringList>("args"); // %D the program folder, %P a file in it
    // The expected exit code: 2 where the command line itself is refused, 1 where the run fails on
    // a file or folder, and 0 for a run that succeeds and still has something to say.
    QTest::addColumn<int>("code");
    QTest::newRow("no command") << QStringList{} << 2;
    QTest::newRow("unknown command") << QStringList{"nope"} << 2;
    QTest::newRow("help of no command") << QStringList{"help", "nope"} << 2;
    QTest::newRow("units: unknown option") << QStringList{"units", "--nope"} << 2;
    // No --data-dir is given, so this row relies on the default folder holding no units.
    QTest::newRow("units: no units in the default folder") << QStringList{"units"} << 1;
    QTest::newRow("units: bad format")
        << QStringList{"units", "--data-dir", "%D", "--format", "xml"} << 2;
    QTest::newRow("units: missing folder") << QStringList{"units", "--data-dir", "%Pnone"} << 1;
    QTest::newRow("units: folder is a file") << QStringList{"units", "--data-dir", "%Pin.txt"} << 1;
    // messageForm exchanges the folder of this row for one whose Units folder is empty.
    QTest::newRow("units: no units") << QStringList{"units", "--data-dir", "%PUnits"} << 1;
    QTest::newRow("archive: no action") << QStringList{"archive"} << 2;
    QTest::newRow("archive: not an archive") << QStringList{"archive", "list", "%Pin.txt"} << 1;
    QTest::newRow("archive: missing") << QStringList{"archive", "list", "%Pnone.hpi"} << 1;
    QTest::newRow("archive: no folder") << QStringList{"archive", "list", "%Pin.ufo", "x"} << 1;
    QTest::newRow("archive: no file")
        << QStringList{"archive", "extract", "%Pin.ufo", "x", "%Pout"} << 1;
    // The Units folder itself is the target here, so the extraction meets a folder where it should
    // write a file.
    QTest::newRow("archive: extract onto a folder")
        << QStringList{"archive", "extract", "%Pin.ufo", "units/armcom.fbi", "%PUnits"} << 1;
    QTest::newRow("import: game dir is a file")
        << QStringList{"import", "--data-dir", "%D", "--game-dir", "%Pin.txt"} << 1;
    QTest::newRow("import: data dir is a file")
        << QStringList{"import", "--data-dir", "%Pin.txt"} << 1;
    QTest::newRow("picture: one argument") << QStringList{"picture", "%Pin.txt"} << 2;
    QTest::newRow("picture: no PCX") << QStringList{"picture", "%Pin.txt", "%Po.png"} << 1;
    QTest::newRow("picture: missing") << QStringList{"picture", "%Pnone.pcx", "%Po.png"} << 1;
    QTest::newRow("convert: missing input")
        << QStringList{"convert", "--data-dir", "%D", "%Pnone.txt", "%Po.txt"} << 1;
    QTest::newRow("convert: bad number")
        << QStringList{"convert", "--data-dir", "%D", "--easy", "x", "%Pin.txt", "%Po.txt"} << 2;
    QTest::newRow("convert: onto its input")
        << QStringList{"convert", "--data-dir", "%D", "%Pin.txt", "%Pin.txt"} << 2;
    QTest::newRow("convert: output folder missing")
        << QStringList{"convert", "--data-dir", "%D", "%Pin.txt", "%Pno/o.txt"} << 1;
    // other.txt gives a weight to NOSUCH, a unit the program folder lacks. The conversion still
    // succeeds, and its messages must keep the common form too.
    QTest::newRow("convert: with losses, onto standard output")
        << QStringList{"convert", "--data-dir", "%D", "%Pother.txt", "-"} << 0;
    QTest::newRow("merge: no trait")
        << QStringList{"merge", "--data-dir", "%D", "%Pin.txt", "%Pin.txt", "%Po.txt"} << 2;
    QTest::newRow("merge: unknown trait")
        << QStringList{"merge",     "--data-dir", "%D",       "--trait",
                       "Arm Boats", "%Pin.txt",   "%Pin.txt", "%Po.txt"}
        << 2;
    QTest::newRow("merge: missing other")
        << QStringList{"merge",      "--data-dir", "%D",         "--trait",
                       "Core Kbots", "%Pin.txt",   "%Pnone.txt", "%Po.txt"}
        << 1;
    QTest::newRow("check: no profile") << QStringList{"check", "--data-dir", "%D"} << 2;
    QTest::newRow("check: a folder") << QStringList{"check", "--data-dir", "%D", "%PUnits"} << 1;
}

void CliConventionsTest::messageForm()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    Inputs in;
    // other.txt serves the row with losses, and empty/Units the row without units.
    QVERIFY(in.dir.writeFile("other.txt", "Weight NOSUCH 1\r\n"));
    QVERIFY(QDir().mkpath(in.p("empty/Units")));
    args.replaceInStrings("%D", in.d());
    // "%P" is the beginning of "%PUnits", so the longer placeholder goes first; the other way
    // round nothing would be left for this line to find.
    args.replaceInStrings("%PUnits", in.p("Units"));
    // contains() compares whole elements, so this picks the units command and not the extraction
    // of "units/armcom.fbi", whose target must stay the real Units folder. "check" with a folder
    // is left alone for the same reason.
    if (args.contains(QStringLiteral("units")) && args.endsWith(in.p("Units")))
        args.last() = in.p("empty");
    args.replaceInStrings("%P", in.p(QString()));
    const Run r = cli(args);
    QCOMPARE(r.code, code);
    QVERIFY(!r.err.isEmpty());
    const QStringList lines = r.err.split(QLatin1Char('\n'));
    // The text must end in a newline, which leaves an empty last element after the split; the loop
    // below stops before it.
    QCOMPARE(lines.last(), QString());
    for (const QString &line : lines.mid(0, lines.size() - 1))
        QVERIFY2(wellFormed(line), qPrintable(line));
    // A usage error is one line and where the help is.
    if (code == 2) {
        // Two lines make three elements: the message, the "Try ..." line and the empty rest behind
        // the last newline.
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[1].startsWith(QLatin1String("Try ")), qPrintable(r.err));
    }
}

void CliConventionsTest::jsonListings()
{
    Inputs in;
    // The tab-separated listing is the reference: its line i and element i of the JSON array have
    // to describe the same unit.
    const Run tsv = cli({"units", "--data-dir", in.d()});
    const Run json = cli({"units", "--data-dir", in.d(), "--format", "json"});
    QCOMPARE(json.code, 0);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonArray units = doc.object().value("units").toArray();
    // trimmed() takes off the final newline, which would otherwise add an empty line and upset the
    // size comparison.
    const QList<QByteArray> lines = tsv.out.trimmed().split('\n');
    QCOMPARE(units.size(), lines.size());
    for (int i = 0; i < units.size(); ++i) {
        const QJsonObject u = units[i].toObject();
        // The first five columns are compared; Description is checked on its own below, in the
        // JSON listing.
        const QList<QByteArray> f = lines[i].split('\t');
        QCOMPARE(u.value("index").toInt(), f[0].toInt());
        QCOMPARE(u.value("UnitName").toString(), QString::fromUtf8(f[1]));
        QCOMPARE(u.value("Name").toString(), QString::fromUtf8(f[2]));
        QCOMPARE(u.value("Side").toString(), QString::fromUtf8(f[3]));
        QCOMPARE(u.value("TEDClass").toString(), QString::fromUtf8(f[4]));
    }
    // Windows-1252 text as text, and unescaped.
    QCOMPARE(units[1].toObject().value("Name").toString(), QStringLiteral("AK \u00e9"));
    // The C++ literal holds a real tab, so the value parsed from the JSON must hold one too, not a
    // backslash and a letter.
    QCOMPARE(units[1].toObject().value("Description").toString(), QStringLiteral("tab\there"));

    const Run sides = cli({"units", "--data-dir", in.d(), "--sides", "--format", "json"});
    QCOMPARE(QJsonDocument::fromJson(sides.out).object().value("sides").toArray(),
             (QJsonArray{"ARM", "CORE"}));

    const Run check = cli({"check", "--data-dir", in.d(), "--format", "json", in.p("in.txt")});
    QCOMPARE(check.code, 3);
    const QJsonObject found = QJsonDocument::fromJson(check.out).object();
    const QJsonObject first = found.value("findings").toArray().first().toObject();
    QCOMPARE(first.value("kind").toString(), QStringLiteral("absent"));
    // An absent unit has no line in the profile, so its line number is 0. The default of -1 keeps
    // a missing "line" from passing as that 0.
    QCOMPARE(first.value("line").toInt(-1), 0);
    QVERIFY(first.value("text").toString().startsWith("ARMCOM"));
    QCOMPARE(found.value("summary").toObject().value("absent").toInt(), 1);

    const Run list = cli({"archive", "--format", "json", "list", in.p("in.ufo")});
    QCOMPARE(list.code, 0);
    // Inputs put a single file into the archive, yet its folder is expected as an entry of its
    // own, ahead of the file.
    QCOMPARE(QJsonDocument::fromJson(list.out).object().value("entries").toArray(),
             (QJsonArray{QJsonObject{{"path", "Units"}, {"folder", true}},
                         QJsonObject{{"path", "Units/ARMCOM.FBI"}, {"folder", false}}}));
}

void CliConventionsTest::helpCommand()
{
    // The loop walks the tool's own command table, so a new command is covered without a change
    // here, whether it is marked as listed or not.
    for (const CliCommand &c : cliCommands()) {
        const Run help = cli({"help", c.name});
        QCOMPARE(help.code, 0);
        QCOMPARE(help.out, cli({c.name, "--help"}).out);
        QVERIFY(help.out.startsWith("Usage: quarnel-cli " + QByteArray(c.name)));
    }
    // The general help also has to be the same by either way of asking for it.
    QCOMPARE(cli({"help"}).out, cli({"--help"}).out);
}

void CliConventionsTest::completions_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QString>("file"); // below the build's completions folder
    // Each program is tested with each shell. The file names differ by shell: for quarnel-cli they
    // are bash/quarnel-cli, zsh/_quarnel-cli and fish/quarnel-cli.fish.
    for (const char *p : {"quarnel-cli", "quarnel"}) {
        QTest::addRow("%s, bash", p) << p << "bash" << QStringLiteral("bash/%1").arg(p);
        QTest::addRow("%s, zsh", p) << p << "zsh" << QStringLiteral("zsh/_%1").arg(p);
        QTest::addRow("%s, fish", p) << p << "fish" << QStringLiteral("fish/%1.fish").arg(p);
    }
}

void CliConventionsTest::completions()
{
    // Every option that --help prints, of every command, is in the file.
    QFETCH(QString, program);
    QFETCH(QString, shell);
    QFETCH(QString, file);
    const Run r = cli({"completions", shell, program});
    QCOMPARE(r.code, 0);
    const QString text = QString::fromUtf8(r.out);
    QStringList helps;
    // The options of quarnel come from one help text; those of quarnel-cli are gathered from the
    // help of each listed command, whose name must be in the completions as well.
    if (program == "quarnel") {
        helps << ProgramCommandLine().helpText(program);
    } else {
        for (const CliCommand &c : cliCommands())
            if (c.listed) {
                helps << QString::fromUtf8(cli({c.name, "--help"}).out);
                QVERIFY2(text.contains(QLatin1String(c.name)), c.name);
            }
    }
    // The group captures the name without its dashes: "--data-dir" gives "data-dir". The
    // lookbehind keeps a match from starting inside a word or a longer run of dashes, so "a--b"
    // gives nothing.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--([a-z][a-z-]*)"));
    for (const QString &help : helps)
        for (auto it = option.globalMatch(help); it.hasNext();) {
            const QString name = it.next().captured(1);
            // fish names a long option without its dashes.
            const QString spelled =
                shell == "fish" ? QStringLiteral("-l ") + name : QStringLiteral("--") + name;
            // For "data-dir" the text searched for is "-l data-dir" in fish and "--data-dir" in
            // the other shells.
            QVERIFY2(text.contains(spelled), qPrintable(name + " is missing"));
        }
    // The build installs what the generator writes.
    const QString built = QStringLiteral(QUARNEL_BINARY_DIR "/completions/") + file;
    if (!QFile::exists(built))
        QUARNEL_SKIP_OUTSIDE_CI("the completion files are not built");
    // Compared byte for byte, so a built file that no longer agrees with the generator fails here.
    QCOMPARE(fileBytes(built), r.out);
}

// The guiless main sets up a QCoreApplication, so the test needs no display. The .moc include
// below it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(CliConventionsTest)
#include "cli_conventions_test.moc"
