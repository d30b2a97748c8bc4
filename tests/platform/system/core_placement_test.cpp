// Which threads are the driver's rasterisers, by name; where they are kept
// is tested with the context's thread, which places them.
#include <gtest/gtest.h>

#include <utility>

#include "platform/system/CorePlacement.h"

TEST(DriverRasteriserIndex, OnlyTheDriversRasterisersNamesGiveAnIndex)
{
    const std::pair<const char*, int> cases[] = {
        {"llvmpipe-0", 0},   {"llvmpipe-1", 1}, {"llvmpipe-12", 12}, {"llvmpipe-", -1}, {"llvmpipe-x", -1},
        {"llvmpipe-1a", -1}, {"llvmpipe", -1},  {"demo", -1},        {"", -1},          {nullptr, -1},
    };
    for (const auto& [name, index] : cases)
        EXPECT_EQ(platform::DriverRasteriserIndex(name), index) << (name ? name : "null");
}
