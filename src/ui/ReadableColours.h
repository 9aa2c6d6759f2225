#pragma once

#include <QColor>

// Text colours that stay readable on whatever back colour a palette gives:
// contrast as the web's accessibility guidelines measure it (relative
// luminance of sRGB), with their 4.5:1 for body text as the bar.

// 0 for black to 1 for white.
double relativeLuminance(const QColor &colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on
// white. Alpha is not looked at.
double contrastRatio(const QColor &a, const QColor &b);

constexpr double kReadableContrast = 4.5;

// The text colour to draw on back: design when it reads there; else role
// (the palette's colour meant for that back) when it reads; else role mixed
// toward black or white, whichever stands further from back, just far
// enough to read. Always reaches kReadableContrast.
QColor readableText(const QColor &back, const QColor &design, const QColor &role);
