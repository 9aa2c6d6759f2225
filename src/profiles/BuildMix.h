#pragma once

#include "profiles/AiProfileWriter.h"

#include <QByteArray>
#include <array>
#include <vector>

struct Definitions;

// The build mix: per side, how the total Weight of the included units
// divides over the profile's sections, and what each plan's limits add up
// to there. The sections are the save's, so each unit counts once.

// The bucket of the units the save writes in no section, after the ten.
constexpr int noProfileSection = profileSectionCount;
constexpr int buildMixBuckets = profileSectionCount + 1;
constexpr int buildMixPlans = 3; // easy, medium, hard

struct MixBucket {
    int units = 0;
    double weight = 0;
    // The weight's percentage of the side's total; 0 when the total is 0.
    double share = 0;
    // Per plan, the sum of the counts as the save works them out.
    std::array<double, buildMixPlans> planLimits{};
};

struct SideMix {
    QByteArray side; // as the side goes by (sideName)
    int units = 0;   // included
    double totalWeight = 0;
    std::array<MixBucket, buildMixBuckets> buckets{};
};

struct BuildMix {
    std::array<int, buildMixPlans> planPercents{}; // the options' EasyLimit, MediumLimit, HardLimit
    // Every side of Races in its order, then any side no entry names, in
    // the order its first unit comes.
    std::vector<SideMix> sides;
};

// The mix of the catalogue as it stands; excluded units play no part.
BuildMix buildMix(const Definitions &defs);
