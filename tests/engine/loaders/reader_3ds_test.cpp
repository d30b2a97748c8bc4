#include <gtest/gtest.h>

#include "LoaderTestSupport.h"
#include "engine/loaders/ModelReaders.h"

namespace {

using Reader3DS = LoaderTest;

TEST_F(Reader3DS, ReadsNamesPositionsFacesAndMappingInFileOrder)
{
    Bind();
    Bytes editor = Object("First", TriMesh(SquareMesh() + Mapping({{0, 0.25f}, {1, 0}, {0, 1}, {1, 1}}))) +
                   Object("Second", TriMesh(VertexList({{0, 0, 5}, {2, 0, 5}, {0, 3, 5}}) + FaceList({{0, 1, 2}})));
    Load("two.3ds", File3DS(editor));

    ASSERT_EQ(world.GetMeshCount(), 2);
    Mesh& first = MeshAt(0);
    EXPECT_STREQ(first.name, "First");
    EXPECT_EQ(first.vertexCount, 4);
    EXPECT_EQ(first.faceCount, 2);
    EXPECT_EQ(first.hasMapping, 1);
    // v is stored flipped: 0.25 in the file is 0.75.
    EXPECT_DOUBLE_EQ(first.GetVertex(0)->v, 0.75);
    EXPECT_DOUBLE_EQ(first.GetVertex(1)->u, 1.0);
    Mesh& second = MeshAt(1);
    EXPECT_STREQ(second.name, "Second");
    EXPECT_EQ(second.hasMapping, 0);
    EXPECT_DOUBLE_EQ(second.GetVertex(2)->y, 3.0);
    EXPECT_DOUBLE_EQ(second.GetVertex(2)->z, 5.0);
}

TEST_F(Reader3DS, FacesTakeMappingPresentWhenTheirListIsRead)
{
    Bytes before = VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + Mapping({{0.5f, 0.5f}, {1, 0}, {0, 1}}) +
                   FaceList({{0, 1, 2}});
    Bytes after = VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + FaceList({{0, 1, 2}}) +
                  Mapping({{0.5f, 0.5f}, {1, 0}, {0, 1}});
    Load("m.3ds", File3DS(Object("Before", TriMesh(before)) + Object("After", TriMesh(after))));

    ASSERT_EQ(world.GetMeshCount(), 2);
    Face* mapped = MeshAt(0).GetFace(0);
    EXPECT_DOUBLE_EQ(mapped->u[0], 0.5);
    EXPECT_DOUBLE_EQ(mapped->v[0], 0.5);
    EXPECT_DOUBLE_EQ(mapped->u[1], 1.0);
    EXPECT_DOUBLE_EQ(mapped->v[2], 0.0);
    // Mapping after the face list reaches the vertices but not the faces.
    Mesh& late = MeshAt(1);
    EXPECT_EQ(late.hasMapping, 1);
    EXPECT_DOUBLE_EQ(late.GetVertex(0)->u, 0.5);
    EXPECT_DOUBLE_EQ(late.GetFace(0)->u[0], 0.0);
    EXPECT_DOUBLE_EQ(late.GetFace(0)->v[1], 0.0);
}

TEST_F(Reader3DS, CoincidentVerticesMergeAndFacesOnThemAreRejected)
{
    Bind();
    // Vertices 0 and 3 coincide: face (0, 1, 3) uses one vertex twice.
    Bytes mesh = VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}}) +
                 FaceList({{0, 1, 3}, {0, 1, 2}, {3, 1, 2}}, MaterialGroup("Stone", {0, 1, 2}));
    Load("merge.3ds", File3DS(Object("M", TriMesh(mesh))));

    Mesh& m = MeshAt(0);
    EXPECT_EQ(m.vertexCount, 3);
    ASSERT_EQ(m.faceCount, 2);
    EXPECT_EQ(m.GetFace(1)->a, m.GetVertex(0));
    // The group names the rejected face too: it is skipped, the others textured.
    EXPECT_EQ(LoadedTextures(), std::vector<std::string>{"Stone"});
    EXPECT_EQ(m.GetFace(0)->texture, renderer.textures["Stone"]);
    EXPECT_EQ(m.GetFace(1)->texture, renderer.textures["Stone"]);
}

TEST_F(Reader3DS, MaterialGroupsTextureTheirFacesOnly)
{
    Bind();
    renderer.textures["Other"] = 7;
    Bytes mesh = VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}) +
                 FaceList({{0, 1, 2}, {1, 3, 2}}, MaterialGroup("Wood", {1}) + MaterialGroup("Other", {0}));
    Load("groups.3ds", File3DS(Object("G", TriMesh(mesh))));
    Mesh& m = MeshAt(0);
    EXPECT_EQ(m.GetFace(0)->texture, 7);
    EXPECT_EQ(m.GetFace(1)->texture, renderer.textures["Wood"]);
    EXPECT_EQ(LoadedTextures(), (std::vector<std::string>{"Wood", "Other"}));
}

TEST_F(Reader3DS, NamesAreCutAtElevenCharactersAndAnEmptyNameIsNoName)
{
    Load("names.3ds", File3DS(Object("", TriMesh(SquareMesh())) + Object("ABCDEFGHIJKLMNOP", TriMesh(SquareMesh()))));
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_STREQ(MeshAt(0).name, "No Name");
    EXPECT_STREQ(MeshAt(1).name, "ABCDEFGHIJK");
}

TEST_F(Reader3DS, ASecondTriangleMeshIsNamedWithTheLastNameRead)
{
    Bind();
    Bytes first = TriMesh(VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + FaceList({{0, 1, 2}}, MaterialGroup("Brick", {0})));
    Bytes second = TriMesh(SquareMesh());
    Load("twice.3ds", File3DS(Object("Obj", first + second)));
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_STREQ(MeshAt(0).name, "Obj");
    EXPECT_STREQ(MeshAt(1).name, "Brick");
}

TEST_F(Reader3DS, ObjectsWithoutTriangleMeshesAndSkippedEditorChunksMakeNothing)
{
    // A light object, and a fog chunk (skipped by its length) whose body holds
    // words that would otherwise read as an object.
    Bytes light = Object("Lamp", Chunk(0x4600, Float(1) + Float(2) + Float(3)));
    Bytes fog = Chunk(0x2200, Object("Hidden", TriMesh(SquareMesh())));
    Load("scene.3ds", File3DS(Material("Mat") + light + fog + Object("Box", TriMesh(SquareMesh()))));
    ASSERT_EQ(world.GetMeshCount(), 1);
    EXPECT_STREQ(MeshAt(0).name, "Box");
}

TEST_F(Reader3DS, FilesThatAreNotMainChunksLoadNothingSilently)
{
    for (const Bytes& bytes : {Bytes(), Bytes("M"), Bytes("MX-no main chunk at all, just text......"),
                               Word(0x4D4D) + Bytes(10, '\0')}) {
        Load("other.3ds", bytes);
        EXPECT_EQ(world.GetMeshCount(), 0);
    }
}

TEST_F(Reader3DS, OldVersionEndsTheProgram)
{
    std::string path = Write("old.3ds", File3DS(Object("Box", TriMesh(SquareMesh())), 2));
    EXPECT_EXIT(world.LoadModel(path.c_str()), ::testing::ExitedWithCode(-99 & 0xFF),
                "Kel3D Error: 3DS Format version not supported");
}

// The world holds pointers only: the meshes a read made are the reader's caller's.
void DeleteMeshes(World& world)
{
    while (world.GetMeshCount() > 0) {
        Mesh* mesh = world.GetMesh(0);
        world.RemoveMeshAt(0);
        delete mesh;
    }
}

// Where the version is read: the byte at offset 28 (the engine's programs),
// or the version chunk wherever it stands (the viewer).
TEST_F(Reader3DS, TheVersionFromItsByteOrFromItsChunk)
{
    const Bytes square = Object("Square", TriMesh(SquareMesh()));
    Bytes fileVersionOnly = Chunk(0x4D4D, Chunk(0x3D3D, Chunk(0x0100, Float(1.0f)) + square) + Chunk(0x0002, Dword(2)));
    const struct {
        const char* name;
        Bytes file;
        Read3DSResult byByte, byChunk;
    } cases[] = {
        {"usual order", File3DS(square), Read3DSResult::Read, Read3DSResult::Read},
        {"usual order, old", File3DS(square, 2), Read3DSResult::VersionNotSupported,
         Read3DSResult::VersionNotSupported},
        {"version chunk last", File3DSReordered(square), Read3DSResult::VersionNotSupported, Read3DSResult::Read},
        {"version chunk last, old", File3DSReordered(square, 2), Read3DSResult::VersionNotSupported,
         Read3DSResult::VersionNotSupported},
        // Offset 28 is a letter of the mesh's name there.
        {"only the file's version, old", fileVersionOnly, Read3DSResult::Read, Read3DSResult::VersionNotSupported},
        // And a byte of a chunk's length in these.
        {"no version chunk at all", Chunk(0x4D4D, Chunk(0x3D3D, square)), Read3DSResult::VersionNotSupported,
         Read3DSResult::Read},
        // Chunks that lie about their lengths: the search stops, the walk reads what it can.
        {"editor length 0", Chunk(0x4D4D, Word(0x3D3D) + Dword(0) + square), Read3DSResult::VersionNotSupported,
         Read3DSResult::Read},
        {"main chunk longer than the file", Word(0x4D4D) + Dword(1u << 30) + Chunk(0x3D3D, square),
         Read3DSResult::VersionNotSupported, Read3DSResult::Read},
    };
    for (const auto& c : cases) {
        for (bool fromChunk : {false, true}) {
            World fresh;
            ModelReading reading;
            reading.versionFromChunk = fromChunk;
            const Read3DSResult result =
                Read3DSBytes(fresh, reinterpret_cast<const unsigned char*>(c.file.data()), c.file.size(), &reading);
            EXPECT_EQ(result, fromChunk ? c.byChunk : c.byByte) << c.name << (fromChunk ? ", by chunk" : ", by byte");
            if (result == Read3DSResult::VersionNotSupported) {
                EXPECT_EQ(fresh.GetMeshCount(), 0) << c.name;
            }
            DeleteMeshes(fresh);
        }
    }
    // Read by its chunk, the reordered file gives its mesh whole.
    World fresh;
    ModelReading reading;
    reading.versionFromChunk = true;
    const Bytes reordered = File3DSReordered(square);
    Read3DSBytes(fresh, reinterpret_cast<const unsigned char*>(reordered.data()), reordered.size(), &reading);
    ASSERT_EQ(fresh.GetMeshCount(), 1);
    EXPECT_EQ(fresh.GetMesh(0)->GetVertexCount(), 4);
    EXPECT_EQ(fresh.GetMesh(0)->GetFaceCount(), 2);
    DeleteMeshes(fresh);
}

TEST_F(Reader3DS, AFileThatCannotBeOpenedEndsTheProgram)
{
    EXPECT_EXIT(world.Load3DS("/nonexistent/box.3ds"), ::testing::ExitedWithCode(23),
                "Couldn't find 3DS file : /nonexistent/box.3ds");
}

// A file cut anywhere keeps every mesh made so far, with what it holds.
TEST_F(Reader3DS, TruncatedFilesKeepWhatWasRead)
{
    Bytes whole = File3DS(Object("A", TriMesh(SquareMesh())) + Object("B", TriMesh(SquareMesh())));
    // Cut inside B's second face: A is whole, B has its vertices and one face.
    std::size_t cut = whole.size() - 4;
    Load("cut.3ds", whole.substr(0, cut));
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_EQ(MeshAt(0).faceCount, 2);
    EXPECT_EQ(MeshAt(1).vertexCount, 4);
    EXPECT_EQ(MeshAt(1).faceCount, 1);

    for (std::size_t size = 0; size < whole.size(); ++size) {
        World partial;
        partial.LoadModel(Write("cut.3ds", whole.substr(0, size)).c_str());
        EXPECT_LE(partial.GetMeshCount(), 2);
        for (int i = 0; i < partial.GetMeshCount(); ++i)
            delete partial.GetMesh(i);
    }
}

TEST_F(Reader3DS, AChunkShorterThanItsHeaderEndsTheWalk)
{
    Bytes bad = Word(0x4110) + Dword(3);  // length 3 < 6
    Load("short.3ds", File3DS(Object("A", TriMesh(SquareMesh())) + Object("B", TriMesh(bad)) +
                              Object("C", TriMesh(SquareMesh()))));
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_STREQ(MeshAt(1).name, "B");
    EXPECT_EQ(MeshAt(1).vertexCount, 0);
}

TEST_F(Reader3DS, LengthsPointingPastTheEndStopTheWalk)
{
    // The editor chunk claims four gigabytes; the object inside is still read.
    Bytes editor = Chunk(0x3D3E, Dword(3)) + Object("A", TriMesh(SquareMesh()));
    Bytes file = Chunk(0x4D4D, Chunk(0x0002, Dword(3)) + Word(0x3D3D) + Dword(0xFFFFFFFF) + editor);
    Load("long.3ds", file);
    ASSERT_EQ(world.GetMeshCount(), 1);
    EXPECT_EQ(MeshAt(0).faceCount, 2);
}

TEST_F(Reader3DS, OutOfRangeNumbersAreRejectedOrSkipped)
{
    Bind();
    // Face numbers past the list and vertex numbers never filled are refused;
    // mapping records past the vertex list and group entries past the face
    // list are read and skipped.
    Bytes mesh = VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                 Mapping({{0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.4f, 0}, {0.5f, 0}}) +
                 FaceList({{0, 1, 2}, {0, 1, 9999}, {0, 1, 60000}}, MaterialGroup("Tex", {0, 1, 2, 40000}));
    Load("range.3ds", File3DS(Object("R", TriMesh(mesh))));
    Mesh& m = MeshAt(0);
    EXPECT_EQ(m.vertexCount, 3);
    EXPECT_EQ(m.faceCount, 1);
    EXPECT_DOUBLE_EQ(m.GetVertex(2)->u, 0.30000001192092896);
    EXPECT_EQ(m.GetFace(0)->texture, renderer.textures["Tex"]);
}

TEST_F(Reader3DS, VertexNumbersCarryOverBetweenObjectsOnlyWithinTheMesh)
{
    // Object B has three vertices; its face names file vertex 3, filled only by
    // object A (mesh vertex 3), which is not a vertex of B: rejected.
    Bytes a = TriMesh(SquareMesh());
    Bytes b = TriMesh(VertexList({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}) + FaceList({{0, 1, 2}, {0, 1, 3}}));
    Load("carry.3ds", File3DS(Object("A", a) + Object("B", b)));
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_EQ(MeshAt(1).faceCount, 1);
}

TEST_F(Reader3DS, VertexListsPastTheCapacityAreCut)
{
    // 10002 distinct positions: the mesh keeps 10000, and face corners on the
    // dropped ones (numbers 10000 and 10001) are refused.
    std::vector<Pos> positions;
    for (int i = 0; i < 10002; ++i)
        positions.push_back({float(i % 100), float(i / 100), float(i % 7)});
    Bytes mesh = VertexList(positions) + FaceList({{0, 1, 100}, {0, 1, 10000}, {9999, 9998, 9899}});
    Load("big.3ds", File3DS(Object("Big", TriMesh(mesh))));
    Mesh& m = MeshAt(0);
    EXPECT_EQ(m.vertexCount, 10000);
    EXPECT_EQ(m.faceCount, 2);
}

TEST_F(Reader3DS, TheWalkStopsAtTheTwoHundredAndFiftySixthMesh)
{
    Bind();
    // Every mesh has one material group; the 256th is never created, so its
    // texture is never asked for.
    Bytes objects;
    for (int i = 0; i < 256; ++i) {
        Bytes mesh = VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                     FaceList({{0, 1, 2}}, MaterialGroup("T" + std::to_string(i), {0}));
        objects += Object("O", TriMesh(mesh));
    }
    Load("many.3ds", File3DS(objects));
    auto textures = LoadedTextures();
    ASSERT_EQ(textures.size(), 255u);
    EXPECT_EQ(textures.back(), "T254");
    // The world keeps its own capacity; meshes past it are not kept.
    EXPECT_EQ(world.GetMeshCount(), WORLD_MAX_MESHES);
}

TEST_F(Reader3DS, WithoutARendererFacesKeepTextureZero)
{
    Load("plain.3ds", File3DS(Object("P", TriMesh(VertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                  FaceList({{0, 1, 2}}, MaterialGroup("Tex", {0}))))));
    EXPECT_EQ(MeshAt(0).GetFace(0)->texture, 0);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(Reader3DS, BytesCanBeReadWithoutAFile)
{
    Bytes file = File3DS(Object("Mem", TriMesh(SquareMesh())));
    auto result = Read3DSBytes(world, reinterpret_cast<const unsigned char*>(file.data()), file.size());
    EXPECT_EQ(result, Read3DSResult::Read);
    EXPECT_EQ(world.GetMeshCount(), 1);
    Bytes old = File3DS("", 1);
    EXPECT_EQ(Read3DSBytes(world, reinterpret_cast<const unsigned char*>(old.data()), old.size()),
              Read3DSResult::VersionNotSupported);
}

} // namespace
