#pragma once

#include <array>
#include <cstddef>

// Why an entry of an import source was not taken.
enum class SkipReason {
    NotPlainName, // a name that could leave the folder
    TooLarge,     // past the cap of its kind
    PackageBound, // its package has inflated its limit
    DecodeBudget, // its archive's files would decode to too much
    Encrypted,    // no password is asked for
};
constexpr std::size_t kSkipReasons = 5;

// What one import did with the files its sources offered. Every file tried
// lands in exactly one count.
struct ImportSummary {
    int taken = 0;     // new in Units
    int replaced = 0;  // in Units before, now with the entry's bytes
    int unchanged = 0; // in Units already and left as it was
    int writeFailures = 0;
    std::array<int, kSkipReasons> skipped{};

    int &skippedFor(SkipReason reason) { return skipped[std::size_t(reason)]; }
    int skippedFor(SkipReason reason) const { return skipped[std::size_t(reason)]; }
    ImportSummary &operator+=(const ImportSummary &other);
};
