#pragma once

#include <array>
#include <cstdint>

// Indices into OptionValues.
enum OptionIndex {
    optEasyLimit = 1,
    optMediumLimit = 2,
    optHardLimit = 3,
    optWeightMax = 4,
    optLimitMax = 5,
    optExtract = 6,
    optRandom = 7,
};

// One program option: where it sits in OptionValues, its key in the
// settings store's "Options" section, its default and the CLI's option for
// it (nullptr when the CLI has none) with the option's help.
struct OptionSpec {
    OptionIndex index;
    const char *key;
    std::int32_t defaultValue;
    const char *cliName;
    const char *cliHelp;
};

constexpr int optionCount = 7;

// The options in the order they are read and written: index 1..7.
inline constexpr std::array<OptionSpec, optionCount> optionSpecs{{
    {optEasyLimit, "EasyLimit", 50, "easy", "Percentage of the easy plan"},
    {optMediumLimit, "MediumLimit", 75, "medium", "Percentage of the medium plan"},
    {optHardLimit, "HardLimit", 100, "hard", "Percentage of the hard plan"},
    {optWeightMax, "WeightMax", 10, "weight-max", "Largest Weight a read value keeps"},
    {optLimitMax, "LimitMax", 50, "limit-max", "Largest Limit a read value keeps"},
    {optExtract, "Extract", 0, nullptr, nullptr},
    {optRandom, "Random", 0, nullptr, nullptr},
}};

constexpr const OptionSpec &optionSpec(OptionIndex index)
{
    return optionSpecs[std::size_t(index) - 1];
}

// OptionValues as a fresh state holds them: element 0 unused, then the
// defaults.
constexpr std::array<std::int32_t, optionCount + 1> defaultOptionValues()
{
    std::array<std::int32_t, optionCount + 1> values{};
    for (const OptionSpec &o : optionSpecs)
        values[std::size_t(o.index)] = o.defaultValue;
    return values;
}

// The settings key of the folder the file dialogs open in.
inline constexpr const char *lastDirKey = "LastDir";
