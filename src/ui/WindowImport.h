#pragma once

#include "import/ImportSummary.h"

#include <QString>
#include <QStringList>

struct Definitions;
class ProgressWindow;
class Questions;

// The start-up import as the window runs it: the progress window offers
// Cancel, which stops between files (what was written stays, and the load
// goes on with what Units holds); afterwards a message tells what was taken
// and what was skipped, when there is anything to tell.
ImportSummary importInWindow(Definitions &defs, ProgressWindow &progress, Questions &questions);

// The message after an import; "" when there is nothing to tell. notes are
// the import's own ("Skipped: ..."), each told once.
QString importMessage(const Definitions &defs, const ImportSummary &summary,
                      const QStringList &notes, bool cancelled);

// The note for a game folder given on the command line that start-up does
// not read, because "Look for new units?" is off.
QString gameDirNotReadMessage(const QString &gameDir);
// Tells that note when gameDirOption (--game-dir) is given and Extract is
// off, so no import ran; true when it told.
bool tellUnreadGameDir(const Definitions &defs, const QString &gameDirOption, Questions &questions);
