/*
 * Passes each libFuzzer input to the 3DS reader, three readings per input.
 */
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz3DS(data, size);
    return 0;
}
