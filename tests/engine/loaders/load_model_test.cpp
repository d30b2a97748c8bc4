/*
 * Checks how LoadModel settles what to do with a path: the file is opened first, then the last
 * four characters of the name choose the reader. A name that opens no regular file leaves the
 * world empty, while an existing file with an unknown ending exits with code 24. Those exits run
 * inside EXPECT_EXIT's child process, so the test program itself goes on.
 */
#include <gtest/gtest.h>

#include "LoaderTestSupport.h"
#include "support/NotAFile.h"

namespace {

using LoadModel = LoaderTest;

TEST_F(LoadModel, ChoosesTheReaderByExtension)
{
    Bytes threeDS = File3DS(Object("Box", TriMesh(SquareMesh())));
    Load("box.3ds", threeDS);
    // Text readers take whatever the file holds and find nothing in it.
    Load("box3ds.ase", threeDS);
    Load("box3ds.asc", threeDS);
    // An object with no vertices or faces still makes a mesh, so T is the second one counted.
    Load("tri.asc", "Named object: \"T\" Tri-mesh, Vertices: 0 Faces: 0 Vertex list: Face list:");
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_STREQ(MeshAt(0).name, "Box");
    EXPECT_STREQ(MeshAt(1).name, "T");
}

TEST_F(LoadModel, AMissingFileLoadsNothingAndSaysNothing)
{
    world.LoadModel("/nonexistent/box.3ds");
    // Even an unsupported ending is silent here, because the missing file is noticed first.
    world.LoadModel("/nonexistent/box.xyz");
    EXPECT_EQ(world.GetMeshCount(), 0);
}

// A folder, a device, a pipe or a socket under a model's name is passed over
// as a file that cannot be opened: at once, with no message and no mesh.
TEST_F(LoadModel, ANameThatLeadsToNoRegularFileLoadsNothingAndSaysNothing)
{
    for (const char* extension : {".3ds", ".ase", ".asc"}) {
        for (NotAFile kind : EVERY_NOT_A_FILE) {
            const std::string path = folder.File(NameOf(kind) + std::string(extension));
            ASSERT_TRUE(MakeNotAFile(path, kind)) << path;
            world.LoadModel(path.c_str());
        }
    }
    EXPECT_EQ(world.GetMeshCount(), 0);
}

// The message is matched as a regular expression, hence the escaped dots.
struct Unsupported {
    const char* fileName;
    const char* message;
};

class LoadModelUnsupported : public LoaderTest, public ::testing::WithParamInterface<Unsupported> {};

TEST_P(LoadModelUnsupported, EndsTheProgramNamingTheExtension)
{
    // The file must exist, or LoadModel would return before judging the ending.
    std::string path = Write(GetParam().fileName, "anything");
    EXPECT_EXIT(world.LoadModel(path.c_str()), ::testing::ExitedWithCode(24),
                std::string("Kel3D Error: ") + GetParam().message);
}

// Case counts, and "box.ase " yields "ase ": four characters, space included, dot lost.
INSTANTIATE_TEST_SUITE_P(Names, LoadModelUnsupported,
                         ::testing::Values(Unsupported{"BOX.3DS", "Unsupported format : \\.3DS"},
                                           Unsupported{"box.obj", "Unsupported format : \\.obj"},
                                           Unsupported{"box.ase ", "Unsupported format : ase "}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(LoadModel, ShortNamesAreTakenWhole)
{
    // A relative name keeps the path at two characters, shorter than an ending.
    std::filesystem::current_path(folder.Path());
    Write("ab", "x");
    EXPECT_EXIT(world.LoadModel("ab"), ::testing::ExitedWithCode(24), "Unsupported format : ab\n");
}

} // namespace
