/*
 * Checks the shading functions on faces and vertices filled in by hand, then how World::Render
 * feeds them. The first fixture sets camera-space positions, normals and base colours directly, so
 * no frame has to run; the second renders a world to see which vertices get light and where halos
 * are placed. Results depend on the global colour format, which fixes both the packing and the
 * largest value of a channel.
 */
#include <gtest/gtest.h>

#include "PipelineScene.h"
#include "engine/math/Truncate.h"
#include "engine/world/Shading.h"

class Shading : public testing::Test {
protected:
    // The format is global and some tests switch to 5:6:5 halfway, so each test has to set it
    // again.
    void SetUp() override { UseColourFormat888(); }

    // A face whose corners sit at the given camera-space positions.
    void PlaceCorners(const double (*positions)[3])
    {
        Vertex* corners[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            corners[i]->cx = positions[i][0];
            corners[i]->cy = positions[i][1];
            corners[i]->cz = positions[i][2];
        }
    }

    Vertex a, b, c;
    // Built on the fixture's own vertices, so PlaceCorners moves this face.
    Face face{&a, &b, &c};
    LightSet lights;
};

TEST_F(Shading, DepthTestsOnCorners)
{
    const double positions[3][3] = {{0, 0, -5}, {0, 0, 10}, {0, 0, 4000}};
    PlaceCorners(positions);
    EXPECT_EQ(FaceAnyBeyond(&face, 0), 1);
    // Both comparisons are strict: the corner at exactly 4000 is not beyond 4000, and the one at
    // exactly -5 is not before -5.
    EXPECT_EQ(FaceAnyBeyond(&face, 4000), 0);
    EXPECT_EQ(FaceAnyBefore(&face, -5), 0);
    EXPECT_EQ(FaceAnyBefore(&face, 0), 1);
    EXPECT_EQ(FaceAnyBefore(&face, 4000), 1);
}

TEST_F(Shading, BaseColoursPackInTheWorkingFormat)
{
    face.baseR = 1;
    face.baseG = 2;
    face.baseB = 3;
    EXPECT_EQ(FaceBaseColour(&face), 0x010203u);
    UseColourFormat565();
    a.baseR = a.baseG = a.baseB = 31;
    // 31 in each channel gives 0xF800 + 0x03E0 + 0x001F = 0xFBFF. Green has six bits here, so 31
    // leaves its top bit clear.
    EXPECT_EQ(VertexBaseColour(&a), 0xFBFFu);
}

TEST_F(Shading, OmniLightOneAndTwoSided)
{
    OmniLight light;
    lights.AddOmni(&light);
    light.shadeDirection.Set(0, 0, 1);
    face.cameraNormal.Set(0, 0, -1);
    face.baseR = 127;
    face.baseG = 10;
    face.baseB = 0;

    // The light and the normal give a dot product of -1, which adds nothing for facing sign 1.
    // Sign -1 turns it into 1, and the light's default colour multiplies by 4: 127 gives 508 and
    // 10 gives 40.
    EXPECT_EQ(FaceLitColour(&face, &lights, 1), 0u);
    EXPECT_EQ(face.litR, 0);

    unsigned twoSided = FaceLitColour(&face, &lights, -1);
    EXPECT_EQ(face.litR, 255);  // 508 clamped
    EXPECT_EQ(face.litG, 40);
    EXPECT_EQ(face.litB, 0);
    EXPECT_EQ(twoSided, (255u << 16) + (40u << 8));

    UseColourFormat565();
    FaceLitColour(&face, &lights, -1);
    EXPECT_EQ(face.litR, 31);
    EXPECT_EQ(face.litG, 31);
}

TEST_F(Shading, OmniLightsAddUpAndTruncate)
{
    OmniLight first, second;
    first.shadeDirection.Set(0, 0, 1);
    second.shadeDirection.Set(0, 0.6, 0.8);
    second.SetColour(0.5, 1, 0);
    lights.AddOmni(&first);
    lights.AddOmni(&second);
    face.cameraNormal.Set(0, 0, 1);
    face.baseR = 10;
    face.baseG = 10;
    face.baseB = 10;
    FaceLitColour(&face, &lights, 1);
    // The first light adds 10 * 4 = 40 to each channel. The second meets the normal at 0.8 and
    // adds 4 to red, 8 to green and nothing to blue, so the face ends at 44, 48 and 40.
    EXPECT_EQ(face.litR, 40 + TruncToInt(10 * 0.5 * 0.8));
    EXPECT_EQ(face.litG, 40 + TruncToInt(10 * 1.0 * 0.8));
    EXPECT_EQ(face.litB, 40);
}

TEST_F(Shading, HaloUsesTheAverageCornerDistance)
{
    Halo halo;
    halo.SetColour(1, 1, 1);
    lights.AddHalo(&halo);
    face.cameraNormal.Set(0, 0, 1);
    face.baseR = face.baseG = face.baseB = 150;

    // The average is used as a whole number: 61 / 3 counts as 20 and 46 / 3 as 15.
    struct Case {
        double distances[3];
        int expected;
    } cases[] = {
        {{9, 10, 11.9}, 150},                                // average 10: full
        {{10, 20, 31}, TruncToInt(150 * halo.Intensity(20))},  // average 20: two thirds
        {{31, 31, 31}, 0},
        {{0, 0, 46}, 150},                                   // (0 + 0 + 46) / 3 = 15, still inside
    };
    for (const Case& c : cases) {
        // Each corner lies on an axis of its own, so its distance from the halo at the origin is
        // simply its coordinate.
        const double positions[3][3] = {
            {c.distances[0], 0, 0}, {0, c.distances[1], 0}, {0, 0, c.distances[2]}};
        PlaceCorners(positions);
        FaceLitColour(&face, &lights, 1);
        EXPECT_EQ(face.litR, c.expected) << c.distances[0] << " " << c.distances[1] << " " << c.distances[2];
    }
    EXPECT_EQ(TruncToInt(150 * halo.Intensity(20)), 100);
}

TEST_F(Shading, VertexLightingStoresThePackedColour)
{
    OmniLight light;
    Halo halo;
    lights.AddOmni(&light);
    lights.AddHalo(&halo);
    light.shadeDirection.Set(0, 0, 1);
    halo.cx = 0;
    halo.cy = 0;
    halo.cz = 100;
    halo.SetColour(0.5, 0, 0);
    a.cameraNormal.Set(0, 0, 0.5);
    a.baseR = 20;
    a.baseG = 30;
    a.baseB = 40;
    a.cz = 110.9;  // distance 10: full halo
    VertexLitColour(&a, &lights, 1);
    // The omni light gives 20 * 4 * 0.5 = 40, the 0.5 coming from the normal. The halo adds 20 *
    // 0.5 = 10 from its red alone; it does not look at the normal, or it would add 5.
    EXPECT_EQ(a.litR, 40 + 10);
    EXPECT_EQ(a.litG, 60);
    EXPECT_EQ(a.litB, 80);
    EXPECT_EQ(a.litColour, (50u << 16) + (60u << 8) + 80u);
}

TEST_F(Shading, ManyBrightLightsDoNotOverflow)
{
    // One light alone asks for 1e6 * 1e9 = 1e15, far above what an int holds, and 32 of them add
    // up. The sum has to be limited without an int overflow on the way.
    OmniLight lightsOn[32];
    for (OmniLight& light : lightsOn) {
        light.shadeDirection.Set(0, 0, 1);
        light.SetColour(1e9, 1e9, 1e9);
        lights.AddOmni(&light);
    }
    face.cameraNormal.Set(0, 0, 1);
    face.baseR = 1000000;
    FaceLitColour(&face, &lights, 1);
    EXPECT_EQ(face.litR, 255);
}

// The pipeline lights vertices of smooth meshes, and of flat meshes drawn as points.
class PipelineLighting : public testing::Test, protected PipelineScene {};

TEST_F(PipelineLighting, WhichMeshesGetVertexLight)
{
    OmniLight light;
    light.SetDirection(0, 0, -1);
    world.AddOmni(&light);
    // Vertex normals reach camera space only with smooth lighting: a flat mesh
    // drawn as points is lit with whatever cameraNormal its vertices hold.
    struct Case {
        unsigned flags;
        bool lit;
        // Read where lit is true. The smooth mesh faces the light and saturates to white; the flat
        // one keeps its default vertex normal (0, 0, 1), which points away from the light, and
        // comes out black.
        unsigned colour;
    } cases[] = {
        {MESH_SMOOTH_LIGHTING | MESH_TEXTURED, true, 0xFFFFFF},
        {MESH_POINTS | MESH_FLAT_LIGHTING, true, 0},
        {MESH_FLAT_LIGHTING | MESH_SOLID, false, 0},
        {MESH_POINTS, false, 0},
    };
    // Differs from both lit results, 0 and 0xFFFFFF, so a vertex that was not lit can be told from
    // one lit black.
    const unsigned untouched = 0x123;
    for (const Case& c : cases) {
        Mesh m;
        BuildStrip(m, 2);
        m.SetFlags(c.flags);
        for (int i = 0; i < m.GetVertexCount(); ++i)
            m.GetVertex(i)->litColour = untouched;
        world.AddMesh(&m);
        world.Render();
        world.RemoveMesh(&m);
        ASSERT_EQ(m.GetFace(0)->normal.z, -1.0);
        const Vertex& v = *m.GetVertex(0);
        EXPECT_EQ(v.litColour, c.lit ? c.colour : untouched) << std::hex << c.flags;
        // Omni directions are copied for the shading functions every frame.
        EXPECT_EQ(light.shadeDirection.z, -1.0);
    }
}

TEST_F(PipelineLighting, HalosArePlacedInCameraSpaceForEachMesh)
{
    Halo halo;
    halo.SetPosition(10, 20, 30);
    world.AddHalo(&halo);
    Mesh fixed("fixed");
    BuildStrip(fixed, 2);
    fixed.cameraRelative = 0;
    fixed.position[2] = 100;
    world.AddMesh(&fixed);
    world.Render();
    // Even for a mesh fixed to the viewer the halo is taken relative to the camera.
    EXPECT_EQ(halo.cx, TruncToInt(10 - 0.05));
    EXPECT_EQ(halo.cy, 20);
    // 30 - (-600) = 630, the camera standing at z = -600.
    EXPECT_EQ(halo.cz, 630);
}
