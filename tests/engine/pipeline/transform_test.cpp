/*
 * Sends meshes through World::Render, or calls BuildRotation directly, and reads back the
 * positions, normals and matrices left in them. With the default camera at (0.05, 0, -600) a point
 * at z = 0 has depth 600, which most expected numbers start from. Look-at latches, facing signs,
 * orbits and explosions carry state from one frame to the next, so the order and number of renders
 * in a test matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PipelineScene.h"

class Transform : public testing::Test, protected PipelineScene {};

TEST_F(Transform, ProjectionTruncatesTowardZero)
{
    Mesh m;
    m.AddVertex(100, 50, 0);
    m.AddVertex(-100, -50, 0);
    m.AddVertex(0, 0, 300);
    world.AddMesh(&m);
    world.Render();
    const Vertex& a = *m.GetVertex(0);
    EXPECT_EQ(camera.position[0], 0.05);
    EXPECT_DOUBLE_EQ(a.cx, 99.95);
    EXPECT_EQ(a.cz, 600.0);
    // 512 * 99.95 / 600 = 85.29 gives 85, and 512 * 50 / 600 = 42.67 gives 42.
    EXPECT_EQ(a.sx, int(512.0 * 99.95 / 600.0));
    EXPECT_EQ(a.sx, 85);
    EXPECT_EQ(a.sy, 42);
    EXPECT_EQ(a.invZ, 1.0 / 600.0);
    EXPECT_EQ(a.behind, 0);
    const Vertex& b = *m.GetVertex(1);
    EXPECT_EQ(b.sx, -85);
    // -42.67 becomes -42; rounding down would give -43.
    EXPECT_EQ(b.sy, -42);
    EXPECT_EQ(m.GetVertex(2)->sx, int(512.0 * -0.05 / 900.0));
}

TEST_F(Transform, RotationPlacesVerticesAndNormals)
{
    Mesh m("turned", 10, 20, 30);
    m.AddVertex(10, 0, 0);
    m.AddVertex(0, 10, 0);
    m.AddVertex(0, 0, 0);
    ASSERT_EQ(m.AddFace(0, 1, 2, nullptr, nullptr), 0);
    m.SetFlags(MESH_FLAT_LIGHTING | MESH_SMOOTH_LIGHTING);
    m.angles[1] = std::numbers::pi / 2;
    world.AddMesh(&m);
    ASSERT_EQ(m.GetFace(0)->normal.z, -1.0);
    world.Render();
    // Local x turns to world z under Ry(π/2) as the engine builds it.
    const Vertex& v = *m.GetVertex(0);
    EXPECT_NEAR(v.wx, 10.0, 1e-12);
    EXPECT_NEAR(v.wy, 20.0, 1e-12);
    // The vertex turns about the mesh's own origin and is moved afterwards: local (10, 0, 0)
    // becomes (0, 0, 10), then z = 30 + 10 = 40. Tolerances are needed because the cosine of π/2
    // is not exactly 0 in a double.
    EXPECT_NEAR(v.wz, 40.0, 1e-12);
    const Face& f = *m.GetFace(0);
    EXPECT_NEAR(f.worldNormal.x, 1.0, 1e-12);
    EXPECT_NEAR(f.worldNormal.z, 0.0, 1e-12);
    EXPECT_NEAR(f.cameraNormal.x, 1.0, 1e-12);
    EXPECT_NEAR(v.worldNormal.x, 1.0, 1e-12);
    EXPECT_NEAR(v.cameraNormal.x, 1.0, 1e-12);
    EXPECT_NEAR(v.cz, 640.0, 1e-12);
}

TEST_F(Transform, NormalsStayUntouchedWithoutLightingFlags)
{
    Mesh m;
    BuildStrip(m, 2);
    m.angles[0] = 1.0;
    m.SetFlags(MESH_SOLID);
    world.AddMesh(&m);
    world.Render();
    // 1.0 is the default. The strip's own normals point to z = -1 and the mesh is turned, so a
    // transformed normal would show another value.
    EXPECT_EQ(m.GetVertex(0)->cameraNormal.z, 1.0);
    EXPECT_EQ(m.GetFace(0)->worldNormal.z, 1.0);
}

TEST_F(Transform, ViewerFixedMeshIgnoresTheCamera)
{
    camera.angles[1] = 0.7;
    Mesh m("fixed", 0, 0, 500);
    m.AddVertex(10, 0, 0);
    m.cameraRelative = 0;
    world.AddMesh(&m);
    world.Render();
    // The position is taken as camera space already: neither the 0.05 offset, the 600 of depth nor
    // the camera's turn shows in the result.
    EXPECT_EQ(m.GetVertex(0)->cx, 10.0);
    EXPECT_EQ(m.GetVertex(0)->cz, 500.0);
    EXPECT_EQ(m.view.m[1][1], 1.0);
}

TEST_F(Transform, ZeroDepthKeepsThePreviousProjection)
{
    Mesh m("at the viewer", 0, 0, -600);
    m.AddVertex(10, 0, 0);
    // This vertex, at depth 100, keeps part of the box ahead of the viewer. Without it the mesh
    // would be out of view and the zero depth never reached.
    m.AddVertex(-10, 0, 100);
    m.AddVertex(0, 10, -100);
    world.AddMesh(&m);
    Vertex& v = *m.GetVertex(0);
    v.sx = 77;
    v.sy = 88;
    v.invZ = 0.5;
    world.Render();
    ASSERT_EQ(m.inView, 1);
    EXPECT_EQ(v.cz, 0.0);
    // Division by a depth of 0 is avoided by leaving the three projected values as they were, here
    // the marks set before the render.
    EXPECT_EQ(v.sx, 77);
    EXPECT_EQ(v.sy, 88);
    EXPECT_EQ(v.invZ, 0.5);
    const Vertex& back = *m.GetVertex(2);
    EXPECT_EQ(back.behind, 1);
    EXPECT_EQ(back.cz, -100.0);
    // The reciprocal comes from the size of the depth, so it is positive even for a vertex behind;
    // cz and behind keep the side.
    EXPECT_EQ(back.invZ, 1.0 / 100.0);
}

TEST_F(Transform, VertexNearTheCameraPlaneProjectsWithoutOverflow)
{
    Mesh m("grazing", 0, 0, -600);
    m.AddVertex(100000, 0, 1e-9);
    m.AddVertex(-10, 0, 100);
    world.AddMesh(&m);
    world.Render();
    // 512 * 100000 / 1e-9 is about 5e16, so the conversion has to saturate.
    EXPECT_EQ(m.GetVertex(0)->sx, INT_MAX);
}

TEST_F(Transform, FlipSignTurnsCameraRelativeMeshesOnce)
{
    camera.position[0] = 1;
    camera.position[2] = 0;
    // The camera reads this array again in each frame, as the change to x below shows, so it must
    // outlive the renders. Camera and target share x = 1 at first, the case that look-at treats
    // apart.
    double target[3] = {1, 0, 10};
    camera.LookAtPoint(target);
    Mesh relative("relative", 1, 0, 50), fixed("fixed", 0, 0, 50);
    BuildStrip(relative, 2);
    BuildStrip(fixed, 2);
    fixed.cameraRelative = 0;
    world.AddMesh(&relative);
    world.AddMesh(&fixed);

    world.Render();
    EXPECT_EQ(relative.oneSided, 1);
    target[0] = 2;
    world.Render();
    EXPECT_EQ(relative.oneSided, -1);
    EXPECT_EQ(fixed.oneSided, 1);
    // Nothing has moved since the last frame, so the sign must stay and not turn back.
    world.Render();
    EXPECT_EQ(relative.oneSided, -1);
    EXPECT_EQ(fixed.oneSided, 1);
}

TEST_F(Transform, CameraFollowsItsTargetMesh)
{
    Mesh target("target", 200, 0, 0);
    target.AddVertex(0, 0, 0);
    world.AddMesh(&target);
    camera.LookAtMesh(&target);
    world.Render();
    EXPECT_NEAR(target.GetVertex(0)->cx, 0.0, 1e-9);
    EXPECT_NEAR(target.GetVertex(0)->cy, 0.0, 1e-9);
    EXPECT_EQ(target.GetVertex(0)->sx, 0);
}

TEST_F(Transform, LookAtMeshUsesTheSecondBasisUntilXMoves)
{
    Mesh target("target", 0, 0, 100), watcher("watcher");
    watcher.LookAtMesh(&target);
    watcher.BuildRotation();
    // Local y points at the target.
    EXPECT_NEAR(watcher.rotation.m[1][2], 1.0, 1e-12);
    EXPECT_NEAR(watcher.rotation.m[0][0], 1.0, 1e-12);
    EXPECT_NEAR(watcher.rotation.m[2][1], -1.0, 1e-12);
    EXPECT_EQ(watcher.lookAtLatched, 0);

    target.position[0] = 5;
    watcher.BuildRotation();
    EXPECT_EQ(watcher.lookAtLatched, 1);
    // The x values agree again, but the latch holds, so local z (row 2) now points at the target
    // instead of local y.
    target.position[0] = 0;
    watcher.BuildRotation();
    EXPECT_EQ(watcher.lookAtLatched, 1);
    EXPECT_NEAR(watcher.rotation.m[2][2], 1.0, 1e-12);
    EXPECT_NEAR(watcher.rotation.m[1][1], 1.0, 1e-12);

    // Watcher and target now coincide and there is no direction to look in: the latch is cleared
    // and the x axis is back at (1, 0, 0).
    target.position[2] = 0;
    watcher.BuildRotation();
    EXPECT_EQ(watcher.lookAtLatched, 0);
    EXPECT_EQ(watcher.rotation.m[0][0], 1.0);
    EXPECT_EQ(watcher.rotation.m[0][1], 0.0);
}

TEST_F(Transform, LookAtPointTurnsLocalZToThePoint)
{
    double point[3] = {100, 0, 0};
    Mesh m;
    m.LookAtPoint(point);
    m.BuildRotation();
    EXPECT_NEAR(m.rotation.m[2][0], 1.0, 1e-12);
    EXPECT_EQ(m.lookAtLatched, 1);
}

TEST_F(Transform, OrbitMovesAfterTheBoxWasPlaced)
{
    Mesh m("orbiter", 100, 0, 0);
    BuildStrip(m, 2);
    world.AddMesh(&m);
    double centre[3] = {0, 0, 0};
    m.OrbitAroundPoint(centre, 0, 0, std::numbers::pi / 2);
    world.Render();
    EXPECT_NEAR(m.position[0], 0.0, 1e-9);
    EXPECT_NEAR(m.position[1], 100.0, 1e-9);
    EXPECT_EQ(m.orbitMode, 0);
    // Local x = -50 at the old place, 100 - 50 = 50. The orbit step runs between placing the box
    // and placing the vertices, so for this frame the two disagree; vertex 0 is at 100 - 20 = 80
    // in y.
    EXPECT_EQ(m.box[0].wx, 50.0);  // the box of the old place
    EXPECT_NEAR(m.GetVertex(0)->wy, 80.0, 1e-9);  // vertices at the new place
    // An orbit order lasts one frame; a second frame must not turn the mesh further.
    world.Render();
    EXPECT_NEAR(m.position[1], 100.0, 1e-9);
}

TEST_F(Transform, ExplodingMeshFliesApartFrameByFrame)
{
    Mesh m("bomb", 0, 0, 100);
    BuildStrip(m, 2);
    m.SetFlags(MESH_SOLID | MESH_SMOOTH_LIGHTING | MESH_BACKFACE_CULL);
    world.AddMesh(&m);
    m.PrepareExplosion(10, 0, 0);
    // The strip shared 4 vertices between 2 faces. Now each face owns 3, so the pieces can part.
    ASSERT_EQ(m.GetVertexCount(), 6);
    m.Explode(0);
    Face& f = *m.GetFace(0);
    double z0 = 0;
    for (int frame = 0; frame < 3; ++frame) {
        world.Render();
        if (frame == 0)
            z0 = f.a->wz;
        // Steps of 10, then 9.5: the first frame shows the start, and the pieces slow down. They
        // move against the face normal, so with a normal of z = -1 their z grows.
        const double travelled[] = {0, 10, 19.5};
        EXPECT_NEAR(f.a->wz, z0 - travelled[frame] * f.normal.z, 1e-9) << frame;
    }
    EXPECT_EQ(m.flags & MESH_BACKFACE_CULL, 0u);
    EXPECT_EQ(renderer.CallsOf("DrawSolid").size(), 3u);
}
