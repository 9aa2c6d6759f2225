#pragma once

struct Definitions;

// Every unit of every side, whatever its flags: Weight r1 x WeightMax + 1 to
// two decimals, Limit Int(r3 x 6) + Int(r2 x 6) + 1, the generator reseeded
// from the time of day before each unit.
void randomizeUnits(Definitions &defs);
