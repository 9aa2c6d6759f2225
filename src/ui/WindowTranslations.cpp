/*
 * Finds and installs one translator for Qt's own texts and one for the program's; either can be
 * missing without affecting the other.
 */
#include "ui/WindowTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

QStringList translationFoldersFrom(const QString &programDir)
{
    const QDir exe(programDir);
    // filePath joins the relative part to programDir; cleanPath folds any ".." in the result
    // without looking at the disk.
    return {QDir::cleanPath(exe.filePath(QStringLiteral("translations"))),
            QDir::cleanPath(exe.filePath(QStringLiteral(QUARNEL_DATA_FROM_BIN "/translations")))};
}

QStringList translationFolders()
{
    return translationFoldersFrom(QCoreApplication::applicationDirPath());
}

bool installWindowTranslators(QCoreApplication &app, const QLocale &locale,
                              const QStringList &folders)
{
    // Qt's own texts (the standard buttons, the file dialog); missing ones
    // leave them English.
    auto *qt = new QTranslator(&app);
    // The translator is a child of app, so an installed one lives as long as app does; one that
    // loaded nothing is deleted at once.
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;

    // Only this translator decides the return value.
    auto *own = new QTranslator(&app);
    for (const QString &folder : folders) {
        if (own->load(locale, QStringLiteral("quarnel"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(own);
            return true;
        }
    }
    delete own;
    return false;
}
