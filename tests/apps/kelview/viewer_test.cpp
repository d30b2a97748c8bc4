// The running viewer: files dropped on its window, bad and missing files
// (it says so and goes on), the console's getfromfile, F12, and texture
// pictures that cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InProcessViewer.h"
#include "ViewerTestSupport.h"
#include "apps/kelview/TextureGuard.h"
#include "engine/loaders/ModelFileBuilder.h"
#include "support/SyntheticKeys.h"
#include "support/BmpFiles.h"

namespace {

using namespace viewertest;

// Runs a Viewer inside the test process and watches it from outside and inside: its frames, its
// standard error, and its world, console and file list. A test writes model files into its scratch
// folder, then either calls Load directly or queues a dropped file or a key stroke, which takes
// effect only at the next Step. DrawFrame makes the picture that LastFrame hands to the measuring
// helpers. Each test gets a new folder and a new viewer, so nothing loaded carries over to the
// next.
class RunningViewer : public testing::Test {
protected:
    // With the status line off, the measured frames hold the models without its text. StatusLine()
    // can still be asked for the words.
    void SetUp() override { viewer->showStatus = false; }

    // The console's last written line (the one before the prompt).
    std::string ConsoleLine(int fromLast = 1) const
    {
        // curLine is the prompt's own line, so 1 is the line just above it and 2 the one before
        // that. The index is a plain subtraction, so fromLast must not exceed curLine.
        const Console& console = viewer->world.console;
        return console.lines[console.curLine - fromLast];
    }
    unsigned ConsoleColour(int fromLast = 1) const
    {
        // Colours are kept line by line beside the text, so the same fromLast gives the colour of
        // the line that ConsoleLine returns.
        const Console& console = viewer->world.console;
        return console.lineColour[console.curLine - fromLast];
    }

    // Strokes of the keys that type `text` on a QWERTY desktop (lower-case
    // letters, digits, '.', space and Return), a few to a frame: the input
    // keeps 32 events between two reads.
    void Type(const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            // SDL numbers the letter keys in a row from A, so 'c' is SDL_SCANCODE_A + 2; the
            // digits from 1 to 9 work the same way.
            if (c >= 'a' && c <= 'z')
                Stroke(SDL_Scancode(SDL_SCANCODE_A + (c - 'a')));
            else if (c >= '1' && c <= '9')
                Stroke(SDL_Scancode(SDL_SCANCODE_1 + (c - '1')));
            else if (c == '.')
                Stroke(SDL_SCANCODE_PERIOD);
            else if (c == ' ')
                Stroke(SDL_SCANCODE_SPACE);
            else if (c == '\n')
                Stroke(SDL_SCANCODE_RETURN);
            // A frame is run after every eighth character. With a press and a release for each,
            // that is 16 events, well under the 32 that are kept.
            if (i % 8 == 7)
                viewer->Step();
        }
        // Takes in what is left over after the last full eight. "getfromfile second.asc" with its
        // Return is 23 characters: frames run after the 8th and the 16th, and this one reads the
        // last seven, Return among them.
        viewer->Step();
    }

    // Declared before the viewer and so destroyed after it: the folder outlives the viewer that
    // reads from it.
    ScratchFolder folder{"viewer"};
    std::unique_ptr<Viewer> viewer = StartViewer();
};

TEST_F(RunningViewer, DroppedFilesLoadInAnyCaseAndAreFramed)
{
    WriteText(folder / "pyramid.asc", PyramidAsc());
    WriteText(folder / "BOX.ASC", BoxAsc("Box", 40, 40, 40, 200, 0, 0));
    DropFile(folder / "pyramid.asc");
    viewer->Step();
    ASSERT_EQ(viewer->world.GetMeshCount(), 1);
    // The second drop adds to the world and does not replace the first model.
    DropFile(folder / "BOX.ASC");
    viewer->Step();
    ASSERT_EQ(viewer->world.GetMeshCount(), 2);
    EXPECT_STREQ(viewer->world.GetMesh(1)->GetName(), "Box");
    EXPECT_EQ(viewer->files, (std::vector<std::string>{folder / "pyramid.asc", folder / "BOX.ASC"}));

    viewer->DrawFrame();
    const Drawn drawn = DrawnPart(LastFrame());
    EXPECT_GT(drawn.pixels, 10000);
    // 320 is the middle of a 640-pixel frame. The box stands 200 to one side of the pyramid, so
    // the drawn part is centred only if the framing takes in both models.
    EXPECT_NEAR(drawn.MiddleX(), 320, 72);
}

TEST_F(RunningViewer, BadAndMissingFilesAreToldAboutAndTheViewerGoesOn)
{
    WriteText(folder / "model.obj", "v 0 0 0\n");
    WriteText(folder / "old.3ds", File3DS("", 2));
    WriteText(folder / "empty.asc", "");
    WriteText(folder / "pyramid.asc", PyramidAsc());
    const struct {
        std::string file, message;
    } cases[] = {
        {folder / "nothere.asc", "File not found : " + folder / "nothere.asc"},
        {folder / "model.obj", "Unsupported format : " + folder / "model.obj"},
        {folder / "old.3ds", "3DS Format version not supported : " + folder / "old.3ds"},
        {folder / "empty.asc", "No mesh in file : " + folder / "empty.asc"},
    };
    // One viewer goes through all the cases, so each failure also has to leave it fit for the next
    // file.
    for (const auto& c : cases) {
        // The capture has to start before Step, since it is Step that loads the dropped file and
        // writes the message.
        testing::internal::CaptureStderr();
        DropFile(c.file);
        viewer->Step();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "kelview: " + c.message + "\n");
        EXPECT_EQ(ConsoleLine(), c.message);
        EXPECT_EQ(ConsoleColour(), viewer->world.console.errorColour);
        EXPECT_EQ(viewer->world.GetMeshCount(), 0);
    }
    // From the command line: standard error only.
    const std::string consoleBefore = ConsoleLine();
    testing::internal::CaptureStderr();
    // The false is what keeps the message off the console; a dropped file is reported in both
    // places.
    viewer->Load(folder / "nothere.asc", false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kelview: File not found : " + folder / "nothere.asc" + "\n");
    EXPECT_EQ(ConsoleLine(), consoleBefore);

    DropFile(folder / "pyramid.asc");
    viewer->Step();
    EXPECT_EQ(viewer->world.GetMeshCount(), 1) << "still running, and loading";
    // Only the file that loaded is listed; none of the refused ones was added.
    EXPECT_TRUE(viewer->files == std::vector<std::string>{folder / "pyramid.asc"});
}

// The viewer shows what fits of a file that fills the world, and says so.
TEST_F(RunningViewer, AFileThatFillsTheWorldIsShownInPartAndToldAbout)
{
    std::string boxes;
    for (int i = 0; i < 30; ++i)
        boxes += BoxAsc("Box" + std::to_string(i), 10, 10, 10, i * 20, 0, 0);
    WriteText(folder / "boxes.asc", boxes);
    DropFile(folder / "boxes.asc");
    viewer->Step();
    ASSERT_EQ(viewer->world.GetMeshCount(), 30);
    testing::internal::CaptureStderr();
    // The second drop would bring 30 + 30 = 60 meshes where 50 fit, so 20 of its boxes are taken
    // and the other 10 left out.
    DropFile(folder / "boxes.asc");
    viewer->Step();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kelview: The world is full (50 meshes): only a part of " + folder / "boxes.asc" + " is shown\n");
    EXPECT_EQ(viewer->world.GetMeshCount(), 50);
}

// A mesh bigger than the engine's meshes hold is read whole, into further
// meshes; the status line counts the file's one mesh and says in how many
// pieces its vertices are.
TEST_F(RunningViewer, AModelBiggerThanAMeshIsShownWholeInPieces)
{
    WriteText(folder / "sheet.asc", GridAsc("Sheet", 100));  // 10 201 vertices, 20 000 faces
    viewer->SetAngles(180, 0);
    viewer->Load(folder / "sheet.asc", false);
    const int pieces = viewer->world.GetMeshCount();
    ASSERT_GE(pieces, 2);
    // The file holds one mesh, so every piece after the first is an extra one: three pieces would
    // count as two extra.
    EXPECT_EQ(viewer->extraPieces, pieces - 1);
    EXPECT_STREQ(viewer->world.GetMesh(1)->GetName(), "Sheet 2");
    // The faces must add up to the file's 20 000 exactly. The vertices are only summed for the
    // status text and not held to 10 201, as a vertex on a cut may be needed by more than one
    // piece.
    long vertices = 0, faces = 0;
    for (int i = 0; i < pieces; ++i) {
        vertices += viewer->world.GetMesh(i)->GetVertexCount();
        faces += viewer->world.GetMesh(i)->GetFaceCount();
    }
    EXPECT_EQ(faces, 20000);
    const std::string expected = "1 mesh  " + std::to_string(vertices) + " vertices in " + std::to_string(pieces) +
                                 " pieces  20000 faces  sheet.asc";
    EXPECT_NE(viewer->StatusLine().find(expected), std::string::npos) << viewer->StatusLine();

    // Whole: seen from the front the square sheet is as tall as it is wide
    // (cut at a mesh's faces, it would be half as tall).
    viewer->DrawFrame();
    const Drawn drawn = DrawnPart(LastFrame());
    EXPECT_GT(drawn.right - drawn.left, 200);
    EXPECT_NEAR(drawn.bottom - drawn.top, drawn.right - drawn.left, 8);

    // Tab shows a piece alone, by its own name.
    Stroke(SDL_SCANCODE_TAB);
    Stroke(SDL_SCANCODE_TAB);
    viewer->Step();
    EXPECT_NE(viewer->StatusLine().find("mesh 2 of " + std::to_string(pieces) + " 'Sheet 2'"), std::string::npos)
        << viewer->StatusLine();
}

TEST_F(RunningViewer, TheConsoleOnItsKeyTakesAGetFromFileAndTheNextFrameShowsBoth)
{
    WriteText(folder / "first.asc", BoxAsc("First", 60, 60, 60, -400, 0, 0));
    WriteText(folder / "second.asc", BoxAsc("Second", 60, 60, 60, 400, 0, 0));
    WriteText(folder / "empty.asc", "");
    viewer->SetAngles(0, 0);
    viewer->Load(folder / "first.asc", false);
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before the test ends.
    const fs::path previous = fs::current_path();
    fs::current_path(folder.Path());  // the console names files from the working folder

    Stroke(SDL_SCANCODE_F1);
    viewer->Step();
    ASSERT_EQ(viewer->world.consoleShown, 1);
    Type("getfromfile second.asc\n");
    // The echoed command is the second line from the end, because loading the file wrote a line
    // below it.
    EXPECT_EQ(ConsoleLine(2), ">getfromfile second.asc");
    ASSERT_EQ(viewer->world.GetMeshCount(), 2);
    // The name is kept as typed, relative to the working folder, where a dropped file keeps its
    // full path.
    EXPECT_EQ(viewer->files.back(), "second.asc");

    testing::internal::CaptureStderr();
    Type("getfromfile empty.asc\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kelview: No mesh in file : empty.asc\n");
    EXPECT_EQ(ConsoleLine(), "No mesh in file : empty.asc");
    testing::internal::CaptureStderr();
    // No model.obj was written in this test, yet the answer is not "File not found": the ending is
    // judged before the file is looked for.
    Type("getfromfile model.obj\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "kelview: Unsupported format : model.obj\n");

    // The console's key shuts it again; both boxes are in the frame.
    Stroke(SDL_SCANCODE_GRAVE);
    viewer->Step();
    EXPECT_EQ(viewer->world.consoleShown, 0);
    fs::current_path(previous);
    viewer->DrawFrame();
    EXPECT_EQ(DrawnRuns(LastFrame(), Across::Columns), 2) << "two boxes side by side";
}

TEST_F(RunningViewer, F12SavesTheFrameBesideTheModelUnderANewName)
{
    WriteText(folder / "pyramid.asc", PyramidAsc());
    viewer->Load(folder / "pyramid.asc", false);
    // The second round finds pyramid-1.png already there and must take the next number, leaving
    // the first picture alone.
    for (const char* expected : {"pyramid-1.png", "pyramid-2.png"}) {
        Stroke(SDL_SCANCODE_F12);
        testing::internal::CaptureStderr();
        viewer->Step();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "kelview: frame saved as " + folder / expected + "\n");
        platform::RgbImage saved;
        ASSERT_TRUE(platform::ReadPng(folder / expected, &saved));
        EXPECT_EQ(saved.width, 640);
        EXPECT_GT(DrawnPart(saved).pixels, 10000);
    }
}

// A square whose two faces use the texture "brick".
std::string BrickSquare3DS()
{
    // The faces share the diagonal from vertex 1 to vertex 2 and together cover the square. The
    // material group lists both by index, so each of them asks for brick.bmp.
    return File3DS(Material("brick") +
                   Object("Square", TriMesh(VertexList({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}}) +
                                            Mapping({{0, 0}, {1, 0}, {0, 1}, {1, 1}}) +
                                            FaceList({{0, 1, 2}, {1, 3, 2}}, MaterialGroup("brick", {0, 1})))));
}

TEST_F(RunningViewer, AModelWhoseTexturePictureIsMissingIsDrawnWithoutIt)
{
    WriteText(folder / "square.3ds", BrickSquare3DS());
    testing::internal::CaptureStderr();
    viewer->Load(folder / "square.3ds", false);
    // Two faces use the texture, but the missing picture is reported once.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kelview: texture brick.bmp cannot be read: its faces are drawn without it\n");
    ASSERT_EQ(viewer->world.GetMeshCount(), 1);
    // -1 marks a face without a texture; the first texture loaded has the number 0, as the next
    // test shows.
    EXPECT_EQ(viewer->world.GetMesh(0)->GetFace(0)->texture, -1);
    viewer->DrawFrame();
    EXPECT_GT(DrawnPart(LastFrame()).pixels, 10000);
}

TEST_F(RunningViewer, TexturesAreReadFromTheModelsFolderAndNoMoreThanTheRendererHolds)
{
    const std::vector<unsigned char> picture = bmpfiles::Bmp8(4, 4, std::vector<unsigned char>(16, 200));
    WriteText(folder / "brick.bmp", std::string(picture.begin(), picture.end()));
    WriteText(folder / "square.3ds", BrickSquare3DS());
    testing::internal::CaptureStderr();
    viewer->Load(folder / "square.3ds", false);  // from elsewhere: the picture is beside the model
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(viewer->world.GetMesh(0)->GetFace(0)->texture, 0);

    // Admit is given a bare name with no folder, so the pictures have to lie in the working
    // folder.
    const fs::path previous = fs::current_path();
    fs::current_path(folder.Path());
    // This guard is separate from the viewer's loading above: all 128 names, t0 to t127, must fit,
    // with brick taking no place among them.
    TextureGuard guard;
    for (int i = 0; i < TextureGuard::MAX_TEXTURES; ++i) {
        const std::string name = "t" + std::to_string(i);
        WriteText(folder / (name + ".bmp"), std::string(picture.begin(), picture.end()));
        ASSERT_TRUE(guard.Admit(name.c_str())) << name;
    }
    // The picture does exist, so the refusal below can only be for lack of room.
    WriteText(folder / "last.bmp", std::string(picture.begin(), picture.end()));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(guard.Admit("last"));
    EXPECT_TRUE(guard.Admit("t5")) << "a name already loaded is no new texture";
    // Refused again, but without a second message: the captured text holds a single line for both
    // tries.
    EXPECT_FALSE(guard.Admit("last"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kelview: no room for texture last.bmp: the renderer holds 128; its faces are drawn without it\n");
    fs::current_path(previous);
}

}  // namespace
