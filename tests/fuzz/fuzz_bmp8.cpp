/*
 * Fuzzes the BMP parsers; pixels and palette are tried only once the header parses.
 */
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzBmp8(data, size);
    return 0;
}
