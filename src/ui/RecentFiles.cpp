/*
 * Stores the recent files as a list of strings in the settings; each add or remove reads the whole
 * list, edits it and writes it back. Entries that decode() rejects are skipped on reading, so the
 * next such change drops them from the store. Paths are compared as text, after being made
 * absolute and cleaned.
 */
#include "ui/RecentFiles.h"

#include "core/SettingsStore.h"
#include "profiles/ProfileFormat.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const char kRecentKey[] = "Recent/Files";

// An entry is the format's suffix, a tab and the path: a suffix holds no
// tab, so a path may hold anything.
QString encode(const RecentFile &file)
{
    return QLatin1String(profileFormatRow(file.format).suffix) + QLatin1Char('\t') + file.path;
}

bool decode(const QString &entry, RecentFile *file)
{
    // The first tab splits the entry. With "abc", a tab and "p", the tab is at 3 and the path
    // starts at 4; no tab, an empty suffix or an empty path makes the entry invalid and leaves
    // *file alone.
    const qsizetype tab = entry.indexOf(QLatin1Char('\t'));
    if (tab <= 0 || tab + 1 >= entry.size())
        return false;
    const QString suffix = entry.left(tab);
    for (const ProfileFormatRow &row : profileFormats()) {
        if (suffix == QLatin1String(row.suffix)) {
            *file = RecentFile{entry.mid(tab + 1), row.format};
            return true;
        }
    }
    return false;
}

// Neither file needs to exist: "a/../b" and "b" match, both taken from the current directory.
// Links are not followed.
bool samePath(const QString &a, const QString &b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace

std::vector<RecentFile> readRecentFiles(const SettingsStore &settings)
{
    std::vector<RecentFile> files;
    for (const QString &entry : settings.readList(QLatin1String(kRecentKey))) {
        // The format is only a placeholder that decode() replaces. Rejected entries do not count
        // toward the limit.
        RecentFile file{QString(), ProfileFormat::AiText};
        if (decode(entry, &file) && int(files.size()) < recentFileLimit)
            files.push_back(file);
    }
    return files;
}

// Writes the list as given; addRecentFile() and the reader keep the limit.
void writeRecentFiles(SettingsStore &settings, const std::vector<RecentFile> &files)
{
    QStringList entries;
    for (const RecentFile &file : files)
        entries << encode(file);
    settings.writeList(QLatin1String(kRecentKey), entries);
}

void addRecentFile(SettingsStore &settings, const RecentFile &file)
{
    std::vector<RecentFile> files = readRecentFiles(settings);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const RecentFile &f) { return samePath(f.path, file.path); }),
                files.end());
    // Stored absolute, so the entry still fits after the current directory changes.
    files.insert(files.begin(), RecentFile{QFileInfo(file.path).absoluteFilePath(), file.format});
    // With eight entries, a new file pushes out the oldest; a known one was erased above, so eight
    // stay eight.
    if (int(files.size()) > recentFileLimit)
        files.resize(std::size_t(recentFileLimit));
    writeRecentFiles(settings, files);
}

void removeRecentFile(SettingsStore &settings, const QString &path)
{
    std::vector<RecentFile> files = readRecentFiles(settings);
    files.erase(std::remove_if(files.begin(), files.end(),
                               [&](const RecentFile &f) { return samePath(f.path, path); }),
                files.end());
    writeRecentFiles(settings, files);
}

QString formatLabel(ProfileFormat format)
{
    const QString filter = QLatin1String(profileFormatRow(format).filter);
    // Searching from the end keeps brackets in the label itself: "A (b) (*.x)" gives "A (b)".
    const qsizetype pattern = filter.lastIndexOf(QLatin1String(" ("));
    return pattern < 0 ? filter : filter.left(pattern);
}
