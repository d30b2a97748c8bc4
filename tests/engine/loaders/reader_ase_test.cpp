/*
 * Builds ASE texts out of a material list and objects, loads them and checks the meshes, mapping
 * and texture numbers that result. Materials writes the list and AseObject writes one object; a
 * test changes the fields it cares about before calling Text, then joins the pieces. The material
 * list has to come before the objects, because the search for materials ends at the first object.
 * Bind must be called before Load where textures matter, since without it nothing is loaded and
 * faces keep texture 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "LoaderTestSupport.h"

namespace {

using ReaderASE = LoaderTest;

// Pieces of an ASE export.
std::string Materials(const std::vector<std::string>& bitmaps, int count)
{
    // The count is written as given and not compared with the number of bitmaps.
    std::string text = "*MATERIAL_LIST {\n *MATERIAL_COUNT " + std::to_string(count) + "\n";
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        text += " *MATERIAL " + std::to_string(i) + " {\n  *MATERIAL_NAME \"m" + std::to_string(i) + "\"\n";
        // An empty name leaves out the bitmap block but keeps the material, so the numbering of
        // the later ones does not shift.
        if (!bitmaps[i].empty())
            text += "  *MAP_DIFFUSE {\n   *BITMAP \"" + bitmaps[i] + "\"\n  }\n";
        text += " }\n";
    }
    return text + "}\n";
}

// One mesh object in text form, by default a mapped square made of two triangles. The counts are
// kept apart from the lists so that a test can make them disagree, as with a vertex count of -5
// over four vertex lines. The name includes its quotes, because removing them is part of what is
// tested.
struct AseObject {
    std::string name = "\"Box\"";
    std::string vertices = "*MESH_VERTEX 0 0.0 0.0 0.0\n*MESH_VERTEX 1 1.0 0.0 0.0\n"
                           "*MESH_VERTEX 2 0.0 1.0 0.0\n*MESH_VERTEX 3 1.0 1.0 0.0\n";
    int vertexCount = 4;
    std::string faces = "*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 0 *MESH_SMOOTHING 1 *MESH_MTLID 0\n"
                        "*MESH_FACE 1: A: 1 B: 3 C: 2 AB: 1 BC: 1 CA: 0 *MESH_SMOOTHING 1 *MESH_MTLID 0\n";
    int faceCount = 2;
    // Mapping block from "*MESH_NUMTVERTEX" on; empty leaves it out.
    std::string mapping = "*MESH_NUMTVERTEX 4\n*MESH_TVERT 0 0.0 0.0 0.0\n*MESH_TVERT 1 1.0 0.0 0.0\n"
                          "*MESH_TVERT 2 0.0 1.0 0.0\n*MESH_TVERT 3 1.0 0.25 0.0\n"
                          "*MESH_NUMTVFACES 2\n*MESH_TFACE 0 0 1 2\n*MESH_TFACE 1 1 3 2\n";
    std::string materialRef = "*MATERIAL_REF 0\n";

    std::string Text() const
    {
        // The name is written twice, the second time inside *NODE_TM. If that second one started
        // another object, tests with a single object would count two meshes. The mapping block
        // goes inside *MESH after the faces, and the material reference follows once *MESH is
        // closed.
        return "*GEOMOBJECT {\n *NODE_NAME " + name + "\n *NODE_TM {\n  *NODE_NAME " + name + "\n }\n *MESH {\n" +
               "  *MESH_NUMVERTEX " + std::to_string(vertexCount) + "\n  *MESH_NUMFACES " +
               std::to_string(faceCount) + "\n  *MESH_VERTEX_LIST {\n" + vertices + "}\n  *MESH_FACE_LIST {\n" +
               faces + "}\n" + mapping + " }\n" + materialRef + "}\n";
    }
};

TEST_F(ReaderASE, ReadsMaterialsObjectsAndMapping)
{
    Bind();
    AseObject box;
    AseObject second;
    second.name = "\"Second\"";
    second.materialRef = "*MATERIAL_REF 1\n";
    Load("scene.ase", "*3DSMAX_ASCIIEXPORT 200\n" + Materials({"maps\\wood.bmp", "C:/art/stone.bmp"}, 2) +
                          box.Text() + second.Text());

    // The extension is removed, while folders and slashes stay as they were written.
    EXPECT_EQ(LoadedTextures(), (std::vector<std::string>{"maps\\wood", "C:/art/stone"}));
    ASSERT_EQ(world.GetMeshCount(), 2);
    Mesh& m = MeshAt(0);
    EXPECT_STREQ(m.name, "Box");
    EXPECT_EQ(m.vertexCount, 4);
    EXPECT_EQ(m.faceCount, 2);
    EXPECT_EQ(m.hasMapping, 1);
    // Mapping face 1 uses mapping vertices 1, 3, 2. Number 1 is (1.0, 0.0), giving v[0] = 1 - 0.0
    // = 1.0; number 3 is (1.0, 0.25), giving v[1] = 1 - 0.25 = 0.75.
    Face* f = m.GetFace(1);
    EXPECT_DOUBLE_EQ(f->u[0], 1.0);
    EXPECT_DOUBLE_EQ(f->v[0], 1.0);
    EXPECT_DOUBLE_EQ(f->u[1], 1.0);
    EXPECT_DOUBLE_EQ(f->v[1], 0.75);
    EXPECT_EQ(m.GetFace(0)->texture, 0);
    EXPECT_EQ(m.GetFace(1)->texture, 0);
    // The second object's faces also say *MESH_MTLID 0 but get texture 1, so the texture follows
    // *MATERIAL_REF and not the number on the face line.
    EXPECT_EQ(MeshAt(1).GetFace(0)->texture, 1);
    EXPECT_EQ(MeshAt(1).GetFace(1)->texture, 1);
}

TEST_F(ReaderASE, UnmappedObjectsEndAtTheNextObject)
{
    Bind();
    // Real exports leave "*MESH_NUMTVERTEX" and "*MATERIAL_REF" out of
    // unmapped objects: each object still becomes its own mesh.
    AseObject bare;
    bare.name = "\"Bare\"";
    bare.mapping = "";
    bare.materialRef = "";
    AseObject mapped;
    mapped.name = "\"Mapped\"";
    // The bare object stands at both ends: the first is closed by the object after it, the last by
    // the end of the text.
    Load("mixed.ase", Materials({"a.bmp"}, 1) + bare.Text() + mapped.Text() + bare.Text());

    ASSERT_EQ(world.GetMeshCount(), 3);
    EXPECT_STREQ(MeshAt(0).name, "Bare");
    EXPECT_EQ(MeshAt(0).hasMapping, 0);
    EXPECT_EQ(MeshAt(0).faceCount, 2);
    EXPECT_STREQ(MeshAt(1).name, "Mapped");
    EXPECT_EQ(MeshAt(1).hasMapping, 1);
    // Mapping vertex 1 has u = 1.0, which shows that the block was applied to this mesh and not to
    // the bare one before it.
    EXPECT_EQ(MeshAt(1).GetFace(0)->u[1], 1.0);
    EXPECT_STREQ(MeshAt(2).name, "Bare");
}

TEST_F(ReaderASE, ZeroMappingVerticesLeaveTheObjectUntexturedAndReadOnFromThere)
{
    Bind();
    AseObject zero;
    zero.mapping = "*MESH_NUMTVERTEX 0\n";
    zero.materialRef = "*MATERIAL_REF 0\n";
    // The preset number 5 makes a face that was given the texture differ from one that was left at
    // 0.
    renderer.textures["tex"] = 5;
    Load("zero.ase", Materials({"tex.bmp"}, 1) + zero.Text());
    Mesh& m = MeshAt(0);
    EXPECT_EQ(m.hasMapping, 0);
    EXPECT_EQ(m.GetFace(0)->texture, 0);
    EXPECT_EQ(m.GetFace(0)->u[1], 0.0);
}

TEST_F(ReaderASE, BitmapsAreMatchedToMaterialsByOrder)
{
    Bind();
    renderer.textures["first"] = 10;
    renderer.textures["second"] = 20;
    // Material 0 has no bitmap: it takes the next one's, and the last
    // material, with none left to find, has none at all.
    std::string text = Materials({"", "first.bmp", "second.bmp"}, 3);
    AseObject a, b, c;
    a.materialRef = "*MATERIAL_REF 0\n";
    b.materialRef = "*MATERIAL_REF 1\n";
    c.materialRef = "*MATERIAL_REF 2\n";
    AseObject outside;
    outside.materialRef = "*MATERIAL_REF 7\n";
    Load("order.ase", text + a.Text() + b.Text() + c.Text() + outside.Text());
    ASSERT_EQ(world.GetMeshCount(), 4);
    // Reference 0 takes first.bmp (10) and reference 1 takes second.bmp (20). Reference 2 finds no
    // bitmap left, and reference 7 lies beyond the three materials, so both give -1.
    EXPECT_EQ(MeshAt(0).GetFace(0)->texture, 10);
    EXPECT_EQ(MeshAt(1).GetFace(0)->texture, 20);
    EXPECT_EQ(MeshAt(2).GetFace(0)->texture, -1);
    EXPECT_EQ(MeshAt(3).GetFace(1)->texture, -1);
}

TEST_F(ReaderASE, MaterialSearchStopsAtTheFirstObject)
{
    Bind();
    // The count and the bitmap after the first object belong to no material
    // phase: the object is still read, and nothing is loaded.
    AseObject box;
    Load("late.ase", box.Text() + Materials({"late.bmp"}, 1));
    ASSERT_EQ(world.GetMeshCount(), 1);
    EXPECT_TRUE(LoadedTextures().empty());
    // No material was read before the object, so reference 0 has nothing to point to and the face
    // gets -1.
    EXPECT_EQ(MeshAt(0).GetFace(0)->texture, -1);
}

TEST_F(ReaderASE, NodeNamesLoseTheirQuotesAndAreCutAtBlanks)
{
    AseObject plain, spaced, long_;
    spaced.name = "\"Big Box\"";
    long_.name = "\"" + std::string(300, 'n') + "\"";
    Load("names.ase", plain.Text() + spaced.Text() + long_.Text());
    ASSERT_EQ(world.GetMeshCount(), 3);
    EXPECT_STREQ(MeshAt(0).name, "Box");
    // The blank cuts the word to "Big with its opening quote. Taking off the first and last
    // characters then leaves Bi.
    EXPECT_STREQ(MeshAt(1).name, "Bi");
    // A word longer than 255 characters is read as 255 and the rest.
    EXPECT_EQ(std::string(MeshAt(2).name), std::string(253, 'n'));
}

TEST_F(ReaderASE, OutOfRangeNumbersAreRejectedOrSkipped)
{
    Bind();
    AseObject o;
    o.vertexCount = -5;  // counts below zero count as none
    AseObject r;
    // Corner 9 is beyond the four vertices, so face 1 is refused and face 0 is the only one left.
    r.faces = "*MESH_FACE 0: A: 0 B: 1 C: 2\n*MESH_FACE 1: A: 1 B: 3 C: 9\n";
    // Mapping indices 7 and -1 fall outside the two mapping vertices, so those corners keep 0.0.
    // The lines for faces 1 and 5 have no face to go to; if either were applied to face 0, its
    // u[0] would be 0.5 and not 0.25.
    r.mapping = "*MESH_NUMTVERTEX 2\n*MESH_TVERT 0 0.5 0.5 0\n*MESH_TVERT 1 0.25 0.0 0\n"
                "*MESH_NUMTVFACES 3\n*MESH_TFACE 0 1 7 -1\n*MESH_TFACE 1 0 0 0\n*MESH_TFACE 5 0 0 0\n";
    Load("range.ase", o.Text() + r.Text());
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_EQ(MeshAt(0).vertexCount, 0);
    EXPECT_EQ(MeshAt(0).faceCount, 0);
    Mesh& m = MeshAt(1);
    ASSERT_EQ(m.faceCount, 1);
    Face* f = m.GetFace(0);
    EXPECT_DOUBLE_EQ(f->u[0], 0.25);
    EXPECT_DOUBLE_EQ(f->v[0], 1.0);
    EXPECT_DOUBLE_EQ(f->u[1], 0.0);
    EXPECT_DOUBLE_EQ(f->v[2], 0.0);
}

TEST_F(ReaderASE, SharedPositionsMergeAndDegenerateFacesAreLeftOut)
{
    AseObject o;
    o.vertices = "*MESH_VERTEX 0 0 0 0\n*MESH_VERTEX 1 1 0 0\n*MESH_VERTEX 2 0 1 0\n*MESH_VERTEX 3 -0 0 0\n";
    // Vertex 3 is at -0 0 0, which equals vertex 0. Face 0 therefore becomes 0, 1, 0 and is
    // dropped, while face 1 becomes 0, 1, 2 and is kept.
    o.faces = "*MESH_FACE 0: A: 0 B: 1 C: 3\n*MESH_FACE 1: A: 3 B: 1 C: 2\n";
    o.mapping = "*MESH_NUMTVERTEX 1\n*MESH_TVERT 0 0.5 0.5 0\n*MESH_NUMTVFACES 2\n"
                "*MESH_TFACE 0 0 0 0\n*MESH_TFACE 1 0 0 0\n";
    Load("merge.ase", o.Text());
    Mesh& m = MeshAt(0);
    EXPECT_EQ(m.vertexCount, 3);
    ASSERT_EQ(m.faceCount, 1);
    // Kept faces close up, so the text's face 1 is now at index 0.
    EXPECT_EQ(m.GetFace(0)->a, m.GetVertex(0));
    EXPECT_DOUBLE_EQ(m.GetFace(0)->u[2], 0.5);
}

// Wherever the text ends, the object being read goes to the world as it stands.
TEST_F(ReaderASE, TextThatEndsEarlyKeepsTheObjectSoFar)
{
    AseObject o;
    std::string whole = o.Text();
    std::size_t cut = whole.find("*MESH_FACE 1:");
    // The cut falls just before the second face line, so the vertices are complete and one face
    // has been read.
    Load("cut.ase", whole.substr(0, cut));
    ASSERT_EQ(world.GetMeshCount(), 1);
    EXPECT_EQ(MeshAt(0).vertexCount, 4);
    EXPECT_EQ(MeshAt(0).faceCount, 1);

    // An object that ends before its name makes no mesh.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        World partial;
        partial.LoadModel(Write("cut.ase", whole.substr(0, size)).c_str());
        // The mesh exists as soon as the keyword *NODE_NAME is complete, even if the text ends
        // before the name itself.
        bool named = whole.substr(0, size).find("*NODE_NAME") != std::string::npos;
        EXPECT_EQ(partial.GetMeshCount(), named ? 1 : 0) << size;
        for (int i = 0; i < partial.GetMeshCount(); ++i)
            delete partial.GetMesh(i);
    }
}

TEST_F(ReaderASE, AnObjectWithoutANameMakesNoMesh)
{
    AseObject named;
    // The unnamed object leaves no gap, so the named one is at index 0.
    Load("noname.ase", "*GEOMOBJECT { *MESH { } }\n" + named.Text());
    ASSERT_EQ(world.GetMeshCount(), 1);
    EXPECT_STREQ(MeshAt(0).name, "Box");
}

TEST_F(ReaderASE, WithoutARendererNothingIsLoaded)
{
    AseObject o;
    Load("plain.ase", Materials({"tex.bmp"}, 1) + o.Text());
    EXPECT_TRUE(renderer.calls.empty());
    // Faces stay at 0 when no renderer is bound. That differs from -1, which they get when a
    // renderer is bound but the reference leads to no texture.
    EXPECT_EQ(MeshAt(0).GetFace(0)->texture, 0);
}

TEST_F(ReaderASE, AFileThatCannotBeOpenedEndsTheProgram)
{
    // The pattern is matched as a regular expression against the child process's error output, so
    // its dots match any character.
    EXPECT_EXIT(world.LoadASE("/nonexistent/x.ase"), ::testing::ExitedWithCode(23),
                "Kel3D Error: Couldn't find ASE file : /nonexistent/x.ase");
}

} // namespace
