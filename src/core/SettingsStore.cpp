/*
 * Keeps options, lists and window state in one per-user INI file. The constructor works out the
 * file's path, asks reasonNotRead() whether anything speaks against reading it, and creates
 * m_settings only if nothing does. After that a null m_settings decides every call: reads give the
 * default or an empty value, writes give false and the file is left alone. reportUnreadSettings()
 * tells the user the stored reason.
 */
#include "core/SettingsStore.h"

#include "core/OptionSpec.h"
#include "core/Questions.h"
#include "core/SystemFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <cerrno>
#include <cstring>

namespace {
// A key that is not in optionSpecs has the default 0.
std::int32_t optionDefault(const QString &key)
{
    for (const OptionSpec &o : optionSpecs)
        if (key == QLatin1String(o.key))
            return o.defaultValue;
    return 0;
}

// The per-user file QSettings keeps for the application (QSettings::setPath
// honoured), learnt from a name no file has so that nothing is read: a
// store made by name reads its file at once.
QString userSettingsFile(const QString &applicationName)
{
    const QString probe = QStringLiteral(".quarnel-settings-probe");
    const QString probeFile =
        QSettings(QSettings::IniFormat, QSettings::UserScope, probe, probe).fileName();
    // The probe's file name ends in this tail. Cutting it off leaves the base folder with its
    // slash, to which the name quarnel adds quarnel/quarnel.ini.
    const QString tail = probe + QLatin1Char('/') + probe + QStringLiteral(".ini");
    return probeFile.left(probeFile.size() - tail.size()) + applicationName + QLatin1Char('/') +
           applicationName + QStringLiteral(".ini");
}

// Why the file at path is not read; "" for one that is, or for none.
QString reasonNotRead(const QString &path)
{
    const FileStatus st = fileStatus(path, true);
    switch (st.kind) {
    case FileKind::Missing:
        // Having no file yet is no reason against the store, which then starts empty; another
        // error, such as EACCES, is reported.
        if (st.error == ENOENT || st.error == ENOTDIR)
            return QString();
        return QCoreApplication::translate("SettingsStore", "it cannot be examined: %1")
            .arg(QString::fromLocal8Bit(std::strerror(st.error)));
    case FileKind::File:
        return QString();
    case FileKind::Folder:
        return QCoreApplication::translate("SettingsStore", "it is a folder");
    case FileKind::Pipe:
        return QCoreApplication::translate("SettingsStore", "it is a pipe");
    case FileKind::Device:
        return QCoreApplication::translate("SettingsStore", "it is a device");
    case FileKind::Socket:
        return QCoreApplication::translate("SettingsStore", "it is a socket");
    case FileKind::Link:
    case FileKind::Other:
        break;
    }
    return QCoreApplication::translate("SettingsStore", "it is not a regular file");
}
} // namespace

SettingsStore::SettingsStore(const QString &applicationName)
    : m_fileName(userSettingsFile(applicationName))
{
    m_notReadReason = reasonNotRead(m_fileName);
    if (m_notReadReason.isEmpty())
        m_settings = std::make_unique<QSettings>(m_fileName, QSettings::IniFormat);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString &key, const QString &defaultValue) const
{
    if (!m_settings)
        return defaultValue;
    // A stored empty text is valid and comes back as it is; only a missing key gives defaultValue.
    const QVariant v = m_settings->value(QStringLiteral("Options/") + key);
    return v.isValid() ? v.toString() : defaultValue;
}

bool SettingsStore::write(const QString &key, const QString &value)
{
    if (!m_settings)
        return false;
    m_settings->setValue(QStringLiteral("Options/") + key, value);
    // Writes the change out now, not later from the event loop, so that status() can tell the
    // caller whether it failed.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

int SettingsStore::readOption(const QString &key) const
{
    const std::int32_t fallback = optionDefault(key);
    bool ok = false;
    const int value = read(key, QString::number(fallback)).trimmed().toInt(&ok);
    // Text that is no whole number, such as 12abc, or a number outside the signed 16-bit range
    // gives the default: EasyLimit stored as 40000 reads as 50, while 60 with blanks around it
    // reads as 60.
    if (!ok || value < -32768 || value > 32767)
        return fallback;
    return value;
}

QStringList SettingsStore::readList(const QString &key) const
{
    // The key is used as it stands, without the "Options/" prefix that read() adds.
    return m_settings ? m_settings->value(key).toStringList() : QStringList();
}

bool SettingsStore::writeList(const QString &key, const QStringList &values)
{
    if (!m_settings)
        return false;
    m_settings->setValue(key, values);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

namespace {
const char kWindowSection[] = "Window";

QString windowKey(const QString &key)
{
    return QLatin1String(kWindowSection) + QLatin1Char('/') + key;
}
} // namespace

QVariant SettingsStore::readWindowValue(const QString &key) const
{
    return m_settings ? m_settings->value(windowKey(key)) : QVariant();
}

bool SettingsStore::writeWindowValue(const QString &key, const QVariant &value)
{
    if (!m_settings)
        return false;
    m_settings->setValue(windowKey(key), value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

void SettingsStore::forgetWindowValues()
{
    if (!m_settings)
        return;
    // Removing the group's name removes every key that windowKey() put under it; the options have
    // another prefix and stay.
    m_settings->remove(QLatin1String(kWindowSection));
    m_settings->sync();
}

QString SettingsStore::fileName() const
{
    return m_fileName;
}

void reportUnreadSettings(const SettingsStore &settings, Questions &questions)
{
    if (settings.notReadReason().isEmpty())
        return;
    // Both texts go into a single arg() call, so a "%2" within the file's path is not taken for a
    // placeholder.
    questions.message(
        QCoreApplication::translate("SettingsStore",
                                    "The settings file %1 was not read: %2. Quarnel starts with "
                                    "the default options and does not write that file until "
                                    "it ends.")
            .arg(QDir::toNativeSeparators(settings.fileName()), settings.notReadReason()),
        Questions::Buttons::Ok, Questions::Icon::Exclamation);
}
