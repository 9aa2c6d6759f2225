#pragma once

#include "import/ArchivePasses.h"

struct Definitions;
class Progress;
class Questions;

// Brings the Units folder up to date from the game's archives and the ZIP
// packages beside the program: every count first, then every extraction.
// Downloaded unit archives ("*.ufo") in the game folder come before the
// game's own, so the game's files win over them and they win over packages.
// Without a game folder (TADirectory empty or missing) only the packages
// are taken in.
void runImport(Definitions &defs, Progress &progress, Questions &questions,
               const ImportNotes &notes = {});

// The status text of every archive pass.
QString archivePassStatus();
