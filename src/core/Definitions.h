#pragma once

#include "core/OptionSpec.h"
#include "core/UnitRecord.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

// Uniform numbers in [0, 1) from a seedable generator; reseeding mixes the
// time of day into the state rather than replacing it, so draws within one
// clock tick still differ.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed = 5489u) : m_engine(seed) {}
    void seed(std::uint32_t value) { m_engine.seed(value); }
    void mixInTimeOfDay();
    double next();
    // Milliseconds since midnight; tests fix it for repeatable draws.
    std::function<std::uint32_t()> timeOfDay;

private:
    std::mt19937 m_engine;
};

// The profile's identity. The name and the caption are kept apart: typing
// in the Settings dialog changes the name at once, the caption only on OK.
struct ProfileIdentity {
    QByteArray name;               // as typed in the Settings dialog
    QByteArray caption = "New AI"; // the header's caption, saved as the profile's "Name:"
    QByteArray author;
};

// The program's state: the catalogue, the options and the program-wide
// values. main() owns one and hands it to whoever needs it.
struct Definitions {
    // 1-based tables: element 0 is an unused empty record.
    std::vector<UnitRecord> Units{1};
    std::vector<UnitRecord> MergeUnits{1};
    std::vector<SideRecord> Races{1};

    // Indices 1..7 (OptionIndex); element 0 unused.
    std::array<std::int32_t, optionCount + 1> OptionValues = defaultOptionValues();

    QString ProgramDir; // ends in the platform separator
    QString TADirectory;
    QString LastDir;
    QByteArray CurrentSide;
    std::int16_t CurrentSideIndex = 0;
    bool Modified = false;
    QByteArray FileAIName;
    QByteArray ParentAIs;

    ProfileIdentity identity;

    RandomSource Random;

    int unitCount() const { return int(Units.size()) - 1; }
    int sideCount() const { return int(Races.size()) - 1; }

    // The Units folder inside ProgramDir (no trailing separator).
    QString unitsDir() const;
};

// The sides ARM and CORE; another side gets a menu item of its own.
bool isMainSide(const QByteArray &side);

// Mods write one side as "ARM", "Arm" or "arm": the case never makes
// another side.
bool sameSide(const QByteArray &a, const QByteArray &b);

// The name a side goes by: its spelling as first met (its entry of Races),
// or the text itself for a side Races does not hold.
QByteArray sideName(const Definitions &defs, const QByteArray &side);
