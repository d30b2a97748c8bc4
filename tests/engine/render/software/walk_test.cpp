// The exact division the scanline walk uses in place of the built-in one,
// on one value and on a vector of them.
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
        // Eight lanes at once (two groups of four), signs mixed.
        const software::Divisor divisor(d);
        for (std::size_t at = 0; at + 8 <= dividends.size(); at += 8) {
            software::WalkValues<6> lanes;
            for (int i = 0; i < 8; ++i)
                lanes[i] = (i & 1) ? -dividends[at + std::size_t(i)] : dividends[at + std::size_t(i)];
            software::WalkValues<6> quotients;
            divisor.DivideLanes(lanes, quotients);
            for (int i = 0; i < 8; ++i)
                ASSERT_EQ(quotients[i], lanes[i] / d) << lanes[i] << " / " << d << " in lane " << i;
        }
    }
}

}  // namespace
