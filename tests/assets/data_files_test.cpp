/*
 * Checks the generated data folder at three levels: which files exist and whether their bytes
 * repeat, whether each format is well formed, and whether the meshes suit the scenes that show
 * them. The format tests parse one file at a time, while the capacity, winding and size tests run
 * over AllModels, which gathers the meshes of the nine model files. Most mesh checks rely on the
 * figures that Measure stored during parsing. ASSERT guards the steps whose failure would make
 * later indexing invalid.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "DataFiles.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace data;

namespace {

// Mesh names, not file names: dorne.3ds holds both dorne1 and dorne2.
const std::set<std::string> kExploding{"mir", "dorne1", "dorne2", "quorin", "velt", "marrowin", "ostrakon"};

struct ModelFile {
    std::string file;
    std::vector<MeshData> meshes;
};

std::vector<ModelFile> AllModels()
{
    std::vector<ModelFile> all;
    // The parser and the bytes it reads are temporaries that live until the end of the statement,
    // long enough for the meshes to be taken out.
    for (const char* f : {"boulemap.ase", "nuage.ase", "Lune.ase"})
        all.push_back({f, Ase(Read(Path(f))).meshes});
    for (const char* f : {"mir.3ds", "dorne.3ds", "quorin.3ds", "velt.3ds", "marrowin.3ds", "ostrakon.3ds"})
        all.push_back({f, ThreeDs(Read(Path(f))).meshes});
    return all;
}

// The member pointer picks the axis, as in &Position::x. A mesh without positions gives -2e30, so
// callers need a filled one.
double Extent(const MeshData& m, double Position::*axis)
{
    double lo = 1e30, hi = -1e30;
    for (const auto& p : m.positions) {
        lo = std::min(lo, p.*axis);
        hi = std::max(hi, p.*axis);
    }
    return hi - lo;
}

}  // namespace

TEST(DataFiles, GeneratorWritesExactlyTheListedFiles)
{
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(KEL_DATA_DIR))
        found.insert(entry.path().filename().string());
    auto expected = ExpectedFiles();
    // Comparing sets ignores order but fails on a stray file as well as on a missing one.
    EXPECT_EQ(found, std::set<std::string>(expected.begin(), expected.end()));
}

TEST(DataFiles, SameBytesEveryRun)
{
    TempFolder base{"assetgen"};
    std::vector<fs::path> runs{base.Path() / "a", base.Path() / "b"};
    for (const auto& dir : runs) {
        // The quotes keep paths with spaces in one piece; only standard output is dropped, so the
        // generator's error messages still show.
        std::string command = std::string("\"") + KEL_ASSETGEN + "\" \"" + dir.string() + "\" > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    for (const auto& name : ExpectedFiles()) {
        auto first = Read((runs[0] / name).string());
        // Two empty files would compare equal, so emptiness is ruled out first.
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_TRUE(first == Read((runs[1] / name).string())) << name << " differs between two runs";
        EXPECT_TRUE(first == Read(Path(name))) << name << " differs from the build's copy";
    }
}

TEST(DataFiles, PicturesAreUncompressed24BitBmp)
{
    for (const auto& name : ExpectedFiles()) {
        // The length test comes first because size() - 4 would wrap around on a shorter name.
        if (name.size() < 4 || name.substr(name.size() - 4) != ".bmp")
            continue;
        SCOPED_TRACE(name);
        auto b = Read(Path(name));
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(U32(b, 2), b.size());
        // The pixels start right after the 14-byte file header and the 40-byte info header.
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        std::uint32_t w = U32(b, 18), h = U32(b, 22);
        EXPECT_GT(w, 0u);
        EXPECT_GT(h, 0u);
        EXPECT_EQ(U16(b, 26), 1u);
        EXPECT_EQ(U16(b, 28), 24u);
        EXPECT_EQ(U32(b, 30), 0u);
        // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16,
        // while 640 needs 1920 and takes no padding.
        EXPECT_EQ(b.size(), 54u + ((w * 3 + 3) & ~3u) * h);
        if (name == "ciel1b.bmp") {
            EXPECT_EQ(w, 640u);
            EXPECT_EQ(h, 480u);
        }
    }
}

TEST(DataFiles, ThreeDsFilesHoldConsistentChunkTrees)
{
    const std::map<std::string, std::vector<std::string>> objects{
        {"mir.3ds", {"mir"}},   {"dorne.3ds", {"dorne1", "dorne2"}}, {"quorin.3ds", {"quorin"}},
        {"velt.3ds", {"velt"}}, {"marrowin.3ds", {"marrowin"}},      {"ostrakon.3ds", {"ostrakon"}}};
    for (const auto& [file, names] : objects) {
        SCOPED_TRACE(file);
        auto bytes = Read(Path(file));
        ThreeDs model(bytes);
        // The message is built only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(model.problems.empty()) << model.problems.front();
        // The offset is fixed, so an extra chunk ahead of this byte would break the check even in
        // a consistent tree.
        EXPECT_GE(bytes.at(28), 3) << "mesh version where the reader checks it";
        EXPECT_TRUE(model.mappingBeforeFaces);
        ASSERT_EQ(model.meshes.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            const MeshData& m = model.meshes[i];
            EXPECT_EQ(m.name, names[i]);
            // A 3DS face has one number per corner for both place and mapping, so the two lists
            // must be equally long.
            EXPECT_EQ(m.uv.size(), m.positions.size());
            for (auto [a, b, c] : m.faces)
                EXPECT_TRUE(a < int(m.positions.size()) && b < int(m.positions.size()) && c < int(m.positions.size()));
            for (auto [u, v] : m.uv)
                EXPECT_TRUE(u >= 0 && u <= 1 && v >= 0 && v <= 1);
            EXPECT_FALSE(m.materials.empty());
            for (const auto& material : m.materials)
                EXPECT_TRUE(std::find(model.materials.begin(), model.materials.end(), material) != model.materials.end());
        }
        // A material's name doubles as the name of its picture, without the extension.
        for (const auto& material : model.materials) {
            EXPECT_LE(material.size(), 11u) << material;
            EXPECT_TRUE(fs::exists(Path(material + ".bmp"))) << material;
        }
    }
}

TEST(DataFiles, AseFilesCarryWhatTheReaderSearchesFor)
{
    for (const char* file : {"boulemap.ase", "nuage.ase", "Lune.ase"}) {
        SCOPED_TRACE(file);
        Ase ase(Read(Path(file)));
        ASSERT_EQ(ase.bitmaps.size(), 1u);
        const std::string& bitmap = ase.bitmaps[0];
        // The shortest possible token is two quotes, one letter and ".bmp", 7 characters; this
        // also keeps the substr calls below in range.
        ASSERT_GE(bitmap.size(), 7u);
        EXPECT_EQ(bitmap.front(), '"');
        EXPECT_EQ(bitmap.substr(bitmap.size() - 5), ".bmp\"");
        EXPECT_TRUE(fs::exists(Path(bitmap.substr(1, bitmap.size() - 2))));
        ASSERT_EQ(ase.meshes.size(), 1u);
        const MeshData& m = ase.meshes[0];
        EXPECT_EQ(ase.tfaces.size(), m.faces.size());
        for (size_t i = 0; i < ase.tfaces.size(); ++i) {
            auto [a, b, c] = ase.tfaces[i];
            EXPECT_TRUE(a < int(m.uv.size()) && b < int(m.uv.size()) && c < int(m.uv.size()));
        }
        for (auto [u, v] : m.uv)
            EXPECT_TRUE(u >= 0 && u <= 1 && v >= 0 && v <= 1);
        // Material numbers start at 0 and there is one bitmap, so 0 is the only reference that
        // fits.
        EXPECT_EQ(ase.materialRef, 0);
    }
}

TEST(DataFiles, MeshesFitTheEngineCapacity)
{
    for (const auto& file : AllModels())
        for (const auto& m : file.meshes) {
            SCOPED_TRACE(file.file + " " + m.name);
            EXPECT_EQ(m.mergedVertices, int(m.positions.size())) << "the file lists each place once";
            EXPECT_EQ(m.validFaces, int(m.faces.size())) << "no face that the mesh would reject";
            EXPECT_LE(m.mergedVertices, 10000);
            EXPECT_LE(int(m.faces.size()), 10000);
            // Preparing an explosion gives every face three vertices of its own.
            if (kExploding.count(m.name)) {
                // Allows at most 3333 faces, which become 9999 vertices.
                EXPECT_LE(3 * int(m.faces.size()), 10000);
            }
        }
}

TEST(DataFiles, FacesWindOutward)
{
    for (const auto& file : AllModels())
        for (const auto& m : file.meshes)
            EXPECT_GT(m.volume, 0) << file.file << " " << m.name;
}

TEST(DataFiles, ModelsAreSizedForTheShow)
{
    auto models = AllModels();
    auto mesh = [&](const std::string& name) {
        for (const auto& f : models)
            for (const auto& m : f.meshes)
                if (m.name == name)
                    return m;
        throw std::runtime_error("no mesh " + name);
    };
    // The camera is 600 units from the planet's centre.
    double planet = Extent(mesh("Planet"), &Position::x) / 2 * 15;
    double clouds = Extent(mesh("Clouds"), &Position::x) / 2 * 17;
    EXPECT_LT(planet, 300);
    EXPECT_GT(clouds, planet);
    // The scales alone give 17 / 15 = 1.133, so the cloud mesh may be only about 1.5% wider than
    // the planet mesh.
    EXPECT_LT(clouds, planet * 1.15);
    // Logo at depth 4600 (scale 3), names at depth 900 (scale 2), focal 512, 640 pixels across.
    double logo = Extent(mesh("quorin"), &Position::x) * 3 * 512 / 4600 / 640;
    // Works out to a mesh between about 958 and 1725 units wide.
    EXPECT_GT(logo, 0.5);
    EXPECT_LT(logo, 0.9);
    for (const char* name : {"velt", "marrowin", "ostrakon"}) {
        double width = Extent(mesh(name), &Position::x) * 2 * 512 / 900 / 640;
        // Works out to a mesh between 168.75 and 337.5 units wide.
        EXPECT_GT(width, 0.3) << name;
        EXPECT_LT(width, 0.6) << name;
    }
}

// The faces that the engine takes as turned toward the viewer (its normal (a - b) x (c - b) along +z once the
// demo's rotation is applied) must show the word left to right and upright: their texture runs with the screen.
TEST(DataFiles, LettersReadLeftToRightFacingTheViewer)
{
    struct Case {
        std::string file;
        std::function<Position(Position)> toCamera;
    };
    // Both mappings are true rotations, with two axes negated. Negating one or three would mirror
    // the mesh and reverse its winding.
    auto names = [](Position p) { return Position{p.x, -p.y, -p.z}; };         // half turn about x
    auto logo = [](Position p) { return Position{-p.x, -p.y, p.z}; };          // half turns about x and y
    for (const Case& c : {Case{"quorin.3ds", logo}, Case{"velt.3ds", names}, Case{"marrowin.3ds", names},
                          Case{"ostrakon.3ds", names}}) {
        SCOPED_TRACE(c.file);
        MeshData m = ThreeDs(Read(Path(c.file))).meshes.at(0);
        double su = 0, sv = 0, front = 0;
        for (auto [a, b, k] : m.faces) {
            // Plain indexing is enough here: Measure has already reached every corner through at()
            // while the file was parsed.
            Position pa = c.toCamera(m.positions[a]), pb = c.toCamera(m.positions[b]), pc = c.toCamera(m.positions[k]);
            double ux = pa.x - pb.x, uy = pa.y - pb.y, uz = pa.z - pb.z;
            double vx = pc.x - pb.x, vy = pc.y - pb.y, vz = pc.z - pb.z;
            double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
            // Keeps faces whose normal lies within about 26 degrees of +z, which leaves out the
            // letters' sides and backs.
            if (nz / std::sqrt(nx * nx + ny * ny + nz * nz) < 0.9)
                continue;
            ++front;
            // Texture against screen position (y grows downward on the screen) over the face's corners.
            for (int from : {a, b, k})
                for (int to : {a, b, k}) {
                    Position p = c.toCamera(m.positions[from]), q = c.toCamera(m.positions[to]);
                    // Positive when u and x change in the same direction: u up by 0.5 over 10
                    // units adds 5, and the reverse pair adds 5 again. A mirrored word makes the
                    // sum negative, and a corner paired with itself adds nothing.
                    su += (m.uv[to].first - m.uv[from].first) * (q.x - p.x);
                    sv += (m.uv[to].second - m.uv[from].second) * (q.y - p.y);
                }
        }
        EXPECT_GT(front, 0);
        EXPECT_GT(su, 0) << "u grows to the right";
        EXPECT_GT(sv, 0) << "v grows downward";
    }
}
