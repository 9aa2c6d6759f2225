#pragma once

#include "core/FreeResources.h"

#include <functional>

// The check before each entry of a category view's build. While every pool
// has more free than the threshold the build goes on; below it the user is
// asked whether to stop with what is built, and each answer to go on halves
// the threshold, so a lasting shortage asks a few times only. Running out of
// memory, in the reading or in the build (ranOutOfMemory), stops the build at
// the next check without a question.
class ResourceGuard {
public:
    enum class Step { Build, StopEarly, OutOfMemory };

    static constexpr int firstThreshold = 20; // percent

    // query (none: nothing is ever short) is asked for pools 1, 0 and 2 at
    // each check and must outlive the guard; askStop is the question, true
    // when the user chooses to stop.
    ResourceGuard(const FreeResourceQuery &query, std::function<bool()> askStop);

    Step beforeEntry();
    void ranOutOfMemory() { m_outOfMemory = true; }
    int threshold() const { return m_threshold; }

private:
    bool plenty();

    const FreeResourceQuery &m_query;
    std::function<bool()> m_askStop;
    int m_threshold = firstThreshold;
    bool m_outOfMemory = false;
};
