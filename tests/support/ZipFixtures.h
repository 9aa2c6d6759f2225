#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One entry of a ZIP package made for a test. A name ending in "/" is a
// folder entry; a password encrypts the entry.
struct ZipFixtureEntry {
    QByteArray name;
    QByteArray data;
    QByteArray password;
};

// Writes a package with libzip; false when libzip fails.
bool writeZipFixture(const QString &fileName, const QList<ZipFixtureEntry> &entries);

// True when this libzip can write encrypted entries.
bool zipCanEncrypt();
