/*
 * Checks how Camera turns its mode and target into a matrix on each Update. A test places the
 * camera, keeps the angles mode or calls LookAtPoint or LookAtMesh, then runs Update and reads the
 * matrix rows. Some results depend on earlier calls, because flipSign, regularBasisLatched and the
 * matrix itself carry over from one Update to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/Mesh.h"
#include "support/ColourFormat.h"

namespace {

// Rows are the camera's axes in world space: row 1 is its y axis, row 2 the direction it looks in.
Vector3 Row(const Camera& camera, int r)
{
    return Vector3(camera.matrix.m[r][0], camera.matrix.m[r][1], camera.matrix.m[r][2]);
}

} // namespace

TEST(Camera, Defaults)
{
    Camera camera;
    EXPECT_EQ(camera.position[2], -600.0);
    EXPECT_EQ(camera.focal, 512);
    EXPECT_EQ(camera.flipSign, 1);
    EXPECT_EQ(camera.mode, 0);
    Camera near(-100, 256);
    EXPECT_EQ(near.position[2], -100.0);
    EXPECT_EQ(near.focal, 256);
}

TEST(Camera, AnglesModeBuildsTheRotation)
{
    Camera camera;
    camera.angles[1] = 0.5;
    camera.Update(0, 0, 0);
    Matrix expected;
    expected.SetRotation(0, 0.5, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(camera.matrix.m[r][c], expected.m[r][c]);
    // Update moves x off its default to 0.05 in this mode too, not only when facing a target.
    EXPECT_EQ(camera.position[0], 0.05);
}

TEST(Camera, FacingAPointUsesTheFirstBasisAfterTheXNudge)
{
    UseColourFormat888();
    Camera camera;
    double origin[3] = {0, 0, 0};
    camera.LookAtPoint(origin);
    camera.Update(0, 0, 0);
    EXPECT_EQ(camera.position[0], 0.05);
    EXPECT_EQ(camera.regularBasisLatched, 1);
    EXPECT_EQ(camera.degenerateBasis, 0);
    // The direction is taken after the nudge: target (0, 0, 0) minus position (0.05, 0, -600).
    Vector3 towards(-0.05, 0, 600);
    towards.Normalize();
    Vector3 z = Row(camera, 2);
    EXPECT_NEAR(z.x, towards.x, 1e-12);
    EXPECT_NEAR(z.y, towards.y, 1e-12);
    EXPECT_NEAR(z.z, towards.z, 1e-12);
    // The point ahead lies at depth = distance.
    Vector3 seen = camera.matrix.Apply(0 - 0.05, 0, 600);
    EXPECT_NEAR(seen.z, std::sqrt(0.05 * 0.05 + 600.0 * 600.0), 1e-9);
    EXPECT_NEAR(seen.x, 0.0, 1e-9);
}

TEST(Camera, SecondBasisThenFlipOnceToTheFirstAndStay)
{
    Camera camera;
    camera.position[0] = 1;
    camera.position[2] = 0;
    double target[3] = {1, 0, 10};
    camera.LookAtPoint(target);

    // Target (1, 0, 10) minus position (1, 0, 0) is (0, 0, 10), straight along z, which selects
    // the second basis. Its y axis points to -1.
    camera.Update(0, 0, 0);
    EXPECT_EQ(camera.degenerateBasis, 1);
    EXPECT_EQ(camera.flipSign, 1);
    Vector3 y = Row(camera, 1);
    EXPECT_NEAR(y.x, 0.0, 1e-12);
    EXPECT_NEAR(y.y, -1.0, 1e-12);
    EXPECT_NEAR(y.z, 0.0, 1e-12);

    // The camera keeps the address of target, so writing to the array is enough to turn it at the
    // next Update. Leaving the second basis turns the y axis over, and flipSign is -1 for that one
    // Update.
    target[0] = 2;
    camera.Update(0, 0, 0);
    EXPECT_EQ(camera.flipSign, -1);
    EXPECT_EQ(camera.degenerateBasis, 0);
    EXPECT_EQ(camera.regularBasisLatched, 1);
    EXPECT_GT(Row(camera, 1).y, 0.0);

    camera.Update(0, 0, 0);
    EXPECT_EQ(camera.flipSign, 1);

    // Straight along z again, but the latch set above keeps the first basis, so y does not turn
    // over a second time.
    target[0] = 1;
    camera.Update(0, 0, 0);
    EXPECT_EQ(camera.flipSign, 1);
    EXPECT_EQ(camera.degenerateBasis, 0);
    EXPECT_GT(Row(camera, 1).y, 0.0);
}

TEST(Camera, FacingAMeshUsesTheGivenTarget)
{
    UseColourFormat888();
    Mesh target("target", 100, 0, 0);
    Camera camera;
    camera.LookAtMesh(&target);
    EXPECT_EQ(camera.GetTargetMesh(), &target);
    camera.Update(100, 0, 0);
    Vector3 seen = camera.matrix.Apply(100 - camera.position[0], 0 - camera.position[1], 0 - camera.position[2]);
    EXPECT_NEAR(seen.x, 0.0, 1e-9);
    EXPECT_NEAR(seen.y, 0.0, 1e-9);
    EXPECT_GT(seen.z, 0.0);
    camera.SetFree();
    EXPECT_EQ(camera.GetTargetMesh(), nullptr);
}

TEST(Camera, TargetOnTheCameraKeepsThePreviousMatrix)
{
    Camera camera;
    camera.position[0] = 3;
    double target[3] = {3, 0, -600};
    camera.LookAtPoint(target);
    // Position and target coincide, so there is no direction to normalise and the starting
    // identity has to stay.
    camera.Update(0, 0, 0);
    Matrix identity;
    identity.SetIdentity();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(camera.matrix.m[r][c], identity.m[r][c]);

    target[2] = 0;
    camera.Update(0, 0, 0);
    Matrix before = camera.matrix;
    target[2] = -600;
    camera.Update(0, 0, 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(camera.matrix.m[r][c], before.m[r][c]);
            EXPECT_TRUE(std::isfinite(camera.matrix.m[r][c]));
        }
}

TEST(Camera, GetViewGivesColumnsAndSign)
{
    Camera camera;
    camera.matrix.SetColumns(1, 2, 3, 4, 5, 6, 7, 8, 9);
    camera.flipSign = -1;
    double v[9];
    int sign = 0;
    camera.GetView(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &sign);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(v[i], i + 1.0);
    EXPECT_EQ(sign, -1);
}
