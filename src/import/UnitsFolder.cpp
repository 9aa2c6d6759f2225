#include "import/UnitsFolder.h"

#include "core/FileWriter.h"
#include "core/TextRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    FileWriter file(target, FileWriter::Kind::CacheFile);
    file.setExisting(mode == ExistingFile::Keep ? FileWriter::Existing::Keep
                                                : FileWriter::Existing::Replace);
    if (!file.open()) {
        *error =
            QStringLiteral("cannot write into '%1': %2")
                .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), file.reason());
        return false;
    }
    if (!write(file.device())) {
        if (error->isEmpty())
            *error = QStringLiteral("cannot write '%1': %2")
                         .arg(QDir::toNativeSeparators(target), file.device().errorString());
        return false;
    }
    if (!file.commit()) {
        if (file.kept() && kept) {
            *kept = true;
            return false;
        }
        *error = QStringLiteral("cannot write '%1': %2")
                     .arg(QDir::toNativeSeparators(target), file.reason());
        return false;
    }
    return true;
}
