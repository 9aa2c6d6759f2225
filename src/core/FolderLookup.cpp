#include "core/FolderLookup.h"

#include "core/TextRules.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

QByteArray folderNameKey(const QString &name, NameCase rule)
{
    switch (rule) {
    case NameCase::CodePage:
        return upperCase(toCp1252(name));
    case NameCase::CodePageOrUnicode: {
        const QByteArray bytes = toCp1252(name);
        if (fromCp1252(bytes) == name)
            return upperCase(bytes);
        // A byte the code page never writes keeps these keys apart.
        return QByteArray("\x01") + name.toUpper().toUtf8();
    }
    case NameCase::Unicode:
        break;
    }
    // Code point by code point, as QString::compare folds without regard to case.
    QString folded;
    folded.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            folded.append(QChar(QChar::highSurrogate(f)));
            folded.append(QChar(QChar::lowSurrogate(f)));
        } else {
            folded.append(QChar(char16_t(f)));
        }
    }
    return folded.toUtf8();
}

namespace {
#ifndef Q_OS_UNIX
QDir::Filters filtersOf(FolderEntries entries)
{
    return entries == FolderEntries::Files
               ? QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot
               : QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
}
#endif

bool namesNothingHere(const QString &name)
{
    // A name with a folder part could leave the folder.
    return name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
}
#ifdef Q_OS_UNIX
bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// What QDir's filter for files keeps: anything but folders, special files
// and broken links; a link counts as what it points to, but a link to a
// special file stays.
bool keptAsFile(int dirFd, const char *name, unsigned char type)
{
    struct stat st {};
    if (type == DT_UNKNOWN) {
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (S_ISLNK(st.st_mode))
            type = DT_LNK;
        else
            return S_ISREG(st.st_mode);
    }
    if (type == DT_REG)
        return true;
    if (type != DT_LNK)
        return false;
    return ::fstatat(dirFd, name, &st, 0) == 0 && !S_ISDIR(st.st_mode);
}
#endif
} // namespace

QStringList folderEntryNames(const QString &folder, FolderEntries entries)
{
#ifdef Q_OS_UNIX
    // One pass over the folder: the type of most entries comes with the
    // name, so only links cost a look at what they point to.
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return QStringList();
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return QStringList();
    }
    QStringList names;
    while (const dirent *e = ::readdir(dir)) {
        const char *name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (entries == FolderEntries::Files && !keptAsFile(fd, name, e->d_type))
            continue;
        QString decoded = QFile::decodeName(name);
        // A name that does not survive the round trip names no file Qt can
        // open, and QDir leaves it out.
        const QByteArrayView bytes(name);
        if (!isAscii(bytes) && QFile::encodeName(decoded) != bytes)
            continue;
        names.append(std::move(decoded));
    }
    ::closedir(dir);
    return names;
#else
    return QDir(folder).entryList(filtersOf(entries), QDir::Unsorted);
#endif
}

CaseBlindFolder::CaseBlindFolder(const QString &folder, FolderEntries entries, NameCase rule)
    : m_dir(folder), m_rule(rule)
{
    const QStringList names = folderEntryNames(folder, entries);
    m_names.reserve(names.size());
    for (const QString &name : names) {
        // Of names alike but for case, the first in name order wins.
        QByteArray key = folderNameKey(name, rule);
        const auto at = m_names.find(key);
        if (at == m_names.end())
            m_names.insert(std::move(key), name);
        else if (name < at.value())
            at.value() = name;
    }
}

QString CaseBlindFolder::existing(const QString &name) const
{
    if (namesNothingHere(name))
        return QString();
    return m_names.value(folderNameKey(name, m_rule));
}

QString CaseBlindFolder::pathOf(const QString &name) const
{
    const QString found = existing(name);
    return found.isEmpty() ? QString() : m_dir.filePath(found);
}

void CaseBlindFolder::add(const QString &name)
{
    const QByteArray key = folderNameKey(name, m_rule);
    if (!m_names.contains(key))
        m_names.insert(key, name);
}

QString findIgnoringCase(const QString &folder, const QString &name, FolderEntries entries,
                         NameCase rule)
{
    if (namesNothingHere(name))
        return QString();
    const QFileInfo exact(QDir(folder).filePath(name));
    if (entries == FolderEntries::Files ? exact.isFile() : exact.exists())
        return name;
    return CaseBlindFolder(folder, entries, rule).existing(name);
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
