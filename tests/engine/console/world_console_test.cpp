// The world's side of the console: where in the frame it runs, and the
// carrying out of each command's result.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleTyping.h"
#include "engine/loaders/ModelFileBuilder.h"
#include "engine/world/World.h"
#include "support/ColourFormat.h"
#include "support/RecordingRenderer.h"
#include "support/SyntheticKeys.h"

namespace {

namespace fs = std::filesystem;

// Types commands into a live World's console frame by frame and checks the lines it shows, the
// meshes it changes and the calls the renderer records. The fixture builds a world of three meshes
// with the console open; Frame() feeds keys and renders once, while Line() and Colour() read the
// console back from its newest line. Model files are written to a private working folder, so
// commands can name them without a path. The last test leaves the fixture and pushes key events
// instead, to cover keys pressed while the console is not running.
const char* const SMALL_ASC = R"(Named object: "Pyramid"
Tri-mesh, Vertices: 4     Faces: 2
Vertex list:
Vertex 0:  X:0 Y:0 Z:0
Vertex 1:  X:3 Y:0 Z:0
Vertex 2:  X:0 Y:3 Z:0
Vertex 3:  X:0 Y:0 Z:3
Face list:
Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1
Face 1:    A:0 B:1 C:3 AB:1 BC:1 CA:1
)";

class WorldConsole : public testing::Test {
protected:
    RecordingRenderer renderer;
    Camera camera;
    // Built in SetUp after the colour format is set, which is why it is a pointer and not a plain
    // member.
    std::unique_ptr<World> world;
    // The order of adding gives the numbers that "asnumber" uses: cube 0, ball 1, glow 2. A model
    // loaded afterwards starts at number 3.
    Mesh cube{"cube"};
    Mesh ball{"ball"};
    Mesh glow{"glow"};
    // Stays empty unless WorkInOwnFolder() ran; TearDown takes that as the sign that there is
    // nothing to restore or delete.
    fs::path folder;
    fs::path previousFolder;

    void SetUp() override
    {
        StartTypingByHand();
        UseColourFormat888(640, 480);
        world = std::make_unique<World>();
        world->SetRenderer(&renderer);
        world->SetCamera(&camera);
        for (Mesh* mesh : {&cube, &ball, &glow}) {
            mesh->AddVertex(0, 0, 0);
            world->AddMesh(mesh);
        }
        world->AddAdditive(&glow);  // without an additive mesh the console never runs
        world->OpenConsole();
    }

    void TearDown() override
    {
        if (!folder.empty()) {
            // Leave the folder before deleting it, so that the process is not left with a working
            // folder that is gone.
            fs::current_path(previousFolder);
            fs::remove_all(folder);
        }
    }

    // A folder of the test's own as the working folder.
    void WorkInOwnFolder()
    {
        previousFolder = fs::current_path();
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("kel_console_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        fs::current_path(folder);
    }

    // One frame in which the keys of `strokes` are typed.
    void Frame(const std::string& strokes = "")
    {
        TypeThisFrame(strokes);
        // Only this frame's calls are kept, so a test can count them or index from 0 after any
        // number of earlier frames.
        renderer.calls.clear();
        world->Render();
        TypeThisFrame("");
    }

    // Counts back from the line being typed: 0 is that line, 1 the one above it. Nothing checks
    // the range, so fromLast must not exceed curLine.
    std::string Line(int fromLast) const
    {
        return world->console.lines[world->console.curLine - fromLast];
    }
    unsigned Colour(int fromLast) const { return world->console.lineColour[world->console.curLine - fromLast]; }
};

// Variables take slots in the order they are first set, not by their letter: a gets slot 0 and b
// slot 1 here, while a lone p in a later test gets slot 0.
TEST_F(WorldConsole, SetBindsByNameAndByNumberAndMoveMovesTheMesh)
{
    Frame("set a asname ball\n");
    EXPECT_EQ(world->console.varObject[0], &ball);
    Frame("set b asnumber 0\n");
    EXPECT_EQ(world->console.varObject[1], &cube);
    Frame("move a to 10 0 5\n");
    EXPECT_EQ(ball.position[0], 10.0);
    EXPECT_EQ(ball.position[1], 0.0);
    EXPECT_EQ(ball.position[2], 5.0);
    EXPECT_EQ(cube.position[0], 0.0);
    EXPECT_EQ(Line(1), "Moving a");
}

TEST_F(WorldConsole, NamesAndNumbersOfNoMeshBindNothing)
{
    Frame("set a asname box\n");
    // Meshes are numbered 0 to 2, so 3 is the first number past the end; the next command tries
    // one too large for any integer type. Each failed binding still uses up a slot, which is why d
    // lands in slot 3.
    Frame("set b asnumber 3\n");
    Frame("set c asnumber 99999999999999999999\n");
    Frame("set d asnumber x\n");  // no number: 0, the first mesh
    EXPECT_EQ(world->console.varObject[0], nullptr);
    EXPECT_EQ(world->console.varObject[1], nullptr);
    EXPECT_EQ(world->console.varObject[2], nullptr);
    EXPECT_EQ(world->console.varObject[3], &cube);
    EXPECT_EQ(Line(1), "d is now object 'x'");
}

TEST_F(WorldConsole, MovingAVarBoundToNoMeshSaysSoAndMovesNothing)
{
    Frame("set a asname box\n");
    Frame("move a to 1 2 3\n");
    EXPECT_EQ(Line(2), "Moving a");
    EXPECT_EQ(Line(1), "This var is bound to no object");
    EXPECT_EQ(Colour(1), world->console.errorColour);
    EXPECT_EQ(Line(0), ">");
    // A move that did get through would leave a sum of 1 + 2 + 3 = 6, so comparing the sum with 0
    // is enough.
    for (Mesh* mesh : {&cube, &ball, &glow})
        EXPECT_EQ(mesh->position[0] + mesh->position[1] + mesh->position[2], 0.0);
}

TEST_F(WorldConsole, GetFromFileLoadsTheModelIntoTheWorld)
{
    WorkInOwnFolder();
    std::ofstream("pyramid.asc") << SMALL_ASC;
    Frame("getfromfile pyramid.asc\n");
    // An assertion, not an expectation, because the next lines dereference mesh 3.
    ASSERT_EQ(world->GetMeshCount(), 4);
    EXPECT_STREQ(world->GetMesh(3)->name, "Pyramid");
    EXPECT_EQ(Line(1), "Getting file : 'pyramid.asc'");
    EXPECT_EQ(Line(0), ">");
    Frame("set p asname Pyramid\n");
    EXPECT_EQ(world->console.varObject[0], world->GetMesh(3));
    // The test frees the loaded mesh itself; the other three are members of the fixture.
    delete world->GetMesh(3);
}

TEST_F(WorldConsole, GetFromFileOfAnUnreadableKindOrAMissingFileSaysSoAndGoesOn)
{
    WorkInOwnFolder();
    std::ofstream("model.obj") << "v 0 0 0\n";
    Frame("getfromfile model.obj\n");
    EXPECT_EQ(Line(2), "Getting file : 'model.obj'");
    EXPECT_EQ(Line(1), "Unsupported format : model.obj");
    EXPECT_EQ(Colour(1), world->console.errorColour);
    Frame("getfromfile nothere.3ds\n");
    EXPECT_EQ(Line(1), "File not found : nothere.3ds");
    EXPECT_EQ(Colour(1), world->console.errorColour);
    EXPECT_EQ(Line(0), ">");
    EXPECT_EQ(world->GetMeshCount(), 3);
    EXPECT_EQ(world->consoleShown, 1);
}

TEST_F(WorldConsole, GetFromFileTakesCapitalExtensionsAndRefusesAnOld3DSFileWithoutEndingTheProgram)
{
    WorkInOwnFolder();
    std::ofstream("PYRAMID.ASC") << SMALL_ASC;
    // The 2 is the mesh version. The reader refuses it, and the console must show that as an error
    // line and stay open.
    std::ofstream("old.3ds", std::ios::binary) << File3DS("", 2);
    Frame("getfromfile PYRAMID.ASC\n");
    ASSERT_EQ(world->GetMeshCount(), 4);
    EXPECT_STREQ(world->GetMesh(3)->name, "Pyramid");
    Frame("getfromfile old.3ds\n");
    EXPECT_EQ(Line(1), "3DS Format version not supported : old.3ds");
    EXPECT_EQ(Colour(1), world->console.errorColour);
    EXPECT_EQ(world->GetMeshCount(), 4);
    EXPECT_EQ(world->consoleShown, 1);
    delete world->GetMesh(3);
}

TEST_F(WorldConsole, ExitClosesTheConsoleAndHiddenItIsNeitherDrawnNorFed)
{
    Frame("exit\n");
    EXPECT_EQ(world->consoleShown, 0);
    Frame("teleport\n");
    EXPECT_EQ(renderer.CallsOf("FillRect").size(), 0u);
    EXPECT_EQ(Line(1), ">exit");
    // After "exit" the current line is empty, without the ">" that follows other commands; the
    // prompt comes with the next opening. "teleport" left no trace either.
    EXPECT_EQ(Line(0), "");
}

// Every opening after "exit" starts a new prompt line below it, however soon
// it comes; an opening while the console is shown changes nothing.
struct Reopening {
    const char* name;
    std::vector<std::string> frames;  // OPEN opens the console before the next frame
    // Oldest first, so the last entry is the line being typed, Line(0).
    std::vector<std::string> lastLines;
};

// A marker compared as a whole string and never typed. Both constants must stay above the table,
// which copies them while the file's globals are initialised in order of declaration.
const std::string OPEN = "<open>";
const std::string SET_SYNTAX = "Syntax Error : set 'var' asnumber .. | set 'var' asname ..";

const Reopening reopenings[] = {
    {"AfterAHiddenFrame", {"exit\n", "", OPEN, "", "set\n"}, {">exit", ">set", SET_SYNTAX, ">"}},
    {"InTheVeryNextFrame", {"exit\n", OPEN, "set\n"}, {">exit", ">set", SET_SYNTAX, ">"}},
    {"InTheVeryNextFrameTypingAtOnce", {"exit\n", OPEN, "se", "t\n"}, {">exit", ">set", SET_SYNTAX, ">"}},
    {"WhileShown", {"se", OPEN, "t\n"}, {">set", SET_SYNTAX, ">"}},
};

// Found by GoogleTest through the argument's type; failures then show the case name instead of raw
// bytes.
void PrintTo(const Reopening& r, std::ostream* out) { *out << r.name; }

class WorldConsoleReopening : public WorldConsole, public testing::WithParamInterface<Reopening> {};

TEST_P(WorldConsoleReopening, StartsANewPrompt)
{
    for (const std::string& frame : GetParam().frames)
        if (frame == OPEN)
            world->OpenConsole();
        else
            Frame(frame);
    const std::vector<std::string>& expected = GetParam().lastLines;
    std::vector<std::string> shown;
    // Walks from the oldest expected line down to 0, so with four expected lines it reads Line(3)
    // to Line(0), in the same order as the table.
    for (int fromLast = int(expected.size()) - 1; fromLast >= 0; --fromLast)
        shown.push_back(Line(fromLast));
    EXPECT_EQ(shown, expected);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, WorldConsoleReopening, testing::ValuesIn(reopenings),
                         [](const testing::TestParamInfo<Reopening>& info) { return info.param.name; });

// A file goes in whole or not at all: a world without room for all of its
// meshes keeps what it had and says so.
TEST_F(WorldConsole, GetFromFileIntoAWorldWithoutRoomForAllItsMeshesLoadsNone)
{
    WorkInOwnFolder();
    // Joins copies of the small model, each with its own name. The name "Pyramid" starts at
    // character 15, after the 14 of the label and a quote, and is 7 long.
    auto meshes = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += std::string(SMALL_ASC).replace(15, 7, "Piece" + std::to_string(i));
        return text;
    };
    std::ofstream("six.asc") << meshes(6);
    std::ofstream("five.asc") << meshes(5);
    for (int load = 0; load < 7; ++load)
        Frame("getfromfile six.asc\n");
    // 3 + 7 x 6 = 45 meshes. Another six would make 51, one more than the 50 that the world is
    // shown to hold below.
    ASSERT_EQ(world->GetMeshCount(), 45);
    // The totals would give away a load that added some meshes and then took them back without
    // undoing their counts.
    const int points = world->totalPoints, faces = world->totalFaces;

    Frame("getfromfile six.asc\n");
    EXPECT_EQ(world->GetMeshCount(), 45);
    EXPECT_EQ(Line(1), "Too many meshes : six.asc");
    EXPECT_EQ(Colour(1), world->console.errorColour);
    EXPECT_EQ(Line(0), ">");
    EXPECT_EQ(world->totalPoints, points);
    EXPECT_EQ(world->totalFaces, faces);

    Frame("getfromfile five.asc\n");  // exactly the room left
    EXPECT_EQ(world->GetMeshCount(), 50);
    EXPECT_EQ(Line(1), "Getting file : 'five.asc'");
    EXPECT_STREQ(world->GetMesh(49)->name, "Piece4");
    // Takes the loaded meshes out from number 3 on until the fixture's three remain, each leaving
    // the world before it is deleted.
    while (world->GetMeshCount() > 3) {
        Mesh* loaded = world->GetMesh(3);
        world->RemoveMesh(loaded);
        delete loaded;
    }
}

TEST_F(WorldConsole, DrawnOnlyInTheAdditivePhaseWhileAdditiveMeshesExist)
{
    // The draw calls from BeginAdditive to EndAdditive, both included; empty if neither was made.
    // The size is therefore asserted before single entries are read.
    auto between = [this]() {
        const std::vector<std::string> ops = renderer.DrawOps();
        const auto begin = std::find(ops.begin(), ops.end(), "BeginAdditive");
        const auto end = std::find(ops.begin(), ops.end(), "EndAdditive");
        return std::vector<std::string>(begin, end == ops.end() ? end : end + 1);
    };
    glow.SetFlags(MESH_SOLID);
    // With the vertex from SetUp these make three, enough for one face, so that the additive mesh
    // has something to draw.
    glow.AddVertex(1, 0, 0);
    glow.AddVertex(0, 1, 0);
    glow.AddFace(0, 1, 2, nullptr, &renderer);

    Frame("ab");
    const std::vector<std::string> shown = between();
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], "BeginAdditive");
    EXPECT_EQ(shown[1], "DrawSolid");  // the additive mesh, then the console over it
    EXPECT_EQ(shown[2], "FillRect");
    EXPECT_EQ(shown[3], "DrawText");
    EXPECT_EQ(shown[4], "EndAdditive");
    EXPECT_EQ(renderer.CallsOf("DrawText")[0].text, ">") << "keys typed in a frame show in the next";
    Frame();
    EXPECT_EQ(renderer.CallsOf("DrawText")[0].text, ">ab");

    world->RemoveAdditive(&glow);
    Frame("c");
    EXPECT_TRUE(renderer.CallsOf("FillRect").empty());
    EXPECT_TRUE(renderer.CallsOf("DrawText").empty());
    EXPECT_STREQ(world->console.lines[0], ">ab") << "not fed either";
}

}  // namespace

// With the keyboard itself: keys pressed while the console does not run, shut
// or without additive meshes to run with, never reach it later.
TEST(WorldConsoleKeys, KeysPressedWhileTheConsoleDoesNotRunNeverReachIt)
{
    kelApp.Init(0, nullptr);
    UseColourFormat888(640, 480);
    // These are static and outlast any one console, so keys from an earlier test could otherwise
    // affect this one.
    Console::lastChar = Console::repeatCount = 0;
    RecordingRenderer renderer;
    Camera camera;
    Mesh glow("glow");
    glow.AddVertex(0, 0, 0);
    World world;
    world.SetRenderer(&renderer);
    world.SetCamera(&camera);
    world.AddMesh(&glow);
    world.AddAdditive(&glow);

    Stroke(SDL_SCANCODE_Q);
    world.Render();
    PushKey(SDL_SCANCODE_W, true);  // held while the console opens
    world.OpenConsole();
    world.Render();
    PushKey(SDL_SCANCODE_W, false);
    Stroke(SDL_SCANCODE_E);
    world.Render();
    EXPECT_STREQ(world.console.lines[0], ">e");

    world.RemoveAdditive(&glow);
    Stroke(SDL_SCANCODE_R);
    world.Render();
    world.AddAdditive(&glow);
    // One frame with the additive mesh back and no new key: the R from before must be dropped
    // here, and only the T after it be typed.
    world.Render();
    Stroke(SDL_SCANCODE_T);
    world.Render();
    EXPECT_STREQ(world.console.lines[0], ">et");

    // "exit", a key while it is shut, and the console opened again in the
    // very next frame: that key is dropped and the next one starts a new line.
    Stroke(SDL_SCANCODE_BACKSPACE);
    // Two backspaces remove "et" and leave the bare prompt, so that the line reads ">exit" when
    // Return is pressed in the same frame.
    Stroke(SDL_SCANCODE_BACKSPACE);
    for (SDL_Scancode key : {SDL_SCANCODE_E, SDL_SCANCODE_X, SDL_SCANCODE_I, SDL_SCANCODE_T, SDL_SCANCODE_RETURN})
        Stroke(key);
    world.Render();
    ASSERT_EQ(world.consoleShown, 0);
    EXPECT_STREQ(world.console.lines[0], ">exit");
    Stroke(SDL_SCANCODE_R);
    world.OpenConsole();
    world.Render();
    Stroke(SDL_SCANCODE_E);
    world.Render();
    EXPECT_STREQ(world.console.lines[1], ">e");
}
