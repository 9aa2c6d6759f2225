/*
 * Checks the first-start flow from its text form to the open column: a choice is parsed from text,
 * and the modal dialog is answered by a queued click while takeFirstStart waits for its ask step.
 * The dialog tests build a WindowFixture, which holds the definitions, settings and scripted
 * folder answers, and temporary folders for the files. A click has to be queued before
 * askFirstStart is called, because that call does not return until a button ends the dialog.
 * Afterwards the tests read the program folder, the saved settings and the log of questions.
 */
#include "HpiWriter.h"
#include "WindowFixture.h"

#include "core/ProgramFolder.h"
#include "import/FirstStart.h"
#include "import/ImportRun.h"
#include "ui/FirstStartDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

namespace {

// Position of Kbots in the Type item array, where All is 0 and the separator takes 1.
constexpr int kKbots = 5;

// The name is used twice: kbot("ARMPW") passes ARMPW and "ARMPW Bot". Side ARM and class KBOT
// place the unit in the column that the test opens.
QByteArray kbot(const QByteArray &name)
{
    return fbiText({name, name + " Bot", "ARM", "KBOT", "A kbot"});
}

// Creates the parent folders first, since QFile::open does not. A failed mkpath shows up as a
// failed open, and a short write also returns false.
bool writeFileAt(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Clicks a button of the first-start dialog once it is up.
void clickWhenUp(const QString &button)
{
    // A zero timer fires when an event loop next runs, which here is the dialog's own. The name is
    // captured by value because this function has returned by then.
    QTimer::singleShot(0, qApp, [button] {
        auto *dialog = qobject_cast<FirstStartDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("frmFirstStart"));
        dialog->findChild<QPushButton *>(button)->click();
    });
}

} // namespace

class FirstStartTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls init() before each test function and data row, so a Wine prefix set on the
    // machine does not influence the results.
    void init() { qputenv("WINEPREFIX", QByteArray("/nonexistent-prefix")); }
    void choiceFromText_data();
    void choiceFromText();
    void eachWayReachesAColumn_data();
    void eachWayReachesAColumn();
    void quitEnds();
    void folderWithoutUnitsAsksAgain();
};

void FirstStartTest::choiceFromText_data()
{
    QTest::addColumn<QString>("text");
    // The enum travels as an int, so QFETCH needs no meta type for it.
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("folder");
    QTest::newRow("sample") << "sample" << int(FirstStartWay::Sample) << "";
    QTest::newRow("game") << "game:/g/TA" << int(FirstStartWay::Game) << "/g/TA";
    // The first colon alone ends the keyword; later ones belong to the path, so "folder:/a:b"
    // yields "/a:b".
    QTest::newRow("folder with a colon") << "folder:/a:b" << int(FirstStartWay::Folder) << "/a:b";
    QTest::newRow("quit") << "quit" << int(FirstStartWay::Quit) << "";
    // Text that names no usable choice counts as Quit, whether the folder is missing or the word
    // is unknown.
    QTest::newRow("game without folder") << "game:" << int(FirstStartWay::Quit) << "";
    QTest::newRow("unknown") << "maybe" << int(FirstStartWay::Quit) << "";
}

void FirstStartTest::choiceFromText()
{
    QFETCH(QString, text);
    QFETCH(int, way);
    QFETCH(QString, folder);
    const FirstStartChoice choice = firstStartChoiceFromText(text);
    QCOMPARE(int(choice.way), way);
    QCOMPARE(choice.folder, folder);
}

void FirstStartTest::eachWayReachesAColumn_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expectedFolder"); // "program", "other", "sample"
    QTest::newRow("import from the game") << "cmdGame"
                                          << "program";
    QTest::newRow("a folder with Units") << "cmdFolder"
                                         << "other";
    QTest::newRow("the sample units") << "cmdSample"
                                      << "sample";
}

void FirstStartTest::eachWayReachesAColumn()
{
    QFETCH(QString, button);
    QFETCH(QString, expectedFolder);
    WindowFixture win(QStringLiteral("first-start-%1").arg(QTest::currentDataTag()));
    QTemporaryDir game, other, userData;
    HpiWriter archive(0x7D);
    // The game keeps its unit inside an archive, the other folder as a loose file under Units, so
    // the two ways read different sources.
    archive.addFile("Units/ARMPW.FBI", kbot("ARMPW"), HpiWriter::Lz77);
    QVERIFY(writeFileAt(game.filePath("totala1.hpi"), archive.build()));
    QVERIFY(writeFileAt(other.filePath("Units/ARMHAM.FBI"), kbot("ARMHAM")));

    const FirstStartPlaces places{QStringLiteral(QUARNEL_SOURCE_DIR "/data/sample"),
                                  userData.path()};
    win.questions.folderAnswers << (button == "cmdGame" ? game.path() : other.path());
    FirstStartSteps steps;
    steps.ask = [&] {
        clickWhenUp(button);
        return askFirstStart(win.questions, win.defs.unitsDir(), QString());
    };
    steps.importRun = [&] { runImport(win.defs, win.progress); };
    QVERIFY(takeFirstStart(win.defs, win.settings, win.progress, win.questions, places, steps));

    // An import keeps the fixture's program folder, a chosen folder becomes the program folder
    // itself, and the sample is expected under the user data, not in the source tree.
    const QString program = expectedFolder == "program" ? win.dir.programDir()
                            : expectedFolder == "other" ? asProgramDir(other.path())
                                                        : asProgramDir(userData.filePath("sample"));
    QCOMPARE(win.defs.ProgramDir, program);
    if (expectedFolder != "program")
        QCOMPARE(win.settings.read(QLatin1String(programFolderKey), QString()), program);
    if (button == "cmdGame")
        QCOMPARE(win.settings.read(QLatin1String(gameFolderKey), QString()),
                 QDir::toNativeSeparators(game.path()));
    QCOMPARE(win.questions.count("message"), 0);

    win.showPastLoad();
    // The sample has kbots too: the column of the Kbots type is never empty.
    typeItem(*win.w, kKbots)->trigger();
    QVERIFY(win.view().panelCount() > 0);
}

void FirstStartTest::quitEnds()
{
    WindowFixture win(QStringLiteral("first-start-quit"));
    QTemporaryDir userData;
    FirstStartSteps steps;
    int asked = 0;
    steps.ask = [&] {
        ++asked;
        clickWhenUp(QStringLiteral("cmdQuit"));
        return askFirstStart(win.questions, win.defs.unitsDir(), QString());
    };
    // False means that the program should not go on. No import step is set, as Quit has to end the
    // flow before one is needed.
    QVERIFY(!takeFirstStart(win.defs, win.settings, win.progress, win.questions,
                            FirstStartPlaces{QString(), userData.path()}, steps));
    QCOMPARE(asked, 1);
    // The fallback "none" coming back shows that no program folder was stored.
    QCOMPARE(win.settings.read(QLatin1String(programFolderKey), QStringLiteral("none")),
             QStringLiteral("none"));
    QVERIFY(QDir(userData.path()).isEmpty());
}

void FirstStartTest::folderWithoutUnitsAsksAgain()
{
    // A folder without Units, then a cancelled folder dialog (the dialog
    // stays), then Quit.
    WindowFixture win(QStringLiteral("first-start-again"));
    QTemporaryDir bare, userData;
    win.questions.folderAnswers << bare.path() << QString();
    QStringList clicks{"cmdFolder", "cmdFolder", "cmdQuit"};
    FirstStartSteps steps;
    int asked = 0;
    steps.ask = [&] {
        ++asked;
        // The first ask uses one click and its dialog closes on the bare folder. The second uses
        // two: the cancelled choice leaves the dialog up, then cmdQuit closes it. That gives two
        // asks, two folder questions and one message.
        QTimer::singleShot(0, qApp, [&] {
            while (!clicks.isEmpty()) {
                auto *d = qobject_cast<FirstStartDialog *>(QApplication::activeModalWidget());
                QVERIFY(d);
                d->findChild<QPushButton *>(clicks.takeFirst())->click();
                // Once a click has closed the dialog, the remaining clicks must wait for the timer
                // of the next ask.
                if (!d->isVisible())
                    return;
            }
        });
        return askFirstStart(win.questions, win.defs.unitsDir(), QString());
    };
    QVERIFY(!takeFirstStart(win.defs, win.settings, win.progress, win.questions,
                            FirstStartPlaces{QString(), userData.path()}, steps));
    QCOMPARE(asked, 2);
    QCOMPARE(win.questions.count("folder"), 2);
    QCOMPARE(win.questions.count("message"), 1);
    // Entry 0 is the first folder question, so entry 1 is the message that followed it.
    QVERIFY2(win.questions.asked[1].text.contains(QStringLiteral("holds no Units folder")),
             qPrintable(win.questions.asked[1].text));
    QCOMPARE(win.defs.ProgramDir, win.dir.programDir());
}

QTEST_MAIN(FirstStartTest)
#include "ui_first_start_test.moc"
