#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user settings store: application name = the executable's base
// name, section "Options".
class SettingsStore {
public:
    explicit SettingsStore(const QString &applicationName);
    ~SettingsStore();

    QString read(const QString &key, const QString &defaultValue) const;
    // Writes and flushes; false when the store could not be written.
    bool write(const QString &key, const QString &value);

    // A numeric option by its key (optionSpecs): its stored text as a whole
    // number in the 16-bit range, else the option's default.
    int readOption(const QString &key) const;

    QString fileName() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
