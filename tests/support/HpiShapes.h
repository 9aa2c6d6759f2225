#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Game archives whose directory costs far more to hold than it takes: the
// "units" folder's entries all point at one name (or each at a name of its
// own) ending in ".fbi", and every entry at one stored file of one byte.
// Not encrypted.
QByteArray hpiNameShape(int entries, int nameLength, bool sharedName);

// The shapes the fuzz corpora hold, each with a name saying what it is.
struct HpiShape {
    QString name;
    int entries = 0;
    int nameLength = 0;
    bool sharedName = true;
};
QList<HpiShape> hpiAmplificationShapes();
