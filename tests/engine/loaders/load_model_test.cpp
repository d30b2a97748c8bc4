#include <gtest/gtest.h>

#include "LoaderTestSupport.h"

namespace {

using LoadModel = LoaderTest;

TEST_F(LoadModel, ChoosesTheReaderByExtension)
{
    Bytes threeDS = File3DS(Object("Box", TriMesh(SquareMesh())));
    Load("box.3ds", threeDS);
    // Text readers take whatever the file holds and find nothing in it.
    Load("box3ds.ase", threeDS);
    Load("box3ds.asc", threeDS);
    Load("tri.asc", "Named object: \"T\" Tri-mesh, Vertices: 0 Faces: 0 Vertex list: Face list:");
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_STREQ(MeshAt(0).name, "Box");
    EXPECT_STREQ(MeshAt(1).name, "T");
}

TEST_F(LoadModel, AMissingFileLoadsNothingAndSaysNothing)
{
    world.LoadModel("/nonexistent/box.3ds");
    world.LoadModel("/nonexistent/box.xyz");
    EXPECT_EQ(world.GetMeshCount(), 0);
}

struct Unsupported {
    const char* fileName;
    const char* message;
};

class LoadModelUnsupported : public LoaderTest, public ::testing::WithParamInterface<Unsupported> {};

TEST_P(LoadModelUnsupported, EndsTheProgramNamingTheExtension)
{
    std::string path = Write(GetParam().fileName, "anything");
    EXPECT_EXIT(world.LoadModel(path.c_str()), ::testing::ExitedWithCode(24),
                std::string("Kel3D Error: ") + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Names, LoadModelUnsupported,
                         ::testing::Values(Unsupported{"BOX.3DS", "Unsupported format : \\.3DS"},
                                           Unsupported{"box.obj", "Unsupported format : \\.obj"},
                                           Unsupported{"box.ase ", "Unsupported format : ase "}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(LoadModel, ShortNamesAreTakenWhole)
{
    std::filesystem::current_path(folder.Path());
    Write("ab", "x");
    EXPECT_EXIT(world.LoadModel("ab"), ::testing::ExitedWithCode(24), "Unsupported format : ab\n");
}

} // namespace
