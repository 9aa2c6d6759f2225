#include "core/ResourceGuard.h"

#include "core/Numbers.h"

#include <new>

namespace {

constexpr int kSystemPool = 0;
constexpr int kGraphicsPool = 1;
constexpr int kUserPool = 2;

} // namespace

ResourceGuard::ResourceGuard(const FreeResourceQuery &query, std::function<bool()> askStop)
    : m_query(query), m_askStop(std::move(askStop))
{
}

ResourceGuard::Step ResourceGuard::beforeEntry()
{
    const bool enough = plenty();
    if (m_outOfMemory)
        return Step::OutOfMemory;
    if (enough)
        return Step::Build;
    if (m_askStop())
        return Step::StopEarly;
    m_threshold = int(intPart(m_threshold / 2.0));
    return Step::Build;
}

// Every pool above the threshold. A reading that runs out of memory sets
// the flag, which beforeEntry looks at before the figures.
bool ResourceGuard::plenty()
{
    int graphics = 100;
    int system = 100;
    int user = 100;
    try {
        if (m_query) {
            graphics = m_query(kGraphicsPool);
            system = m_query(kSystemPool);
            user = m_query(kUserPool);
        }
    } catch (const std::bad_alloc &) {
        m_outOfMemory = true;
    }
    return graphics > m_threshold && system > m_threshold && user > m_threshold;
}
