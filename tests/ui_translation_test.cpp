// The window under the German translation, loaded as the program loads it
// for the system locale (this test runs with LANG and LC_ALL de_DE.UTF-8):
// its menus speak German, each menu keeps distinct access keys, and what it
// writes into files is the English program's, byte for byte.
#include "ProfileFixtures.h"
#include "TestSupport.h"
#include "WindowFixture.h"

#include "core/AccessKeys.h"
#include "profiles/BuildSet.h"
#include "ui/WindowTranslations.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTranslator>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString builtTranslations()
{
    return QStringLiteral(QUARNEL_BINARY_DIR "/translations");
}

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
        questions.fileAnswers << dir.path(name);
        trigger(*w, "mnuFileSave");
        return fileBytes(dir.path(name)) + "\n--\n" + fileBytes(buildSetPath(dir.path(name)));
    }
};

QList<QMenu *> menusOf(const MainWindow &w)
{
    QList<QMenu *> menus;
    for (QAction *a : w.menuBar()->actions())
        if (a->menu())
            menus << a->menu();
    return menus;
}

void removeTranslators()
{
    for (QTranslator *t : qApp->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(t);
}

} // namespace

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
};

void UiTranslationTest::initTestCase()
{
    QCOMPARE(QLocale().language(), QLocale::German);
    QVERIFY(installWindowTranslators(*qApp, QLocale(), {builtTranslations()}));
}

void UiTranslationTest::foundWhereTheProgramLooks()
{
    // The build tree: translations/ beside the program.
    const QStringList built = translationFoldersFrom(QStringLiteral(QUARNEL_BINARY_DIR));
    QCOMPARE(built.first(), QDir::cleanPath(builtTranslations()));
    // An install or an unpacked tarball: share/quarnel/translations from bin/.
    TempProgramDir root;
    QDir().mkpath(root.path(QStringLiteral("bin")));
    const QStringList installed = translationFoldersFrom(root.path(QStringLiteral("bin")));
    QCOMPARE(installed.at(1),
             QDir::cleanPath(root.path(QStringLiteral("share/quarnel/translations"))));
}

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

void UiTranslationTest::accessKeysDistinctPerMenu()
{
    Window win;
    QList<QList<QAction *>> menus{win.w->menuBar()->actions()};
    for (QMenu *m : menusOf(*win.w))
        menus << m->actions();
    for (const QList<QAction *> &items : menus) {
        QString taken;
        for (const QAction *a : items) {
            if (a->isSeparator() || a->text().isEmpty())
                continue;
            const QChar key = accessKeyOf(a->text());
            QVERIFY2(!key.isNull(), qPrintable(a->text()));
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
        m->ensurePolished();
        m->adjustSize();
        parts << m->grab();
    }
    int width = 0;
    int height = 0;
    for (const QPixmap &p : parts) {
        width += p.width();
        height = std::max(height, p.height());
    }
    QImage shot(width, height, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    QPainter painter(&shot);
    int x = 0;
    for (const QPixmap &p : parts) {
        painter.drawPixmap(x, 0, p);
        x += p.width();
    }
    painter.end();
    const QString png = QStringLiteral(QUARNEL_BINARY_DIR "/ui_translation_de_menus.png");
    QVERIFY(shot.save(png));
    // What the picture shows, read from the items it drew.
    QStringList titles;
    for (QMenu *m : menusOf(*win.w))
        titles << m->title();
    QCOMPARE(titles.join(QLatin1Char('|')),
             QStringLiteral("&Datei|&Bearbeiten|&Ansicht|&Seite|&Typ|&Hilfe"));
}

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
    QVERIFY(german.startsWith("/ ---"));
    QVERIFY(german.contains("2.5"));
    QCOMPARE(german, english);
    QVERIFY(installWindowTranslators(*qApp, QLocale(), {builtTranslations()}));
}

QTEST_MAIN(UiTranslationTest)
#include "ui_translation_test.moc"
