/*
 * Turns the data of a drop into one local path or a message for the user. droppedProfile() rules
 * out the cases in turn (no URL, several, not local, a folder), and the helpers word what was
 * dropped. *path is written only on success.
 */
#include "ui/ProfileDrop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

// Local files appear in the platform's own path form; other URLs lose their password, so that it
// does not show up in a message.
QString shown(const QUrl &url)
{
    return url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile())
                             : url.toDisplayString(QUrl::RemovePassword);
}

// What the drop carried when it was no file: a short piece of its text, or
// the kinds of data it offered.
QString describeOther(const QMimeData &data)
{
    if (data.hasText()) {
        // Line breaks and runs of blanks become single spaces first, so the length counts what is
        // shown. A text of 61 characters becomes 57 plus three dots; one of 60 stays whole.
        QString text = data.text().simplified();
        if (text.size() > 60)
            text = text.left(57) + QStringLiteral("...");
        return QCoreApplication::translate("ProfileDrop", "the text '%1'").arg(text);
    }
    const QStringList formats = data.formats();
    if (formats.isEmpty())
        return QCoreApplication::translate("ProfileDrop", "an empty drop");
    return QCoreApplication::translate("ProfileDrop", "data of the kind %1")
        .arg(formats.join(QStringLiteral(", ")));
}

} // namespace

Result droppedProfile(const QMimeData &data, QString *path)
{
    const QList<QUrl> urls = data.hasUrls() ? data.urls() : QList<QUrl>();
    if (urls.isEmpty())
        return Result::failure(
            QCoreApplication::translate("ProfileDrop",
                                        "Only a profile file can be dropped here, not %1.")
                .arg(describeOther(data)));
    if (urls.size() > 1) {
        QStringList names;
        for (const QUrl &url : urls)
            names << shown(url);
        // The names go in with the last arg(), so a %1 inside a file name is not taken for a
        // placeholder.
        return Result::failure(
            QCoreApplication::translate(
                "ProfileDrop", "Drop one profile at a time; these %1 were dropped together:\n%2")
                .arg(urls.size())
                .arg(names.join(QLatin1Char('\n'))));
    }
    const QUrl &url = urls.first();
    if (!url.isLocalFile())
        return Result::failure(
            QCoreApplication::translate(
                "ProfileDrop",
                "'%1' is not a file on this computer; save it to a folder first, then "
                "drop or open it from there.")
                .arg(shown(url)));
    const QFileInfo info(url.toLocalFile());
    // isDir() is also false for a path that does not exist, so such a path passes here.
    if (info.isDir())
        return Result::failure(
            QCoreApplication::translate("ProfileDrop", "'%1' is a folder, not a profile.")
                .arg(shown(url)));
    *path = info.absoluteFilePath();
    return Result::success();
}
