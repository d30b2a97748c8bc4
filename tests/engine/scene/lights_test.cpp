/*
 * Checks the value rules of the two light types and the lists that hold them. The setters of
 * OmniLight and Halo correct bad input instead of rejecting it, and Halo keeps a falloff derived
 * from its two radii, which Intensity depends on. LightSet stores addresses, so a light must
 * outlive its place in the list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/scene/Lights.h"

TEST(OmniLight, DirectionIsNormalisedAndColoursNotNegative)
{
    OmniLight light;
    EXPECT_EQ(light.direction.z, 1.0);
    EXPECT_EQ(light.r, 4.0);
    light.SetDirection(1, 0, 1);
    EXPECT_DOUBLE_EQ(light.direction.x, std::sqrt(0.5));
    EXPECT_EQ(light.direction.y, 0.0);
    EXPECT_DOUBLE_EQ(light.direction.z, std::sqrt(0.5));
    // A zero vector has no length to divide by; it stays zero instead of becoming NaN.
    light.SetDirection(0, 0, 0);
    EXPECT_TRUE(light.direction.IsZero());
    light.SetColour(-1, 2, 0.5);
    EXPECT_EQ(light.r, 0.0);
    EXPECT_EQ(light.g, 2.0);
    EXPECT_EQ(light.b, 0.5);
}

TEST(Halo, InnerAndOuterStayOrdered)
{
    Halo halo;
    EXPECT_DOUBLE_EQ(halo.falloff, 1.0 / (15.0 - 30.0));
    // The radii start at 15 and 30. Each setter stops at the other radius, so 40 becomes 30 here
    // and an outer of 10 becomes 15 below.
    halo.SetInner(40);
    EXPECT_EQ(halo.inner, 30.0);

    Halo other;
    other.SetOuter(10);
    EXPECT_EQ(other.outer, 15.0);
    other.SetInner(-5);
    EXPECT_EQ(other.inner, 0.0);
    other.SetOuter(-5);
    EXPECT_EQ(other.outer, 0.0);
    // Equal radii are allowed and make the falloff infinite.
    EXPECT_DOUBLE_EQ(other.falloff, 1.0 / (0.0 - 0.0));

    Halo third;
    third.SetOuter(50);
    EXPECT_DOUBLE_EQ(third.falloff, 1.0 / (15.0 - 50.0));
    third.SetColour(1, -2, 3);
    EXPECT_EQ(third.g, 0.0);
}

TEST(Halo, DistanceIsTruncated)
{
    Halo halo;
    halo.cx = 3;
    halo.cy = 4;
    EXPECT_EQ(halo.DistanceTo(0, 0, 0), 5);
    halo.cx = halo.cy = halo.cz = 1;
    // The square root of 3 is about 1.73, cut to 1.
    EXPECT_EQ(halo.DistanceTo(0, 0, 0), 1);
    EXPECT_EQ(halo.DistanceTo(1, 1, 1), 0);
}

TEST(Halo, FarPointsDoNotOverflow)
{
    Halo halo;
    halo.cx = 100000;  // the square alone passes 2^31
    EXPECT_EQ(halo.DistanceTo(0, 0, 0), 100000);
    halo.cx = INT_MAX;
    halo.cy = INT_MAX;
    halo.cz = INT_MAX;
    // Each difference is 2^32 - 1, which does not fit an int, and the distance is larger still, so
    // the result is held at INT_MAX.
    EXPECT_EQ(halo.DistanceTo(INT_MIN, INT_MIN, INT_MIN), INT_MAX);
    EXPECT_EQ(halo.DistanceTo(0, 0, 0), INT_MAX);
}

TEST(Halo, IntensityFallsLinearly)
{
    Halo halo;
    EXPECT_EQ(halo.Intensity(10), 1.0);
    // (20 - 30) / (15 - 30) = 2/3.
    EXPECT_DOUBLE_EQ(halo.Intensity(20), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(halo.Intensity(15), 1.0);
    EXPECT_DOUBLE_EQ(halo.Intensity(30), 0.0);
    EXPECT_EQ(halo.Intensity(31), 0.0);

    Halo sharp;
    sharp.SetInner(30);
    EXPECT_EQ(sharp.Intensity(29), 1.0);
    // With both radii at 30 the slope is infinite, and 0 times infinity would be NaN. A distance
    // equal to the inner radius has to count as inside.
    EXPECT_EQ(sharp.Intensity(30), 1.0);
    EXPECT_EQ(sharp.Intensity(31), 0.0);
}

TEST(LightSet, ListsAreLimitedUniqueAndOrdered)
{
    LightSet set;
    EXPECT_EQ(set.omniCount, 0);
    EXPECT_EQ(set.haloCount, 0);
    OmniLight omni[33];
    for (OmniLight& light : omni)
        set.AddOmni(&light);
    EXPECT_EQ(set.omniCount, 32);
    EXPECT_EQ(set.omni[31], &omni[31]);

    set.AddOmni(&omni[0]);
    EXPECT_EQ(set.omniCount, 32);

    OmniLight stranger;
    set.RemoveOmni(&stranger);
    EXPECT_EQ(set.omniCount, 32);

    set.RemoveOmni(&omni[5]);
    EXPECT_EQ(set.omniCount, 31);
    EXPECT_EQ(set.omni[4], &omni[4]);
    // Later entries move down by one, which keeps their order and frees the last slot for the next
    // light.
    EXPECT_EQ(set.omni[5], &omni[6]);
    EXPECT_EQ(set.omni[30], &omni[31]);
    set.AddOmni(&omni[32]);
    EXPECT_EQ(set.omni[31], &omni[32]);

    Halo a, b;
    set.AddHalo(&a);
    set.AddHalo(&a);
    set.AddHalo(&b);
    EXPECT_EQ(set.haloCount, 2);
    set.RemoveHalo(&a);
    EXPECT_EQ(set.haloCount, 1);
    EXPECT_EQ(set.halos[0], &b);
}
