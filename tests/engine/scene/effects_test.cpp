/*
 * Checks the explosion and orbit steps of Mesh. PrepareExplosion gives the faces corners of their
 * own while there is room, and sets centres, velocities and gravity. Explode switches the effect
 * on and adds spin, and each ApplyExplosion then writes the world corners and advances the pieces.
 * An orbit has to be requested again for each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "engine/scene/Mesh.h"
#include "support/ColourFormat.h"

namespace {

// Two triangles sharing the edge (1,0,0)-(0,1,0): four vertices.
void BuildSquare(Mesh& m)
{
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(0, 1, 0);
    m.AddVertex(1, 1, 0);
    // AddFace returns the index of the new face, so 0 and 1 also show that neither face was
    // rejected.
    ASSERT_EQ(m.AddFace(0, 2, 1, nullptr, nullptr), 0);
    ASSERT_EQ(m.AddFace(1, 2, 3, nullptr, nullptr), 1);
}

} // namespace

class EffectsTest : public testing::Test {
protected:
    void SetUp() override { UseColourFormat888(); }
};

TEST_F(EffectsTest, PreparingUnsharesEveryCorner)
{
    Mesh m;
    BuildSquare(m);
    m.ComputeVertexNormals();
    // The arguments are speed, gravity and whether velocities are random. Two faces need 2 * 3 = 6
    // corners, so the vertices at indices 1 and 2, which both faces use, are copied once each to
    // indices 4 and 5.
    m.PrepareExplosion(10, 2, 0);
    EXPECT_EQ(m.gravity, 2);
    EXPECT_EQ(m.GetVertexCount(), 6);
    std::set<const Vertex*> corners;
    for (int f = 0; f < m.GetFaceCount(); ++f)
        for (const Vertex* v : {m.GetFace(f)->a, m.GetFace(f)->b, m.GetFace(f)->c})
            EXPECT_TRUE(corners.insert(v).second);
    // The first face keeps the original vertices; the copies keep position and index order.
    EXPECT_EQ(m.GetFace(0)->b, m.GetVertex(2));
    EXPECT_EQ(m.GetFace(1)->a->index, 4);
    EXPECT_EQ(m.GetFace(1)->a->x, 1.0);
    EXPECT_EQ(m.GetFace(1)->b->index, 5);
}

TEST_F(EffectsTest, CentreAndStraightVelocity)
{
    Mesh m;
    m.AddVertex(0, 0, 0);
    m.AddVertex(4, 0, 2);
    m.AddVertex(0, 6, 2);
    ASSERT_EQ(m.AddFace(0, 2, 1, nullptr, nullptr), 0);
    Face& f = *m.GetFace(0);
    m.PrepareExplosion(40, 0, 0);
    // The centre is the middle of the face's extent, not the mean of its corners: x runs from 0 to
    // 4 and gives 2, where the mean would be 4/3.
    EXPECT_EQ(f.centre[0], 2.0);
    EXPECT_EQ(f.centre[1], 3.0);
    EXPECT_EQ(f.centre[2], 1.0);
    EXPECT_EQ(f.displacement[1], 3.0);
    EXPECT_EQ(f.velocity[0], 40 * f.normal.x);
    EXPECT_EQ(f.velocity[2], 40 * f.normal.z);
}

TEST_F(EffectsTest, RandomVelocityFollowsTheNormalSigns)
{
    Mesh m;
    // Normals with negative, zero and positive components.
    m.AddVertex(0, 0, 0);
    m.AddVertex(1, 0, 0);
    m.AddVertex(0, 1, 0);
    m.AddVertex(0, 0, 1);
    m.AddFace(0, 1, 2, nullptr, nullptr);
    m.AddFace(0, 2, 1, nullptr, nullptr);
    m.AddFace(1, 2, 3, nullptr, nullptr);
    m.AddFace(1, 3, 2, nullptr, nullptr);
    m.PrepareExplosion(25, 0, 1);
    for (int f = 0; f < m.GetFaceCount(); ++f) {
        const Face& face = *m.GetFace(f);
        const double normal[3] = {face.normal.x, face.normal.y, face.normal.z};
        for (int axis = 0; axis < 3; ++axis) {
            double v = face.velocity[axis];
            EXPECT_LE(std::abs(v), 25.0);
            // A zero component counts as positive, so its velocity may be anything from 0 up to
            // the speed.
            if (normal[axis] < 0)
                EXPECT_LE(v, 0.0) << f << " " << axis;
            else
                EXPECT_GE(v, 0.0) << f << " " << axis;
        }
    }
}

TEST_F(EffectsTest, ExplodeFreesTheMeshDropsCullingAndSpins)
{
    Mesh m;
    double target[3] = {0, 0, 5};
    m.LookAtPoint(target);
    m.SetFlags(0x1101000);
    // Each call adds its angle, so two calls give 0.02. Only bit 0x1000000 is taken out of the
    // flags; the other bits stay.
    m.Explode(0.01);
    m.Explode(0.01);
    EXPECT_EQ(m.exploding, 1);
    EXPECT_EQ(m.orientationMode, 0);
    EXPECT_EQ(m.flags, 0x101000u);
    EXPECT_DOUBLE_EQ(m.angles[0], 0.02);
}

TEST_F(EffectsTest, PiecesTravelSlowDownAndFall)
{
    Mesh m;
    m.AddVertex(0, 0, 0);
    m.AddVertex(0, 2, 0);
    m.AddVertex(2, 0, 0);
    ASSERT_EQ(m.AddFace(0, 1, 2, nullptr, nullptr), 0);
    Face& f = *m.GetFace(0);
    ASSERT_EQ(f.normal.z, 1.0);
    m.position[0] = 100;
    m.PrepareExplosion(40, 0, 0);
    m.rotation.SetIdentity();
    m.Explode(0);

    // Corners are written before the piece moves, so the first step shows no travel. The second
    // shows 40, and the third adds 0.95 * 40 = 38 to reach 78. The offset runs against the
    // velocity, which is +40 along z.
    const double expectedZ[] = {0, -40, -78};
    for (double z : expectedZ) {
        m.ApplyExplosion();
        EXPECT_DOUBLE_EQ(f.c->wz, z);
        EXPECT_DOUBLE_EQ(f.c->wx, 102.0);
        EXPECT_DOUBLE_EQ(f.a->wy, 0.0);
    }

    m.SetGravity(1);
    double before = f.velocity[1];
    m.ApplyExplosion();
    // Gravity comes off after the slowing, so it is not itself scaled by 0.95.
    EXPECT_DOUBLE_EQ(f.velocity[1], 0.95 * before - 1);
    EXPECT_EQ(f.a->worldNormal.z, f.a->normal.z);
}

TEST_F(EffectsTest, OrbitIsOneStep)
{
    Mesh m("moon", 1, 0, 0);
    double centre[3] = {0, 0, 0};
    m.OrbitAroundPoint(centre, 0, 0, std::numbers::pi / 2);
    EXPECT_EQ(m.orbitMode, 1);
    // A quarter turn about z takes (1, 0, 0) to (0, 1, 0). Applying it also resets orbitMode, so a
    // second ApplyOrbit needs a new request.
    m.ApplyOrbit();
    EXPECT_NEAR(m.position[0], 0.0, 1e-12);
    EXPECT_NEAR(m.position[1], 1.0, 1e-12);
    EXPECT_EQ(m.orbitMode, 0);

    Mesh planet("planet", 10, 10, 0);
    Mesh satellite("satellite", 10, 12, 0);
    // The offset from the planet is (0, 2, 0); half a turn about x makes it (0, -2, 0), hence y =
    // 10 - 2 = 8.
    satellite.OrbitAroundMesh(&planet, std::numbers::pi, 0, 0);
    satellite.ApplyOrbit();
    EXPECT_NEAR(satellite.position[0], 10.0, 1e-12);
    EXPECT_NEAR(satellite.position[1], 8.0, 1e-12);
    EXPECT_EQ(satellite.orbitMode, 0);
}

TEST_F(EffectsTest, UnsharingStopsAtTheVertexCapacity)
{
    Mesh m;
    // A fan of faces around vertex 0 that needs more copies than there is room for.
    m.AddVertex(0, 0, 0);
    // AddVertex returns the existing vertex for a repeated position, so the rim points must all
    // differ or the mesh would not fill up.
    for (int i = 1; i < MESH_MAX_VERTICES; ++i)
        m.AddVertex(std::cos(i * 0.001) * 10, std::sin(i * 0.001) * 10, 0);
    for (int i = 1; i + 1 < MESH_MAX_VERTICES; i += 2)
        m.AddFace(0, i, i + 1, nullptr, nullptr);
    int faces = m.GetFaceCount();
    ASSERT_GT(faces, 100);
    m.PrepareExplosion(1, 0, 0);
    EXPECT_EQ(m.GetVertexCount(), MESH_MAX_VERTICES);
    // Nothing was copied, so the later faces still share vertex 0.
    EXPECT_EQ(m.GetFace(faces - 1)->a, m.GetVertex(0));
}
