// Page Down and Page Up (and the arrows): the next or previous model file of
// the first model's folder in place of the world's meshes, framed anew, its
// name and place on the status line; bad files passed over with their
// message; round the folder at its ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessViewer.h"
#include "ViewerTestSupport.h"
#include "apps/kelview/FolderBrowsing.h"
#include "engine/loaders/ModelFileBuilder.h"
#include "support/SyntheticKeys.h"

namespace {

using namespace viewertest;

// The order in which the files of a folder are tried, by their names alone.
TEST(BrowseOrder, EachFileOnceFromTheNeighbourRoundTheEnds)
{
    const std::vector<std::string> files = {"m/A.3DS", "m/b.asc", "m/c.ase", "m/d.asc"};
    const struct {
        std::string from;
        int step;
        std::vector<int> order;
    } cases[] = {
        {"m/b.asc", 1, {2, 3, 0, 1}},
        {"m/b.asc", -1, {0, 3, 2, 1}},
        {"m/d.asc", 1, {0, 1, 2, 3}},   // round the end
        {"m/A.3DS", -1, {3, 2, 1, 0}},  // round the start
        {"m/bb.asc", 1, {2, 3, 0, 1}},  // no longer there: from where its name would be
        {"m/bb.asc", -1, {1, 0, 3, 2}},
        {"m/z.asc", 1, {0, 1, 2, 3}},
        {"m/0.asc", -1, {3, 2, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowseOrder(files, c.from, c.step), c.order) << c.from << " step " << c.step;
    EXPECT_EQ(BrowseOrder({"m/only.asc"}, "m/only.asc", 1), std::vector<int>{0});
    EXPECT_TRUE(BrowseOrder({}, "m/only.asc", 1).empty());
}

class Browsing : public testing::Test {
protected:
    void SetUp() override { viewer->showStatus = false; }

    // A key's stroke and the frame that takes it; what it said on standard error.
    std::string Press(SDL_Scancode key)
    {
        Stroke(key);
        testing::internal::CaptureStderr();
        viewer->Step();
        return testing::internal::GetCapturedStderr();
    }

    ScratchFolder folder{"browse"};
    std::unique_ptr<Viewer> viewer = StartViewer();
};

TEST_F(Browsing, TheKeysGoThroughTheFolderPassingOverABadFileAndRoundItsEnds)
{
    // In the order of the names' bytes: the 3DS file's upper-case name first.
    WriteText(folder / "Ship.3DS",
              File3DS(Object("Ship", TriMesh(VertexList({{0, 0, 0}, {300, 0, 0}, {0, 200, 0}, {300, 200, 0}}) +
                                            FaceList({{0, 1, 2}, {1, 3, 2}})))));
    WriteText(folder / "box.asc", BoxAsc("Box", 40, 40, 40, 1000, 0, 0));
    WriteText(folder / "broken.ase", "*3DSMAX_ASCIIEXPORT 200\n*GEOMOBJECT {\n");  // no mesh in it
    WriteText(folder / "pyramid.ASC", PyramidAsc());
    WriteText(folder / "square.Ase", SquareAse("Square", 0.5));
    WriteText(folder / "notes.txt", "not a model");
    fs::create_directory(folder / "folder.asc");
    viewer->SetAngles(0, 0);
    viewer->Load(folder / "box.asc", false);
    EXPECT_EQ(viewer->StatusLine().find(" of "), std::string::npos) << "no place before browsing";

    const std::string passedOver = "kelview: No mesh in file : " + folder / "broken.ase" + "\n";
    const struct {
        SDL_Scancode key;
        std::string file, mesh, place, message;
    } steps[] = {
        {SDL_SCANCODE_PAGEDOWN, "pyramid.ASC", "Pyramid", "(4 of 5)", passedOver},
        {SDL_SCANCODE_RIGHT, "square.Ase", "Square", "(5 of 5)", ""},
        {SDL_SCANCODE_PAGEDOWN, "Ship.3DS", "Ship", "(1 of 5)", ""},  // round the end
        {SDL_SCANCODE_PAGEUP, "square.Ase", "Square", "(5 of 5)", ""},  // and back
        {SDL_SCANCODE_LEFT, "pyramid.ASC", "Pyramid", "(4 of 5)", ""},
        {SDL_SCANCODE_LEFT, "box.asc", "Box", "(2 of 5)", passedOver},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.file);
        EXPECT_EQ(Press(step.key), step.message);
        ASSERT_EQ(viewer->world.GetMeshCount(), 1) << "the file's meshes in place of the others";
        EXPECT_STREQ(viewer->world.GetMesh(0)->GetName(), step.mesh.c_str());
        EXPECT_EQ(viewer->files, std::vector<std::string>{folder / step.file});
        const std::string status = viewer->StatusLine();
        EXPECT_NE(status.find(step.file + " " + step.place), std::string::npos) << status;
        // Framed anew, whatever its size and place: the box stands far off
        // the origin, the square is half a unit wide (drawn larger).
        viewer->DrawFrame();
        const Drawn drawn = DrawnPart(LastFrame());
        EXPECT_GT(drawn.pixels, 5000);
        ExpectInsideAboutTheMiddle(drawn, 640, 480, 72);
    }
}

// However many bad files, a press reads each file of the folder once at
// most: when no other is good, the model shown comes back; when that too has
// gone bad, the world is empty and the keys still answer.
TEST_F(Browsing, EveryOtherFileBadBringsTheModelBackAndNothingLoopsForever)
{
    WriteText(folder / "a.asc", "");
    WriteText(folder / "b.3ds", File3DS("", 2));  // a version the reader refuses
    WriteText(folder / "c.asc", PyramidAsc());
    WriteText(folder / "d.ASE", "");
    viewer->Load(folder / "c.asc", false);

    const std::string a = "kelview: No mesh in file : " + folder / "a.asc" + "\n";
    const std::string b = "kelview: 3DS Format version not supported : " + folder / "b.3ds" + "\n";
    const std::string d = "kelview: No mesh in file : " + folder / "d.ASE" + "\n";
    EXPECT_EQ(Press(SDL_SCANCODE_PAGEDOWN), d + a + b);
    ASSERT_EQ(viewer->world.GetMeshCount(), 1);
    EXPECT_NE(viewer->StatusLine().find("c.asc (3 of 4)"), std::string::npos) << viewer->StatusLine();
    EXPECT_EQ(Press(SDL_SCANCODE_PAGEUP), b + a + d);
    EXPECT_EQ(viewer->world.GetMeshCount(), 1);

    WriteText(folder / "c.asc", "");
    const std::string c = "kelview: No mesh in file : " + folder / "c.asc" + "\n";
    EXPECT_EQ(Press(SDL_SCANCODE_PAGEDOWN), d + a + b + c);
    EXPECT_EQ(viewer->world.GetMeshCount(), 0);
    EXPECT_TRUE(viewer->files.empty());
    EXPECT_NE(viewer->StatusLine().find("no file"), std::string::npos) << viewer->StatusLine();

    // A good file saved into the folder is met at the next press.
    WriteText(folder / "e.asc", BoxAsc("Box", 50, 50, 50));
    EXPECT_EQ(Press(SDL_SCANCODE_PAGEDOWN), d);
    ASSERT_EQ(viewer->world.GetMeshCount(), 1);
    EXPECT_NE(viewer->StatusLine().find("e.asc (5 of 5)"), std::string::npos) << viewer->StatusLine();
}

// A first file that could not be read is still where browsing starts; a
// viewer started without a file has no folder to go through.
TEST_F(Browsing, TheFirstFileNamedIsWhereBrowsingStartsReadOrNot)
{
    EXPECT_EQ(Press(SDL_SCANCODE_PAGEDOWN), "") << "no file, no folder: nothing happens";
    WriteText(folder / "a.asc", PyramidAsc());
    WriteText(folder / "b.asc", "");
    testing::internal::CaptureStderr();
    viewer->Load(folder / "b.asc", false);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(viewer->world.GetMeshCount(), 0);
    EXPECT_EQ(Press(SDL_SCANCODE_RIGHT), "");
    ASSERT_EQ(viewer->world.GetMeshCount(), 1);
    EXPECT_EQ(viewer->files, std::vector<std::string>{folder / "a.asc"});
}

}  // namespace
