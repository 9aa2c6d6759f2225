#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <functional>

// Hand-made PCX files for the picture reader's tests.

// A 128-byte header with the given fields (XMin = YMin = 0).
QByteArray pcxHeader(int bitsPerPixel, int width, int height, int planes, int bytesPerLine);

// The 769-byte palette block: marker 12 and 256 RGB triples (grey ramp
// where palette has no entry).
QByteArray pcxPalette(const QList<QRgb> &palette = {});

// Run-length codes one run of bytes the usual way (runs up to 63, literal
// bytes of 0xC0 and above as runs of one).
QByteArray pcxEncode(const QByteArray &raw);

// A 24-bit (three-plane) picture; rgb(x, y) gives each pixel; the padding of
// each plane (bytesPerLine > width) is 0.
QByteArray pcx24(int width, int height, int bytesPerLine, const std::function<QRgb(int, int)> &rgb);
