/*
 * Runs each fuzzer input through loadAiProfile(), not the Tessary loader.
 */
#include "FuzzBodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzProfileOne(data, size, false);
    return 0;
}
