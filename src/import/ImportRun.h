#pragma once

struct Definitions;
class Progress;
class Questions;

// Brings the Units folder up to date from the game's archives and the ZIP
// packages beside the program.
void ImportRun(Definitions &defs, Progress &progress, Questions &questions);
