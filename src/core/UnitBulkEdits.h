#pragma once

#include <vector>

struct Definitions;

// Weight, Limit and Include of many units at once, by the panels' rules:
// a Weight is a whole number of hundredths from 0 to the Weight maximum, a
// Limit a whole number from 0 to the Limit maximum (the options'). The
// values of an excluded unit are not edited, as its panel shows none.
// Each returns how many units it changed; units are indices into Units.

// The Weight a number gives, as the Weight label's input box takes it:
// rounded to hundredths (a half to even), kept within 0 and the maximum.
float weightFor(const Definitions &defs, double number);
// The Limit a number gives, as the Limit box takes it with Enter: the
// fraction cut off, kept within 0 and the maximum.
float limitFor(const Definitions &defs, double number);

int setWeights(Definitions &defs, const std::vector<int> &units, double number);
int setLimits(Definitions &defs, const std::vector<int> &units, double number);
// Each Weight times factor, then as setWeights takes a number.
int scaleWeights(Definitions &defs, const std::vector<int> &units, double factor);
int setIncluded(Definitions &defs, const std::vector<int> &units, bool include);
