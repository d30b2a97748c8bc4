// The exact division the scanline walk uses in place of the built-in one.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "engine/render/software/TriangleWalk.h"

namespace {

TEST(DivideTruncating, AgreesWithTheBuiltInDivision)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> any(INT_MIN + 1, INT_MAX);
    for (int d = 1; d < software::DIVIDE_TABLE_SIZE + 8; ++d) {
        std::vector<int> dividends = {0, 1, d - 1, d, d + 1, 3 * d - 1, 3 * d, INT_MAX, INT_MAX - 1,
                                      INT_MAX - d, (INT_MAX / d) * d, (INT_MAX / d) * d - 1, 32767 << 16};
        for (int i = 0; i < 200; ++i)
            dividends.push_back(any(random));
        for (int a : dividends) {
            ASSERT_EQ(software::DivideTruncating(a, d), a / d) << a << " / " << d;
            ASSERT_EQ(software::DivideTruncating(-a, d), -a / d) << -a << " / " << d;
        }
    }
}

TEST(DivideTruncating, ByZeroGivesZero)
{
    // A one-pixel span divides its differences by its width of 0: no steps.
    for (int a : {0, 1, -1, INT_MAX, INT_MIN + 1, 32767 << 16})
        EXPECT_EQ(software::Divisor(0).Divide(a), 0) << a;
}

}  // namespace
