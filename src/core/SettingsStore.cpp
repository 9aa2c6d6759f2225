/*
 * Keeps settings as text in a per-user INI file, with the keys placed under "Options/".
 * readOption() builds on read() and falls back to the default in optionSpecs.
 */
#include "core/SettingsStore.h"

#include "core/OptionSpec.h"

#include <QSettings>

namespace {
std::int32_t optionDefault(const QString &key)
{
    for (const OptionSpec &o : optionSpecs)
        if (key == QLatin1String(o.key))
            return o.defaultValue;
    return 0;
}
} // namespace

SettingsStore::SettingsStore(const QString &applicationName)
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             applicationName, applicationName))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString &key, const QString &defaultValue) const
{
    const QVariant v = m_settings->value(QStringLiteral("Options/") + key);
    // An invalid QVariant means the key is absent, so a stored empty text does not bring in the
    // default.
    return v.isValid() ? v.toString() : defaultValue;
}

bool SettingsStore::write(const QString &key, const QString &value)
{
    m_settings->setValue(QStringLiteral("Options/") + key, value);
    // Forces the write now, so that status() can tell whether it worked.
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

int SettingsStore::readOption(const QString &key) const
{
    const std::int32_t fallback = optionDefault(key);
    bool ok = false;
    const int value = read(key, QString::number(fallback)).trimmed().toInt(&ok);
    // For WeightMax both "abc" and "40000" give the default 10.
    if (!ok || value < -32768 || value > 32767)
        return fallback;
    return value;
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}
