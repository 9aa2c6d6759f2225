/*
 * Builds a modal form over the numbers in OptionValues and writes them back on OK. The constructor
 * fills five digit boxes and two check boxes from memory; cmdOK_Click() gathers them into a local
 * array, checks it, and only then changes memory and the settings store. A refused box therefore
 * leaves both as they were and keeps the dialog open. The array is ordered by option index less
 * one, so the order of the boxes has to match the numbering of the options.
 */
#include "ui/OptionsDialog.h"
#include "ui/DialogButtons.h"

#include "core/Definitions.h"
#include "core/Questions.h"
#include "core/SettingsStore.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

OptionsDialog::OptionsDialog(Definitions &defs, SettingsStore &settings, Questions &questions,
                             QWidget *parent)
    : QDialog(parent), m_defs(defs), m_settings(settings), m_questions(questions)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Options"));
    setModal(true);

    // The boxes must exist before row() places them, just as okCancelRow() must have filled cmdOK
    // and cmdCancel before the connects at the end.
    txtEasy = numberBox("txtEasy", optEasyLimit);
    txtMedium = numberBox("txtMedium", optMediumLimit);
    txtHard = numberBox("txtHard", optHardLimit);
    txtWeightMax = numberBox("txtWeightMax", optWeightMax);
    txtLimitMax = numberBox("txtLimitMax", optLimitMax);

    chkLoad = new QCheckBox(tr("&Look for new units? "), this);
    chkLoad->setObjectName(QStringLiteral("chkLoad"));
    // Every non-zero number counts as on: a stored -1 gives a checked box, and OK then writes it
    // back as 1.
    chkLoad->setChecked(std::abs(m_defs.OptionValues[optExtract]) != 0);
    chkRandom = new QCheckBox(tr("&Randomize unit settings?"), this);
    chkRandom->setObjectName(QStringLiteral("chkRandom"));
    chkRandom->setChecked(std::abs(m_defs.OptionValues[optRandom]) != 0);

    auto row = [this](QGridLayout *grid, int r, const QString &caption, QLineEdit *box,
                      const QString &after) {
        auto *label = new QLabel(caption, this);
        // The buddy lets the letter after & in the caption move the focus to the box.
        label->setBuddy(box);
        grid->addWidget(label, r, 0);
        grid->addWidget(box, r, 1);
        if (!after.isEmpty())
            grid->addWidget(new QLabel(after, this), r, 2);
    };

    auto *difficulty = new QGroupBox(tr("Difficulty Options"), this);
    auto *difficultyGrid = new QGridLayout(difficulty);
    row(difficultyGrid, 0, tr("&Easy"), txtEasy, tr("% of overall values"));
    row(difficultyGrid, 1, tr("&Medium"), txtMedium, tr("% of overall values"));
    row(difficultyGrid, 2, tr("&Hard"), txtHard, tr("% of overall values"));

    auto *sliders = new QGroupBox(tr("Slider Options"), this);
    auto *slidersGrid = new QGridLayout(sliders);
    row(slidersGrid, 0, tr("&Build Priority Maximum"), txtWeightMax, QString());
    row(slidersGrid, 1, tr("&Unit Numbers Maximum"), txtLimitMax, QString());

    auto *startup = new QGroupBox(tr("During Startup..."), this);
    auto *startupLayout = new QVBoxLayout(startup);
    startupLayout->addWidget(chkLoad);
    startupLayout->addWidget(chkRandom);

    QHBoxLayout *buttons = okCancelRow(this, &cmdOK, &cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(difficulty);
    layout->addWidget(sliders);
    layout->addWidget(startup);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &OptionsDialog::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &OptionsDialog::cmdCancel_Click);
}

// Makes one digit box that shows the stored value of option, which serves directly as the index
// into OptionValues. The pattern also matches an empty text, so cmdOK_Click() still has to check
// for a number.
QLineEdit *OptionsDialog::numberBox(const char *name, int option)
{
    auto *box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    // Digits only, whether typed, pasted or dropped: the validator sees
    // every change a user makes.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    const QString text = QString::number(m_defs.OptionValues[std::size_t(option)]);
    // The limit stops typing; a longer stored value is shown whole.
    box->setMaxLength(std::max(TextLimit, int(text.size())));
    // The limit has to be raised before this, since setText() cuts at the current maximum length:
    // a stored 1500 gets a limit of 4, a stored 50 keeps 3.
    box->setText(text);
    box->setMaxLength(std::max(TextLimit, int(box->text().size())));
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    return box;
}

void OptionsDialog::cmdOK_Click()
{
    // Both arrays run in the order of values[0] to values[4], so one i picks the box, its caption
    // and its number.
    QLineEdit *const boxes[] = {txtEasy, txtMedium, txtHard, txtWeightMax, txtLimitMax};
    const QString names[] = {tr("Easy"), tr("Medium"), tr("Hard"), tr("Build Priority Maximum"),
                             tr("Unit Numbers Maximum")};
    int values[optionCount] = {};
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        // toInt() fails on an empty box and on a number too large for an int, so both end in the
        // message below.
        values[i] = boxes[i]->text().toInt(&ok);
        if (!ok) {
            // Every option must be a whole number: say which box lacks one.
            m_questions.message(tr("Please enter a whole number in the box \"%1\".").arg(names[i]),
                                Questions::Buttons::Ok, Questions::Icon::Exclamation,
                                tr("Options"));
            boxes[i]->setFocus();
            return;
        }
    }
    // A slider with the maximum 0 cannot move: such a maximum is refused.
    for (int i : {optWeightMax - 1, optLimitMax - 1}) {
        // Here i is the option's index less one and also the place of its box in boxes, which
        // holds only while the two maximums are numbered as their boxes are ordered.
        if (values[i] < 1) {
            m_questions.message(tr("Please enter at least 1 in the box \"%1\": a slider whose "
                                   "maximum is 0 cannot move.")
                                    .arg(names[i]),
                                Questions::Buttons::Ok, Questions::Icon::Exclamation,
                                tr("Options"));
            boxes[i]->setFocus();
            boxes[i]->selectAll();
            return;
        }
    }
    // Places 5 and 6 follow the five boxes; the loop below hands them to the options with index 6
    // and 7.
    values[5] = chkLoad->isChecked() ? 1 : 0;
    values[6] = chkRandom->isChecked() ? 1 : 0;

    bool stored = true;
    // Every check has passed, so memory and store now change together, option by option. A failed
    // write does not stop the loop.
    for (const OptionSpec &o : optionSpecs) {
        const int value = values[o.index - 1];
        m_defs.OptionValues[std::size_t(o.index)] = value;
        // write() stands left of && so that it still runs after an earlier failure; the other way
        // round, one failed write would skip all later ones.
        stored = m_settings.write(QLatin1String(o.key), QString::number(value)) && stored;
    }
    if (!stored)
        m_questions.message(tr("The options could not be stored in %1. They apply until Quarnel "
                               "ends.")
                                .arg(QDir::toNativeSeparators(m_settings.fileName())),
                            Questions::Buttons::Ok, Questions::Icon::Exclamation, tr("Options"));
    // Accepts even after a failed write, because the new values already apply in memory.
    QDialog::accept();
}

void OptionsDialog::cmdCancel_Click()
{
    reject();
}
