/*
 * Asks where units should come from when none were found. Each button handler gathers what its way
 * needs and calls take, which records the choice and closes the dialog; a folder question left
 * empty keeps the dialog open. askFirstStart wraps this in one modal call and turns every other
 * way of closing into a default choice.
 */
#include "ui/FirstStartDialog.h"

#include "core/Questions.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FirstStartDialog::FirstStartDialog(Questions &questions, const QString &unitsDir,
                                   const QString &gameGuess, QWidget *parent)
    : QDialog(parent), m_questions(questions), m_gameGuess(gameGuess)
{
    setObjectName(QStringLiteral("frmFirstStart"));
    setWindowTitle(tr("Welcome to Quarnel"));
    lblWelcome =
        new QLabel(tr("No units were found in '%1'. Where should Quarnel take its units from?")
                       .arg(QDir::toNativeSeparators(unitsDir)),
                   this);
    lblWelcome->setObjectName(QStringLiteral("lblWelcome"));
    lblWelcome->setWordWrap(true);
    // Without auto-default, Enter goes to the one default button set below, even when another
    // button has the focus; Space still presses the focused one.
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdGame = button("cmdGame", tr("&Import from the game's folder..."));
    cmdFolder = button("cmdFolder", tr("Use a &folder that holds a Units folder..."));
    cmdSample = button("cmdSample", tr("Use the &sample units"));
    cmdQuit = button("cmdQuit", tr("&Quit"));
    cmdGame->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblWelcome);
    for (QPushButton *b : {cmdGame, cmdFolder, cmdSample, cmdQuit})
        layout->addWidget(b);

    connect(cmdGame, &QPushButton::clicked, this, &FirstStartDialog::cmdGame_Click);
    connect(cmdFolder, &QPushButton::clicked, this, &FirstStartDialog::cmdFolder_Click);
    connect(cmdSample, &QPushButton::clicked, this, &FirstStartDialog::cmdSample_Click);
    // Closes without touching m_choice, which keeps its initial value.
    connect(cmdQuit, &QPushButton::clicked, this, &QDialog::reject);
}

void FirstStartDialog::take(FirstStartWay way, const QString &folder)
{
    // Stored before accept(), which ends exec(), after which the caller reads the choice.
    m_choice = FirstStartChoice{way, folder};
    accept();
}

void FirstStartDialog::cmdGame_Click()
{
    const QString folder = m_questions.folderName(tr("Choose the game's folder"), m_gameGuess);
    // An empty answer means no folder was chosen: the dialog stays, and the user can take another
    // way.
    if (!folder.isEmpty())
        take(FirstStartWay::Game, folder);
}

void FirstStartDialog::cmdFolder_Click()
{
    // There is no guess for this way, so the search starts in the home folder.
    const QString folder =
        m_questions.folderName(tr("Choose a folder that holds a Units folder"), QDir::homePath());
    if (!folder.isEmpty())
        take(FirstStartWay::Folder, folder);
}

void FirstStartDialog::cmdSample_Click()
{
    // This way carries no folder; the empty string only fills the field.
    take(FirstStartWay::Sample, QString());
}

FirstStartChoice askFirstStart(Questions &questions, const QString &unitsDir,
                               const QString &gameGuess, QWidget *parent)
{
    FirstStartDialog dialog(questions, unitsDir, gameGuess, parent);
    // Escape and the window's close button end here too, just like Quit.
    if (dialog.exec() != QDialog::Accepted)
        return FirstStartChoice{};
    return dialog.choice();
}

QString bundledSampleFolder()
{
    // Starts from the program's own folder, not the working directory, so the result does not
    // depend on where the program was launched.
    return installedSampleFolder(QCoreApplication::applicationDirPath(),
                                 QStringLiteral(QUARNEL_DATA_FROM_BIN));
}
