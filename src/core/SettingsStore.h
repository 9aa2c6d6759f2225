#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;
class Questions;

// The per-user settings store: application name = the executable's base
// name, section "Options". The file is opened only when it is a regular file
// or absent; anything else (a pipe, a folder, ...) could block the program
// or take its writes, so the store then reads as the defaults and is never
// written in this run.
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

    // A list kept beside the options, outside "Options": key names its own
    // section ("Recent/Files"). Writes and flushes as write() does.
    QStringList readList(const QString &key) const;
    bool writeList(const QString &key, const QStringList &values);
    // What the main window remembers between runs (its geometry, the side
    // and category on show), beside the options in a section of its own.
    // A missing key reads as an invalid value.
    QVariant readWindowValue(const QString &key) const;
    bool writeWindowValue(const QString &key, const QVariant &value);
    // All of them: the next window starts as on a first run.
    void forgetWindowValues();

    QString fileName() const;

    // Why the file was left unread ("it is a pipe"); "" when it was read or
    // is absent.
    QString notReadReason() const { return m_notReadReason; }

private:
    QString m_fileName;
    QString m_notReadReason;
    std::unique_ptr<QSettings> m_settings; // none when the file is left unread
};

// Tells the user, once at start, that the settings file was left unread,
// naming it and the reason; nothing when it was read.
void reportUnreadSettings(const SettingsStore &settings, Questions &questions);
