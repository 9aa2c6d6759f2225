/*
 * Assembles PCX bytes from parts that a test can combine or damage: a header, run-length coded
 * rows and a palette block. pcx24 joins header and rows itself, while a paletted picture is put
 * together by the caller.
 */
#include "PcxWriter.h"

QByteArray pcxHeader(int bitsPerPixel, int width, int height, int planes, int bytesPerLine)
{
    QByteArray out(128, '\0');
    auto put16 = [&](int at, int v) {
        out[at] = char(v & 0xFF);
        out[at + 1] = char((v >> 8) & 0xFF);
    };
    out[0] = 10;
    out[1] = 5;
    out[2] = 1;
    out[3] = char(bitsPerPixel);
    // The header stores the last column and row, not the size: width 5 is written as 4.
    put16(8, width - 1);
    put16(10, height - 1);
    put16(12, 72);
    put16(14, 72);
    out[65] = char(planes);
    put16(66, bytesPerLine);
    put16(68, 1);
    return out;
}

QByteArray pcxPalette(const QList<QRgb> &palette)
{
    QByteArray out;
    out.append(char(12));
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(i, i, i);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    return out;
}

QByteArray pcxEncode(const QByteArray &raw)
{
    QByteArray out;
    for (int x = 0; x < raw.size();) {
        const char v = raw[x];
        int run = 1;
        while (x + run < raw.size() && raw[x + run] == v && run < 63)
            ++run;
        // The top two bits mark a run and the low six hold its length, so 05 05 05 C1 becomes C3
        // 05 C1 C1.
        if (run > 1 || (uchar(v) & 0xC0) == 0xC0) {
            out.append(char(0xC0 | run));
            out.append(v);
        } else {
            out.append(v);
        }
        x += run;
    }
    return out;
}

QByteArray pcx24(int width, int height, int bytesPerLine, const std::function<QRgb(int, int)> &rgb)
{
    QByteArray out = pcxHeader(8, width, height, 3, bytesPerLine);
    for (int y = 0; y < height; ++y) {
        // bytesPerLine must be at least width. Each plane is coded on its own, so no run crosses a
        // plane or row.
        QByteArray r(bytesPerLine, '\0'), g(bytesPerLine, '\0'), b(bytesPerLine, '\0');
        for (int x = 0; x < width; ++x) {
            const QRgb c = rgb(x, y);
            r[x] = char(qRed(c));
            g[x] = char(qGreen(c));
            b[x] = char(qBlue(c));
        }
        out += pcxEncode(r) + pcxEncode(g) + pcxEncode(b);
    }
    return out;
}
