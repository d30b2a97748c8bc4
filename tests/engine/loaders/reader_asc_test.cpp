/*
 * Feeds short ASC scene texts to the loader and checks the meshes that reach the world. Load takes
 * a file name and a text; the result is then read through MeshAt, LoadedTextures and the
 * renderer's texture table. Tests that check textures call Bind before Load. Two tests share the
 * triangle text, one loading it whole and one cutting it short at each length.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoaderTestSupport.h"

namespace {

using ReaderASC = LoaderTest;

// Vertex 0 has V 0.25 so that the stored 0.75 differs from the text's value. The two faces name
// different materials, which shows whether a texture lands on the right face.
const char* const MAPPED_QUAD = R"(Ambient light color: Red=0.3 Green=0.3 Blue=0.3

Named object: "Quad"
Tri-mesh, Vertices: 4     Faces: 2
Mapped
Vertex list:
Vertex 0:  X:0.0     Y:0.0     Z:0.0     U:0.0     V:0.25
Vertex 1:  X: 1.5    Y:0.0     Z:0.0     U:1.0     V:0.0
Vertex 2:  X:0.0     Y:1.0     Z:0.0     U:0.0     V:1.0
Vertex 3:  X:1.5     Y:1.0     Z:0.0     U:1.0     V:1.0
Face list:
Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1
Material:"Wood"
Smoothing:  1
Face 1:    A:1 B:3 C:2 AB:1 BC:1 CA:1
Material:"Stone"
Smoothing:  1
)";

// Face 1 names vertices 3, 1 and 0. Since 3 and 0 share a position, its corners after merging are
// 0, 1, 0, which is no triangle.
const char* const PLAIN_TRIANGLE = R"(
Named Object: "Tri"
Tri-mesh, Vertices: 4     Faces: 2
Vertex list:
Vertex 0:  X:0 Y:0 Z:0
Vertex 1:  X:3 Y:0 Z:0
Vertex 2:  X:0 Y:3 Z:0
Vertex 3:  X:0 Y:0 Z:0
Face list:
Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1
Face 1:    A:3 B:1 C:0 AB:1 BC:1 CA:1
)";

TEST_F(ReaderASC, ReadsObjectsVerticesFacesAndMaterials)
{
    Bind();
    // The light stands between the two objects, so both the count and the second mesh's index
    // depend on passing over it.
    Load("scene.asc", std::string(MAPPED_QUAD) + "\nNamed object: \"Sun\"\nDirect light\nPosition: X:0 Y:0 Z:9\n" +
                          PLAIN_TRIANGLE);
    ASSERT_EQ(world.GetMeshCount(), 2);
    Mesh& quad = MeshAt(0);
    EXPECT_STREQ(quad.name, "Quad");
    EXPECT_EQ(quad.vertexCount, 4);
    EXPECT_EQ(quad.faceCount, 2);
    EXPECT_EQ(quad.hasMapping, 1);
    // "X: 1.5" and "X:1.5" read the same.
    EXPECT_DOUBLE_EQ(quad.GetVertex(1)->x, 1.5);
    EXPECT_DOUBLE_EQ(quad.GetVertex(3)->x, 1.5);
    EXPECT_EQ(LoadedTextures(), (std::vector<std::string>{"Wood", "Stone"}));
    EXPECT_EQ(quad.GetFace(0)->texture, renderer.textures["Wood"]);
    EXPECT_EQ(quad.GetFace(1)->texture, renderer.textures["Stone"]);
    // Mapping is kept as u and 1 - v, on the vertices and the face corners.
    EXPECT_DOUBLE_EQ(quad.GetVertex(0)->v, 0.75);
    EXPECT_DOUBLE_EQ(quad.GetFace(0)->v[0], 0.75);
    // Face 1 runs through vertices 1, 3, 2: u[0] is vertex 1's 1.0, and v[1] is 1 - 1.0 from
    // vertex 3.
    EXPECT_DOUBLE_EQ(quad.GetFace(1)->u[0], 1.0);
    EXPECT_DOUBLE_EQ(quad.GetFace(1)->v[1], 0.0);

    // The light made nothing; "Named Object:" starts an object too, and the
    // repeated position merges into one vertex, so face 1 is refused.
    Mesh& tri = MeshAt(1);
    EXPECT_STREQ(tri.name, "Tri");
    EXPECT_EQ(tri.vertexCount, 3);
    EXPECT_EQ(tri.faceCount, 1);
    EXPECT_EQ(tri.hasMapping, 0);
}

TEST_F(ReaderASC, CornerLabelsMustHoldTheirNumbers)
{
    // "A: 3" (number apart from its label) reads as corner 0, and the lone
    // "3" is then taken for B: the face (0, 0, 1) is refused.
    Load("corners.asc", R"(Named object: "C"
Tri-mesh, Vertices: 4 Faces: 2
Vertex list:
Vertex 0: X:0 Y:0 Z:0
Vertex 1: X:1 Y:0 Z:0
Vertex 2: X:0 Y:1 Z:0
Vertex 3: X:1 Y:1 Z:0
Face list:
Face 0: A:3 B:1 C:2
Face 1: A: 3 B:1 C:2
)");
    Mesh& m = MeshAt(0);
    ASSERT_EQ(m.faceCount, 1);
    // Face 0 is the one that stays. Its A:3 is attached to its label, so corner a is the fourth
    // vertex.
    EXPECT_EQ(m.GetFace(0)->a, m.GetVertex(3));
}

TEST_F(ReaderASC, AFaceWithoutMaterialLineEndsTheMapping)
{
    Bind();
    Load("nomat.asc", R"(Named object: "Q"
Tri-mesh, Vertices: 4 Faces: 3
Mapped
Vertex list:
Vertex 0: X:0 Y:0 Z:0 U:0 V:0
Vertex 1: X:1 Y:0 Z:0 U:1 V:0
Vertex 2: X:0 Y:1 Z:0 U:0 V:1
Vertex 3: X:1 Y:1 Z:0 U:1 V:1
Face list:
Face 0: A:0 B:1 C:2
Face 1: A:1 B:3 C:2
Material:"Late"
Face 2: A:0 B:3 C:2
Material:"Never"
)");
    Mesh& m = MeshAt(0);
    // Face 0 has no material line, which turns mapping off for the whole mesh. The two later
    // material names are not loaded, but all three faces stay.
    EXPECT_EQ(m.hasMapping, 0);
    EXPECT_EQ(m.faceCount, 3);
    EXPECT_TRUE(LoadedTextures().empty());
}

TEST_F(ReaderASC, MaterialNamesComeFromBetweenTheQuotes)
{
    Bind();
    // Without a quote the face gets no texture name at all; the word's last
    // character is taken for the closing quote.
    Load("quotes.asc", R"(Named object: "Q"
Tri-mesh, Vertices: 3 Faces: 3
Mapped
Vertex list:
Vertex 0: X:0 Y:0 Z:0 U:0 V:0
Vertex 1: X:1 Y:0 Z:0 U:1 V:0
Vertex 2: X:0 Y:1 Z:0 U:0 V:1
Face list:
Face 0: A:0 B:1 C:2
Material:"Brick"
Face 1: A:0 B:1 C:2
Mat:Plain
Face 2: A:0 B:1 C:2
Material:"Two words"
)");
    // The three faces have the same corners and all stay: equal faces are not merged.
    EXPECT_EQ(MeshAt(0).faceCount, 3);
    // A word ends at a blank, so the third name is read from Material:"Two and loses its final o,
    // leaving Tw.
    EXPECT_EQ(LoadedTextures(), (std::vector<std::string>{"Brick", "Tw"}));
}

TEST_F(ReaderASC, TextThatEndsEarlyKeepsTheObjectSoFar)
{
    std::string whole = PLAIN_TRIANGLE;
    Load("cut.asc", whole.substr(0, whole.find("Face 1:")));
    ASSERT_EQ(world.GetMeshCount(), 1);
    EXPECT_EQ(MeshAt(0).faceCount, 1);

    // Tries each length from the empty text to the whole one, with a new world each time. The test
    // deletes the meshes of each partial world itself.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        World partial;
        partial.LoadModel(Write("cut.asc", whole.substr(0, size)).c_str());
        EXPECT_LE(partial.GetMeshCount(), 1);
        for (int i = 0; i < partial.GetMeshCount(); ++i)
            delete partial.GetMesh(i);
    }
}

TEST_F(ReaderASC, HugeAndNegativeCountsAreBoundedByTheText)
{
    Load("counts.asc", R"(Named object: "N"
Tri-mesh, Vertices: -4 Faces: 99999999999
Vertex list:
Face list:
Named object: "H"
Tri-mesh, Vertices: 2147483647 Faces: 1
Vertex list:
Vertex 0: X:0 Y:0 Z:0
)");
    // A vertex count of -4 gives an empty mesh. The second object announces 2147483647 vertices,
    // but the text ends after one, and no mesh comes of it.
    ASSERT_EQ(world.GetMeshCount(), 1);
    EXPECT_STREQ(MeshAt(0).name, "N");
    EXPECT_EQ(MeshAt(0).vertexCount, 0);
}

TEST_F(ReaderASC, AFileThatCannotBeOpenedEndsTheProgram)
{
    // EXPECT_EXIT runs the call in a child process, so exit code 23 ends that process and not the
    // test run.
    EXPECT_EXIT(world.LoadASC("/nonexistent/x.asc"), ::testing::ExitedWithCode(23),
                "Kel3D Error: Couldn't find ASC file : /nonexistent/x.asc");
}

} // namespace
