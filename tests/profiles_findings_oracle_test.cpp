// Check held to what the reader and the writer do: the findings of a
// profile against what a read and a save make of it, worked out here from
// the input and the saved text alone.
#include "ProfileFixtures.h"
#include "TestSupport.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/TextRules.h"
#include "import/UnitLoader.h"
#include "profiles/AiProfileReader.h"
#include "profiles/AiProfileWriter.h"
#include "profiles/ProfileFindings.h"
#include "profiles/ProfileFormat.h"
#include "profiles/ProfileShape.h"

#include <QBuffer>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <array>
#include <random>

namespace {

// What a save writes, read back: the Weight of each name (upper case) and
// its count in each plan (0 easy, 1 medium, 2 hard).
struct Saved {
    // Names and value texts are both upper case. A name the save did not write has no entry, so
    // value() gives an empty array, which differs from a written number.
    QMap<QByteArray, QByteArray> weight;
    std::array<QMap<QByteArray, QByteArray>, 3> count;
    bool operator==(const Saved &o) const { return weight == o.weight && count == o.count; }
};

// Captures the key word (1), the name (2) and the rest (3), with the blanks before the value. A
// blank or tab must follow the key word, so "WeightARMCK 1" does not match.
const QRegularExpression &keyLine()
{
    static const QRegularExpression re(
        QStringLiteral("^[ \\t]*(weight|limit)[ \\t]+([^ \\t]*)(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

QByteArray blanksTrimmed(QByteArray s)
{
    while (!s.isEmpty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == ' ' || s.back() == '\t'))
        s.chop(1);
    return s;
}

// -1 before any plan line.
int planOfLine(const QByteArray &line)
{
    // "\tPlan easy " gives 0, while "plan  easy" with two blanks gives -2. Callers test for >= 0,
    // so -2 leaves them in the plan they are in.
    const QByteArray t = upperCase(blanksTrimmed(line));
    return t == "PLAN EASY" ? 0 : t == "PLAN MEDIUM" ? 1 : t == "PLAN HARD" ? 2 : -2;
}

QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray &l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// Takes the written text apart without the program's reader, so the findings are held against what
// the save really wrote. Only lines of three words with single blanks between them count: "Weight
// ARMCK 2.5" does, "// Weight ARMCK 2.5" splits into four words and does not.
Saved savedOf(const QByteArray &written)
{
    Saved s;
    int plan = -1;
    for (const QByteArray &line : linesOf(written)) {
        if (planOfLine(line) >= 0)
            plan = planOfLine(line);
        const QList<QByteArray> w = upperCase(line).split(' ');
        if (w.size() == 3 && w[0] == "WEIGHT")
            s.weight.insert(w[1], w[2]);
        else if (w.size() == 3 && w[0] == "LIMIT" && plan >= 0)
            s.count[size_t(plan)].insert(w[1], w[2]);
    }
    return s;
}

// Open and save as convert does, in memory.
Saved converted(const Definitions &base, const QString &path, const QByteArray &text)
{
    // The read changes the catalogue it is given, so it gets a copy and base stays the same for
    // the next variant of the text.
    Definitions defs = base;
    QByteArray data = text;
    QBuffer in(&data);
    SilentProgress progress;
    if (!loadAiProfile(defs, in, path, false, progress).ok)
        return {};
    return savedOf(aiProfileText(defs, QDate(2000, 1, 1)));
}

// The value text is what the save writes: a number with "." or no mark.
bool plainSame(const QByteArray &value, const QByteArray &saved)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d+)?|\\.\\d+)$"));
    return number.match(QString::fromLatin1(value)).hasMatch() &&
           value.toDouble() == saved.toDouble();
}

// The line with its value changed so that whoever reads it reads another.
QList<QByteArray> variants(const QByteArray &line)
{
    // Two variants, as one alone can leave the saved value where it was: zeros does nothing to a
    // 0, and a 7 in front may do nothing to a value already above its maximum. "Weight ARMCK 2.5"
    // gives "Weight ARMCK 0.0" and "Weight ARMCK 72.5"; a line without digit, point or comma gets
    // " 7" at its end.
    QByteArray zeros = line;
    for (char &c : zeros)
        if (c >= '0' && c <= '9')
            c = '0';
    static const QRegularExpression mark(QStringLiteral("[0-9.,]"));
    // Latin-1 turns each byte into one character, so a position in the string is also the position
    // in the bytes.
    const qsizetype at = QString::fromLatin1(line).indexOf(mark);
    QByteArray seven = line;
    if (at >= 0)
        seven.insert(at, '7');
    else
        seven += " 7";
    return {zeros, seven};
}

// What a line says by its own text, before asking who reads it. key stays false for plan lines and
// for lines that are neither Weight nor Limit; plan is the one a key line stands in.
struct KeyAt {
    bool key = false, limit = false;
    QByteArray name, value;
    int plan = -1;
};

// The set of (line, "dropped" or "changed", value written) that a save
// makes of the profile.
QSet<QString> oracle(const Definitions &defs, const QString &path, const QByteArray &text)
{
    // The profile is saved as it is, then again for each variant of each line. A unit whose saved
    // value moves has read that line, whatever name the line bears; after that the line's own
    // value is compared with the saved one.
    const Saved saved = converted(defs, path, text);
    const QList<QByteArray> lines = text.split('\n');
    // One slot more than there are lines, since keys is indexed by line numbers from 1, as the
    // findings are. That leaves 0 free to mean no line.
    std::vector<KeyAt> keys(size_t(lines.size()) + 1);
    bool hasPlans = false;
    int plan = -1;
    for (int n = 1; n <= lines.size(); ++n) {
        QByteArray line = lines[n - 1];
        if (line.endsWith('\r'))
            line.chop(1);
        if (planOfLine(line) >= 0) {
            plan = planOfLine(line);
            hasPlans = true;
            continue;
        }
        KeyAt &k = keys[size_t(n)];
        k.plan = plan;
        const QRegularExpressionMatch m = keyLine().match(QString::fromLatin1(line));
        if (!m.hasMatch())
            continue;
        k.key = true;
        k.limit = m.captured(1).compare(QLatin1String("limit"), Qt::CaseInsensitive) == 0;
        k.name = upperCase(m.captured(2).toLatin1());
        k.value = blanksTrimmed(m.captured(3).toLatin1());
    }
    // The first line of a name, key word and plan.
    auto firstOf = [&](const QByteArray &name, bool limit, int inPlan) {
        for (int n = 1; n <= lines.size(); ++n) {
            const KeyAt &k = keys[size_t(n)];
            if (k.key && k.limit == limit && k.name == name && k.plan == inPlan)
                return n;
        }
        return 0;
    };

    QSet<QString> out;
    auto changed = [&out](int n, const QByteArray &value) {
        out.insert(QStringLiteral("%1 changed %2").arg(n).arg(QString::fromLatin1(value)));
    };
    for (int n = 1; n <= lines.size(); ++n) {
        // Who reads the line: the units whose saved values move with it.
        QSet<QByteArray> weights, limits;
        for (const QByteArray &v :
             variants(lines[n - 1].endsWith('\r') ? lines[n - 1].chopped(1) : lines[n - 1])) {
            // The variant is made without the CR and gets it back afterwards, as an added " 7" has
            // to stand before the CR and not after it.
            QList<QByteArray> other = lines;
            other[n - 1] = lines[n - 1].endsWith('\r') ? v + '\r' : v;
            const Saved s = converted(defs, path, other.join('\n'));
            for (auto it = saved.weight.cbegin(); it != saved.weight.cend(); ++it) {
                if (s.weight.value(it.key()) != it.value())
                    weights.insert(it.key());
                // A Limit of the hard plan moves the counts of the other plans too, so a moved
                // count in one plan is enough to make the unit a reader of the line.
                for (size_t p = 0; p < 3; ++p)
                    if (s.count[p].value(it.key()) != saved.count[p].value(it.key()))
                        limits.insert(it.key());
            }
        }
        const KeyAt &k = keys[size_t(n)];
        // A line before any plan is held against the hard plan's count, place 2.
        const int place = k.plan < 0 ? 2 : k.plan;
        for (const QByteArray &u : weights) {
            const QByteArray w = saved.weight.value(u);
            // The line speaks for this unit only when key word and name both agree. "Weight CORCAN
            // 3" read for CORCA is not CORCA's own, so it counts as changed to 3 although the
            // number is the same.
            const bool own = k.key && !k.limit && k.name == u;
            if (!own || !plainSame(k.value, w))
                changed(n, w);
            if (!own || !hasPlans)
                continue;
            // One Weight for every plan: each plan's own line, else the one
            // before the plans.
            for (int p = 0; p < 3; ++p) {
                const int line =
                    firstOf(u, false, p) ? firstOf(u, false, p) : firstOf(u, false, -1);
                if (line == 0 || (line != n && !plainSame(keys[size_t(line)].value, w)))
                    changed(n, w);
            }
        }
        for (const QByteArray &u : limits) {
            const QByteArray c = saved.count[size_t(place)].value(u);
            const bool own = k.key && k.limit && k.name == u;
            if (!own || !plainSame(k.value, c))
                changed(n, c);
        }
        if (!weights.isEmpty() || !limits.isEmpty() || !k.key)
            continue;
        // Read by no one: the save writes the plan's count in place of a
        // plan's first Limit line of a unit, and nothing else of it.
        if (saved.weight.contains(k.name) && k.limit && k.plan >= 0 &&
            firstOf(k.name, true, k.plan) == n) {
            // The line moved nothing because its count is worked out from another line. An easy
            // Limit of 9 for which the save writes 2 gives "n changed 2"; a Limit of 2 gives no
            // entry.
            const QByteArray c = saved.count[size_t(k.plan)].value(k.name);
            if (!plainSame(k.value, c))
                changed(n, c);
            continue;
        }
        out.insert(QStringLiteral("%1 dropped").arg(n));
    }
    return out;
}

QSet<QString> findingSet(const std::vector<ProfileFinding> &findings)
{
    QSet<QString> out;
    for (const ProfileFinding &f : findings) {
        if (f.line == 0)
            continue;
        if (f.kind == FindingKind::NotKept)
            out.insert(QStringLiteral("%1 dropped").arg(f.line));
        else
            out.insert(QStringLiteral("%1 changed %2").arg(f.line).arg(fromCp1252(f.saved)));
    }
    return out;
}

QString listed(const QSet<QString> &set)
{
    // A QSet has no fixed order, so the entries are sorted, as text: "10 dropped" comes before "2
    // dropped".
    QStringList l = set.values();
    l.sort();
    return l.join(QLatin1String("; "));
}

Definitions corpusCatalogue()
{
    Definitions defs;
    defs.ProgramDir = corpusDir() + QLatin1Char('/');
    SilentProgress silent;
    loadCatalogue(defs, silent);
    return defs;
}

} // namespace

class ProfilesFindingsOracleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after each test function and data row, also when a check has failed, so the German
    // locale of generatedProfiles() does not reach the next one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void generatedProfiles();
    void corpusNotKeptLinesChangeNothing_data();
    void corpusNotKeptLinesChangeNothing();
    void noProfileLine_data();
    void noProfileLine();
    void notAProfileFinding();
};

void ProfilesFindingsOracleTest::generatedProfiles()
{
    // Tabs, commas, plan-less files, category lines, per-plan weights and
    // names that begin longer ones, in both number formats.
    Definitions base;
    findingsCatalogue(base);
    // Letter case varies, and ARM, ARMCK and CORCA each begin another name, so a search that does
    // not look past the end of its name can hit a longer one.
    const std::vector<QByteArray> names = {"ARMCK",  "armckx", "CORCA", "CORCAN", "ARMPW",
                                           "ARMODD", "ARM",    "PLANT", "Corca",  "NOSUCH"};
    // The pick(14) below has to match the number of values, and pick(4) the number of gaps.
    static const char *const values[] = {"1",  "2.5", ".5", "0,9",  "3", "12",   "60",
                                         "7x", "0",   "-1", "1.5x", "",  "2.25", "4,"};
    static const char *const gaps[] = {" ", "\t", " \t", "  "};
    static const char *const plans[] = {"plan easy", "Plan Medium", "PLAN HARD"};
    std::mt19937 rng(20);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    TempProgramDir dir;
    const QString path = dir.path(QStringLiteral("in.txt"));
    std::array<int, findingKindCount> seen{};
    for (int round = 0; round < 120; ++round) {
        // Odd rounds run with a comma as the locale's decimal mark, even ones with a point. The CR
        // LF rounds (1, 5, 9 and so on) are all odd, so they run under de_DE.
        QLocale::setDefault(QLocale(round % 2 ? QStringLiteral("de_DE") : QStringLiteral("C")));
        const bool planLess = round % 3 == 0;
        const QByteArray eol = round % 4 == 1 ? "\r\n" : "\n";
        QByteArray text;
        int nextPlan = 0;
        for (int l = 0; l < 16; ++l) {
            // nextPlan only goes up, so the plans come in the order easy, medium, hard, each at
            // most once, and a round may end before the hard plan begins.
            if (!planLess && nextPlan < 3 && pick(5) == 0)
                text += QByteArray(plans[nextPlan++]) + eol;
            if (pick(12) == 0)
                text += "// Weight " + names[size_t(pick(3))] + " 5 was too much" + eol;
            text += QByteArray(pick(4) == 0 ? "\t" : "") + (pick(2) ? "Weight" : "Limit") +
                    gaps[pick(6) == 0 ? pick(4) : 0] + names[size_t(pick(int(names.size())))] +
                    gaps[pick(3) == 0 ? pick(4) : 0] + values[pick(14)] + eol;
        }
        // QVERIFY returns without a value and cannot stand in a lambda that returns the findings,
        // so an unreadable file gives a warning here.
        const std::vector<ProfileFinding> findings = [&] {
            dir.writeFile(QStringLiteral("in.txt"), text);
            std::vector<ProfileFinding> f;
            if (!profileFindings(base, path, ProfileFormat::AiText, &f).ok)
                qWarning("unreadable");
            return f;
        }();
        for (const ProfileFinding &f : findings)
            ++seen[size_t(f.kind)];
        const QSet<QString> expected = oracle(base, path, text);
        const QSet<QString> got = findingSet(findings);
        QVERIFY2(got == expected,
                 qPrintable(QStringLiteral("%1\nfindings: %2\noracle:   %3")
                                .arg(fromCp1252(text), listed(got), listed(expected))));
    }
    // Agreement on profiles without findings would prove little, so each of these kinds has to
    // turn up more than 10 times over all rounds.
    for (FindingKind k :
         {FindingKind::NotKept, FindingKind::Changed, FindingKind::Misread, FindingKind::Clamped})
        QVERIFY2(seen[size_t(k)] > 10, qPrintable(findingKindName(k)));
}

void ProfilesFindingsOracleTest::corpusNotKeptLinesChangeNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("named");
    for (const char *f : {"Flasher.txt", "Abandon Hope.txt", "DEFAULT.TXT", "Acid.txt"}) {
        QTest::addRow("%s, corpus units", f) << QString::fromLatin1(f) << false;
        QTest::addRow("%s, every unit it names", f) << QString::fromLatin1(f) << true;
    }
}

void ProfilesFindingsOracleTest::corpusNotKeptLinesChangeNothing()
{
    QFETCH(QString, file);
    QFETCH(bool, named);
    if (corpusDir().isEmpty())
        QUARNEL_SKIP_WITHOUT_CORPUS("the shared corpus is absent");
    const QString path = corpusDir() + QStringLiteral("/ai/") + file;
    QFile in(path);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray text = in.readAll();
    Definitions defs = corpusCatalogue();
    if (named) {
        // A unit for every name of a Weight or Limit line but the categories.
        QSet<QByteArray> have;
        for (int i = 1; i <= defs.unitCount(); ++i)
            have.insert(upperCase(defs.Units[size_t(i)].UnitName));
        // Lines with these names are expected among the not-kept ones; a unit of the same name
        // would give them a reader.
        static const QSet<QByteArray> categories = {"ARM",     "CORE",   "PLANT",
                                                    "SPECIAL", "CONSTR", "LEVEL3"};
        std::vector<FixtureUnit> more;
        for (const QByteArray &line : linesOf(text)) {
            const QRegularExpressionMatch m = keyLine().match(QString::fromLatin1(line));
            const QByteArray name = m.hasMatch() ? upperCase(m.captured(2).toLatin1()) : "";
            if (!name.isEmpty() && !categories.contains(name) && !have.contains(name)) {
                have.insert(name);
                more.push_back({name, "KBOT"});
            }
        }
        addUnits(defs, more);
    }
    std::vector<ProfileFinding> findings;
    QVERIFY(profileFindings(defs, path, ProfileFormat::AiText, &findings).ok);
    const Saved saved = converted(defs, path, text);
    // converted() returns an empty Saved when the read fails, and two empty ones are equal, so
    // without this check the comparisons below could pass on nothing.
    QVERIFY(!saved.weight.isEmpty());
    QList<QByteArray> lines = text.split('\n');
    int notKept = 0;
    for (const ProfileFinding &f : findings) {
        if (f.kind != FindingKind::NotKept)
            continue;
        ++notKept;
        const QByteArray line = lines[f.line - 1];
        const QRegularExpressionMatch m = keyLine().match(QString::fromLatin1(line));
        QVERIFY2(m.hasMatch(), qPrintable(f.text));
        // Another value in place of the line's own.
        const QByteArray head = line.left(m.capturedStart(3));
        // Whatever number the line holds, at least two of these differ from it.
        for (const QByteArray &value : {QByteArray(" 7.25"), QByteArray(" 0"), QByteArray(" 3")}) {
            QList<QByteArray> other = lines;
            other[f.line - 1] = head + value + (line.endsWith('\r') ? "\r" : "");
            QVERIFY2(converted(defs, path, other.join('\n')) == saved,
                     qPrintable(QStringLiteral("line %1: %2").arg(f.line).arg(f.text)));
        }
    }
    QVERIFY(notKept > 0);
    if (named && file == QLatin1String("Flasher.txt")) {
        // No plan line: each Limit comes from its first line, which is kept.
        QVERIFY(!std::any_of(findings.begin(), findings.end(), [](const ProfileFinding &f) {
            return f.kind == FindingKind::NotKept && f.line == 15;
        }));
    }
}

void ProfilesFindingsOracleTest::noProfileLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("none");
    QTest::newRow("empty") << QByteArray() << true;
    // The length is given because the bytes include zeros, at which a plain char pointer would
    // end. The literal is split after \x7f, or the E of ELF would be read as a further hex digit.
    QTest::newRow("binary") << QByteArray("\x7f"
                                          "ELF\x02\x01\x00\x00weightless\xff",
                                          18)
                            << true;
    QTest::newRow("prose") << QByteArray("A readme: no weights, limits or names.\r\n") << true;
    QTest::newRow("key word without a gap") << QByteArray("WeightARMCK 1\nLimits\n") << true;
    QTest::newRow("a Weight line") << QByteArray("Weight ARMCK 1\n") << false;
    QTest::newRow("a Limit after a tab") << QByteArray("x\n\tlimit\tARMCK 1") << false;
    QTest::newRow("the other tool's key") << QByteArray("[ARMCK;]\r\nWeight=2\r\n") << false;
    QTest::newRow("only a header field") << QByteArray("// Name: Rush AI //\n") << false;
    QTest::newRow("only the author") << QByteArray("Auth: Someone\n") << false;
}

void ProfilesFindingsOracleTest::noProfileLine()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, none);
    QCOMPARE(holdsNoProfileLine(text), none);
}

void ProfilesFindingsOracleTest::notAProfileFinding()
{
    Definitions defs;
    exampleCatalogue(defs);
    TempProgramDir dir;
    for (const ProfileFormat format : {ProfileFormat::AiText, ProfileFormat::Tessary}) {
        QVERIFY(dir.writeFile(QStringLiteral("junk.bin"), QByteArray("\x01\x02junk\xfe", 7)));
        std::vector<ProfileFinding> findings;
        QVERIFY(profileFindings(defs, dir.path(QStringLiteral("junk.bin")), format, &findings).ok);
        const auto it = std::find_if(findings.begin(), findings.end(), [](const ProfileFinding &f) {
            return f.kind == FindingKind::NotAProfile;
        });
        QVERIFY(it != findings.end());
        QCOMPARE(it->line, 0);
        QCOMPARE(it->text,
                 QStringLiteral("'junk.bin' holds no Weight or Limit line; is it an AI profile?"));
        QCOMPARE(findingKindName(it->kind), QStringLiteral("not-a-profile"));
        // A real profile has none.
        QVERIFY(dir.writeFile(QStringLiteral("p.txt"), "Weight ARMCK 2.5\nWeight ARMCOM 10\n"));
        // findings still holds the entries of the junk file, so the loop below would fail if the
        // call added to the list and did not replace it.
        QVERIFY(profileFindings(defs, dir.path(QStringLiteral("p.txt")), format, &findings).ok);
        for (const ProfileFinding &f : findings)
            QVERIFY(f.kind != FindingKind::NotAProfile);
    }
}

QTEST_GUILESS_MAIN(ProfilesFindingsOracleTest)
#include "profiles_findings_oracle_test.moc"
