// The Settings, About, Options and Build Set dialogs and the help command,
// driven through their real windows.
#include "TestSupport.h"
#include "WindowFixture.h"
#include "core/Definitions.h"
#include "core/Progress.h"
#include "core/SettingsStore.h"
#include "core/Version.h"
#include "ui/AboutDialog.h"
#include "ui/BuildSetDialog.h"
#include "ui/CategoryView.h"
#include "ui/DialogQuestions.h"
#include "ui/MainWindow.h"
#include "ui/OptionsDialog.h"
#include "ui/SettingsDialog.h"
#include "ui/UnitColumn.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Builds a unit with a Weight of 2.5 and a Limit of 7. Neither is zero, so a test can tell a
// cleared unit from an untouched one.
UnitRecord unit(const char *side, const char *name, const char *tedClass, bool include = true)
{
    UnitRecord u;
    u.Side = side;
    u.Name = name;
    // The side and the first three letters of the name: ARM and PEEWEE give ARMPEE, CORE and BIG
    // BERTHA give COREBIG.
    u.UnitName = QByteArray(side) + QByteArray(name).left(3);
    u.TEDClass = tedClass;
    u.Include = include;
    u.Weight = 2.5f;
    u.Limit = 7;
    return u;
}

// Fills positions 1 to 7 in this order, and the tests rely on the numbers: 1 is PEEWEE and 3 is
// AK, the only unit that starts out of the build set. MYSTERY with its empty class and SMALL TANK
// with its small letters are the edge cases for categories.
void addUnits(Definitions &defs)
{
    defs.Units.push_back(unit("ARM", "PEEWEE", "KBOT"));
    defs.Units.push_back(unit("CORE", "BIG BERTHA", "FORT"));
    defs.Units.push_back(unit("CORE", "AK", "KBOT", false));
    defs.Units.push_back(unit("GOK", "WALKER", "KBOT"));
    defs.Units.push_back(unit("ARM", "MYSTERY", ""));
    defs.Units.push_back(unit("ARM", "SMALL TANK", "tank"));
    defs.Units.push_back(unit("ARM", "SOLAR", "ENERGY"));
}

// The window is made at once, so a test can use win.w right away. Units are added afterwards, by
// the tests that need them.
struct Window : WindowFixture {
    Window() : WindowFixture(QStringLiteral("ui_dialogs_test")) { make(); }
};

// Replaces the text by key presses, so that the box's typing limit and key filter take part.
// Delete is pressed on its own because an empty text types nothing and would otherwise leave the
// old text in place.
void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

QStringList rows(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// Each test builds its own Window, so changes to units, identity or options don't reach the next
// test. Settings kept on disk do outlive a window, and init() clears them.
class DialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    // Settings
    void settingsOkEnabling_data();
    void settingsOkEnabling();
    void settingsLimits();
    void settingsOkNamesTheAI();
    void settingsNewModeClearsEveryUnit();
    void settingsCancelKeepsTypedTexts();
    void settingsShowsTextsFromReaders();

    // About
    void aboutVersionAndLinks();

    // Options
    void optionsKeyFilter_data();
    void optionsKeyFilter();
    void optionsPasteAndDrop();
    void optionsOkStoresAllSeven();
    void optionsCancelChangesNothing();
    void optionsEmptyBoxRefusesOk();
    void optionsFromMenu();

    // Build Set
    void buildRowsPerCategory_data();
    void buildRowsPerCategory();
    void buildRowsSideInAnyCase();
    void buildIncludeChangedAtOnce();
    void buildFromMenu();

    // The refresh after OK only
    void refreshAfterOkOnly();

    // Help
    void helpContents();
    void saveDialogAddsSuffix();
};

void DialogsTest::init()
{
    // Qt Test calls this before every test function and every data row. The name is the one given
    // to the fixture. Stored options left from an earlier test would spoil those that expect to
    // read "unset".
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ui_dialogs_test"),
              QStringLiteral("ui_dialogs_test"))
        .clear();
}

// OK needs at least one character that is not a blank; blanks around a name do no harm.
void DialogsTest::settingsOkEnabling_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("one letter") << "x" << true;
    QTest::newRow("blanks around") << "  Foo " << true;
}

void DialogsTest::settingsOkEnabling()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    Window win;
    SettingsDialog &d = win.w->settingsDialog();
    d.show();
    QVERIFY(d.cmdOK->isEnabled()); // "New" at first
    retype(d.txtAIname, typed);
    QCOMPARE(d.cmdOK->isEnabled(), enabled);
    // A disabled OK does nothing, also through Enter.
    QTest::keyClick(d.txtAIname, Qt::Key_Return);
    // With a usable name Enter acts as OK and hides the dialog. With an empty or blank one it must
    // stay open, so visible is the opposite of enabled.
    QCOMPARE(d.isVisible(), !enabled);
    // One more letter after the blanks is enough to turn OK on again, while typing and not only
    // when the dialog is opened.
    if (!enabled) {
        QTest::keyClicks(d.txtAIname, QStringLiteral("a"));
        QVERIFY(d.cmdOK->isEnabled());
    }
}

void DialogsTest::settingsLimits()
{
    Window win;
    SettingsDialog &d = win.w->settingsDialog();
    d.show();
    for (QLineEdit *box : {d.txtAIname, d.txtAuthor}) {
        // Thirty letters typed, 28 kept: the limit cuts off the rest and doesn't refuse the whole
        // text.
        retype(box, QString(30, QLatin1Char('x')));
        QCOMPARE(box->text().size(), 28);
    }
    QCOMPARE(d.txtAIname->toolTip(), QStringLiteral("Enter AI Name Here"));
    QCOMPARE(d.txtAuthor->toolTip(), QStringLiteral("Enter Author of AI Here"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Settings"));
}

void DialogsTest::settingsOkNamesTheAI()
{
    Window win;
    addUnits(win.defs);
    SettingsDialog &d = win.w->settingsDialog();
    QCOMPARE(d.txtAIname->text(), QStringLiteral("New"));
    QCOMPARE(d.txtAuthor->text(), QStringLiteral("N/A"));

    // View > Settings... shows it modally; OK names the AI.
    whenModal([&](QWidget *modal) {
        // The callback is handed over before the menu command is triggered, since the command
        // shows the dialog modally and the click in here is what closes it. It is the same dialog
        // object that settingsDialog() returns.
        QCOMPARE(modal, &d);
        retype(d.txtAIname, QStringLiteral("Foo"));
        retype(d.txtAuthor, QStringLiteral("Me"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    trigger(*win.w, "mnuViewSettings");
    QVERIFY(!d.isVisible());
    // The caption is the name with " AI" added, so Foo becomes "Foo AI", while identity.name keeps
    // the bare Foo.
    QCOMPARE(aiNameLabel(*win.w)->text(), QStringLiteral("Foo AI"));
    QCOMPARE(win.defs.identity.caption, QByteArray("Foo AI"));
    QCOMPARE(win.defs.identity.name, QByteArray("Foo"));
    QCOMPARE(win.defs.identity.author, QByteArray("Me"));
    // Not in the New mode: no unit changes.
    for (int i = 1; i <= win.defs.unitCount(); ++i) {
        QCOMPARE(win.defs.Units[std::size_t(i)].Weight, 2.5f);
        QCOMPARE(win.defs.Units[std::size_t(i)].Limit, 7.0f);
    }
    // Unit 3 is AK, left out of the build set by addUnits(). In the New mode OK would have
    // included it.
    QVERIFY(!win.defs.Units[3].Include);
}

void DialogsTest::settingsNewModeClearsEveryUnit()
{
    Window win;
    addUnits(win.defs);
    SettingsDialog &d = win.w->settingsDialog();

    // Cancel in the New mode clears nothing and ends the mode.
    win.defs.identity.name = "New";
    // The mode is a flag on the dialog that makes the next OK clear the units. It lasts for one
    // showing only.
    d.setNewMode(true);
    whenModal([&](QWidget *) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); });
    trigger(*win.w, "mnuViewSettings");
    // Cancel has dropped the flag, so it must be set again below before the OK case can be tried.
    QVERIFY(!d.newMode());
    QCOMPARE(win.defs.Units[1].Weight, 2.5f);
    QCOMPARE(aiNameLabel(*win.w)->text(), QStringLiteral("New AI"));

    d.setNewMode(true);
    whenModal([&](QWidget *) {
        QCOMPARE(d.txtAIname->text(), QStringLiteral("New"));
        retype(d.txtAIname, QStringLiteral("Fresh"));
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    trigger(*win.w, "mnuViewSettings");
    QVERIFY(!d.newMode());
    QCOMPARE(aiNameLabel(*win.w)->text(), QStringLiteral("Fresh AI"));
    // Every unit of every side, shown or not.
    for (int i = 1; i <= win.defs.unitCount(); ++i) {
        const UnitRecord &u = win.defs.Units[std::size_t(i)];
        // The state of a fresh profile: no weight, no limit, everything in the build set. AK,
        // which started left out, is included too.
        QCOMPARE(u.Weight, 0.0f);
        QCOMPARE(u.Limit, 0.0f);
        QVERIFY(u.Include);
    }
    // The author stays as it was.
    QCOMPARE(win.defs.identity.author, QByteArray("N/A"));
}

void DialogsTest::settingsCancelKeepsTypedTexts()
{
    Window win;
    SettingsDialog &d = win.w->settingsDialog();
    // Kept to show at the end that the window goes on using this one dialog and doesn't make a new
    // one for each opening.
    SettingsDialog *before = &d;

    whenModal([&](QWidget *) {
        retype(d.txtAIname, QStringLiteral("Typed"));
        retype(d.txtAuthor, QStringLiteral("Someone"));
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    trigger(*win.w, "mnuViewSettings");
    // Cancel still passes the typed name and author on to the identity. What only OK does is build
    // the caption, so the label and the caption stay at "New AI".
    QCOMPARE(aiNameLabel(*win.w)->text(), QStringLiteral("New AI"));
    QCOMPARE(win.defs.identity.caption, QByteArray("New AI"));
    QCOMPARE(win.defs.identity.author, QByteArray("Someone")); // a save writes it
    QCOMPARE(win.defs.identity.name, QByteArray("Typed"));

    // Closing by Escape acts as Cancel; the dialog is only hidden.
    whenModal([&](QWidget *) {
        QCOMPARE(d.txtAIname->text(), QStringLiteral("Typed"));
        QCOMPARE(d.txtAuthor->text(), QStringLiteral("Someone"));
        QTest::keyClicks(d.txtAuthor, QStringLiteral("!"));
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    trigger(*win.w, "mnuViewSettings");
    QCOMPARE(&win.w->settingsDialog(), before);
    // The second closing went through Escape, and the added "!" has reached both the box and the
    // identity, as with the Cancel button.
    QCOMPARE(d.txtAuthor->text(), QStringLiteral("Someone!"));
    QCOMPARE(win.defs.identity.author, QByteArray("Someone!"));
    QCOMPARE(aiNameLabel(*win.w)->text(), QStringLiteral("New AI"));
}

void DialogsTest::settingsShowsTextsFromReaders()
{
    Window win;
    SettingsDialog &d = win.w->settingsDialog();
    // A reader puts texts in while the dialog is hidden, one longer than
    // the typing limit and with a code page letter.
    win.defs.identity.name = "Caf\xe9";
    // Forty letters against the typing limit of 28.
    win.defs.identity.author = QByteArray(40, 'a');
    // Showing the dialog is what brings the identity into the boxes, so texts set while it was
    // hidden appear now.
    d.show();
    QCOMPARE(d.txtAIname->text(), QString::fromUtf8("Caf\u00e9"));
    // The limit holds for typing only: a longer text from a file is shown uncut. The key press
    // that follows adds nothing, since the box is already past the limit.
    QCOMPARE(d.txtAuthor->text().size(), 40);
    QTest::keyClicks(d.txtAuthor, QStringLiteral("b"));
    QCOMPARE(d.txtAuthor->text().size(), 40);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // The letter goes out as the same single byte 0xE9 it came in as, so opening the dialog and
    // pressing OK doesn't alter a name from a file.
    QCOMPARE(win.defs.identity.caption, QByteArray("Caf\xe9 AI"));
    QCOMPARE(win.defs.identity.author, QByteArray(40, 'a'));
}

void DialogsTest::aboutVersionAndLinks()
{
    Window win;
    // The dialog opens links through the questions object, so the test can read what was asked for
    // and no browser or mail program is started.
    AboutDialog about(win.questions, win.w.get());
    QCOMPARE(about.windowTitle(), QStringLiteral("About Quarnel"));
    QCOMPARE(about.lblVersion->text(), QStringLiteral("Version 1.1.0"));
    // Checked against the written number and against the constant, so a new version has to be
    // entered in this test as well as in the program.
    QCOMPARE(about.lblVersion->text(), QStringLiteral("Version ") + QLatin1String(quarnelVersion));
    QVERIFY(about.lblLicence->text().contains(QLatin1String("GPL-3.0-or-later")));
    about.show();
    // Emits the label's signal directly in place of a click. The "#" is only a placeholder target:
    // the addresses compared below come from AboutLinks.
    Q_EMIT about.lblContact->linkActivated(QStringLiteral("#"));
    Q_EMIT about.lblWeb->linkActivated(QStringLiteral("#"));
    QCOMPARE(win.questions.count(QStringLiteral("url")), 2);
    // Entries stand in the order they were asked: 0 is the mail link, 1 the web link.
    const QUrl mail(win.questions.asked.at(0).text);
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), QLatin1String(AboutLinks::FeedbackAddress));
    QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("Subject")),
             QStringLiteral("Quarnel Feedback"));
    QCOMPARE(AboutDialog::mailLink(), QStringLiteral("mailto:%1?Subject=Quarnel Feedback")
                                          .arg(QLatin1String(AboutLinks::FeedbackAddress)));
    QCOMPARE(QUrl(win.questions.asked.at(1).text), QUrl(QLatin1String(AboutLinks::WebAddress)));
    QCOMPARE(win.questions.count(QStringLiteral("beep")), 0);
    // Nothing to open them with: a beep and a message naming the link.
    win.questions.asked.clear();
    win.questions.openUrlResult = false;
    Q_EMIT about.lblWeb->linkActivated(QStringLiteral("#"));
    QCOMPARE(win.questions.count(QStringLiteral("beep")), 1);
    QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
    QVERIFY(win.questions.asked.last().text.contains(
        QStringLiteral("'%1'").arg(QUrl(QLatin1String(AboutLinks::WebAddress)).toString())));
    win.questions.openUrlResult = true;
    win.questions.asked.clear();
    about.close();

    // Help > About... shows it modally; OK closes it.
    QString shown;
    whenModal([&](QWidget *modal) {
        // Read while the dialog is open and compared after the command has returned. If the
        // callback never ran, the text is still empty and the comparison fails.
        shown = modal->windowTitle();
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    trigger(*win.w, "mnuHelpAbout");
    QCOMPARE(shown, QStringLiteral("About Quarnel"));
    QVERIFY(!QApplication::activeModalWidget());
}

// Each key is judged alone: an unwanted character is dropped and the rest still goes in. So "1.5"
// becomes 15 and "-5" becomes 5, and a fourth digit is ignored.
void DialogsTest::optionsKeyFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("digits") << "75"
                            << "75";
    QTest::newRow("letter") << "1a2"
                            << "12";
    QTest::newRow("minus") << "-5"
                           << "5";
    QTest::newRow("decimal point") << "1.5"
                                   << "15";
    QTest::newRow("blank") << " 7 "
                           << "7";
    QTest::newRow("fourth digit") << "1234"
                                  << "123";
}

void DialogsTest::optionsKeyFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, result);
    Window win;
    OptionsDialog d(win.defs, win.settings, win.questions, win.w.get());
    d.show();
    // All five number boxes follow the same rule, so one set of rows serves them all.
    for (QLineEdit *box : {d.txtEasy, d.txtMedium, d.txtHard, d.txtWeightMax, d.txtLimitMax}) {
        retype(box, typed);
        QCOMPARE(box->text(), result);
    }
}

void DialogsTest::optionsPasteAndDrop()
{
    Window win;
    OptionsDialog d(win.defs, win.settings, win.questions, win.w.get());
    d.show();
    QLineEdit *box = d.txtHard;
    QCOMPARE(box->text(), QStringLiteral("100"));

    // Unlike typing, a paste is taken or refused as a whole: "4x" doesn't leave a 4 behind, and
    // the selected 100 stays.
    QApplication::clipboard()->setText(QStringLiteral("4x"));
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("100"));

    QApplication::clipboard()->setText(QStringLiteral("42"));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("42"));

    // A drop goes through the same check as typing and pasting.
    box->selectAll();
    // insert() replaces the selection only if the result passes the box's check. "-1" does not, so
    // 42 stays.
    box->insert(QStringLiteral("-1"));
    QCOMPARE(box->text(), QStringLiteral("42"));
}

void DialogsTest::optionsOkStoresAllSeven()
{
    Window win;
    // Slot 0 has no box in the dialog and no key in the settings; the seven options are slots 1 to
    // 7. The -1 in slot 6 stands for a ticked box.
    win.defs.OptionValues = {{0, 50, 75, 100, 10, 50, -1, 0}};
    OptionsDialog d(win.defs, win.settings, win.questions, win.w.get());
    QCOMPARE(d.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(d.txtEasy->text(), QStringLiteral("50"));
    QCOMPARE(d.txtLimitMax->text(), QStringLiteral("50"));
    QVERIFY(d.chkLoad->isChecked()); // a stored -1
    QVERIFY(!d.chkRandom->isChecked());
    QCOMPARE(d.chkLoad->text(), QStringLiteral("&Look for new units? "));
    d.show();
    retype(d.txtWeightMax, QStringLiteral("5"));
    QTest::mouseClick(d.chkRandom, Qt::LeftButton);
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));

    // Only slot 5, retyped from 10 to 5, and slot 7, just ticked, were changed by hand. Slot 6
    // goes from -1 to 1 as well, because OK writes a ticked box as 1.
    const std::array<std::int32_t, 8> expected{{0, 50, 75, 100, 5, 50, 1, 1}};
    QCOMPARE(win.defs.OptionValues, expected);
    // In the order of slots 1 to 7, so keys[i] belongs to slot i + 1; Extract is the key behind
    // chkLoad. Reading with the default "unset" shows up a key that was never written.
    const char *keys[] = {"EasyLimit", "MediumLimit", "HardLimit", "WeightMax",
                          "LimitMax",  "Extract",     "Random"};
    const char *texts[] = {"50", "75", "100", "5", "50", "1", "1"};
    for (int i = 0; i < 7; ++i)
        QCOMPARE(win.settings.read(QString::fromLatin1(keys[i]), QStringLiteral("unset")),
                 QString::fromLatin1(texts[i]));
    QVERIFY(win.questions.asked.isEmpty());
}

void DialogsTest::optionsCancelChangesNothing()
{
    Window win;
    const auto before = win.defs.OptionValues;
    OptionsDialog d(win.defs, win.settings, win.questions, win.w.get());
    // Rejected is 0, which is also the result a new QDialog has. Starting from Accepted proves
    // that Cancel sets the result itself.
    d.setResult(QDialog::Accepted);
    d.show();
    retype(d.txtEasy, QStringLiteral("9"));
    QTest::mouseClick(d.chkLoad, Qt::LeftButton);
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(win.defs.OptionValues, before);
    // The default comes back, so nothing was written to the settings either, not even for the box
    // that was changed.
    QCOMPARE(win.settings.read(QStringLiteral("EasyLimit"), QStringLiteral("unset")),
             QStringLiteral("unset"));
}

void DialogsTest::optionsEmptyBoxRefusesOk()
{
    Window win;
    const auto before = win.defs.OptionValues;
    OptionsDialog d(win.defs, win.settings, win.questions, win.w.get());
    d.show();
    // An empty box can't be prevented by the key filter, since deleting is allowed, so OK has to
    // check for it.
    retype(d.txtHard, QString());
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    // Refused with a message that names the box; nothing stored.
    QVERIFY(d.isVisible());
    QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
    QVERIFY(win.questions.asked.at(0).text.contains(QStringLiteral("\"Hard\"")));
    QCOMPARE(win.defs.OptionValues, before);
    // The Easy box was valid, yet it is not stored: one bad box holds back all of them.
    QCOMPARE(win.settings.read(QStringLiteral("EasyLimit"), QStringLiteral("unset")),
             QStringLiteral("unset"));
    // The refused box gets the focus, so the user can type the missing number at once, as the next
    // step does.
    QCOMPARE(d.focusWidget(), d.txtHard);

    // Numbers above 100 are taken as they are, a maximum of 1 too.
    QTest::keyClicks(d.txtHard, QStringLiteral("250"));
    retype(d.txtWeightMax, QStringLiteral("1"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QVERIFY(!d.isVisible());
    QCOMPARE(win.defs.OptionValues[optHardLimit], 250);
    QCOMPARE(win.defs.OptionValues[optWeightMax], 1);
}

// Opens the dialog through View > Options..., once with OK and once with a reject, and looks at
// what the menu command leaves behind.
void DialogsTest::optionsFromMenu()
{
    Window win;
    // A value stored by hand beyond three digits is shown and kept whole.
    win.defs.OptionValues[optLimitMax] = 1000;
    QString limitText;
    // Neither Accepted (1) nor Rejected (0), so a callback that never ran can't pass for either.
    int outcome = -1;
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<OptionsDialog *>(modal);
        QVERIFY(d);
        // Typing stops at three digits, but a value put in by the program does not have to pass
        // that limit: 1000 is shown whole and OK stores it whole.
        limitText = d->txtLimitMax->text();
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        outcome = d->result();
    });
    childNamed<QAction>(*win.w, "mnuViewOptions")->trigger();
    QCOMPARE(limitText, QStringLiteral("1000"));
    QCOMPARE(outcome, int(QDialog::Accepted));
    QCOMPARE(win.settings.read(QStringLiteral("LimitMax"), QString()), QStringLiteral("1000"));

    whenModal([&](QWidget *modal) {
        static_cast<QDialog *>(modal)->reject();
        outcome = static_cast<QDialog *>(modal)->result();
    });
    childNamed<QAction>(*win.w, "mnuViewOptions")->trigger();
    QCOMPARE(outcome, int(QDialog::Rejected));
}

// The choice numbers are positions in the category box, whose order the test itself checks. The
// expected rows follow the order of addUnits(), not the alphabet.
void DialogsTest::buildRowsPerCategory_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("expected");
    // Arm Mystery has an empty class and so turns up under Kbots, and under the other categories
    // listed here too.
    const QStringList kbots{"Arm Peewee", "Core Ak", "Gok Walker", "Arm Mystery"};
    // Six rows for seven units: even All leaves out SMALL TANK, whose class in small letters
    // matches no category.
    QTest::newRow("All") << 0 << "All" << QStringList{"Arm Peewee", "Core Big Bertha", "Core Ak",
                                                      "Gok Walker", "Arm Mystery",     "Arm Solar"};
    QTest::newRow("Kbots") << 4 << "Kbots" << kbots;
    QTest::newRow("Defenses") << 3 << "Defenses" << QStringList{"Core Big Bertha", "Arm Mystery"};
    QTest::newRow("Resources") << 6 << "Resources" << QStringList{"Arm Mystery", "Arm Solar"};
    // tank in small letters is in no category; the empty class is in every one.
    QTest::newRow("Vehicles") << 9 << "Vehicles" << QStringList{"Arm Mystery"};
}

void DialogsTest::buildRowsPerCategory()
{
    QFETCH(int, choice);
    QFETCH(QString, category);
    QFETCH(QStringList, expected);
    Window win;
    addUnits(win.defs);
    BuildSetDialog d(win.defs, win.w.get());
    QCOMPARE(d.windowTitle(), QStringLiteral("Build Set"));
    QStringList choices;
    for (int i = 0; i < d.cboType->count(); ++i)
        choices << d.cboType->itemText(i);
    // Pins the whole list in order. A category put in or moved would shift the numbers that the
    // data rows, and setCurrentIndex() in other tests, depend on.
    QCOMPARE(choices, (QStringList{"All", "Commanders", "Aircraft", "Defenses", "Kbots", "Plants",
                                   "Resources", "Navy", "Specials", "Vehicles", "Workers"}));
    QCOMPARE(d.cboType->currentIndex(), 0);
    d.show();
    d.cboType->setCurrentIndex(choice);
    QCOMPARE(d.cboType->currentText(), category);
    QCOMPARE(rows(d.lstMain), expected);
    // Changing the category selects the first row again.
    QCOMPARE(d.lstMain->currentRow(), 0);
    // Check boxes mirror Include; the row map leads back to the unit.
    for (int k = 0; k < d.lstMain->count(); ++k) {
        // The map has an unused first entry, so row k is found at k + 1. Under Kbots row 1 is Core
        // Ak: entry 2 holds 3, its position in Units.
        const int index = d.rowUnits().at(std::size_t(k) + 1);
        QCOMPARE(d.lstMain->item(k)->checkState() == Qt::Checked,
                 win.defs.Units[std::size_t(index)].Include);
    }
    // One entry for each row and the one in front: the four Kbots rows make five entries.
    QCOMPARE(int(d.rowUnits().size()), expected.size() + 1);
}

void DialogsTest::buildRowsSideInAnyCase()
{
    // One side however a mod spells it: each row names it alike.
    Window win;
    // Three spellings of one side with three different units, then two spellings of a second one.
    // The rows must show "Arm" and "Icu" whatever the case in the record.
    win.defs.Units.push_back(unit("ARM", "PEEWEE", "KBOT"));
    win.defs.Units.push_back(unit("arm", "FLASH", "KBOT"));
    win.defs.Units.push_back(unit("Arm", "ZIPPER", "KBOT"));
    win.defs.Units.push_back(unit("icu", "ONE", "KBOT"));
    win.defs.Units.push_back(unit("ICU", "TWO", "KBOT"));
    BuildSetDialog d(win.defs, win.w.get());
    d.show();
    d.cboType->setCurrentIndex(4);
    QCOMPARE(d.cboType->currentText(), QStringLiteral("Kbots"));
    QCOMPARE(rows(d.lstMain),
             (QStringList{"Arm Peewee", "Arm Flash", "Arm Zipper", "Icu One", "Icu Two"}));
    // Row 1 is Arm Flash at position 2. The two other units of that side, differently spelled,
    // must keep their state.
    d.lstMain->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(!win.defs.Units[2].Include);
    QVERIFY(win.defs.Units[1].Include && win.defs.Units[3].Include);
}

void DialogsTest::buildIncludeChangedAtOnce()
{
    Window win;
    addUnits(win.defs);
    BuildSetDialog d(win.defs, win.w.get());
    d.show();
    d.cboType->setCurrentIndex(4); // Kbots
    QListWidget *list = d.lstMain;
    auto clickBox = [list](int row) {
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the list. Half a row height in from the left hits the box and not the text, which would
        // only select the row.
        const QRect r = list->visualItemRect(list->item(row));
        // The check box sits at the row's left end.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + r.height() / 2, r.center().y()));
    };
    clickBox(0); // Arm Peewee off
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
    QVERIFY(!win.defs.Units[1].Include);
    clickBox(1); // Core Ak on
    // Kbots row 1 is unit 3, which starts left out, so this covers ticking as the first click
    // covered unticking. Both are seen in the units before any button is pressed.
    QVERIFY(win.defs.Units[3].Include);
    // Switching categories keeps the change and shows it.
    d.cboType->setCurrentIndex(0);
    QCOMPARE(d.lstMain->item(0)->checkState(), Qt::Unchecked);
    // Cancel undoes nothing; it only tells the caller not to refresh.
    d.setResult(QDialog::Accepted);
    QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QVERIFY(!win.defs.Units[1].Include);
    QVERIFY(win.defs.Units[3].Include);
    // Neither the two changes nor Cancel sets the Modified mark of the definitions.
    QVERIFY(!win.defs.Modified);
}

void DialogsTest::buildFromMenu()
{
    Window win;
    addUnits(win.defs);
    int firstCount = -1;
    int outcome = -1;
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<BuildSetDialog *>(modal);
        QVERIFY(d);
        // Leaves the box at Defenses, so that the second opening can show that the choice is not
        // carried over.
        d->cboType->setCurrentIndex(3);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        outcome = d->result();
    });
    childNamed<QAction>(*win.w, "mnuViewIncludes")->trigger();
    QCOMPARE(outcome, int(QDialog::Accepted));
    // Each opening starts again at All.
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<BuildSetDialog *>(modal);
        QCOMPARE(d->cboType->currentText(), QStringLiteral("All"));
        firstCount = d->lstMain->count();
        // Closing the window counts as a reject, just as Cancel does.
        d->close();
        outcome = d->result();
    });
    childNamed<QAction>(*win.w, "mnuViewIncludes")->trigger();
    // The six rows of All: the seven units without SMALL TANK.
    QCOMPARE(firstCount, 6);
    QCOMPARE(outcome, int(QDialog::Rejected));
}

// The test changes Include in the records directly, behind the view's back. The column's
// excludedLook then tells whether the view was rebuilt: it keeps the old look until something
// refreshes it.
void DialogsTest::refreshAfterOkOnly()
{
    // Declared before the window, so it is destroyed after it and the program folder lasts as long
    // as the window that uses it.
    TempProgramDir dir;
    Window win;
    win.defs.ProgramDir = dir.programDir();
    addUnits(win.defs);
    // Starts in the build set, so a rebuild after the change below is visible as a different look.
    win.defs.Units[3].Include = true; // Core Ak
    MainWindow &w = *win.w;
    sideItemA(w, 2)->trigger();
    // The type items count one higher than the category box of the Build Set dialog: Kbots is 5
    // here and 4 there.
    typeItem(w, 5)->trigger(); // Core, Kbots
    QVERIFY(typeItem(w, 5)->isChecked());
    QCOMPARE(w.categoryView().panelCount(), 1);
    // AK is the only Kbot of CORE, so the view holds one panel and it must lead to unit 3.
    QCOMPARE(w.categoryView().column()[0].UnitIndex(), std::int16_t(3));
    QVERIFY(!w.categoryView().column()[0].excludedLook);
    // Arms a click for one dialog only, so it has to be called again before each menu command that
    // opens one.
    auto answer = [](bool ok) {
        whenModal([ok](QWidget *modal) {
            QTest::mouseClick(modal->findChild<QPushButton *>(ok ? QStringLiteral("cmdOK")
                                                                 : QStringLiteral("cmdCancel")),
                              Qt::LeftButton);
        });
    };

    // The Include change is made at once, but Cancel rebuilds nothing.
    win.defs.Units[3].Include = false;
    // Both dialogs are cancelled in turn, and the look must stay stale after each.
    answer(false);
    childNamed<QAction>(w, "mnuViewIncludes")->trigger();
    QVERIFY(!w.categoryView().column()[0].excludedLook);
    answer(false);
    childNamed<QAction>(w, "mnuViewOptions")->trigger();
    QVERIFY(!w.categoryView().column()[0].excludedLook);

    // OK rebuilds the Kbots column of CORE.
    answer(true);
    // No option is changed: pressing OK is enough for the rebuild.
    childNamed<QAction>(w, "mnuViewOptions")->trigger();
    QCOMPARE(w.categoryView().panelCount(), 1);
    QVERIFY(w.categoryView().column()[0].excludedLook);
    // The rebuild keeps the chosen side and type, so the user stays on the same page.
    QVERIFY(typeItem(w, 5)->isChecked());
    QVERIFY(sideItemA(w, 2)->isChecked());

    // The same through the Build Set dialog, in the other direction: the unit comes back, and its
    // normal look with it.
    win.defs.Units[3].Include = true;
    answer(true);
    childNamed<QAction>(w, "mnuViewIncludes")->trigger();
    QVERIFY(!w.categoryView().column()[0].excludedLook);

    // Settings and About refresh nothing.
    win.defs.Units[3].Include = false;
    // Makes the view stale once more. It must still be stale after OK in both dialogs that follow.
    answer(true);
    childNamed<QAction>(w, "mnuViewSettings")->trigger();
    answer(true);
    childNamed<QAction>(w, "mnuHelpAbout")->trigger();
    QVERIFY(!w.categoryView().column()[0].excludedLook);
}

// The page is looked for in two places, beside the program and in the installed data folder. The
// test puts it in neither, then in each alone, with a new window every time. It works on real
// files at those places, so it removes them before and after.
void DialogsTest::helpContents()
{
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quarnel-help.html"));
    // Where an installed program keeps it: share/quarnel beside bin/.
    const QString dataDir = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                            QStringLiteral("/../share/quarnel"));
    const QString installed = dataDir + QStringLiteral("/quarnel-help.html");
    const QString source = QStringLiteral(QUARNEL_SOURCE_DIR "/data/help/quarnel-help.html");
    // A page left over from a broken run would spoil the first case, and QFile::copy() does not
    // overwrite, so the copies below would fail too.
    QFile::remove(beside);
    QFile::remove(installed);
    {
        // No page in either place: a clear message naming both.
        Window win;
        childNamed<QAction>(*win.w, "mnuHelpContents")->trigger();
        QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
        const QString text = win.questions.asked.at(0).text;
        // The message shows paths the way the system writes them, so the expected paths are
        // converted before they are looked for.
        QVERIFY2(text.contains(QDir::toNativeSeparators(beside)), qPrintable(text));
        QVERIFY2(text.contains(QDir::toNativeSeparators(installed)), qPrintable(text));
    }
    QVERIFY(QDir().mkpath(dataDir));
    QVERIFY(QFile::copy(source, installed));
    {
        // Only the installed page: the viewer shows it.
        Window win;
        childNamed<QAction>(*win.w, "mnuHelpContents")->trigger();
        QVERIFY(win.questions.asked.isEmpty());
        auto *browser = win.w->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
        QVERIFY(browser);
        // The source shows which copy was opened; the text would be the same for either.
        QCOMPARE(browser->source(), QUrl::fromLocalFile(installed));
    }
    // Taken away before the other copy is made, so that only the page beside the program can be
    // found.
    QFile::remove(installed);
    QVERIFY(QFile::copy(source, beside));
    {
        Window win;
        childNamed<QAction>(*win.w, "mnuHelpContents")->trigger();
        QVERIFY(win.questions.asked.isEmpty());
        auto *browser = win.w->findChild<QTextBrowser *>(QStringLiteral("helpBrowser"));
        QVERIFY(browser);
        QVERIFY(browser->window()->isVisible());
        const QString text = browser->toPlainText();
        // A few headings are enough to show that the page was really loaded and not just named as
        // the source.
        for (const char *part : {"Making a profile", "The menus", "Files Quarnel reads and writes",
                                 "Where the game's archives are looked for"})
            QVERIFY2(text.contains(QLatin1String(part)), part);
        // Help does not block the window.
        QVERIFY(!QApplication::activeModalWidget());
        // A web link goes to the desktop; with nothing to open it, a beep
        // and a message naming it.
        win.questions.openUrlResult = false;
        // Stands in for a click on a link in the page. The address is handed to the questions
        // object and never opened, and the answer set above makes that attempt fail.
        Q_EMIT browser->anchorClicked(QUrl(QStringLiteral("https://example.org/mods")));
        QCOMPARE(win.questions.count(QStringLiteral("url")), 1);
        QCOMPARE(win.questions.count(QStringLiteral("beep")), 1);
        QCOMPARE(win.questions.count(QStringLiteral("message")), 1);
        QVERIFY(
            win.questions.asked.last().text.contains(QStringLiteral("'https://example.org/mods'")));
    }
    QFile::remove(beside);
}

void DialogsTest::saveDialogAddsSuffix()
{
    // The real dialog: a typed "MyBot" becomes MyBot.txt before the dialog's
    // own replace question, which therefore asks about the existing file.
    QTemporaryDir dir;
    // An empty file is enough: it only has to exist for the replace question to come up.
    QFile existing(dir.filePath(QStringLiteral("MyBot.txt")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    DialogQuestions questions;
    QString asked;
    bool suffixSeen = false;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        // Noted here and checked at the end, since the dialog is only there while saveFileName()
        // is running.
        suffixSeen = dialog->defaultSuffix() == QStringLiteral("txt");
        // The name by which Qt's own file dialog knows its name box. A native dialog of the
        // desktop would have no such child, so this relies on the Qt one being shown.
        auto *nameBox = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameBox);
        QCOMPARE(nameBox->text(), QStringLiteral("Proposed.txt"));
        nameBox->setText(QStringLiteral("MyBot"));
        whenModal([&](QWidget *box) {
            // This callback is set up before accept() is called, because accept() opens the
            // question and doesn't return until it is answered.
            auto *replace = qobject_cast<QMessageBox *>(box);
            QVERIFY(replace);
            asked = replace->text();
            replace->button(QMessageBox::Yes)->click();
        });
        // accept() is protected in QFileDialog, so it is called by name as a slot.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    int filter = 0;
    // Returns only after the callbacks above have filled in the name and answered the question.
    const QString path = questions.saveFileName(
        QStringLiteral("Save"), dir.path(), QStringLiteral("Proposed.txt"),
        {QStringLiteral("AI Text Files (*.txt)")}, QStringLiteral("txt"), &filter);
    QVERIFY(suffixSeen);
    // The returned path carries the suffix too, so the file written is the one the user was asked
    // about.
    QCOMPARE(path, dir.filePath(QStringLiteral("MyBot.txt")));
    QVERIFY2(asked.contains(QStringLiteral("MyBot.txt")), qPrintable(asked));
    // The only filter offered is at position 0.
    QCOMPARE(filter, 0);
}

QTEST_MAIN(DialogsTest)
#include "ui_dialogs_test.moc"
