#pragma once

#include <QByteArray>

// One unit definition. Texts are the file's Windows-1252 bytes, unchanged.
struct UnitRecord {
    QByteArray Name;
    QByteArray UnitName;
    QByteArray TEDClass;
    QByteArray Side;
    QByteArray Description;
    float Weight = 0.0f;
    float Limit = 0.0f;
    bool Build = false;
    bool Include = false;
};

// One side, as first met in a unit's Side value.
struct SideRecord {
    QByteArray Name;
};
