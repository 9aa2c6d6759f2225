// The manual pages name every command and option the programs' --help
// prints, so the two cannot drift apart.
#include "Cli.h"

#include "core/ProgramArguments.h"
#include "core/Version.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// The page as a reader sees its words: roff's "\-" is a plain "-".
QString pageText(const QString &name)
{
    // The source-directory macro is a string literal, so it joins the path at compile time and the
    // pages come from the source tree, not from an installed copy.
    QFile f(QStringLiteral(QUARNEL_SOURCE_DIR "/data/man/") + name);
    // An unreadable page becomes an empty string, which each test turns into a failure: two check
    // isEmpty() first, and versionsAgree() finds no version in it.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll()).replace(QLatin1String("\\-"), QLatin1String("-"));
}

// The options in the "Options:" part of a help text.
QStringList helpOptions(const QString &help)
{
    QStringList options;
    const int from = help.indexOf(QLatin1String("\nOptions:\n"));
    const int to = help.indexOf(QLatin1String("\nArguments:\n"), from);
    // Without an "Arguments:" part, to is -1 and the options run to the end of the help.
    const QString part = help.mid(from, to < 0 ? -1 : to - from);
    // The look-behind stops a hyphen inside a word from starting an option: "read-only" gives
    // nothing, while "--data-dir" is taken whole.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])(--?[a-z][a-z-]*)"));
    for (auto it = option.globalMatch(part); it.hasNext();)
        options << it.next().captured(1);
    // An option may be named again in another option's description.
    options.removeDuplicates();
    return options;
}

bool pageHas(const QString &page, const QString &word)
{
    // The word must stand alone, so "--data-dir" in the page does not count as an entry for
    // "--data". Escaping keeps the word's own characters from acting as pattern signs.
    const QRegularExpression alone(QStringLiteral("(?<![\\w-])") +
                                   QRegularExpression::escape(word) + QStringLiteral("(?![\\w-])"));
    return alone.match(page).hasMatch();
}

// Runs the command line in this process and returns its standard output; the exit code and the
// error text are dropped.
QString cliOutput(const QStringList &args)
{
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    runCli(QStringList{QStringLiteral("quarnel-cli")} + args, o, e);
    // The stream buffers its text, and the return value is made before the stream is destroyed, so
    // out must be filled here.
    o.flush();
    return out;
}

} // namespace

class ManPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void programOptions();
    void cliCommandsAndOptions();
    void versionsAgree();
};

void ManPagesTest::programOptions()
{
    const QString page = pageText(QStringLiteral("quarnel.1"));
    QVERIFY(!page.isEmpty());
    const QStringList options = helpOptions(ProgramCommandLine().helpText(QStringLiteral("q")));
    // Guards the loop below: an empty option list would pass without checking anything.
    QVERIFY2(options.contains(QStringLiteral("--data-dir")), qPrintable(options.join(' ')));
    for (const QString &option : options)
        QVERIFY2(pageHas(page, option), qPrintable(option + " is missing from quarnel.1"));
    QVERIFY(pageHas(page, QStringLiteral("PROFILE")));
}

void ManPagesTest::cliCommandsAndOptions()
{
    const QString page = pageText(QStringLiteral("quarnel-cli.1"));
    QVERIFY(!page.isEmpty());
    const QString main = cliOutput({QStringLiteral("--help")});
    for (const QString &option : helpOptions(main))
        QVERIFY2(pageHas(page, option), qPrintable(option + " is missing from quarnel-cli.1"));

    // Every command of the list has its entry and its options in the page.
    const int from = main.indexOf(QLatin1String("Commands:\n"));
    // The command list ends at its first blank line.
    const int to = main.indexOf(QLatin1String("\n\n"), from);
    // Exactly two blanks before the name, so description lines indented further are not taken as
    // commands.
    static const QRegularExpression commandLine(QStringLiteral("^  ([a-z]+) "),
                                                QRegularExpression::MultilineOption);
    QStringList commands;
    for (auto it = commandLine.globalMatch(main.mid(from, to - from)); it.hasNext();)
        commands << it.next().captured(1);
    // A changed help layout that the pattern no longer fits fails here instead of leaving the loop
    // with nothing to do.
    QVERIFY2(commands.size() >= 6, qPrintable(commands.join(' ')));
    for (const QString &command : commands) {
        QVERIFY2(page.contains(QStringLiteral("\n.B ") + command),
                 qPrintable(command + " has no entry in quarnel-cli.1"));
        const QStringList options = helpOptions(cliOutput({command, QStringLiteral("--help")}));
        QVERIFY2(options.contains(QStringLiteral("--help")), qPrintable(command));
        for (const QString &option : options)
            QVERIFY2(pageHas(page, option),
                     qPrintable(command + " " + option + " is missing from quarnel-cli.1"));
    }
}

// The pages and the AppStream release name the version the programs print.
void ManPagesTest::versionsAgree()
{
    const QString version = QLatin1String(quarnelVersion);
    for (const char *name : {"quarnel.1", "quarnel-cli.1"}) {
        const QString page = pageText(QLatin1String(name));
        // The closing quote is part of the search, so version 1.2 is not satisfied by a page that
        // says 1.20.
        QVERIFY2(page.contains(QStringLiteral("\"Quarnel %1\"").arg(version)), name);
    }
    QFile metainfo(QStringLiteral(QUARNEL_SOURCE_DIR
                                  "/data/desktop/org.quarnel_project.Quarnel.metainfo.xml"));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(metainfo.readAll())
                .contains(QStringLiteral("<release version=\"%1\"").arg(version)));
}

QTEST_GUILESS_MAIN(ManPagesTest)
#include "docs_man_pages_test.moc"
