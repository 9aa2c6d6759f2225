#pragma once

// Data for the archive benchmark: bytes that compress like the game's files
// (text definitions, scripts, pictures and models mixed), and the game
// archive writer of the tests, used here as the generator.

#include "../tests/support/HpiWriter.h"

#include <QByteArray>
#include <QRandomGenerator>

inline QByteArray benchFileBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator rng(seed);
    static const char *const words[] = {"UnitName=ARMCOM;",
                                        "\r\n\t",
                                        "Side=ARM;",
                                        "TEDClass=KBOT;",
                                        "BuildCostMetal=",
                                        "Description=Fast Attack Kbot;",
                                        "[UNITINFO]",
                                        "{",
                                        "}",
                                        "Weapon1=ARM_LIGHTLASER;",
                                        "MaxVelocity=2.5;",
                                        "Category=ARM KBOT LEVEL1 WEAPON NOTAIR NOTSUB;"};
    QByteArray out;
    out.reserve(size);
    while (out.size() < size) {
        const quint32 kind = rng.bounded(10);
        if (kind < 5) {
            out += words[rng.bounded(12)];
        } else if (kind < 8) {
            // A stretch of picture-like bytes: runs of a few colours.
            const char c = char(rng.bounded(8));
            out += QByteArray(int(rng.bounded(2, 40)), c);
        } else {
            for (int i = 0; i < 24; ++i)
                out.append(char(rng.bounded(256)));
        }
    }
    out.truncate(size);
    return out;
}
