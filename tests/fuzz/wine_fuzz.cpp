/*
 * Looks up fixed keys in each input as Wine registry text.
 */
#include "FuzzBodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzWineRegistryOne(data, size);
    return 0;
}
