#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

class Questions;

// The fields of the 128-byte ZSoft PCX header that the reader uses.
struct PCXHeader {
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

// What a decode gave: a picture, or the reason there is none.
struct PcxResult {
    enum Status {
        Picture,      // image holds the picture
        NotSupported, // depth or plane count the reader does not read: no message
        NoPalette,    // 8-bit file without its 256-colour palette
        Failed,       // unreadable, truncated or impossible file
    };
    Status status = Failed;
    QImage image;
    QString reason; // names the file and the cause when there is no picture
};

// The largest picture side we decode; anything bigger is not a unit picture
// and would only cost memory.
constexpr int pcxMaxSide = 8192;

// The missing-palette message, shown once per file read.
QString pcxNoPaletteMessage();

// Header of a file's first 128 bytes; false when there are fewer.
bool readPCXHeader(const QByteArray &bytes, PCXHeader *header);

// Decoders of a whole file's bytes (name only for the reasons).
PcxResult decodePCX(const QByteArray &bytes, const QString &name);
PcxResult decodePCX256Bytes(const QByteArray &bytes, const QString &name);
PcxResult decodePCX24Bytes(const QByteArray &bytes, const QString &name);

// What loadPcx would make of a file, from its header and palette marker
// alone: Picture when it is worth decoding (a truncated body is found only
// by decoding), else the reason there is none.
PcxResult::Status probePCX(const QString &fileName, QString *reason = nullptr);

// The probe with loadPcx's message: the missing palette is reported
// through questions. True when the file is to be decoded.
bool checkPCX(const QString &fileName, Questions *questions);

// Reads the file and decodes it as loadPcx does, without any message.
PcxResult readPCX(const QString &fileName);

// The picture of a file: indexed 8-bit with the file's palette (padding
// columns kept) or RGB32; a null image when there is none. The missing
// palette is reported through questions (when given); every other failure
// only through error.
QImage loadPcx(const QString &fileName, Questions *questions = nullptr, QString *error = nullptr);
QImage decodePcx256(const QString &fileName, Questions *questions = nullptr,
                    QString *error = nullptr);
QImage decodePcx24(const QString &fileName, QString *error = nullptr);
