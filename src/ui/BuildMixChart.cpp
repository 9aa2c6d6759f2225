/*
 * Paints a build mix as one block per side, each with a title, column captions and a row for every
 * bucket. The geometry comes from a Layout worked out from the widget's font and the mix, so the
 * size reported and the rows drawn agree without any stored positions. setMix() takes new data and
 * resizes the widget; painting on screen and image() then both go through draw(). The columns that
 * Layout measures are the ones drawSide() fills, so the two have to change together.
 */
#include "ui/BuildMixChart.h"

#include "core/TextRules.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <algorithm>

namespace {

constexpr int kMargin = 12;
constexpr int kGap = 12;       // between columns
constexpr int kBarWidth = 240; // a share of 100 %
constexpr int kRowPadding = 6;

QString shareText(double share)
{
    return QLocale().toString(share, 'f', 1) + QStringLiteral(" %");
}

QString countText(double count)
{
    return QLocale().toString(count, 'f', 0);
}

QString weightText(double weight)
{
    return QLocale().toString(weight, 'f', 2);
}

// QT_TRANSLATE_NOOP only marks the names for translation; tr() looks them up on each call.
// Untranslated, plan 0 at 50 percent reads "Easy (50 %)".
QString planCaption(int plan, int percent)
{
    static const char *const names[buildMixPlans] = {QT_TRANSLATE_NOOP("BuildMixChart", "Easy"),
                                                     QT_TRANSLATE_NOOP("BuildMixChart", "Medium"),
                                                     QT_TRANSLATE_NOOP("BuildMixChart", "Hard")};
    return BuildMixChart::tr("%1 (%2 %)").arg(BuildMixChart::tr(names[plan])).arg(percent);
}

QString sideTitle(const SideMix &side)
{
    if (side.units == 0)
        return BuildMixChart::tr("%1: no included units").arg(fromCp1252(side.side));
    if (side.units == 1)
        return BuildMixChart::tr("%1: 1 included unit, total weight %2")
            .arg(fromCp1252(side.side), weightText(side.totalWeight));
    return BuildMixChart::tr("%1: %2 included units, total weight %3")
        .arg(fromCp1252(side.side))
        .arg(side.units)
        .arg(weightText(side.totalWeight));
}

// Sections in colours around the wheel; the units in no section in grey.
QColor bucketColour(int bucket)
{
    if (bucket == noProfileSection)
        return QColor(150, 150, 150);
    // Multiplying before the integer division spreads the hues evenly: with twelve sections,
    // bucket 3 would get 3 * 360 / 12 = 90. A bucket below profileSectionCount stays under 360,
    // the end of the hue range.
    return QColor::fromHsv(bucket * 360 / profileSectionCount, 140, 210);
}

// Where everything goes, worked out from the font and the mix.
struct Layout {
    int row = 0; // one line of text with its padding
    int label = 0, bar = kBarWidth, share = 0, plan = 0;
    int width = 0;
    int sideHeight = 0; // title, column captions, a row per bucket, a gap

    Layout(const QFont &font, const BuildMix &mix)
    {
        const QFontMetrics fm(font);
        row = fm.height() + kRowPadding;
        for (int b = 0; b < buildMixBuckets; ++b)
            label = std::max(label, fm.horizontalAdvance(buildMixBucketCaption(b)));
        label = std::max(label, fm.horizontalAdvance(BuildMixChart::tr("Section")));
        // The caption "Share of weight" spans the bar, the gap and this column, so the column
        // needs only what sticks out beyond 240 + 12. A caption 270 wide asks for 18 here, and
        // "100.0 %" decides if it is wider.
        share =
            std::max(fm.horizontalAdvance(shareText(100)),
                     fm.horizontalAdvance(BuildMixChart::tr("Share of weight")) - kBarWidth - kGap);
        // Seven digits set the least width, so sums up to 9999999 do not move the columns.
        plan = fm.horizontalAdvance(countText(9999999));
        for (int p = 0; p < buildMixPlans; ++p)
            plan =
                std::max(plan, fm.horizontalAdvance(planCaption(p, mix.planPercents[size_t(p)])));
        width = 2 * kMargin + label + kGap + bar + kGap + share + buildMixPlans * (kGap + plan);
        // Titles are drawn in bold across the whole picture, so they are measured in bold; a long
        // side name can make the picture wider than its columns.
        QFont bold = font;
        bold.setBold(true);
        const QFontMetrics boldMetrics(bold);
        for (const SideMix &side : mix.sides)
            width = std::max(width, 2 * kMargin + boldMetrics.horizontalAdvance(sideTitle(side)));
        sideHeight = row * (2 + buildMixBuckets) + kGap;
    }
    int barLeft() const { return kMargin + label + kGap; }
    int shareLeft() const { return barLeft() + bar + kGap; }
    int planLeft(int p) const { return shareLeft() + share + kGap + p * (plan + kGap); }
    QSize size(const BuildMix &mix) const
    {
        // An empty mix still gets the height of one block, which leaves room for the "No units"
        // line. The last block's trailing gap is taken off, as the bottom margin follows it.
        const int sides = std::max<int>(1, int(mix.sides.size()));
        return QSize(width, 2 * kMargin + sides * sideHeight - kGap);
    }
};

void drawSide(QPainter &p, const Layout &l, const SideMix &side, const BuildMix &mix, int top,
              const QPalette &palette)
{
    const QColor text = palette.color(QPalette::Text);
    const QColor faint = palette.color(QPalette::Mid);
    QFont bold = p.font();
    bold.setBold(true);
    const QFont normal = p.font();

    p.setPen(text);
    p.setFont(bold);
    p.drawText(QRect(kMargin, top, l.width - 2 * kMargin, l.row), Qt::AlignLeft | Qt::AlignVCenter,
               sideTitle(side));
    p.setFont(normal);
    top += l.row;

    const int right = Qt::AlignRight | Qt::AlignVCenter;
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    p.drawText(QRect(kMargin, top, l.label, l.row), left, BuildMixChart::tr("Section"));
    p.drawText(QRect(l.barLeft(), top, l.bar + kGap + l.share, l.row), left,
               BuildMixChart::tr("Share of weight"));
    for (int n = 0; n < buildMixPlans; ++n)
        p.drawText(QRect(l.planLeft(n), top, l.plan, l.row), right,
                   planCaption(n, mix.planPercents[size_t(n)]));
    top += l.row;

    for (int b = 0; b < buildMixBuckets; ++b) {
        const MixBucket &bucket = side.buckets[size_t(b)];
        const int y = top + b * l.row;
        p.setPen(text);
        p.drawText(QRect(kMargin, y, l.label, l.row), left, buildMixBucketCaption(b));
        // The track shows where 100 % would end.
        const QRect track(l.barLeft(), y + kRowPadding / 2, l.bar, l.row - kRowPadding);
        p.setPen(faint);
        p.setBrush(Qt::NoBrush);
        // With a one pixel pen drawRect() paints one pixel beyond the rectangle's width and
        // height, so the outline is made one smaller to end where a full bar does.
        p.drawRect(track.adjusted(0, 0, -1, -1));
        // Rounded to the nearest pixel: 33.3 % of 240 is 79.92 and fills 80, while 0.2 % is 0.48
        // and fills none. The clamp keeps the bar within its track; the figure beside it shows the
        // share unclamped.
        const int filled = int(double(l.bar) * std::clamp(bucket.share, 0.0, 100.0) / 100.0 + 0.5);
        if (filled > 0)
            p.fillRect(QRect(track.topLeft(), QSize(filled, track.height())), bucketColour(b));
        p.setPen(text);
        p.drawText(QRect(l.shareLeft(), y, l.share, l.row), right, shareText(bucket.share));
        for (int n = 0; n < buildMixPlans; ++n)
            p.drawText(QRect(l.planLeft(n), y, l.plan, l.row), right,
                       countText(bucket.planLimits[size_t(n)]));
    }
}

} // namespace

// The bucket for units in no section is answered before any heading is looked up. Each slash is
// taken off on its own, so "/ Kbots /" gives "Kbots" and a heading without slashes stays whole.
QString buildMixBucketCaption(int bucket)
{
    if (bucket == noProfileSection)
        return BuildMixChart::tr("In no section (not saved)");
    QString heading = QString::fromLatin1(profileSectionHeading(bucket));
    if (heading.startsWith(QLatin1String("/ ")))
        heading.remove(0, 2);
    if (heading.endsWith(QLatin1String(" /")))
        heading.chop(2);
    return heading;
}

BuildMixChart::BuildMixChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picChart"));
    setAutoFillBackground(false);
}

// The widget sets its own size, because the scroll area it sits in does not resize it. update() is
// needed as well: a new mix of the same size would otherwise cause no repaint.
void BuildMixChart::setMix(BuildMix mix)
{
    m_mix = std::move(mix);
    resize(sizeHint());
    updateGeometry();
    update();
}

// Measured anew on each call, so it follows a font change at once, while the widget itself takes
// the new size at the next setMix().
QSize BuildMixChart::sizeHint() const
{
    return Layout(font(), m_mix).size(m_mix);
}

void BuildMixChart::draw(QPainter &painter) const
{
    const Layout l(font(), m_mix);
    painter.save();
    // A painter on an image or an SVG does not start with the widget's font, and text in another
    // font would not fit the columns measured above.
    painter.setFont(font());
    painter.fillRect(QRect(QPoint(0, 0), l.size(m_mix)), palette().color(QPalette::Base));
    int top = kMargin;
    for (const SideMix &side : m_mix.sides) {
        drawSide(painter, l, side, m_mix, top, palette());
        top += l.sideHeight;
    }
    if (m_mix.sides.empty()) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRect(kMargin, top, l.width - 2 * kMargin, l.row),
                         Qt::AlignLeft | Qt::AlignVCenter, tr("No units"));
    }
    painter.restore();
}

QImage BuildMixChart::image() const
{
    QImage picture(sizeHint(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(palette().color(QPalette::Base));
    QPainter painter(&picture);
    draw(painter);
    return picture;
}

void BuildMixChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter);
}
