/*
 * Hands each fuzzer input to the build-set reader over a small catalogue.
 */
#include "FuzzBodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzBuildSetOne(data, size);
    return 0;
}
