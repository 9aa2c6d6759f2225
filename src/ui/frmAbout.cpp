/*
 * Builds the modal About box in its constructor: icon, version, a short text, two links and an OK
 * button. The links do not open by themselves; a click or key press on one reaches a slot, which
 * passes the address to the Questions object. That object is held by reference and must outlive
 * the dialog.
 */
#include "ui/frmAbout.h"

#include "core/Questions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel *linkLabel(const QString &text, QWidget *parent)
{
    // The "#" is only a placeholder target, as the slots build the real address themselves.
    // Escaping keeps characters such as & or < in the text from being read as markup.
    auto *label =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With this off, QLabel emits linkActivated instead of opening the target itself; the slots
    // depend on that signal.
    label->setOpenExternalLinks(false);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

QString frmAbout::versionText()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(QUARNEL_VERSION_MAJOR)
        .arg(QUARNEL_VERSION_MINOR)
        .arg(QUARNEL_VERSION_PATCH);
}

QString frmAbout::mailLink()
{
    // Both values go into one arg call, so a percent sequence inside the address cannot be taken
    // for the second placeholder.
    return QStringLiteral("mailto:%1?Subject=%2")
        .arg(QLatin1String(AboutLinks::FeedbackAddress),
             QLatin1String(AboutLinks::FeedbackSubject));
}

frmAbout::frmAbout(Questions &questions, QWidget *parent) : QDialog(parent), m_questions(questions)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About Quarnel"));
    setModal(true);

    picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    // The theme's icon comes first, then the application's window icon. If both are missing, the
    // style's computer icon fills the space.
    QIcon icon = QIcon::fromTheme(QStringLiteral("quarnel"), QApplication::windowIcon());
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    picLogo->setPixmap(icon.pixmap(48, 48));
    picLogo->setAlignment(Qt::AlignTop);

    auto *title = new QLabel(QStringLiteral("<b>Quarnel</b>"), this);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblInfo = new QLabel(tr("An editor for the build profiles of Total Annihilation's computer "
                            "players. Comments, bug reports and unit sets are welcome:"),
                         this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblContact = linkLabel(QLatin1String(AboutLinks::FeedbackAddress), this);
    lblContact->setObjectName(QStringLiteral("lblContact"));
    lblContact->setToolTip(tr("Write to the makers of Quarnel"));
    lblWeb = linkLabel(QLatin1String(AboutLinks::WebAddress), this);
    lblWeb->setObjectName(QStringLiteral("lblWeb"));
    lblWeb->setToolTip(tr("Visit the Quarnel web site"));

    cmdOK = new QPushButton(tr("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Makes Enter press OK and so close the dialog.
    cmdOK->setDefault(true);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(lblVersion);
    texts->addSpacing(8);
    texts->addWidget(lblInfo);
    texts->addWidget(lblContact);
    texts->addWidget(lblWeb);
    auto *top = new QHBoxLayout;
    top->addWidget(picLogo);
    // The stretch of 1 gives spare width to the texts, so the word-wrapped label widens while the
    // icon keeps its place.
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    // Passing the dialog installs this as its top layout; the nested layouts become its children
    // when added and are freed with it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    // The signal carries the link's target, which the slot leaves out because it is only the
    // placeholder.
    connect(lblContact, &QLabel::linkActivated, this, &frmAbout::lblContact_Click);
    connect(lblWeb, &QLabel::linkActivated, this, &frmAbout::lblWeb_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    lblVersion->setText(versionText());
}

void frmAbout::lblContact_Click()
{
    m_questions.openUrl(QUrl(mailLink()));
}

void frmAbout::lblWeb_Click()
{
    m_questions.openUrl(QUrl(QString::fromLatin1(AboutLinks::WebAddress)));
}
