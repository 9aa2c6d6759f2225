#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

class FolderFiles;

// The fields of the 128-byte ZSoft PCX header that the reader uses.
struct PcxHeader {
    std::uint8_t bitsPerPixel = 0;
    std::int16_t xMin = 0;
    std::int16_t yMin = 0;
    std::int16_t xMax = 0;
    std::int16_t yMax = 0;
    std::uint8_t planes = 0;
    std::int16_t bytesPerLine = 0;

    int width() const { return int(xMax) - int(xMin) + 1; }
    int height() const { return int(yMax) - int(yMin) + 1; }
};

// What a decode gave: a picture, or a failed result whose error names the
// file and the cause, with the kind of failure. The decoder never asks the
// user anything; whoever shows pictures says what a missing palette means.
struct PcxResult : Result {
    enum Status {
        Picture,      // image holds the picture
        NotSupported, // depth or plane count the reader does not read: no message
        NoPalette,    // 8-bit file without its 256-colour palette
        Failed,       // unreadable, truncated or impossible file
    };
    Status status = Failed;
    QImage image;

    PcxResult() : Result{false, QString()} {}
    static PcxResult picture(const QImage &image);
    static PcxResult failure(Status status, const QString &message);
};

// The largest picture side we decode; anything bigger is not a unit picture
// and would only cost memory.
constexpr int pcxMaxSide = 8192;

// The missing-palette message, shown once per file read.
QString pcxNoPaletteMessage();

// Header of a file's first 128 bytes; false when there are fewer.
bool readPcxHeader(const QByteArray &bytes, PcxHeader *header);

// Decodes a whole file's bytes (name only for the messages).
PcxResult decodePcx(const QByteArray &bytes, const QString &name);

// What readPcx would make of the file name (as the file system holds it)
// of folder, from its header and palette marker alone: Picture when it is
// worth decoding (a truncated body is found only by decoding), else the kind
// of failure.
PcxResult::Status probePcxStatus(const FolderFiles &folder, const QByteArray &name);

// Reads the file and decodes it.
PcxResult readPcx(const QString &fileName);
