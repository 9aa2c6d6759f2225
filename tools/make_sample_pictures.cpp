// Writes the sample set's unit pictures: 64 x 64, 8-bit with a 256-colour
// palette. Usage: make_sample_pictures UNITS-FOLDER
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <cmath>
#include <cstdio>

namespace {
// side indexes the three-entry colour arrays in palette(), so it must stay within 0 to 2. A glyph
// without a case in inGlyph() draws background only.
struct Picture {
    const char *file;
    int side;  // 0 Arm, 1 Core, 2 Gok
    int glyph; // 0 disc, 1 wing, 2 tower, 3 walker, 4 block, 5 bolt, 6 hull, 7 tracks, 8 crane
};

// Names are used exactly as spelt here, mixed case included, when main() builds the output path.
const Picture kPictures[] = {
    {"ARMLEAD.PCX", 0, 0},   {"armhawk.pcx", 0, 1},    {"ARMWALL.PCX", 0, 2},
    {"ARMSTRIDE.PCX", 0, 3}, {"ARMPIKE.PCX", 0, 3},    {"ARMFORGE.PCX", 0, 4},
    {"ARMSUN.PCX", 0, 5},    {"ARMDRILL.PCX", 0, 4},   {"ARMSKIFF.PCX", 0, 6},
    {"ARMROVER.PCX", 0, 7},  {"ARMBUILD.PCX", 0, 8},   {"CORCHIEF.PCX", 1, 0},
    {"CORWASP.PCX", 1, 1},   {"CORSPIKE.PCX", 1, 2},   {"corbrute.pcx", 1, 3},
    {"CORMILL.PCX", 1, 4},   {"CORFURNACE.PCX", 1, 5}, {"CORBARGE.PCX", 1, 6},
    {"CORHAMMER.PCX", 1, 7}, {"CORCRANE.PCX", 1, 8},   {"GOKHOLD.PCX", 2, 0},
    {"gokseer.pcx", 2, 3},
};

// Index 0-63 background ramp per side, 64-127 glyph ramp, 255 white.
QList<unsigned int> palette(int side)
{
    static const unsigned int base[3] = {0x1E3C78, 0x783214, 0x285A28};
    static const unsigned int ink[3] = {0xD2DCF0, 0xF0C850, 0xC8F0A0};
    QList<unsigned int> p;
    auto shade = [](unsigned int rgb, double f) {
        const int r = std::min(255, int(((rgb >> 16) & 0xFF) * f));
        const int g = std::min(255, int(((rgb >> 8) & 0xFF) * f));
        const int b = std::min(255, int((rgb & 0xFF) * f));
        return unsigned((r << 16) | (g << 8) | b);
    };
    // The factor runs from 0.4 to about 1.19, so the ramp goes from darker to slightly brighter
    // than the base colour.
    for (int i = 0; i < 64; ++i)
        p << shade(base[side], 0.4 + i / 80.0);
    for (int i = 0; i < 64; ++i)
        p << shade(ink[side], 0.5 + i / 128.0);
    // Pads with black from 128 to 254 so that the white appended next lands on index 255, which
    // the border uses.
    while (p.size() < 255)
        p << 0x000000;
    p << 0xFFFFFF;
    return p;
}

// y grows with the pixel row, so negative y is the low-row side of the picture.
bool inGlyph(int glyph, double x, double y) // x, y in -1..1
{
    const double r = std::hypot(x, y);
    switch (glyph) {
    case 0:
        return r < 0.55 || (std::fabs(x) < 0.1 && y < -0.4 && y > -0.85);
    case 1:
        return (std::fabs(y) < 0.12 && std::fabs(x) < 0.8) ||
               (std::fabs(x) < 0.12 && std::fabs(y) < 0.6);
    case 2:
        return (std::fabs(x) < 0.25 && y > -0.7 && y < 0.7) ||
               (y > 0.5 && y < 0.75 && std::fabs(x) < 0.55);
    case 3:
        // Taking fabs of x twice mirrors one bar into two legs, at x from 0.2 to 0.4 and from -0.4
        // to -0.2.
        return r < 0.35 || (std::fabs(std::fabs(x) - 0.3) < 0.1 && y > 0.2 && y < 0.85);
    case 4:
        return std::fabs(x) < 0.6 && std::fabs(y) < 0.45 && !(std::fabs(x) < 0.2 && y > 0.1);
    case 5:
        return std::fabs(y + x * 1.6) < 0.18 && std::fabs(x) < 0.5;
    case 6:
        // The half-width shrinks as y grows, from 0.8 at y = 0 to 0.45 at y = 0.35, giving sloped
        // ends.
        return y > 0.0 && y < 0.35 && std::fabs(x) < 0.8 - y;
    case 7:
        return (std::fabs(y - 0.3) < 0.2 && std::fabs(x) < 0.75) || (r < 0.3 && y < 0.2);
    case 8:
        return (std::fabs(x + 0.4) < 0.1 && y > -0.7 && y < 0.7) ||
               (std::fabs(y + 0.6) < 0.1 && x > -0.5 && x < 0.6);
    }
    return false;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample_pictures UNITS-FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const Picture &pic : kPictures) {
        const QByteArray bytes = pcx256(
            64, 64,
            [&](int px, int py) {
                // Offsetting by 31.5 centres the grid between pixels 31 and 32, so coordinates run
                // symmetrically from -0.984 to 0.984.
                const double x = (px - 31.5) / 32.0, y = (py - 31.5) / 32.0;
                // Tested first, so the white frame wins over glyph and background.
                if (px == 0 || py == 0 || px == 63 || py == 63)
                    return 255;
                // Stays inside the glyph ramp: row 1 gives 64 + 60 = 124, row 62 gives 64 + 1 =
                // 65.
                if (inGlyph(pic.glyph, x, y))
                    return 64 + std::min(63, int((1.0 - y) * 31));
                // Brightest at the centre, index 59, falling to 19 in the corners just inside the
                // frame.
                return std::min(63, int((2.0 - std::hypot(x, y)) * 30));
            },
            palette(pic.side));
        QFile f(folder + QLatin1Char('/') + QLatin1String(pic.file));
        // A short write counts as failure too. The run stops at the first one, leaving earlier
        // pictures in place.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
    }
    return 0;
}
