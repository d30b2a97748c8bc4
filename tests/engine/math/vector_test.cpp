/*
 * Pins down the default value, normalisation, exact zero test and products of Vector3, and how
 * TruncToInt rounds and saturates. Each test builds its own values, so none depends on another.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/Truncate.h"
#include "engine/math/Vector3.h"

TEST(Vector3, StartsAlongZ)
{
    Vector3 v;
    EXPECT_EQ(v.x, 0.0);
    EXPECT_EQ(v.y, 0.0);
    EXPECT_EQ(v.z, 1.0);
}

TEST(Vector3, NormalizeScalesToUnitAndLeavesZeroAlone)
{
    Vector3 v(3, 0, 4);
    v.Normalize();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_EQ(v.y, 0.0);
    EXPECT_DOUBLE_EQ(v.z, 0.8);

    Vector3 zero(0, 0, 0);
    zero.Normalize();
    EXPECT_TRUE(zero.IsZero());
    EXPECT_FALSE(std::isnan(zero.x));
}

TEST(Vector3, IsZeroIsExact)
{
    EXPECT_TRUE(Vector3(-0.0, 0.0, 0.0).IsZero());
    // The square of 1e-300 underflows to 0 in a double, so a zero test made on the squared length
    // would wrongly pass here.
    EXPECT_FALSE(Vector3(1e-300, 0.0, 0.0).IsZero());
    EXPECT_FALSE(Vector3(0.0, 0.0, -1e-300).IsZero());
}

TEST(Vector3, CrossAndDot)
{
    Vector3 c = Vector3(0, 1, 0).Cross(Vector3(0, 0, 1));
    EXPECT_EQ(c.x, 1.0);
    EXPECT_EQ(c.y, 0.0);
    EXPECT_EQ(c.z, 0.0);
    EXPECT_TRUE(Vector3(1, 2, 3).Cross(Vector3(2, 4, 6)).IsZero());
    // Not normalised.
    Vector3 big = Vector3(2, 0, 0).Cross(Vector3(0, 3, 0));
    EXPECT_EQ(big.z, 6.0);
    EXPECT_EQ(Vector3(1, 2, 3).Dot(Vector3(4, -5, 6)), 12.0);
}

TEST(Truncate, TowardZeroAndSaturating)
{
    EXPECT_EQ(TruncToInt(2.9), 2);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(1e300), INT_MAX);
    EXPECT_EQ(TruncToInt(-1e300), INT_MIN);
    // Converting NaN to int is undefined in C++, so TruncToInt has to give it a value of its own.
    EXPECT_EQ(TruncToInt(std::nan("")), 0);
}
