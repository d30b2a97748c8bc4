// Meshes of a file bigger than a Mesh holds: cut as they always were, or
// read on into further meshes "<name> 2", "<name> 3"... for the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "BigModels.h"
#include "LoaderTestSupport.h"
#include "engine/loaders/ReaderChoice.h"
#include "support/AscModels.h"

namespace {

FaceKey KeyOf(const Face& f)
{
    return {f.a->x, f.a->y, f.a->z, f.b->x, f.b->y, f.b->z, f.c->x, f.c->y, f.c->z};
}

FaceMapping MappingOf(const Face& f) { return {f.u[0], f.v[0], f.u[1], f.v[1], f.u[2], f.v[2]}; }

// Every face of meshes `from` on, counted by what it is.
std::map<FaceKey, int> FacesOf(const World& world, int from = 0)
{
    std::map<FaceKey, int> faces;
    for (int m = from; m < world.GetMeshCount(); ++m)
        for (int f = 0; f < world.GetMesh(m)->faceCount; ++f)
            ++faces[KeyOf(*world.GetMesh(m)->faces[f])];
    return faces;
}

int FaceTotal(const World& world)
{
    int total = 0;
    for (int m = 0; m < world.GetMeshCount(); ++m)
        total += world.GetMesh(m)->faceCount;
    return total;
}

// Within the capacities, and every face on vertices of its own mesh.
void ExpectWhole(const Mesh& mesh)
{
    EXPECT_LE(mesh.vertexCount, MESH_MAX_VERTICES) << mesh.name;
    EXPECT_LE(mesh.faceCount, MESH_MAX_FACES) << mesh.name;
    int strays = 0;
    for (int f = 0; f < mesh.faceCount; ++f)
        for (const Vertex* corner : {mesh.faces[f]->a, mesh.faces[f]->b, mesh.faces[f]->c})
            if (corner->index < 0 || corner->index >= mesh.vertexCount || mesh.vertices[corner->index] != corner)
                ++strays;
    EXPECT_EQ(strays, 0) << mesh.name << ": corners that are not vertices of the mesh";
}

// The first index where the two meshes differ in vertex positions or in
// faces (positions, mapping, texture), or -1.
int FirstDifference(const Mesh& a, const Mesh& b)
{
    if (a.vertexCount != b.vertexCount || a.faceCount != b.faceCount)
        return 0;
    for (int i = 0; i < a.vertexCount; ++i)
        if (a.vertices[i]->x != b.vertices[i]->x || a.vertices[i]->y != b.vertices[i]->y ||
            a.vertices[i]->z != b.vertices[i]->z || a.vertices[i]->u != b.vertices[i]->u ||
            a.vertices[i]->v != b.vertices[i]->v)
            return i;
    for (int f = 0; f < a.faceCount; ++f)
        if (KeyOf(*a.faces[f]) != KeyOf(*b.faces[f]) || MappingOf(*a.faces[f]) != MappingOf(*b.faces[f]) ||
            a.faces[f]->texture != b.faces[f]->texture)
            return f;
    return -1;
}

std::string TextureNameOf(ModelFormatKind format) { return format == ModelFormatKind::ASE ? "skin" : "Skin"; }

struct BigCase {
    ModelFormatKind format;
    bool shuffled;
};

std::string NameOf(const BigCase& c)
{
    const char* format = c.format == ModelFormatKind::ASC   ? "Asc"
                         : c.format == ModelFormatKind::ASE ? "Ase"
                                                            : "ThreeDS";
    return std::string(format) + (c.shuffled ? "FacesInNoOrder" : "FacesInRings");
}

void PrintTo(const BigCase& c, std::ostream* out) { *out << NameOf(c); }

const BigTorus& TorusOf(bool shuffled)
{
    // 19200 vertices and 38400 faces: near the model a user first tried.
    static const BigTorus ordered(160, 120, false);
    static const BigTorus mixed(160, 120, true);
    return shuffled ? mixed : ordered;
}

class BigModel : public LoaderTest, public ::testing::WithParamInterface<BigCase> {
protected:
    const BigTorus& torus = TorusOf(GetParam().shuffled);

    std::string WriteTorus()
    {
        return Write(std::string("torus") + ExtensionOf(GetParam().format), torus.Write(GetParam().format));
    }
};

// What every program that loads a model gets: the first 10000 vertices, and
// the faces on them in file order up to 10000; the rest is dropped. A reading
// that goes on starts with that very mesh.
TEST_P(BigModel, CuttingKeepsWhatFitsAndReadingOnStartsWithTheSameMesh)
{
    Bind();
    const std::string path = WriteTorus();
    world.LoadModel(path.c_str());
    ASSERT_EQ(world.GetMeshCount(), 1);
    const Mesh& cut = MeshAt(0);
    ASSERT_EQ(cut.vertexCount, MESH_MAX_VERTICES);
    int misplaced = 0;
    for (int i = 0; i < cut.vertexCount; ++i) {
        const BigTorus::Point& p = torus.positions[i];
        misplaced += cut.vertices[i]->x != p.x || cut.vertices[i]->y != p.y || cut.vertices[i]->z != p.z;
    }
    EXPECT_EQ(misplaced, 0);
    std::vector<FaceKey> expected;
    for (const auto& f : torus.faces)
        if (f.a < MESH_MAX_VERTICES && f.b < MESH_MAX_VERTICES && f.c < MESH_MAX_VERTICES &&
            static_cast<int>(expected.size()) < MESH_MAX_FACES)
            expected.push_back(torus.KeyOf(f));
    std::vector<FaceKey> kept;
    for (int f = 0; f < cut.faceCount; ++f)
        kept.push_back(KeyOf(*cut.faces[f]));
    EXPECT_TRUE(kept == expected) << kept.size() << " faces kept, " << expected.size() << " expected";

    // The two-argument reading cuts too; the one that goes on begins with the same mesh.
    EXPECT_EQ(ReadModelAnyCase(world, path.c_str()), ModelReadResult::Read);
    ASSERT_EQ(world.GetMeshCount(), 2);
    EXPECT_EQ(FirstDifference(cut, MeshAt(1)), -1);
    EXPECT_EQ(ReadModelAnyCase(world, path.c_str(), MeshOverflow::Continue), ModelReadResult::Read);
    ASSERT_GT(world.GetMeshCount(), 3);
    EXPECT_STREQ(MeshAt(2).name, "Torus");
    EXPECT_EQ(FirstDifference(cut, MeshAt(2)), -1);
}

// Reading on, every face of the file is in exactly one mesh, whole, with its
// mapping and texture; the pieces follow the mesh under its name and a
// number, each within the capacities and holding only what its faces use.
TEST_P(BigModel, ReadingOnPutsEveryFaceWholeInExactlyOnePiece)
{
    Bind();
    int extra = -1;
    ASSERT_EQ(ReadModelAnyCase(world, WriteTorus().c_str(), MeshOverflow::Continue, &extra), ModelReadResult::Read);
    ASSERT_EQ(world.GetMeshCount(), 1 + extra);
    // Faces fill the first mesh, then pieces of 10000 faces while their
    // vertices fit; faces in no order fill pieces with vertices first.
    const int byFaces = (torus.FaceCount() - 1) / MESH_MAX_FACES;
    if (GetParam().shuffled) {
        EXPECT_GT(extra, byFaces);
    } else {
        EXPECT_EQ(extra, byFaces);
    }

    EXPECT_TRUE(FacesOf(world) == torus.FaceCounts()) << FaceTotal(world) << " faces read";
    std::map<FaceKey, FaceMapping> mapping;
    for (const auto& f : torus.faces)
        mapping[torus.KeyOf(f)] = torus.MappingOf(f);
    const int texture = renderer.textures.at(TextureNameOf(GetParam().format));
    for (int m = 0; m < world.GetMeshCount(); ++m) {
        const Mesh& mesh = MeshAt(m);
        EXPECT_EQ(std::string(mesh.name), m == 0 ? std::string("Torus") : "Torus " + std::to_string(m + 1));
        ExpectWhole(mesh);
        EXPECT_EQ(mesh.hasMapping, 1) << mesh.name;
        EXPECT_EQ(mesh.flags, MeshAt(0).flags) << mesh.name;
        int unmapped = 0, untextured = 0;
        std::vector<bool> used(mesh.vertexCount, false);
        for (int f = 0; f < mesh.faceCount; ++f) {
            const Face& face = *mesh.faces[f];
            unmapped += MappingOf(face) != mapping[KeyOf(face)];
            untextured += face.texture != texture;
            used[face.a->index] = used[face.b->index] = used[face.c->index] = true;
        }
        EXPECT_EQ(unmapped, 0) << mesh.name;
        EXPECT_EQ(untextured, 0) << mesh.name;
        if (m > 0) {
            EXPECT_EQ(std::count(used.begin(), used.end(), false), 0) << mesh.name << ": vertices no face uses";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, BigModel,
                         ::testing::Values(BigCase{ModelFormatKind::ASC, false}, BigCase{ModelFormatKind::ASE, false},
                                           BigCase{ModelFormatKind::ThreeDS, false},
                                           BigCase{ModelFormatKind::ASC, true}, BigCase{ModelFormatKind::ASE, true},
                                           BigCase{ModelFormatKind::ThreeDS, true}),
                         [](const auto& info) { return NameOf(info.param); });

using ReadingOn = LoaderTest;

// A model that fits reads the same whichever way, with no further meshes.
TEST_F(ReadingOn, AModelThatFitsReadsTheSameEitherWay)
{
    Bind();
    const struct {
        const char* name;
        Bytes bytes;
    } files[] = {
        {"box.asc", BoxAsc("Box", 10, 20, 30)},
        {"square.3ds", File3DS(Object("Square", TriMesh(SquareMesh() + Mapping({{0, 0}, {1, 0}, {0, 1}, {1, 1}}))))},
        {"ring.ase", BigTorus(8, 6, false).Ase("Ring")},
    };
    for (const auto& file : files) {
        const std::string path = Write(file.name, file.bytes);
        const int before = world.GetMeshCount();
        int extra = -1;
        ASSERT_EQ(ReadModelAnyCase(world, path.c_str()), ModelReadResult::Read);
        ASSERT_EQ(ReadModelAnyCase(world, path.c_str(), MeshOverflow::Continue, &extra), ModelReadResult::Read);
        ASSERT_EQ(world.GetMeshCount(), before + 2) << file.name;
        EXPECT_EQ(extra, 0) << file.name;
        EXPECT_GT(MeshAt(before).faceCount, 0) << file.name;
        EXPECT_EQ(FirstDifference(MeshAt(before), MeshAt(before + 1)), -1) << file.name;
    }
}

// The world holds 50 meshes whatever a file brings: the pieces it has no
// room for are turned away, and the count says what it took.
TEST_F(ReadingOn, TheWorldsCapacityStillApplies)
{
    for (int i = 0; i < WORLD_MAX_MESHES - 2; ++i)
        world.AddMesh(new Mesh("Filler"));
    int extra = -1;
    const std::string path = Write("torus.asc", TorusOf(false).Asc("Torus"));
    EXPECT_EQ(ReadModelAnyCase(world, path.c_str(), MeshOverflow::Continue, &extra), ModelReadResult::WorldFull);
    EXPECT_EQ(extra, 1);
    ASSERT_EQ(world.GetMeshCount(), WORLD_MAX_MESHES);
    EXPECT_STREQ(MeshAt(WORLD_MAX_MESHES - 2).name, "Torus");
    EXPECT_STREQ(MeshAt(WORLD_MAX_MESHES - 1).name, "Torus 2");
    EXPECT_EQ(ReadModelAnyCase(world, path.c_str(), MeshOverflow::Continue, &extra), ModelReadResult::WorldFull);
    EXPECT_EQ(extra, 0);
}

// A file cut short or lying about its sizes gives what it holds: reading on,
// the faces read so far (the file's first ones, each once) where they can be
// told, and whole meshes within the capacities whatever it holds.
TEST_F(ReadingOn, AFileCutShortOrLyingGivesWhatItHolds)
{
    const BigTorus& torus = TorusOf(true);
    // Text is cut after a whole line: a record cut in the middle reads its
    // missing numbers as 0, a face the file never had.
    auto cutAt = [](const Bytes& bytes, double share) {
        return bytes.substr(0, bytes.rfind('\n', std::size_t(bytes.size() * share)) + 1);
    };
    auto claim = [](Bytes text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    const Bytes threeDS = torus.ThreeDS("Torus");
    // The count word of the vertex list, and of the face list, which follows the mapping.
    const std::size_t vertexCount = threeDS.find(Word(0x4110) + Dword(6 + 2 + 12 * 19200)) + 6;
    ASSERT_EQ(threeDS.substr(vertexCount, 2), Word(19200));
    const std::size_t faceCount =
        threeDS.find(Word(0x4120) + Dword(6 + 2 + 8 * 38400 + 6 + 5 + 2 + 2 * 38400)) + 6;
    ASSERT_EQ(threeDS.substr(faceCount, 2), Word(38400));
    const struct {
        const char* name;
        Bytes bytes;
        bool firstFaces;  // the faces read are the file's first ones
    } files[] = {
        {"cut70.asc", cutAt(torus.Asc("Torus"), 0.7), true},
        {"cut40.ase", cutAt(torus.Ase("Torus"), 0.4), true},
        {"cut80.ase", cutAt(torus.Ase("Torus"), 0.8), true},
        {"cut75.3ds", threeDS.substr(0, threeDS.size() * 3 / 4), true},
        {"more.asc", claim(torus.Asc("Torus"), "Faces: 38400", "Faces: 90000"), true},
        {"more.ase", claim(torus.Ase("Torus"), "*MESH_NUMFACES 38400", "*MESH_NUMFACES 90000"), true},
        // Vertex records read on into the mapping and the faces: vertices
        // no face uses, after which the chunks that follow are read as ever.
        {"vertices.3ds", Bytes(threeDS).replace(vertexCount, 2, Word(30000)), true},
        // Face records read on to the end: the material group's bytes as faces.
        {"faces.3ds", Bytes(threeDS).replace(faceCount, 2, Word(0xFFFF)), false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        for (int i = world.GetMeshCount() - 1; i >= 0; --i)
            delete world.GetMesh(i);
        world.meshCount = 0;
        int extra = -1;
        EXPECT_EQ(ReadModelAnyCase(world, Write(file.name, file.bytes).c_str(), MeshOverflow::Continue, &extra),
                  ModelReadResult::Read);
        EXPECT_EQ(world.GetMeshCount(), 1 + extra);
        for (int m = 0; m < world.GetMeshCount(); ++m)
            ExpectWhole(MeshAt(m));
        const int read = FaceTotal(world);
        EXPECT_GT(read, 0);
        if (file.firstFaces) {
            EXPECT_TRUE(FacesOf(world) == torus.FaceCounts(read)) << read << " faces read";
        }
    }
}

// The 3DS reader's table of vertex numbers ends at 9999: a face on higher
// numbers is cut even from a mesh with room, and reading on it goes into a
// piece of its own, on copies of the vertices it names.
TEST_F(ReadingOn, ThreeDSNumbersPastTheTableGoOnInAPiece)
{
    const std::string path = Write("table.3ds", PastTheTable3DS("Big"));
    world.LoadModel(path.c_str());
    int extra = -1;
    EXPECT_EQ(ReadModelAnyCase(world, path.c_str(), MeshOverflow::Continue, &extra), ModelReadResult::Read);
    ASSERT_EQ(world.GetMeshCount(), 3);
    EXPECT_EQ(extra, 1);
    EXPECT_EQ(MeshAt(0).vertexCount, 9600);
    EXPECT_EQ(MeshAt(0).faceCount, 1);
    EXPECT_EQ(FirstDifference(MeshAt(0), MeshAt(1)), -1);
    const Mesh& piece = MeshAt(2);
    EXPECT_STREQ(piece.name, "Big 2");
    ASSERT_EQ(piece.faceCount, 1);
    EXPECT_EQ(piece.vertexCount, 3);
    EXPECT_TRUE(KeyOf(*piece.faces[0]) == (FaceKey{0, 4, 1, 1, 4, 2, 0, 5, 3}));
}

// Vertices past the capacity that no face uses still go on, so that drawn as
// points the model is whole; the file's next object follows the pieces.
TEST_F(ReadingOn, VerticesNoFaceUsesGoOnTooAndTheNextObjectFollowsThePieces)
{
    std::string cloud = "Named object: \"Cloud\"\nTri-mesh, Vertices: 10500     Faces: 0\nVertex list:\n";
    for (int i = 0; i < 10500; ++i)
        cloud += "Vertex " + std::to_string(i) + ": X:" + std::to_string(i % 100) + " Y:" + std::to_string(i / 100) +
                 " Z:" + std::to_string(i % 3) + "\n";
    cloud += "Face list:\n";
    int extra = -1;
    ASSERT_EQ(ReadModelAnyCase(world, Write("cloud.asc", cloud + BoxAsc("Box", 1, 1, 1)).c_str(),
                               MeshOverflow::Continue, &extra),
              ModelReadResult::Read);
    EXPECT_EQ(extra, 1);
    ASSERT_EQ(world.GetMeshCount(), 3);
    EXPECT_STREQ(MeshAt(0).name, "Cloud");
    EXPECT_EQ(MeshAt(0).vertexCount, MESH_MAX_VERTICES);
    const Mesh& rest = MeshAt(1);
    EXPECT_STREQ(rest.name, "Cloud 2");
    ASSERT_EQ(rest.vertexCount, 500);
    EXPECT_EQ(rest.vertices[0]->y, 100.0);
    EXPECT_EQ(rest.vertices[499]->x, 99.0);
    EXPECT_EQ(rest.vertices[499]->y, 104.0);
    EXPECT_STREQ(MeshAt(2).name, "Box");
    EXPECT_EQ(MeshAt(2).faceCount, 12);
}

} // namespace
