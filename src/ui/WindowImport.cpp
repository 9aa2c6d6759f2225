/*
 * Runs an import behind a progress window and turns its outcome into at most one message box.
 * importInWindow collects the import's notes through a callback, then hands them with the summary
 * and the cancel state to importMessage, whose empty result means that no box appears. Apart from
 * that, tellUnreadGameDir shows a note about a game folder that start-up leaves unread.
 */
#include "ui/WindowImport.h"

#include "core/Definitions.h"
#include "core/Questions.h"
#include "import/ImportRun.h"
#include "import/ImportSummaryText.h"
#include "ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QDir>

namespace {
constexpr int kNotesShown = 10; // a damaged folder of archives stays a readable message
} // namespace

ImportSummary importInWindow(Definitions &defs, ProgressWindow &progress, Questions &questions)
{
    QStringList notes;
    progress.offerCancel(true);
    // Repeated notes are dropped here, so the count in "... and %1 more." covers distinct notes
    // only.
    const ImportSummary summary = runImport(defs, progress, [&](const QString &note) {
        if (!notes.contains(note))
            notes << note;
    });
    // Taken before the offer is withdrawn, so the message does not depend on what withdrawing does
    // to this state.
    const bool cancelled = progress.cancelled();
    progress.offerCancel(false);
    const QString text = importMessage(defs, summary, notes, cancelled);
    if (!text.isEmpty())
        questions.message(text, Questions::Buttons::Ok,
                          notes.isEmpty() && summary.writeFailures == 0
                              ? Questions::Icon::Information
                              : Questions::Icon::Exclamation);
    return summary;
}

QString importMessage(const Definitions &defs, const ImportSummary &summary,
                      const QStringList &notes, bool cancelled)
{
    // Cancelling alone is enough for a message, even with no notes and nothing to tell in the
    // summary.
    if (!importSummaryTells(summary) && notes.isEmpty() && !cancelled)
        return QString();
    QStringList lines;
    lines << (cancelled
                  ? QCoreApplication::translate(
                        "WindowImport", "The import into '%1' was cancelled; the files written "
                                        "before are kept and loaded.")
                  : QCoreApplication::translate("WindowImport", "Import into '%1':"))
                 .arg(QDir::toNativeSeparators(defs.unitsDir()));
    lines << importSummaryLines(summary);
    if (!notes.isEmpty()) {
        lines << QString();
        lines << notes.mid(0, kNotesShown);
        // With 13 notes the first 10 are listed and "... and 3 more." follows; with exactly 10
        // there is no such line.
        if (notes.size() > kNotesShown)
            lines << QCoreApplication::translate("WindowImport", "... and %1 more.")
                         .arg(notes.size() - kNotesShown);
    }
    return lines.join(QLatin1Char('\n'));
}

QString gameDirNotReadMessage(const QString &gameDir)
{
    return QCoreApplication::translate(
               "WindowImport",
               "The game folder '%1' was not read: \"Look for new units?\" is off in "
               "the Options (View menu), so start-up imports nothing. Turn it on to take in the "
               "game's units at the next start.")
        .arg(QDir::toNativeSeparators(gameDir));
}

bool tellUnreadGameDir(const Definitions &defs, const QString &gameDirOption, Questions &questions)
{
    // Any nonzero value of the option counts as on, and then the note would be untrue.
    if (gameDirOption.isEmpty() || defs.OptionValues[optExtract] != 0)
        return false;
    questions.message(gameDirNotReadMessage(gameDirOption), Questions::Buttons::Ok,
                      Questions::Icon::Information);
    return true;
}
