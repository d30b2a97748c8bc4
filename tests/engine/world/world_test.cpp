/*
 * Checks the World's lists of meshes, groups, additive meshes and lights, and the way it passes
 * work to its renderer. Adding a mesh prepares its box and normals and raises the totals; removing
 * one releases its textures but leaves the totals alone. The lists hold addresses and the World
 * does not own what it is given. The renderer binding is shared by all worlds, and Render needs
 * both a renderer and a camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/World.h"
#include "support/ColourFormat.h"
#include "support/RecordingRenderer.h"
#include "tools/ErrorBox.h"

namespace {

// A mesh of n vertices on a line bent into triangles, with faceCount faces.
void Fill(Mesh& m, int vertexCount, int faceCount)
{
    // The points (i, i * i) lie on a parabola, so no three are in line and no face is rejected for
    // a zero normal.
    for (int i = 0; i < vertexCount; ++i)
        m.AddVertex(i, i * i, 0);
    // The remainder keeps the highest corner within the mesh: with 12 vertices the first corner
    // runs from 0 to 9 and starts over at the eleventh face. Any faces at all need at least 3
    // vertices, or the remainder divides by zero.
    for (int f = 0; f < faceCount; ++f)
        ASSERT_GE(m.AddFace(f % (vertexCount - 2), f % (vertexCount - 2) + 1, f % (vertexCount - 2) + 2,
                            nullptr, nullptr),
                  0);
}

} // namespace

class WorldTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseColourFormat888();
        // The flag is static and outlives each World. Left set, it would make SetRenderer ignore
        // the renderer of the next test.
        World::rendererBound = 0;
    }
};

TEST_F(WorldTest, StartsEmpty)
{
    World world;
    EXPECT_EQ(world.GetMeshCount(), 0);
    EXPECT_EQ(world.groupCount, 0);
    EXPECT_EQ(world.additiveCount, 0);
    EXPECT_EQ(world.camera, nullptr);
    EXPECT_EQ(world.renderer, nullptr);
    EXPECT_EQ(world.consoleShown, 0);
    EXPECT_EQ(world.GetMesh(0), nullptr);
}

TEST_F(WorldTest, AddMeshComputesBoxAndNormalsAndTotalsStayOnRemoval)
{
    World world;
    RecordingRenderer renderer;
    world.SetRenderer(&renderer);
    Mesh m("twelve");
    Fill(m, 12, 20);
    world.AddMesh(&m);
    EXPECT_EQ(world.totalPoints, 12);
    EXPECT_EQ(world.totalFaces, 20);
    // box[6] is the corner of the maximums, here the last vertex, (11, 121).
    EXPECT_EQ(m.box[6].x, 11.0);
    EXPECT_EQ(m.box[6].y, 121.0);
    // The mesh is flat, so averaging the face normals gives the same normal back.
    EXPECT_DOUBLE_EQ(m.GetVertex(0)->normal.z, m.GetFace(0)->normal.z);

    world.RemoveMesh(&m);
    EXPECT_EQ(world.GetMeshCount(), 0);
    EXPECT_EQ(world.totalPoints, 12);
    EXPECT_EQ(world.totalFaces, 20);
    // No mapping: no renderer call at all.
    EXPECT_TRUE(renderer.CallsOf("ReleaseTextures").empty());
}

TEST_F(WorldTest, RemovalReleasesEachTextureOnceUnlessRefused)
{
    struct Case {
        const char* what;
        int refuse;  // the texture the renderer refuses to release, or -1
        // One entry per call to ReleaseTextures, in order.
        std::vector<int> expected;
    } cases[] = {
        {"all released", -1, {3, 5}},
        {"3 refused", 3, {3, 3, 5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case makes its own World and renderer, so the shared flag has to be reset here as
        // well as in SetUp.
        World::rendererBound = 0;
        World world;
        RecordingRenderer renderer;
        world.SetRenderer(&renderer);
        // An answer of 0 means that the texture was not released.
        renderer.releaseAnswer = [&](int t) { return t == c.refuse ? 0 : 1; };
        Mesh m;
        Fill(m, 6, 4);
        const int textures[] = {3, 3, 5, 3};
        for (int f = 0; f < 4; ++f)
            m.SetFaceTexture(f, textures[f]);
        // Without hasMapping the removal would make no release calls.
        m.hasMapping = 1;
        world.AddMesh(&m);
        world.RemoveMeshAt(0);
        std::vector<int> released;
        for (const auto& call : renderer.CallsOf("ReleaseTextures"))
            released.push_back(call.count);
        // The faces are walked in order with textures 3, 3, 5, 3. A released texture is remembered
        // and skipped afterwards, giving 3, 5. A refused one is not remembered, so every face that
        // uses 3 asks again, giving 3, 3, 5, 3.
        EXPECT_EQ(released, c.expected);
    }
}

TEST_F(WorldTest, RemovalKeepsAnyNumberOfReleasedTextures)
{
    World world;
    RecordingRenderer renderer;
    world.SetRenderer(&renderer);
    Mesh m;
    // 302 vertices give 300 different starting corners, so 600 faces can be added. Each of the 300
    // textures is used twice, 300 faces apart, so every one must still be remembered when its
    // second face comes.
    Fill(m, 302, 600);
    for (int f = 0; f < 600; ++f)
        m.SetFaceTexture(f, f % 300);
    m.hasMapping = 1;
    world.AddMesh(&m);
    world.RemoveMeshAt(0);
    EXPECT_EQ(renderer.CallsOf("ReleaseTextures").size(), 300u);
}

TEST_F(WorldTest, RemoveShiftsLaterMeshesAndIgnoresBadIndices)
{
    World world;
    Mesh a("a"), b("b"), c("c");
    world.AddMesh(&a);
    world.AddMesh(&b);
    world.AddMesh(&c);
    world.RemoveMeshAt(7);
    world.RemoveMeshAt(-1);
    EXPECT_EQ(world.GetMeshCount(), 3);
    world.RemoveMeshAt(1);
    EXPECT_EQ(world.GetMesh(0), &a);
    EXPECT_EQ(world.GetMesh(1), &c);
    EXPECT_EQ(world.GetMesh(2), nullptr);
    EXPECT_EQ(world.GetMesh(-1), nullptr);
}

TEST_F(WorldTest, RemoveMeshSkipsTheEntryThatSlidesIntoPlace)
{
    World world;
    Mesh a("a"), b("b");
    world.AddMesh(&a);
    world.AddMesh(&a);
    world.AddMesh(&b);
    world.AddMesh(&a);
    // The list is a, a, b, a. Removing entry 0 moves the second a into its place, and the walk
    // goes on to entry 1, so that a stays. The last a is reached and removed, leaving a, b.
    world.RemoveMesh(&a);
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_EQ(world.GetMesh(0), &a);
    EXPECT_EQ(world.GetMesh(1), &b);
}

TEST_F(WorldTest, ClearEmptiesTheListsButNotTheTotals)
{
    World world;
    // The meshes are local objects declared after the World, so they are destroyed before it. Its
    // destructor must not touch them.
    Mesh a("a"), b("b");
    Fill(a, 3, 1);
    MeshGroup group;
    world.AddMesh(&a);
    world.AddMesh(&b);
    world.AddAdditive(&b);
    world.AddGroup(&group);
    world.Clear();
    EXPECT_EQ(world.GetMeshCount(), 0);
    EXPECT_EQ(world.groupCount, 0);
    EXPECT_EQ(world.additiveCount, 0);
    EXPECT_EQ(world.totalPoints, 3);
    // Off the additive list, so no longer marked: added again, it is drawn
    // with the others, not left out of both passes.
    EXPECT_EQ(b.additive, 0);
}

TEST_F(WorldTest, FindByNameIsExactAndFirst)
{
    World world;
    Mesh first("Rock"), second("Rock"), other("rock");
    world.AddMesh(&other);
    world.AddMesh(&first);
    world.AddMesh(&second);
    EXPECT_EQ(world.FindMeshByName("Rock"), &first);
    EXPECT_EQ(world.FindMeshByName("rock"), &other);
    // The whole name has to match, with case; a part of it finds nothing, and neither does a null
    // name.
    EXPECT_EQ(world.FindMeshByName("Roc"), nullptr);
    EXPECT_EQ(world.FindMeshByName(nullptr), nullptr);
}

TEST_F(WorldTest, SetAllFlagsReachesEveryMesh)
{
    World world;
    Mesh a, b;
    world.AddMesh(&a);
    world.AddMesh(&b);
    world.SetAllFlags(0x101000);
    EXPECT_EQ(a.flags, 0x101000u);
    EXPECT_EQ(b.flags, 0x101000u);
}

TEST_F(WorldTest, AdditiveListIsUniqueAndClearsTheMark)
{
    World world;
    Mesh a, b, c;
    world.AddAdditive(&a);
    world.AddAdditive(&a);
    world.AddAdditive(&b);
    world.AddAdditive(&c);
    EXPECT_EQ(world.additiveCount, 3);
    EXPECT_EQ(a.additive, 1);
    world.RemoveAdditive(&a);
    EXPECT_EQ(world.additiveCount, 2);
    EXPECT_EQ(world.additive[0], &b);
    EXPECT_EQ(world.additive[1], &c);
    EXPECT_EQ(a.additive, 0);
    Mesh stranger;
    stranger.additive = 1;
    world.RemoveAdditive(&stranger);
    // The mark is cleared even on a mesh that is not in the list.
    EXPECT_EQ(stranger.additive, 0);
    EXPECT_EQ(world.additiveCount, 2);
}

TEST_F(WorldTest, CapacitiesRefuseSilently)
{
    World world;
    std::vector<Mesh*> meshes;
    for (int i = 0; i < 60; ++i)
        meshes.push_back(new Mesh());
    // This mesh lies past the capacity. It has a face, so the total would show it if a refused
    // mesh were counted.
    Fill(*meshes[55], 3, 1);
    for (Mesh* m : meshes)
        world.AddMesh(m);
    EXPECT_EQ(world.GetMeshCount(), WORLD_MAX_MESHES);
    EXPECT_EQ(world.totalFaces, 0);  // the refused mesh counts for nothing
    for (Mesh* m : meshes)
        world.AddAdditive(m);
    EXPECT_EQ(world.additiveCount, WORLD_MAX_ADDITIVE);
    // A mesh refused by the additive list must stay unmarked, or it would be taken for one that is
    // on it.
    EXPECT_EQ(meshes[25]->additive, 0);

    std::vector<MeshGroup*> groups;
    for (int i = 0; i < 55; ++i) {
        groups.push_back(new MeshGroup());
        world.AddGroup(groups.back());
    }
    EXPECT_EQ(world.groupCount, WORLD_MAX_GROUPS);

    MeshGroup big;
    for (int i = 0; i < 510; ++i)
        EXPECT_EQ(big.AddMember(meshes[i % 60]), &big);
    EXPECT_EQ(big.memberCount, GROUP_MAX_MEMBERS);

    // The World still holds these addresses, but it neither frees nor reads them when it is
    // destroyed.
    for (MeshGroup* g : groups)
        delete g;
    for (Mesh* m : meshes)
        delete m;
}

TEST_F(WorldTest, GroupsCopyTheirPlacement)
{
    World world;
    Mesh a, b;
    MeshGroup group;
    group.AddMember(&a)->AddMember(&b);
    group.position[1] = 7;
    group.angles[2] = 0.5;
    world.AddGroup(&group);
    // UpdateGroups writes the group's position and angles into each member, replacing the member's
    // own.
    world.UpdateGroups();
    EXPECT_EQ(a.position[1], 7.0);
    EXPECT_EQ(b.angles[2], 0.5);
}

TEST_F(WorldTest, OnlyTheFirstRendererIsBoundAndInitialised)
{
    World first, second;
    RecordingRenderer one, two;
    first.SetRenderer(&one);
    first.SetRenderer(&one);
    first.SetRenderer(&two);
    // The binding counts for all worlds, not per World, so the second one gets no renderer even
    // though it never had one.
    second.SetRenderer(&two);
    EXPECT_EQ(first.renderer, &one);
    EXPECT_EQ(second.renderer, nullptr);
    EXPECT_EQ(one.CallsOf("Init").size(), 1u);
    EXPECT_TRUE(two.calls.empty());
}

TEST_F(WorldTest, ForwardingOperationsReachTheRenderer)
{
    World world;
    RecordingRenderer renderer;
    world.SetRenderer(&renderer);
    EXPECT_EQ(world.LoadTexture("sky"), 0);
    EXPECT_EQ(world.LoadTexture("ground"), 1);
    // A repeated name gives the number it had before.
    EXPECT_EQ(world.LoadTexture("sky"), 0);
    world.SetColorKey(-1);
    world.SetFarZ(9000);
    world.SetBackground(nullptr);
    // The recorder keeps the argument of the call in count.
    EXPECT_EQ(renderer.CallsOf("SetColorKey")[0].count, -1);
    EXPECT_EQ(renderer.farZ, 9000);
    EXPECT_EQ(renderer.CallsOf("SetBackground").size(), 1u);
}

TEST_F(WorldTest, LightsGoToTheSet)
{
    World world;
    OmniLight omni;
    Halo halo;
    world.AddOmni(&omni);
    world.AddHalo(&halo);
    EXPECT_EQ(world.lights.omniCount, 1);
    EXPECT_EQ(world.lights.haloCount, 1);
    world.RemoveOmni(&omni);
    world.RemoveHalo(&halo);
    EXPECT_EQ(world.lights.omniCount, 0);
    EXPECT_EQ(world.lights.haloCount, 0);
}

TEST_F(WorldTest, ConsoleFlag)
{
    World world;
    world.OpenConsole();
    EXPECT_EQ(world.consoleShown, 1);
    world.CloseConsole();
    EXPECT_EQ(world.consoleShown, 0);
}

TEST_F(WorldTest, StatusTextAndItsRate)
{
    World world;
    Mesh m;
    Fill(m, 4, 2);
    world.AddMesh(&m);
    OmniLight omni;
    world.AddOmni(&omni);
    world.frames = 100;
    world.startTime = 1000;
    char text[256];
    // From 1000 to 5000 is 4000 milliseconds, so 100 frames in 4 seconds give 25.
    world.FormatStatus(text, sizeof text, 5000);
    EXPECT_STREQ(text, "Points:4\nFaces:2\nOmni:1\nHalo:0\n\nFrames:100\nFPS:25.000000\n");
    // Only 999 milliseconds have passed. Less than a second gives a rate of 0, not a division by
    // zero.
    world.FormatStatus(text, sizeof text, 1999);
    EXPECT_STREQ(text, "Points:4\nFaces:2\nOmni:1\nHalo:0\n\nFrames:100\nFPS:0.000000\n");
}

TEST_F(WorldTest, RenderWithoutRendererIsFatal)
{
    World world;
    Camera camera;
    // With the camera set, the renderer is the only thing that Render lacks.
    world.SetCamera(&camera);
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run. It
    // checks both the exit code and the text on the error stream.
    EXPECT_EXIT(world.Render(), testing::ExitedWithCode(200), "There is no Active Renderer");
}

TEST_F(WorldTest, RenderWithoutCameraIsFatalNotACrash)
{
    World world;
    RecordingRenderer renderer;
    world.SetRenderer(&renderer);
    EXPECT_EXIT(world.Render(), testing::ExitedWithCode(201), "Kel3D Error: There is no Active Camera");

    // A host with a handler of its own gets the error back where it called.
    int code = 0;
    // Throwing from the handler leaves Render and brings the code back to the caller, where the
    // default would end the process.
    SetFatalErrorHandler([](const char*, const char*, int error) { throw error; });
    try {
        world.Render();
    } catch (int error) {
        code = error;
    }
    // The handler is shared by the whole program, so it has to be taken out again before other
    // tests run.
    SetFatalErrorHandler({});
    EXPECT_EQ(code, 201);
}
