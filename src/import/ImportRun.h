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
// One run at a time: a second one waits for the first (with a note and the
// status saying so), and under the lock the temporary files a killed run
// left in Units are removed.
void runImport(Definitions &defs, Progress &progress, Questions &questions,
               const ImportNotes &notes = {});

// The lock file every import takes on the Units folder.
QString importLockPath(const Definitions &defs);

// The status text of every archive pass.
QString archivePassStatus();
