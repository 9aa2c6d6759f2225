#pragma once

struct Definitions;

// Every unit of every side, whatever its flags, within the options' maxima:
// Weight 1 + r1 x (WeightMax - 1) to two decimals (WeightMax itself below
// 1), Limit Int(r3 x 6) + Int(r2 x 6) + 1 but at most LimitMax, the
// generator reseeded from the time of day before each unit.
void randomizeUnits(Definitions &defs);
