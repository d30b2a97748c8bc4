#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "BigModels.h"
#include "LoaderTestSupport.h"
#include "apps/ModelSummary.h"
#include "engine/world/World.h"
#include "platform/window/MessageBox.h"
#include "support/AscModels.h"
#include "support/CommandRun.h"
#include "support/NotAFile.h"

// kelinfo on model files that the tests write; the real model files of the
// shared fixtures are read by kelinfo_fixtures_test.cpp when they are there.
namespace {

using KelInfoFiles = LoaderTest;

const Bytes SQUARE_3DS = File3DS(Object("Square", TriMesh(SquareMesh())));

const char* const TRIANGLE_ASE = R"(*GEOMOBJECT {
 *NODE_NAME "Tri"
 *MESH {
  *MESH_NUMVERTEX 3
  *MESH_NUMFACES 1
  *MESH_VERTEX 0 0 0 0
  *MESH_VERTEX 1 2 0 0
  *MESH_VERTEX 2 0 2 0
  *MESH_FACE 0: A: 0 B: 1 C: 2
 }
}
)";

const char* const TRIANGLE_ASC = R"(Named object: "Tri"
Tri-mesh, Vertices: 3     Faces: 1
Vertex list:
Vertex 0:  X:0 Y:0 Z:0
Vertex 1:  X:3 Y:0 Z:0
Vertex 2:  X:0 Y:3 Z:-1
Face list:
Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1
)";

std::string SquareSummary(const std::string& file)
{
    return "{\"file\": \"" + file + "\", \"status\": \"ok\", \"meshes\": [{\"name\": \"Square\", \"vertices\": 4, "
           "\"faces\": 2, \"mapped\": 0, \"bbox\": [0.0, 0.0, 0.0, 1.0, 1.0, 0.0]}]}";
}

CommandOutcome RunProgram(const std::string& path)
{
    return RunCommand(std::string(KEL_BINARY_DIR "/apps/kelinfo '") + path + "'");
}

// The program prints one line whatever the file, and exits 0 only when a
// reader read it.
TEST_F(KelInfoFiles, TheProgramPrintsOneLineAndExitsWithWhatBecameOfTheFile)
{
    const std::string square = Write("square.3ds", SQUARE_3DS);
    const std::string capitals = Write("SQUARE.3DS", SQUARE_3DS);
    const std::string other = Write("square.obj", SQUARE_3DS);
    const struct {
        std::string path, line;
        int code;
    } cases[] = {
        {square, SquareSummary("square.3ds"), 0},
        {capitals, SquareSummary("SQUARE.3DS"), 0},
        {folder.File("gone.ase"), R"({"file": "gone.ase", "status": "missing", "meshes": []})", 1},
        {other, R"({"file": "square.obj", "status": "unsupported", "meshes": []})", 1},
    };
    for (const auto& c : cases) {
        const CommandOutcome run = RunProgram(c.path);
        EXPECT_EQ(run.output, c.line + "\n") << c.path;
        EXPECT_EQ(run.code, c.code) << c.path;
    }
}

// Capital and mixed-case extensions choose the same reader as lower-case ones.
TEST_F(KelInfoFiles, TheExtensionChoosesTheReaderWhateverItsCase)
{
    const struct {
        const char* lower;
        const char* other;
        Bytes bytes;
    } cases[] = {
        {"m.3ds", "m.3DS", SQUARE_3DS},
        {"m.ase", "m.ASE", TRIANGLE_ASE},
        {"m.asc", "m.ASC", TRIANGLE_ASC},
        {"n.ase", "n.aSe", TRIANGLE_ASE},
    };
    for (const auto& c : cases) {
        bool read = false;
        std::string expected = RunKelInfo(Write(c.lower, c.bytes).c_str(), &read);
        ASSERT_TRUE(read) << c.lower;
        EXPECT_NE(expected.find("\"meshes\": [{"), std::string::npos) << expected;
        expected.replace(expected.find(c.lower), std::strlen(c.lower), c.other);
        read = false;
        EXPECT_EQ(RunKelInfo(Write(c.other, c.bytes).c_str(), &read), expected);
        EXPECT_TRUE(read) << c.other;
    }
}

// A folder, a device, a pipe or a socket under a model's name is said by what
// it is, at once: none of them is read (a folder once asked for more memory
// than there is, a link to /dev/zero read for ever).
TEST_F(KelInfoFiles, ANameThatLeadsToNoRegularFileIsSaidByWhatItIs)
{
    for (NotAFile kind : EVERY_NOT_A_FILE) {
        const std::string name = std::string(NameOf(kind)) + ".3ds";
        ASSERT_TRUE(MakeNotAFile(folder.File(name), kind)) << name;
        const CommandOutcome run = RunProgram(folder.File(name));
        EXPECT_EQ(run.output, R"({"file": ")" + name + R"(", "status": ")" + NameOf(kind) + R"(", "meshes": []})" "\n");
        EXPECT_EQ(run.code, 1) << name;
    }
}

TEST(KelInfo, AMissingFileIsReportedAsMissing)
{
    bool read = true;
    EXPECT_EQ(RunKelInfo("/nonexistent/dir/box.ase", &read),
              "{\"file\": \"box.ase\", \"status\": \"missing\", \"meshes\": []}");
    EXPECT_FALSE(read);
}

TEST_F(KelInfoFiles, AnExtensionNoReaderTakesIsReportedAsUnsupported)
{
    for (const char* name : {"box.obj", "box.3ds ", "box.ase.bak", "ab"}) {
        bool read = true;
        EXPECT_EQ(RunKelInfo(Write(name, SQUARE_3DS).c_str(), &read),
                  std::string("{\"file\": \"") + name + "\", \"status\": \"unsupported\", \"meshes\": []}");
        EXPECT_FALSE(read) << name;
    }
}

TEST_F(KelInfoFiles, AReaderFatalErrorEndsTheProgramWithItsCode)
{
    // A mesh version below 3 is the 3DS reader's fatal error, code -99.
    const std::string old = Write("OLD.3DS", File3DS(Object("Square", TriMesh(SquareMesh())), 2));
    EXPECT_EXIT(RunKelInfo(old.c_str()), ::testing::ExitedWithCode(-99 & 0xFF), "3DS Format version not supported");
    // As the engine's programs read it: the byte at offset 28, whatever the
    // order of the file's chunks (the viewer reads such a file).
    const std::string reordered = Write("reordered.3ds", File3DSReordered(Object("Square", TriMesh(SquareMesh()))));
    EXPECT_EXIT(RunKelInfo(reordered.c_str()), ::testing::ExitedWithCode(-99 & 0xFF),
                "3DS Format version not supported");
}

// kelinfo reads as the engine's programs do, cutting a mesh the file fills
// past its capacities; such a mesh also gives the vertex and face records the
// file held for it, and says it was cut. The others keep their usual line.
TEST_F(KelInfoFiles, ACutMeshSaysWhatTheFileHeldForIt)
{
    const BigTorus torus(160, 120, true);
    const std::string kept = R"({"name": "Torus", "vertices": 10000, "faces": 10000, "mapped": 1, "bbox": [)";
    const std::string held = R"(], "fileVertices": 19200, "fileFaces": 38400, "cut": true})";
    const struct {
        const char* name;
        Bytes bytes;
        std::string start, end;
    } cases[] = {
        {"torus.asc", torus.Asc("Torus") + BoxAsc("Box", 1, 2, 3), kept,
         held + R"(, {"name": "Box", "vertices": 8, "faces": 12, "mapped": 0, )"
                R"("bbox": [0.0, 0.0, 0.0, 1.0, 2.0, 3.0]}]})"},
        {"torus.ase", torus.Ase("Torus"), kept, held + "]}"},
        {"torus.3ds", torus.ThreeDS("Torus"), kept, held + "]}"},
        // Cut by the reader's table of vertex numbers while the mesh had room.
        {"table.3ds", PastTheTable3DS("Big"),
         R"({"name": "Big", "vertices": 9600, "faces": 1, "mapped": 0, "bbox": [)",
         R"(], "fileVertices": 10400, "fileFaces": 2, "cut": true}]})"},
    };
    for (const auto& c : cases) {
        bool read = false;
        const std::string line = RunKelInfo(Write(c.name, c.bytes).c_str(), &read);
        EXPECT_TRUE(read) << c.name;
        const std::string start = std::string(R"({"file": ")") + c.name + R"(", "status": "ok", "meshes": [)" + c.start;
        EXPECT_EQ(line.substr(0, start.size()), start);
        ASSERT_GE(line.size(), c.end.size());
        EXPECT_EQ(line.substr(line.size() - c.end.size()), c.end);
    }
}

TEST(KelInfo, NamesAreEscapedAsLatinOne)
{
    World world;
    Mesh empty("q\"b\\s\x01\x7f\xe9");
    world.AddMesh(&empty);
    EXPECT_EQ(SummariseWorld(world, "x.ase"),
              "{\"file\": \"x.ase\", \"status\": \"ok\", \"meshes\": [{\"name\": \"q\\\"b\\\\s\\u0001\x7f\\u00e9\", "
              "\"vertices\": 0, \"faces\": 0, \"mapped\": 0, \"bbox\": null}]}");
}

TEST(KelInfo, NumbersUseTheShortestExactSpelling)
{
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.0"},          {-0.0, "-0.0"},        {-100.0, "-100.0"},   {1.5, "1.5"},
        {0.0001, "0.0001"},    {0.00001, "1e-05"},    {1e16, "1e+16"},      {123456789012345.0, "123456789012345.0"},
        {1.25e-7, "1.25e-07"}, {5e-324, "5e-324"},    {1e300, "1e+300"},    {0.1, "0.1"},
        {7.684352567594033e-06, "7.684352567594033e-06"}, {-152.4931, "-152.4931"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatNumber(value), text) << value;
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");

    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        EXPECT_EQ(std::strtod(FormatNumber(value).c_str(), nullptr), value) << FormatNumber(value);
    }
}

} // namespace
