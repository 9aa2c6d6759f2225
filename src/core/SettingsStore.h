#pragma once

#include <QString>
#include <memory>

class QSettings;

// One settings key with its default.
struct SettingKey {
    const char *name;
    const char *defaultValue; // nullptr: the default is given by the caller (LastDir)
};

// The keys of the "Options" section, in the order they are read and written.
// Index 0..6 are the numeric options 1..7; LastDir last.
const SettingKey *settingKeys();
int settingKeyCount();
QString settingDefault(const QString &key);

// The per-user settings store: application name = the executable's base
// name, section "Options".
class SettingsStore {
public:
    explicit SettingsStore(const QString &applicationName);
    ~SettingsStore();

    QString read(const QString &key, const QString &defaultValue) const;
    // Writes and flushes; false when the store could not be written.
    bool write(const QString &key, const QString &value);

    // A numeric option: its stored text as a whole number in the 16-bit
    // range, else the key's default.
    int readOption(const QString &key) const;

    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
