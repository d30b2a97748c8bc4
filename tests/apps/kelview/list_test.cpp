// kelview --list: a line about each model file on standard output, nothing
// drawn and no display needed; exit 1 when some file could not be read.
#include <gtest/gtest.h>

#include <string>

#include "ProgramRun.h"
#include "ViewerTestSupport.h"
#include "engine/loaders/ModelFileBuilder.h"
#include "support/BmpFiles.h"

namespace {

using namespace viewertest;

class ListFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // The models in a folder of their own, named from the one above it:
        // their textures are looked for beside them.
        fs::create_directory(folder / "models");
        WriteText(folder / "models/pyramid.asc", PyramidAsc());
        // A square of two faces, one in a texture whose picture is there,
        // one in a texture whose picture is not.
        const Bytes groups = MaterialGroup("brick", {0}) + MaterialGroup("stone", {1});
        WriteText(folder / "models/square.3DS",
                  File3DS(Material("brick") + Material("stone") +
                          Object("Square", TriMesh(VertexList({{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}}) +
                                                   Mapping({{0, 0}, {1, 0}, {0, 1}, {1, 1}}) +
                                                   FaceList({{0, 1, 2}, {1, 3, 2}}, groups)))));
        const std::vector<unsigned char> picture = bmpfiles::Bmp8(4, 4, std::vector<unsigned char>(16, 200));
        WriteText(folder / "models/brick.bmp", std::string(picture.begin(), picture.end()));
        WriteText(folder / "models/tiny.ase", SquareAse("Tiny", 0.5));
        WriteText(folder / "models/huge.asc", BoxAsc("Huge", 4e4, 4e4, 4e4));
        WriteText(folder / "models/sheet.asc", GridAsc("Sheet", 100));  // more than a mesh holds
        WriteText(folder / "models/empty.asc", "");
        WriteText(folder / "models/old.3ds", File3DS("", 2));
        WriteText(folder / "models/reordered.3ds", File3DSReordered(Object("Square", TriMesh(SquareMesh()))));
        WriteText(folder / "models/model.obj", "v 0 0 0\n");
    }

    ScratchFolder folder{"list"};
};

TEST_F(ListFiles, ALineForEachFileInTheOrderGiven)
{
    const struct {
        std::string file, line;
    } cases[] = {
        {"models/pyramid.asc", "meshes=1 vertices=5 faces=6 textures-found=0 textures-missing=0 scale=1e0"},
        {"models/square.3DS", "meshes=1 vertices=4 faces=2 textures-found=1 textures-missing=1 scale=1e0"},
        {"models/tiny.ase", "meshes=1 vertices=4 faces=2 textures-found=0 textures-missing=0 scale=1e3"},
        {"models/huge.asc", "meshes=1 vertices=8 faces=12 textures-found=0 textures-missing=0 scale=1e-2"},
        // As kelinfo counts it: what the file holds, where the engine's
        // mesh keeps only a part.
        {"models/sheet.asc", "meshes=1 vertices=10201 faces=20000 textures-found=0 textures-missing=0 scale=1e0"},
        {"models/empty.asc", "error: No mesh in file"},
        {"models/old.3ds", "error: 3DS Format version not supported"},
        // Its version chunk last: read by its chunk, where kelinfo refuses it.
        {"models/reordered.3ds", "meshes=1 vertices=4 faces=2 textures-found=0 textures-missing=0 scale=1e2"},
        {"models/nothere.3ds", "error: File not found"},
        {"models/model.obj", "error: Unsupported format"},
        {"models", "error: Unsupported format"},
    };
    std::string arguments = "--list", expected;
    for (const auto& c : cases) {
        arguments += " '" + c.file + "'";
        expected += c.file + ": " + c.line + "\n";
    }
    std::string errors;
    const CommandOutcome run = RunKelviewApart(arguments, folder.Path(), &errors);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(errors, "") << "everything is on the lines";
}

TEST_F(ListFiles, ExitsWithOneWhenAnyFileCouldNotBeRead)
{
    const struct {
        std::string files;
        int code;
    } cases[] = {
        {"models/pyramid.asc", 0},
        {"models/pyramid.asc models/square.3DS models/sheet.asc", 0},
        {"models/pyramid.asc models/nothere.3ds", 1},
        {"models/model.obj models/pyramid.asc", 1},
        {"models/empty.asc", 1},
        {"models/old.3ds models/pyramid.asc", 1},
    };
    for (const auto& c : cases) {
        std::string errors;
        const CommandOutcome run = RunKelviewApart("--list " + c.files, folder.Path(), &errors);
        EXPECT_EQ(run.code, c.code) << c.files << "\n" << run.output << errors;
    }
    std::string errors;
    const CommandOutcome wrong = RunKelviewApart("--list --shot out.png models/pyramid.asc", folder.Path(), &errors);
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.output, "");
    EXPECT_EQ(errors.substr(0, errors.find('\n')), "kelview: --list takes model files alone");
}

}  // namespace
