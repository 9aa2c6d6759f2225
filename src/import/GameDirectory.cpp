/*
 * Finds the folder of an installed game by trying sources from the most specific to the most
 * general. findGameDirectory drives the search: a folder given by the caller wins, then the key in
 * the Wine prefix's registry, then fixed install paths in the prefix and the home folder, and last
 * the libraries Steam lists. Registry text is scanned by wineRegistryValue, and the Windows path
 * it yields becomes a real folder through windowsPathInPrefix. Nothing is cached, so each call
 * looks at the disk again. A source that is missing or does not resolve gives an empty result, and
 * the search moves on to the next one.
 */
#include "import/GameDirectory.h"

#include "core/FileReader.h"
#include "core/FolderLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>

namespace {

// Wine's registry file of a prefix with many programs runs to tens of MB;
// the game's keys are searched in its first 256 MiB.
constexpr qint64 kMaxRegistryBytes = qint64(256) << 20;
// Steam's list of library folders is a few KB.
constexpr qint64 kMaxLibraryListBytes = qint64(4) << 20;

// Registry keys (below HKLM\Software) that name the game's folder, in the
// order they are tried, each first under Wow6432Node.
struct RegistryPlace {
    // Path without the "Software" part, with single backslashes once C++ has read the literal; it
    // is compared with the unescaped key name.
    const char *key;
    const char *value;
};
const RegistryPlace kPlaces[] = {
    {"Microsoft\\Windows\\CurrentVersion\\Uninstall\\Total Annihilation", "Dir"},
    {"Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App 298030", "InstallLocation"},
    {"Microsoft\\Windows\\CurrentVersion\\Uninstall\\GOGPACKTOTALANNIHILATIONCOMMANDERPACK_is1",
     "InstallLocation"},
    {"GOG.com\\GOGTOTALANNIHILATION", "PATH"},
    {"GOG.com\\GOGTOTALANNIHILATIONBT", "PATH"},
    {"GOG.com\\GOGTOTALANNIHILATIONCC", "PATH"},
    {"Microsoft\\DirectPlay\\Applications\\Total Annihilation", "Path"},
};

// Tried only after the registry gave nothing; windowsPathInPrefix maps them into the prefix, so
// their case need not match the disk.
const char *const kUsualWindowsFolders[] = {
    "C:\\CAVEDOG\\TOTALA",
    "C:\\GOG Games\\Total Annihilation - Commander Pack",
    "C:\\Program Files (x86)\\Steam\\steamapps\\common\\Total Annihilation",
    "C:\\Program Files\\Steam\\steamapps\\common\\Total Annihilation",
};

// Relative to the home folder and outside any Wine prefix, so these are joined as they stand and
// their case matters on a case-sensitive file system.
const char *const kUsualHomeFolders[] = {
    ".steam/steam/steamapps/common/Total Annihilation",
    ".local/share/Steam/steamapps/common/Total Annihilation",
    ".rwe/Data",
};

// The digit's value, or -1 for any other character, which is how the caller's loop finds the end
// of a number. 'C' is lowered to 'c' and gives 2 + 10 = 12.
int hexValue(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    const QChar l = c.toLower();
    if (l >= QLatin1Char('a') && l <= QLatin1Char('f'))
        return l.unicode() - 'a' + 10;
    return -1;
}

// Reads text written by Wine's escaping from pos up to the unescaped
// terminator; pos ends after it. False when the terminator is missing.
bool unescapeUntil(const QString &line, int &pos, QChar terminator, QString *out)
{
    // Emptied first, so a false return leaves just the text read before the line ran out.
    out->clear();
    while (pos < line.size()) {
        const QChar c = line.at(pos++);
        if (c == terminator)
            return true;
        if (c != QLatin1Char('\\')) {
            out->append(c);
            continue;
        }
        // A backslash as the last character has nothing to escape, so the terminator cannot follow
        // either.
        if (pos >= line.size())
            return false;
        const QChar e = line.at(pos++);
        switch (e.unicode()) {
        case 'a':
            out->append(QChar(7));
            break;
        case 'b':
            out->append(QChar(8));
            break;
        case 't':
            out->append(QChar(9));
            break;
        case 'n':
            out->append(QChar(10));
            break;
        case 'v':
            out->append(QChar(11));
            break;
        case 'f':
            out->append(QChar(12));
            break;
        case 'r':
            out->append(QChar(13));
            break;
        case 'e':
            out->append(QChar(27));
            break;
        case 'x': {
            int v = 0, digits = 0;
            // At most four digits are taken, so the value fits one UTF-16 unit: \x41 gives 4 * 16
            // + 1 = 65, 'A'. A fifth hex digit would be ordinary text.
            while (digits < 4 && pos < line.size() && hexValue(line.at(pos)) >= 0) {
                v = v * 16 + hexValue(line.at(pos++));
                ++digits;
            }
            // No digit followed, so the x stands for itself.
            if (digits == 0)
                out->append(QLatin1Char('x'));
            else
                out->append(QChar(char16_t(v)));
            break;
        }
        default:
            if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                int v = e.unicode() - '0', digits = 1;
                // Three octal digits at most, the first already in v: \101 runs 1, 8, 65 and gives
                // 'A'.
                while (digits < 3 && pos < line.size() && line.at(pos) >= QLatin1Char('0') &&
                       line.at(pos) <= QLatin1Char('7')) {
                    v = v * 8 + (line.at(pos++).unicode() - '0');
                    ++digits;
                }
                out->append(QChar(char16_t(v)));
            } else {
                // Covers the escaped backslash, quote and bracket: the character is kept, and
                // because it was consumed here it cannot end the text as a terminator.
                out->append(e);
            }
        }
    }
    return false;
}

QString caseBlindChild(const QString &folder, const QString &name)
{
    return findIgnoringCase(folder, name, FolderEntries::Any, NameCase::Unicode);
}

QString wineprefix()
{
    const QString env = qEnvironmentVariable("WINEPREFIX");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.wine");
}

QString withoutTrailingSeparator(QString dir)
{
    // The size test keeps the root folder "/" from becoming an empty string, which callers read as
    // not found.
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

} // namespace

// Walks the text once, with inKey telling whether the last header seen was the wanted key. *value
// is written only when a matching string value is reached.
bool wineRegistryValue(const QByteArray &regText, const QString &keyPath, const QString &valueName,
                       QString *value)
{
    // Line by line, decoding only the lines looked at: the registry file
    // runs to tens of MB and a copy of it all as text would be twice that.
    bool inKey = false;
    const char *d = regText.constData();
    const qsizetype size = regText.size();
    for (qsizetype from = 0; from < size;) {
        const char *nl =
            static_cast<const char *>(std::memchr(d + from, '\n', size_t(size - from)));
        const qsizetype end = nl ? nl - d : size;
        const qsizetype begin = from;
        // Set before any continue below, so every path moves on. Without a final newline it
        // becomes size + 1, which ends the loop.
        from = end + 1;
        // Judged on the first raw byte: outside the wanted key only headers pass, inside it also
        // value lines. Blank lines and indented continuation lines drop out here.
        if (d[begin] != '[' && (!inKey || (d[begin] != '@' && d[begin] != '"')))
            continue;
        QString line = QString::fromUtf8(d + begin, end - begin);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('['))) {
            int pos = 1;
            QString path;
            // Only the text up to the unescaped bracket is compared, so whatever follows it on the
            // header line does not matter. Each header sets inKey anew, so leaving the key ends
            // the value search.
            inKey = unescapeUntil(line, pos, QLatin1Char(']'), &path) &&
                    path.compare(keyPath, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inKey)
            continue;
        int pos = 0;
        QString name;
        if (line.startsWith(QLatin1String("@="))) {
            pos = 2;
        } else if (line.startsWith(QLatin1Char('"'))) {
            pos = 1;
            if (!unescapeUntil(line, pos, QLatin1Char('"'), &name) || pos >= line.size() ||
                line.at(pos) != QLatin1Char('='))
                continue;
            ++pos;
        } else {
            continue;
        }
        // An empty valueName asks for the key's default value, the "@=" line, whose name stayed
        // empty.
        const bool wanted = valueName.isEmpty() ? name.isEmpty()
                                                : name.compare(valueName, Qt::CaseInsensitive) == 0;
        if (!wanted)
            continue;
        const QString rest = line.mid(pos);
        // The prefix is eight characters including the opening quote, so pos lands on the first
        // character of the text. Variables such as %NAME% inside such a string are not expanded.
        if (rest.startsWith(QLatin1String("str(2):\"")))
            pos += 8;
        else if (rest.startsWith(QLatin1Char('"')))
            pos += 1;
        else
            return false; // not a string value
        return unescapeUntil(line, pos, QLatin1Char('"'), value);
    }
    return false;
}

// Resolves one component at a time, because the prefix may sit on a case-sensitive file system
// where the registry's spelling differs from the disk's.
QString windowsPathInPrefix(const QString &prefix, const QString &windowsPath)
{
    QString path = windowsPath.trimmed();
    if (path.startsWith(QLatin1String("\\\\?\\")))
        path = path.mid(4);
    // Requires an ASCII drive letter and a colon; network paths and relative paths give an empty
    // result.
    if (path.size() < 2 || path.at(1) != QLatin1Char(':') || !path.at(0).isLetter() ||
        path.at(0).unicode() > 127)
        return QString();
    const QString drive =
        prefix + QStringLiteral("/dosdevices/") + path.at(0).toLower() + QLatin1Char(':');
    // Drive entries are usually symbolic links. The canonical path follows them, and is empty when
    // the target does not exist.
    QString folder = QFileInfo(drive).canonicalFilePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return QString();
    // For C:\CAVEDOG\TOTALA the split sees \CAVEDOG\TOTALA and yields CAVEDOG and TOTALA; skipping
    // empty parts removes the leading one and doubled separators.
    const QStringList parts =
        path.mid(2).split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            folder = QFileInfo(folder).absolutePath();
            continue;
        }
        const QString found = caseBlindChild(folder, part);
        if (found.isEmpty())
            return QString();
        // The name as found on disk is appended, not the requested spelling. Trimming first avoids
        // "//" when the drive maps to "/".
        folder = withoutTrailingSeparator(folder) + QLatin1Char('/') + found;
    }
    return QFileInfo(folder).isDir() ? withoutTrailingSeparator(folder) : QString();
}

QString registryGameDirectory(const QString &prefix)
{
    QByteArray text;
    if (!readRegularFile(prefix + QStringLiteral("/system.reg"), kMaxRegistryBytes, &text,
                         PastMaximum::KeepHead))
        return QString();
    for (const RegistryPlace &place : kPlaces) {
        for (const char *root : {"Software\\Wow6432Node\\", "Software\\"}) {
            QString value;
            if (!wineRegistryValue(text, QLatin1String(root) + QLatin1String(place.key),
                                   QLatin1String(place.value), &value))
                continue;
            // A value left behind by a removed install does not resolve, so the next root or place
            // still gets its turn. Existence is the only test here; holdsGame is not asked.
            const QString folder = windowsPathInPrefix(prefix, value);
            if (!folder.isEmpty())
                return folder;
        }
    }
    return QString();
}

QStringList steamLibraries(const QString &libraryFoldersVdf)
{
    QByteArray vdf;
    if (!readRegularFile(libraryFoldersVdf, kMaxLibraryListBytes, &vdf, PastMaximum::KeepHead))
        return {};
    QStringList out;
    // Matches only lines whose whole key is "path". The value may contain escaped characters, so
    // an escaped quote does not end it.
    static const QRegularExpression pathLine(
        QStringLiteral("^\\s*\"path\"\\s+\"((?:[^\"\\\\]|\\\\.)*)\""),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : QString::fromUtf8(vdf).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = pathLine.match(line);
        if (!m.hasMatch())
            continue;
        QString path = m.captured(1);
        // Undoes doubled backslashes only: D:\\Games in the file becomes D:\Games.
        path.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        out.append(path);
    }
    return out;
}

// The empty check comes first because windowsPathInPrefix reports failure as an empty string.
bool holdsGame(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir() &&
           !caseBlindChild(folder, QStringLiteral("totala1.hpi")).isEmpty();
}

QString findGameDirectory(const QString &explicitDir)
{
    // Returned without checking that it exists or holds the game, and with no fallback, so a
    // caller's choice is never silently replaced by another install.
    if (!explicitDir.isEmpty())
        return withoutTrailingSeparator(QDir::cleanPath(QFileInfo(explicitDir).absoluteFilePath()));
    const QString prefix = wineprefix();
    // Without a prefix folder, both the registry and the usual Windows paths are pointless and are
    // skipped together.
    if (QFileInfo(prefix).isDir()) {
        const QString fromRegistry = registryGameDirectory(prefix);
        if (!fromRegistry.isEmpty())
            return fromRegistry;
        for (const char *usual : kUsualWindowsFolders) {
            const QString folder = windowsPathInPrefix(prefix, QLatin1String(usual));
            if (holdsGame(folder))
                return folder;
        }
    }
    for (const char *usual : kUsualHomeFolders) {
        const QString folder = QDir::homePath() + QLatin1Char('/') + QLatin1String(usual);
        if (holdsGame(folder))
            return QFileInfo(folder).absoluteFilePath();
    }
    // Further Steam libraries.
    for (const char *steam : {".steam/steam", ".local/share/Steam"}) {
        const QString vdf = QDir::homePath() + QLatin1Char('/') + QLatin1String(steam) +
                            QStringLiteral("/steamapps/libraryfolders.vdf");
        // A missing or unreadable list gives no libraries, so the loop simply does nothing.
        for (const QString &library : steamLibraries(vdf)) {
            const QString folder = library + QStringLiteral("/steamapps/common/Total Annihilation");
            if (holdsGame(folder))
                return withoutTrailingSeparator(QDir::cleanPath(folder));
        }
    }
    return QString();
}
