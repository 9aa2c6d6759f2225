#include "core/SettingsStore.h"

#include <QSettings>

namespace {
const SettingKey kKeys[] = {
    {"EasyLimit", "50"}, {"MediumLimit", "75"}, {"HardLimit", "100"}, {"WeightMax", "10"},
    {"LimitMax", "50"},  {"Extract", "0"},      {"Random", "0"},      {"LastDir", nullptr},
};
}

const SettingKey *settingKeys()
{
    return kKeys;
}

int settingKeyCount()
{
    return int(sizeof kKeys / sizeof kKeys[0]);
}

QString settingDefault(const QString &key)
{
    for (const SettingKey &k : kKeys) {
        if (key == QLatin1String(k.name))
            return k.defaultValue ? QString::fromLatin1(k.defaultValue) : QString();
    }
    return QString();
}

SettingsStore::SettingsStore(const QString &applicationName)
    : m_settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                             applicationName, applicationName))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::read(const QString &key, const QString &defaultValue) const
{
    const QVariant v = m_settings->value(QStringLiteral("Options/") + key);
    return v.isValid() ? v.toString() : defaultValue;
}

bool SettingsStore::write(const QString &key, const QString &value)
{
    m_settings->setValue(QStringLiteral("Options/") + key, value);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

int SettingsStore::readOption(const QString &key) const
{
    const QString fallback = settingDefault(key);
    bool ok = false;
    const int value = read(key, fallback).trimmed().toInt(&ok);
    if (!ok || value < -32768 || value > 32767)
        return fallback.toInt();
    return value;
}

QString SettingsStore::fileName() const
{
    return m_settings->fileName();
}
