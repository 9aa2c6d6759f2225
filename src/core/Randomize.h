#pragma once

struct Definitions;

// A value rounded to at most two decimals the way the "###.##" text of it
// reads back: 0 when that text would hold no digit.
float twoDecimals(float value);

// Every unit of every side, whatever its flags: Weight r1 x WeightMax + 1 to
// two decimals, Limit Int(r3 x 6) + Int(r2 x 6) + 1, the generator reseeded
// from the time of day before each unit.
void RandomizeUnits(Definitions &defs);
