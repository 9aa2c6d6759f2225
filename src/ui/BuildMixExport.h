#pragma once

#include "core/Result.h"

#include <QString>

class BuildMixChart;

// Whether this build writes SVG drawings (it has Qt SVG).
bool chartSvgAvailable();

// The chart as a PNG picture or an SVG drawing, written whole as a user
// file: a failure keeps any file that was there.
Result writeChartPng(const BuildMixChart &chart, const QString &path);
Result writeChartSvg(const BuildMixChart &chart, const QString &path);
