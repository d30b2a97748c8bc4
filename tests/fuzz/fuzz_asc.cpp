/*
 * Runs libFuzzer's inputs through the ASC reader as text without a terminator.
 */
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzASC(data, size);
    return 0;
}
