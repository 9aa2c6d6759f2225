#include "import/UnitsFolder.h"

#include "core/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

QByteArray fileNameKey(const QString &name)
{
    const QByteArray bytes = toCp1252(name);
    if (fromCp1252(bytes) == name)
        return upperCase(bytes);
    // Beyond the code page: compare by Unicode's own case rules.
    return QByteArray("\x01") + name.toUpper().toUtf8();
}

FolderIndex::FolderIndex(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names)
        if (!m_names.contains(fileNameKey(name)))
            m_names.insert(fileNameKey(name), name);
}

QString FolderIndex::existing(const QString &name) const
{
    return m_names.value(fileNameKey(name));
}

void FolderIndex::add(const QString &name)
{
    if (!m_names.contains(fileNameKey(name)))
        m_names.insert(fileNameKey(name), name);
}

bool isSafeEntryName(const QByteArray &name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            return false;
    return true;
}

bool writeThroughTemporary(const QString &target, ExistingFile mode,
                           const std::function<bool(QIODevice &)> &write, QString *error,
                           bool *kept)
{
    if (kept)
        *kept = false;
    const QFileInfo info(target);
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.quarnel-XXXXXX"));
    if (!temp.open()) {
        *error = QStringLiteral("cannot write into '%1': %2")
                     .arg(QDir::toNativeSeparators(info.absolutePath()), temp.errorString());
        return false;
    }
    if (!write(temp) || !temp.flush()) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot write '%1': %2")
                         .arg(QDir::toNativeSeparators(target), temp.errorString());
        return false;
    }
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    temp.close();
    const QByteArray from = QFile::encodeName(temp.fileName());
    const QByteArray to = QFile::encodeName(target);
    int rc;
    bool renamed = false;
    if (mode == ExistingFile::Replace) {
        rc = std::rename(from.constData(), to.constData());
        renamed = rc == 0;
    } else {
        // A hard link never replaces what is there.
        rc = ::link(from.constData(), to.constData());
        if (rc != 0 && errno != EEXIST) {
            // No hard links on this file system: rename when nothing is there.
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
                errno = EEXIST;
            } else {
                rc = std::rename(from.constData(), to.constData());
                renamed = rc == 0;
            }
        }
    }
    if (rc != 0) {
        const int e = errno;
        if (e == EEXIST && kept) {
            *kept = true;
            return false;
        }
        *error =
            QStringLiteral("cannot write '%1': %2")
                .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(e)));
        return false;
    }
    if (renamed)
        temp.setAutoRemove(false);
    return true;
}
