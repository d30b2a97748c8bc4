/*
 * Drives the ASE reader from libFuzzer, in one world emptied after each reading.
 */
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzASE(data, size);
    return 0;
}
