#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

// Folders that may hold the window's .qm files, in order: translations/
// beside the program (the build tree), then share/quarnel/translations of an
// installed or unpacked program, reached from its bin/ folder.
QStringList translationFoldersFrom(const QString &programDir);

// The same from the running program's folder.
QStringList translationFolders();

// Installs Qt's own translation and the window's for the locale's languages;
// the window's is looked for in folders, first found wins. Only the window
// program calls this: the command-line tool's messages stay English.
// Returns whether the window's translation was found.
bool installWindowTranslators(QCoreApplication &app, const QLocale &locale,
                              const QStringList &folders);
