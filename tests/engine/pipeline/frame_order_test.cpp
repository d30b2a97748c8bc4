/*
 * Renders small worlds through a recording renderer and compares the calls it receives, which
 * fixes the order of a frame: begin, then for each mesh the bounds queries and its primitives,
 * then the additive phase, then end. The fixture inherits PipelineScene, so each test starts with
 * a fresh world, camera and renderer. Meshes are locals registered by pointer; tests that render a
 * new mesh per case take it out of the world before it goes out of scope.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "PipelineScene.h"

using Ops = std::vector<std::string>;

namespace {

// The queries one view test makes, in its order. A mesh that reaches the view test adds this run
// once, so the number of runs in an expected list tells how many meshes were tested, drawn or not.
const Ops kBounds = {"GetMinX", "GetMaxX", "GetMinY", "GetMaxY", "GetNearZ", "GetFarZ"};

// Appends the parts in order. An empty part adds nothing, which FlagsChooseThePrimitives uses for
// flags that draw nothing.
Ops Join(std::initializer_list<Ops> parts)
{
    Ops all;
    for (const Ops& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

class FrameOrder : public testing::Test, protected PipelineScene {};

TEST_F(FrameOrder, MainListThenAdditivePhaseThenEnd)
{
    Mesh boxed("boxed"), additive("additive"), disabled("disabled"), last("last");
    for (Mesh* m : {&boxed, &additive, &disabled, &last}) {
        BuildStrip(*m, 4);
        world.AddMesh(m);
    }
    boxed.SetFlags(MESH_POINTS | MESH_WIREFRAME | MESH_SOLID);
    boxed.showBox = 1;
    additive.SetFlags(MESH_SOLID);
    disabled.SetFlags(MESH_SOLID);
    disabled.enabled = 0;
    last.SetFlags(MESH_TEXTURED);
    last.hasMapping = 1;
    // The mesh is now in both lists: the main list transforms and view-tests it, the additive list
    // submits it later.
    world.AddAdditive(&additive);

    EXPECT_EQ(world.Render(), 1);

    // One line for each of the box's 12 edges, sent before the primitives of the same mesh. Of the
    // three bounds runs, the second belongs to the additive mesh, which draws nothing yet; the
    // disabled mesh leaves no trace.
    Ops lines(12, "DrawLine");
    Ops expected = Join({{"BeginFrame"},
                         kBounds, lines, {"DrawPoints", "DrawWireframe", "DrawSolid"},
                         kBounds,
                         kBounds, {"DrawTextured"},
                         {"BeginAdditive", "DrawSolid", "EndAdditive", "EndFrame"}});
    EXPECT_EQ(renderer.Ops(), expected);

    // The additive mesh was prepared in the main pass and is submitted with its own lists.
    auto solids = renderer.CallsOf("DrawSolid");
    ASSERT_EQ(solids.size(), 2u);
    EXPECT_EQ(solids[0].list, boxed.faces);
    EXPECT_EQ(solids[1].list, additive.faces);
    EXPECT_EQ(solids[1].other, &world.lights);
    EXPECT_EQ(solids[1].flags, MESH_SOLID);
    EXPECT_EQ(solids[1].oneSided, 1);
    EXPECT_NE(additive.GetVertex(0)->cz, 0.0);

    // Box edges in their fixed order, white.
    auto drawn = renderer.CallsOf("DrawLine");
    // The first four edges run round corners 0 to 3, the next four round corners 4 to 7, and the
    // last four join corner i to corner i + 4.
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(drawn[i].list, &boxed.box[edges[i][0]]) << i;
        EXPECT_EQ(drawn[i].other, &boxed.box[edges[i][1]]) << i;
        EXPECT_EQ(drawn[i].flags, 0xFFFFFFu);
    }
}

TEST_F(FrameOrder, AdditiveMeshOutOfViewIsNotDrawnFromItsLastProjection)
{
    Mesh clouds("clouds");
    BuildStrip(clouds, 4);
    clouds.SetFlags(MESH_SOLID);
    world.AddMesh(&clouds);
    world.AddAdditive(&clouds);
    world.Render();
    // One draw although the mesh is in two lists: the main pass leaves it to the additive phase.
    EXPECT_EQ(renderer.CallsOf("DrawSolid").size(), 1u);

    // Behind the viewer now: the frame still opens the additive phase, but the
    // mesh, whose vertices hold last frame's screen positions, is left out.
    renderer.calls.clear();
    // The default camera stands at z = -600, so this puts the mesh at a depth of about -4400.
    clouds.position[2] = -5000;
    world.Render();
    EXPECT_EQ(clouds.inView, 0);
    EXPECT_TRUE(renderer.CallsOf("DrawSolid").empty());
    EXPECT_EQ(renderer.DrawOps(), (Ops{"BeginFrame", "BeginAdditive", "EndAdditive", "EndFrame"}));
}

TEST_F(FrameOrder, ConsoleFlagAloneOpensNoAdditivePhase)
{
    Mesh m;
    BuildStrip(m, 2);
    world.AddMesh(&m);
    world.OpenConsole();
    world.Render();
    // With its default flags the mesh draws points. The additive pair is missing because nothing
    // was given to AddAdditive, open console or not.
    EXPECT_EQ(renderer.DrawOps(), (Ops{"BeginFrame", "DrawPoints", "EndFrame"}));
}

TEST_F(FrameOrder, EmptyWorldStillFramesAndGroupsComeFirst)
{
    Mesh m;
    BuildStrip(m, 2);
    MeshGroup group;
    group.AddMember(&m);
    group.position[2] = 5000;  // beyond the far bound
    world.AddGroup(&group);
    world.AddMesh(&m);
    world.Render();
    // The group hands its position to its member before the mesh list is walked. In the other
    // order m would still stand at z = 0 in this frame and its points would be drawn.
    EXPECT_EQ(m.position[2], 5000.0);
    EXPECT_EQ(m.inView, 0);
    EXPECT_EQ(renderer.DrawOps(), (Ops{"BeginFrame", "EndFrame"}));
}

TEST_F(FrameOrder, MeshBehindTheViewerIsOutOfView)
{
    Mesh m("behind", 0, 0, -1000);
    BuildStrip(m, 2);
    m.SetFlags(MESH_SOLID);
    world.AddMesh(&m);
    world.Render();
    EXPECT_EQ(m.inView, 0);
    EXPECT_EQ(renderer.Ops(), Join({{"BeginFrame"}, kBounds, {"EndFrame"}}));
    // Depth is -1000 + 600 = -400. The corners hold camera-space values even for a rejected mesh,
    // since the box is transformed before the view test reads it.
    for (const Vertex& corner : m.box)
        EXPECT_LT(corner.cz, 0.0);
}

TEST_F(FrameOrder, OffScreenMeshesAreOutOfView)
{
    struct Case {
        const char* what;
        int x, y, z;
        bool in;
    } cases[] = {
        {"ahead", 0, 0, 0, true},
        {"far right", 5000, 0, 0, false},
        {"far left", -5000, 0, 0, false},
        {"far below", 0, 5000, 0, false},
        {"far above", 0, -5000, 0, false},
        {"past far bound", 0, 0, 4000, false},
        {"straddling the viewer", 0, 0, -600, true},
    };
    // No frame is rendered here, so the test itself takes the steps that come before IsInView:
    // camera, box, then the mesh's view.
    camera.Update(0, 0, 0);
    for (const Case& c : cases) {
        Mesh m("m", c.x, c.y, c.z);
        BuildStrip(m, 2);
        m.AddVertex(0, 0, -20);  // some depth, so the box straddles the viewer in the last case
        m.ComputeBoundingBox();
        m.PrepareView(&camera);
        EXPECT_EQ(m.IsInView(&renderer), c.in) << c.what;
    }
}

// A program may put a mesh at an infinite or undefined place: it is in no
// view and nothing of it reaches the renderer (nor turns into screen integers).
TEST_F(FrameOrder, MeshesAtNoFinitePlaceAreOutOfView)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int axis = 0; axis < 3; ++axis)
        for (double value : {inf, -inf, nan}) {
            Mesh m("nowhere");
            BuildStrip(m, 2);
            m.SetFlags(MESH_SOLID);
            m.position[axis] = value;
            world.AddMesh(&m);
            renderer.calls.clear();
            world.Render();
            world.RemoveMesh(&m);
            EXPECT_EQ(m.inView, 0) << "axis " << axis << " at " << value;
            // A single bounds run and no draw: the mesh was tested and rejected, not skipped as a
            // disabled one would be.
            EXPECT_EQ(renderer.Ops(), Join({{"BeginFrame"}, kBounds, {"EndFrame"}})) << "axis " << axis;
        }
}

TEST_F(FrameOrder, FaceLimitAndPointCount)
{
    // A limit above the face count is cut to it (20 gives 10), -1 means no limit, and 0 still
    // makes the calls but with a count of 0. Points ignore the limit: 10 faces make a strip of 12
    // vertices.
    struct Case {
        int limit;
        int expected;
    } cases[] = {{5, 5}, {20, 10}, {-1, 10}, {0, 0}, {10, 10}};
    for (const Case& c : cases) {
        renderer.calls.clear();
        Mesh m;
        BuildStrip(m, 10);
        ASSERT_EQ(m.GetFaceCount(), 10);
        m.SetFlags(MESH_POINTS | MESH_WIREFRAME | MESH_SOLID);
        m.faceLimit = c.limit;
        world.AddMesh(&m);
        world.Render();
        world.RemoveMesh(&m);
        EXPECT_EQ(renderer.CallsOf("DrawPoints")[0].count, 12) << c.limit;
        EXPECT_EQ(renderer.CallsOf("DrawWireframe")[0].count, c.expected) << c.limit;
        EXPECT_EQ(renderer.CallsOf("DrawSolid")[0].count, c.expected) << c.limit;
    }
}

TEST_F(FrameOrder, FlagsChooseThePrimitives)
{
    // Solid wins when both solid and textured are set, textured needs hasMapping as well, and
    // lighting or culling bits alone draw nothing.
    struct Case {
        unsigned flags;
        int hasMapping;
        Ops expected;
    } cases[] = {
        {MESH_SOLID | MESH_TEXTURED, 1, {"DrawSolid"}},
        {MESH_TEXTURED, 0, {}},
        {MESH_TEXTURED, 1, {"DrawTextured"}},
        {0x1101000, 1, {"DrawTextured"}},
        {MESH_WIREFRAME, 1, {"DrawWireframe"}},
        {MESH_FLAT_LIGHTING | MESH_BACKFACE_CULL, 1, {}},
    };
    for (const Case& c : cases) {
        renderer.calls.clear();
        Mesh m;
        BuildStrip(m, 2);
        m.SetFlags(c.flags);
        m.hasMapping = c.hasMapping;
        world.AddMesh(&m);
        world.Render();
        Ops expected = Join({{"BeginFrame"}, c.expected, {"EndFrame"}});
        EXPECT_EQ(renderer.DrawOps(), expected) << std::hex << c.flags;
        world.RemoveMesh(&m);
    }
}

TEST_F(FrameOrder, DisabledMeshMakesNoCallAtAll)
{
    Mesh m;
    BuildStrip(m, 2);
    m.enabled = 0;
    m.showBox = 1;
    world.AddMesh(&m);
    world.AddAdditive(&m);
    world.Render();
    // Even showBox brings no lines and no bounds queries. The additive phase still opens because
    // its list has an entry, though that entry is not drawn.
    EXPECT_EQ(renderer.Ops(), (Ops{"BeginFrame", "BeginAdditive", "EndAdditive", "EndFrame"}));
}
