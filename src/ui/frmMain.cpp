#include "ui/frmMain.h"

#include "core/Definitions.h"

frmMain::frmMain(Definitions &defs, SettingsStore &settings, Progress &progress,
                 Questions &questions, QWidget *parent)
    : QMainWindow(parent), m_defs(defs), m_settings(settings), m_progress(progress),
      m_questions(questions)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quarnel"));
    resize(640, 480);
}
