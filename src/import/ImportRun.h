#pragma once

#include "import/ArchivePasses.h"
#include "import/ImportSummary.h"

struct Definitions;
class Progress;

// Brings the Units folder up to date from the sources of importSources:
// the game's archives and the ZIP packages beside the program, every count
// first, then every extraction. Downloaded unit archives ("*.ufo") in the
// game folder come before the game's own, so the game's files win over them
// and they win over packages. Without a game folder (TADirectory empty or
// missing) only the packages are taken in. Stops between files once the
// progress says it is cancelled. Returns what became of the files.
// One run at a time: a second one waits for the first (with a note and the
// status saying so), and under the lock the temporary files a killed run
// left in Units are removed, with its inner-archive copies. When the lock cannot be taken at all
// (its file is a folder, a FIFO, a link, or cannot be made) nothing is touched: the summary's
// stoppedBy says why, naming the file, and so does a note.
ImportSummary runImport(Definitions &defs, Progress &progress, const ImportNotes &notes = {});

// The lock file every import takes on the Units folder.
QString importLockPath(const Definitions &defs);

// The status text of every archive pass.
QString archivePassStatus();
