// The window under the German translation, loaded as the program loads it
// for the system locale (this test runs with LANG and LC_ALL de_DE.UTF-8):
// its menus speak German, each menu keeps distinct access keys, and what it
// writes into files is the English program's, byte for byte.
#include "ChildProcess.h"
#include "ProfileFixtures.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/AccessKeys.h"
#include "profiles/BuildSet.h"
#include "ui/CheckProfileDialog.h"
#include "ui/WindowTranslations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

namespace {

// A file that cannot be opened gives a marker instead of empty bytes, so it cannot be taken for an
// empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString builtTranslations()
{
    return QStringLiteral(QUARNEL_BINARY_DIR "/translations");
}

// A window on the example catalogue, speaking whatever language the translators installed at that
// moment give. Tests that change the translators therefore need a new Window afterwards.
struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_translation_test"))
    {
        defs.LastDir = dir.programDir();
        defs.CurrentSide = "ARM";
        defs.CurrentSideIndex = 1;
        exampleCatalogue(defs);
        // A fraction, so the decimal mark is written too.
        defs.Units[1].Weight = 2.5f;
        make();
        w->cdlMainInitDir = defs.LastDir;
        w->setAiName(defs.identity.caption);
    }
    // File > Save to name; the profile's and its build set's bytes.
    QByteArray save(const QString &name)
    {
        // The answer is queued before the trigger, because the save asks for its file name while
        // the action runs.
        questions.fileAnswers << dir.path(name);
        trigger(*w, "mnuFileSave");
        return fileBytes(dir.path(name)) + "\n--\n" + fileBytes(buildSetPath(dir.path(name)));
    }
};

// The menus directly on the menu bar, in bar order; submenus are not entered. The screenshot test
// compares the titles in this order.
QList<QMenu *> menusOf(const MainWindow &w)
{
    QList<QMenu *> menus;
    for (QAction *a : w.menuBar()->actions())
        if (a->menu())
            menus << a->menu();
    return menus;
}

// Takes the translators out of use without deleting them. It finds them as children of the
// application, so one with another parent would stay installed.
void removeTranslators()
{
    for (QTranslator *t : qApp->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(t);
}

} // namespace

// The translators belong to the application and are shared by all the tests. Qt Test runs the
// slots in the order declared, so a test that removes them has to install them again for those
// after it.
class UiTranslationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void foundWhereTheProgramLooks();
    void menusSpeakGerman_data();
    void menusSpeakGerman();
    void accessKeysDistinctPerMenu();
    void screenshotOfTheMenus();
    void profileBytesAsTheEnglishProgramWrites();
    void findingsGermanInTheWindowEnglishInTheCli_data();
    void findingsGermanInTheWindowEnglishInTheCli();
};

void UiTranslationTest::initTestCase()
{
    // Without a German locale the other tests would mean nothing; a failure in initTestCase()
    // keeps them from running.
    QCOMPARE(QLocale().language(), QLocale::German);
    QVERIFY(installWindowTranslators(*qApp, QLocale(), {builtTranslations()}));
}

// Checks only the list of folders worked out from the program's own folder; no translation is
// loaded here.
void UiTranslationTest::foundWhereTheProgramLooks()
{
    // The build tree: translations/ beside the program.
    const QStringList built = translationFoldersFrom(QStringLiteral(QUARNEL_BINARY_DIR));
    QCOMPARE(built.first(), QDir::cleanPath(builtTranslations()));
    // An install or an unpacked tarball: share/quarnel/translations from bin/.
    TempProgramDir root;
    QDir().mkpath(root.path(QStringLiteral("bin")));
    const QStringList installed = translationFoldersFrom(root.path(QStringLiteral("bin")));
    // Index 0 is the folder beside the program, as in the build tree, so the share folder comes
    // second. This test makes only bin/, so the folder has to be listed without being there.
    QCOMPARE(installed.at(1),
             QDir::cleanPath(root.path(QStringLiteral("share/quarnel/translations"))));
}

// Items are looked up by object name, which stays the same in every language. The ampersand stands
// before the access key; Beenden and Bearbeiten may both use B because one is in the File menu and
// the other on the bar.
void UiTranslationTest::menusSpeakGerman_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::newRow("File") << "mnuFile"
                          << "&Datei";
    QTest::newRow("Open") << "mnuFileOpen"
                          << "Ö&ffnen...";
    QTest::newRow("Save As") << "mnuFileSaveAs"
                             << "Speichern &unter...";
    QTest::newRow("Merge") << "mnuFileMerge"
                           << "Zusa&mmenführen...";
    QTest::newRow("Quit") << "mnuFileExit"
                          << "&Beenden";
    QTest::newRow("Edit") << "mnuEdit"
                          << "&Bearbeiten";
    QTest::newRow("Find") << "mnuEditFind"
                          << "Einheit &suchen...";
    QTest::newRow("View") << "mnuView"
                          << "&Ansicht";
    QTest::newRow("Options") << "mnuViewOptions"
                             << "&Optionen...";
    QTest::newRow("Side") << "mnuSide"
                          << "&Seite";
    QTest::newRow("Arm") << "mnuSideOptionA1"
                         << "&Arm";
    QTest::newRow("Type") << "mnuType"
                          << "&Typ";
    QTest::newRow("All") << "mnuTypes0"
                         << "&Alle";
    QTest::newRow("Aircraft") << "mnuTypes2"
                              << "&Flugzeuge";
    QTest::newRow("Kbots") << "mnuTypes5"
                           << "K&bots";
    QTest::newRow("Plants") << "mnuTypes7"
                            << "Fab&riken";
    QTest::newRow("Vehicles") << "mnuTypes10"
                              << "Fa&hrzeuge";
    QTest::newRow("Help") << "mnuHelp"
                          << "&Hilfe";
    QTest::newRow("About") << "mnuHelpAbout"
                           << "Ü&ber...";
}

void UiTranslationTest::menusSpeakGerman()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    Window win;
    const QAction *a = win.w->findChild<QAction *>(item);
    if (!a) // a menu's own action carries the menu's title
        a = childNamed<QMenu>(*win.w, item)->menuAction();
    QCOMPARE(a->text(), text);
}

// The menu bar counts as a menu of its own here, since its titles compete for Alt keys just as
// items compete within a menu.
void UiTranslationTest::accessKeysDistinctPerMenu()
{
    Window win;
    QList<QList<QAction *>> menus{win.w->menuBar()->actions()};
    for (QMenu *m : menusOf(*win.w))
        menus << m->actions();
    for (const QList<QAction *> &items : menus) {
        QString taken;
        for (const QAction *a : items) {
            // Separators and items without text have nothing to press; every other item must have
            // a key.
            if (a->isSeparator() || a->text().isEmpty())
                continue;
            const QChar key = accessKeyOf(a->text());
            QVERIFY2(!key.isNull(), qPrintable(a->text()));
            // The message gives the item that clashed and the keys taken before it in the same
            // menu.
            QVERIFY2(!taken.contains(key),
                     qPrintable(a->text() + QStringLiteral(" after ") + taken));
            taken += key;
        }
    }
}

void UiTranslationTest::screenshotOfTheMenus()
{
    Window win;
    win.showPastLoad();
    // The window, then each of its menus beside it.
    QList<QPixmap> parts{win.w->grab()};
    for (QMenu *m : menusOf(*win.w)) {
        // A menu that has not been shown has no style applied and no final size yet, so both are
        // settled before the grab.
        m->ensurePolished();
        m->adjustSize();
        parts << m->grab();
    }
    // The parts stand side by side: widths add up and the tallest sets the height. Parts of
    // 800x600, 200x300 and 180x400 make a picture of 1180x600.
    int width = 0;
    int height = 0;
    for (const QPixmap &p : parts) {
        width += p.width();
        height = std::max(height, p.height());
    }
    QImage shot(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the space below the shorter parts is never drawn
    // on.
    shot.fill(Qt::white);
    QPainter painter(&shot);
    int x = 0;
    for (const QPixmap &p : parts) {
        painter.drawPixmap(x, 0, p);
        x += p.width();
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    // Written to the build folder and not to the fixture's own, so that the picture can be looked
    // at after the run.
    const QString png = QStringLiteral(QUARNEL_BINARY_DIR "/ui_translation_de_menus.png");
    QVERIFY(shot.save(png));
    // What the picture shows, read from the items it drew.
    QStringList titles;
    for (QMenu *m : menusOf(*win.w))
        titles << m->title();
    QCOMPARE(titles.join(QLatin1Char('|')),
             QStringLiteral("&Datei|&Bearbeiten|&Ansicht|&Seite|&Typ|&Hilfe"));
}

// Saves the same catalogue with and without the translators. The title of the file question proves
// which language each window really spoke; without that, two runs in one language would compare
// equal and show nothing.
void UiTranslationTest::profileBytesAsTheEnglishProgramWrites()
{
    QByteArray german;
    {
        Window win;
        german = win.save(QStringLiteral("profile.txt"));
        QCOMPARE(win.questions.asked.first().title, QStringLiteral("Speichern"));
    }
    removeTranslators();
    QByteArray english;
    {
        Window win;
        english = win.save(QStringLiteral("profile.txt"));
        QCOMPARE(win.questions.asked.first().title, QStringLiteral("Save"));
    }
    // Rules out the marker for a missing file, which would be equal in both runs.
    QVERIFY(german.startsWith("/ ---"));
    // Removing the translators leaves QLocale German, so a decimal comma could turn up in both
    // files and still compare equal. The point is therefore checked by itself.
    QVERIFY(german.contains("2.5"));
    QCOMPARE(german, english);
    // The findings test comes next and needs German again.
    QVERIFY(installWindowTranslators(*qApp, QLocale(), {builtTranslations()}));
}

// line counts from 1 in the profile. english is a whole line of the tool's output: kind, line and
// text parted by tabs, with its newline.
void UiTranslationTest::findingsGermanInTheWindowEnglishInTheCli_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QByteArray>("english");
    QTest::newRow("category weight")
        << QByteArray("Weight CONSTR 3\r\nWeight ARMCK 2\r\nWeight ARMCOM 1\r\n") << 1
        << "nicht behalten"
        << "Weight CONSTR 3: ein Gewicht einer Kategorie, das beim Speichern nicht erhalten "
           "bleibt"
        << QByteArray("not-kept\t1\tWeight CONSTR 3: a category weight, which the save does not "
                      "keep\n");
    QTest::newRow("decimal comma")
        << QByteArray("Weight ARMCK 1,5\r\nWeight ARMCOM 1\r\n") << 1 << "geändert"
        << "Weight ARMCK 1,5: gespeichert als Gewicht 1.5, mit „.“ als Dezimalzeichen"
        << QByteArray("changed\t1\tWeight ARMCK 1,5: saved as Weight 1.5, with \".\" as the "
                      "decimal mark\n");
    QTest::newRow("second limit in a plan")
        << QByteArray("Weight ARMCK 2\r\nWeight ARMCOM 1\r\nplan easy\r\nLimit ARMCK 4\r\n"
                      "Limit ARMCK 6\r\n")
        << 5 << "nicht behalten"
        << "Limit ARMCK 6: eine zweite Limit-Zeile für diese Einheit in Plan leicht (die erste "
           "ist Zeile 4)"
        << QByteArray("not-kept\t5\tLimit ARMCK 6: a second Limit line for this unit in plan "
                      "easy (the first is line 4)\n");
}

void UiTranslationTest::findingsGermanInTheWindowEnglishInTheCli()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, line);
    QFETCH(QString, kind);
    QFETCH(QString, german);
    QFETCH(QByteArray, english);
    Window win;
    QVERIFY(win.dir.writeFile("p.txt", profile));
    win.openThroughMenu(win.dir.path(QStringLiteral("p.txt")));
    trigger(*win.w, "mnuFileCheck");
    // The dialog is a child of the window and still exists once the action has returned, so it can
    // be read directly.
    const CheckProfileDialog *dialog = win.w->findChild<CheckProfileDialog *>();
    QVERIFY(dialog);
    QStringList rows;
    for (int r = 0; r < dialog->lstFindings->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = dialog->lstFindings->topLevelItem(r);
        rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
    }
    // The three columns joined as in rows, for example "1|geändert|Weight ARMCK 1,5: ...". Only
    // this row has to be present; a profile may have other findings too.
    const QString row = QString::number(line) + QLatin1Char('|') + kind + QLatin1Char('|') + german;
    QVERIFY2(rows.contains(row), qPrintable(rows.join(QLatin1Char('\n'))));
    QVERIFY2(dialog->lblSummary->text().contains(QLatin1String("Befund")),
             qPrintable(dialog->lblSummary->text()));

    // The command-line tool, run under the same German locale, says it in
    // English, byte for byte as scripts read it.
    if (!QFileInfo(cliProgram()).isExecutable())
        QUARNEL_SKIP_OUTSIDE_CI("the command-line tool is not built");
    // The tool is a process of its own and cannot see the catalogue in win.defs, so the units the
    // profiles name are written as files under the folder passed as --data-dir.
    QVERIFY(win.dir.writeFile("Units/ARMCK.fbi", fbiText({"ARMCK", "Kbot", "ARM", "CNSTR", ""})));
    QVERIFY(win.dir.writeFile("Units/ARMCOM.fbi",
                              fbiText({"ARMCOM", "Commander", "ARM", "COMMANDER", ""})));
    QProcess cli;
    // The child inherits this test's environment, and with it the German locale.
    cli.start(cliProgram(), {QStringLiteral("check"), QStringLiteral("--data-dir"),
                             win.dir.programDir(), win.dir.path(QStringLiteral("p.txt"))});
    QVERIFY(cli.waitForFinished(60000));
    // Each of the three profiles has a finding, and the tool reports that through its exit code.
    QCOMPARE(cli.exitCode(), 3);
    const QList<QByteArray> lines = cli.readAllStandardOutput().split('\n');
    QByteArray found;
    // Looks for the line by its kind and number, the text up to and including the second tab, such
    // as "not-kept\t1\t". Comparing the whole line afterwards shows any difference in wording,
    // where a plain search would only say it was not found. The newline that split() took off is
    // put back.
    for (const QByteArray &l : lines)
        if (l.startsWith(english.left(english.indexOf('\t', english.indexOf('\t') + 1) + 1)))
            found = l + '\n';
    QCOMPARE(found, english);
    // The output ends in a newline, so the last piece of the split is empty and the summary is the
    // one before it.
    QVERIFY(lines.at(lines.size() - 2).contains(" finding"));
}

// Widgets need a QApplication, and initTestCase() installs the translators on it.
QTEST_MAIN(UiTranslationTest)
#include "ui_translation_test.moc"
