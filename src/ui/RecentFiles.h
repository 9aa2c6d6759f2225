#pragma once

#include <QString>
#include <vector>

enum class ProfileFormat;
class SettingsStore;

// The files last opened or saved, newest first, with the format each was
// read in; kept in the settings beside the options, outside "Options".
struct RecentFile {
    QString path;
    ProfileFormat format;
};

constexpr int recentFileLimit = 8;

std::vector<RecentFile> readRecentFiles(const SettingsStore &settings);
void writeRecentFiles(SettingsStore &settings, const std::vector<RecentFile> &files);

// Puts file first, once (the same path in any spelling of the same file),
// keeping at most recentFileLimit.
void addRecentFile(SettingsStore &settings, const RecentFile &file);
void removeRecentFile(SettingsStore &settings, const QString &path);

// "AI Text File", "Tessary 1.x": the format's filter without its pattern.
QString formatLabel(ProfileFormat format);
