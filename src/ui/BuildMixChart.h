#pragma once

#include "profiles/BuildMix.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;

// The build mix drawn as one block per side: a bar per section for its
// share of the side's weight, beside the share in figures and the sum of
// each plan's limits. The drawing has a fixed size for a given mix and
// font, so the window, a PNG and an SVG show the same picture.
class BuildMixChart : public QWidget {
    Q_OBJECT
public:
    explicit BuildMixChart(QWidget *parent = nullptr);

    void setMix(BuildMix mix);
    const BuildMix &mix() const { return m_mix; }

    // The drawing's size.
    QSize sizeHint() const override;
    // Draws the chart with its top left corner at the painter's origin.
    void draw(QPainter &painter) const;
    // The drawing as a picture, in the chart's palette.
    QImage image() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BuildMix m_mix;
};

// The bar's caption: the section's heading without its slashes, or for the
// units in no section a text saying so.
QString buildMixBucketCaption(int bucket);
