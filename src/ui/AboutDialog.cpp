/*
 * Builds a modal box with the drawn logo, the version, the licence and two link labels. A link
 * label's href is only a placeholder: activating it emits linkActivated, the constructor routes
 * that to a slot, and the slot builds the real address and hands it to openOrReport with the
 * Questions object given at construction. The logo is painted in code at the size asked for, so no
 * image file is loaded here.
 */
#include "ui/AboutDialog.h"

#include "core/Questions.h"
#include "core/Version.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel *linkLabel(const QString &text, QWidget *parent)
{
    // The text is escaped so that a character such as & or < shows as itself in the rich text. The
    // # target carries no address, as each label has its own slot.
    auto *label =
        new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped()), parent);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // With external opening off, QLabel emits linkActivated instead of opening the link itself,
    // and the constructor's connections rely on that signal.
    label->setOpenExternalLinks(false);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

QString AboutDialog::versionText()
{
    return tr("Version %1").arg(QLatin1String(quarnelVersion));
}

QString AboutDialog::mailLink()
{
    // The subject goes in as it stands, so the constant must already suit a URL query: an & in it
    // would start another field.
    return QStringLiteral("mailto:%1?Subject=%2")
        .arg(QLatin1String(AboutLinks::FeedbackAddress),
             QLatin1String(AboutLinks::FeedbackSubject));
}

QPixmap AboutDialog::logo(int size)
{
    // The same drawing as the application icon (data/icons), on a 64 x 64 grid.
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined, and the corners outside the rounded square are not
    // painted below, so they need clearing first.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Dividing by 64.0 keeps the fraction: size 48 scales by 0.75, so the pen of width 5 draws
    // 3.75 pixels wide, whereas 48 / 64 in integers would give 0.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x30, 0x50));
    p.drawRoundedRect(QRectF(0, 0, 64, 64), 8, 8);
    const QColor gold(0xe0, 0xc0, 0x60);
    QPainterPath triangle;
    triangle.moveTo(12, 48);
    triangle.lineTo(32, 12);
    triangle.lineTo(52, 48);
    triangle.closeSubpath();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, 5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(triangle);
    // With the gold pen still set, the dot would get an outline too, widening its radius from 6 to
    // 8.5 grid units.
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(QPointF(32, 36), 6, 6);
    return pixmap;
}

AboutDialog::AboutDialog(Questions &questions, QWidget *parent)
    : QDialog(parent), m_questions(questions)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(tr("About Quarnel"));
    setModal(true);

    picLogo = new QLabel(this);
    picLogo->setObjectName(QStringLiteral("picLogo"));
    picLogo->setPixmap(logo(48));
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
    lblLicence = new QLabel(tr("Quarnel is free software under the GNU General Public License, "
                               "version 3 or later (GPL-3.0-or-later), and comes with no "
                               "warranty."),
                            this);
    lblLicence->setObjectName(QStringLiteral("lblLicence"));
    lblLicence->setWordWrap(true);

    cmdOK = new QPushButton(tr("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(lblVersion);
    texts->addSpacing(8);
    texts->addWidget(lblInfo);
    texts->addWidget(lblContact);
    texts->addWidget(lblWeb);
    texts->addSpacing(8);
    texts->addWidget(lblLicence);
    auto *top = new QHBoxLayout;
    top->addWidget(picLogo);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    // Built on the dialog, this layout takes ownership of the parentless nested layouts added to
    // it, so they go when the dialog does.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    setMinimumWidth(340);

    connect(lblContact, &QLabel::linkActivated, this, &AboutDialog::lblContact_Click);
    connect(lblWeb, &QLabel::linkActivated, this, &AboutDialog::lblWeb_Click);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    lblVersion->setText(versionText());
}

void AboutDialog::lblContact_Click()
{
    openOrReport(m_questions, QUrl(mailLink()));
}

void AboutDialog::lblWeb_Click()
{
    openOrReport(m_questions, QUrl(QString::fromLatin1(AboutLinks::WebAddress)));
}
