// Reads a generated 3DS file and a generated ASE file (9000 vertices, 10000
// faces, mapped) with World::LoadModel and with assimp, and prints the
// megabytes per second of each and our speed over assimp's.
#include <benchmark/benchmark.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "tests/engine/loaders/ModelFileBuilder.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int COLUMNS = 90;
constexpr int ROWS = 100;  // 9000 vertices
// Fewer than the 17622 triangles the full grid could hold, so the last rows of vertices belong to
// no face.
constexpr int FACES = 10000;

// Mapping entry i belongs to position i, so one face list can index both.
struct Grid {
    std::vector<Pos> positions;
    std::vector<UV> mapping;
    std::vector<Tri> faces;
};

// A gently curved sheet, so that no face is flat against another.
Grid MakeGrid()
{
    Grid grid;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            // The remainder runs from 0 to 16, which gives heights from 0 to 1.6.
            grid.positions.push_back({c * 1.5f, r * 1.25f, float((c * c + r * 3) % 17) * 0.1f});
            // Dividing by the last index makes the mapping reach exactly 1 at the far edges.
            grid.mapping.push_back({c / float(COLUMNS - 1), r / float(ROWS - 1)});
        }
    // Both loops test the face count, so building stops at FACES in the middle of a row.
    for (int r = 0; r + 1 < ROWS && int(grid.faces.size()) < FACES; ++r)
        for (int c = 0; c + 1 < COLUMNS && int(grid.faces.size()) < FACES; ++c) {
            unsigned i = unsigned(r * COLUMNS + c);
            // Each grid square is split into two triangles with the same winding. The first square
            // gives (0, 1, 90) and (1, 91, 90).
            grid.faces.push_back({i, i + 1, i + COLUMNS});
            // Matters only for an odd FACES, where the last square gets a single triangle.
            if (int(grid.faces.size()) < FACES)
                grid.faces.push_back({i + 1, i + COLUMNS + 1, i + COLUMNS});
        }
    return grid;
}

// Builds the file from the inside out: the three lists form the mesh, the mesh goes into an
// object, and the object follows the material in the file.
Bytes Make3DS(const Grid& grid)
{
    Bytes mesh = VertexList(grid.positions) + Mapping(grid.mapping) + FaceList(grid.faces);
    return File3DS(Material("Grid") + Object("Grid", TriMesh(mesh)));
}

// Writes the same grid as ASE text, with positions and mapping rounded to four decimals. The node
// matrix is the identity, so the vertices stand in the file as they are in the grid.
std::string MakeASE(const Grid& grid)
{
    std::ostringstream out;
    out << "*3DSMAX_ASCIIEXPORT\t200\n*COMMENT \"generated\"\n*SCENE {\n\t*SCENE_FILENAME \"grid.max\"\n"
           "\t*SCENE_FIRSTFRAME 0\n\t*SCENE_LASTFRAME 100\n\t*SCENE_FRAMESPEED 30\n\t*SCENE_TICKSPERFRAME 160\n}\n"
           "*MATERIAL_LIST {\n\t*MATERIAL_COUNT 0\n}\n"
           "*GEOMOBJECT {\n\t*NODE_NAME \"Grid\"\n\t*NODE_TM {\n\t\t*NODE_NAME \"Grid\"\n"
           "\t\t*TM_ROW0 1.0000\t0.0000\t0.0000\n\t\t*TM_ROW1 0.0000\t1.0000\t0.0000\n"
           "\t\t*TM_ROW2 0.0000\t0.0000\t1.0000\n\t\t*TM_ROW3 0.0000\t0.0000\t0.0000\n\t}\n"
           "\t*MESH {\n\t\t*TIMEVALUE 0\n";
    out << "\t\t*MESH_NUMVERTEX " << grid.positions.size() << "\n\t\t*MESH_NUMFACES " << grid.faces.size()
        << "\n\t\t*MESH_VERTEX_LIST {\n";
    // Reused for every formatted line; the longest, a face line, stays well below 256 characters.
    char line[256];
    for (std::size_t i = 0; i < grid.positions.size(); ++i) {
        const Pos& p = grid.positions[i];
        std::snprintf(line, sizeof line, "\t\t\t*MESH_VERTEX %5zu\t%.4f\t%.4f\t%.4f\n", i, p.x, p.y, p.z);
        out << line;
    }
    out << "\t\t}\n\t\t*MESH_FACE_LIST {\n";
    for (std::size_t i = 0; i < grid.faces.size(); ++i) {
        const Tri& t = grid.faces[i];
        std::snprintf(line, sizeof line,
                      "\t\t\t*MESH_FACE %5zu:    A: %5u B: %5u C: %5u AB:    1 BC:    1 CA:    0\t "
                      "*MESH_SMOOTHING 1 \t*MESH_MTLID 0\n",
                      i, t.a, t.b, t.c);
        out << line;
    }
    out << "\t\t}\n\t\t*MESH_NUMTVERTEX " << grid.mapping.size() << "\n\t\t*MESH_TVERTLIST {\n";
    for (std::size_t i = 0; i < grid.mapping.size(); ++i) {
        std::snprintf(line, sizeof line, "\t\t\t*MESH_TVERT %zu\t%.4f\t%.4f\t0.0000\n", i, grid.mapping[i].u,
                      grid.mapping[i].v);
        out << line;
    }
    out << "\t\t}\n\t\t*MESH_NUMTVFACES " << grid.faces.size() << "\n\t\t*MESH_TFACELIST {\n";
    for (std::size_t i = 0; i < grid.faces.size(); ++i) {
        const Tri& t = grid.faces[i];
        // The mapping faces repeat the vertex indices, since both lists run in parallel.
        std::snprintf(line, sizeof line, "\t\t\t*MESH_TFACE %zu\t%u\t%u\t%u\n", i, t.a, t.b, t.c);
        out << line;
    }
    out << "\t\t}\n\t}\n\t*PROP_MOTIONBLUR 0\n\t*PROP_CASTSHADOW 1\n\t*PROP_RECVSHADOW 1\n}\n";
    return out.str();
}

// Paths of the two written files, with their sizes kept for the throughput figures.
struct Files {
    std::string threeDS, ase;
    std::size_t threeDSBytes = 0, aseBytes = 0;
};

const Files& GeneratedFiles()
{
    // Removed as the benchmark ends.
    static const TempFolder folder{"kel-bench-loaders"};
    // Built on the first call and reused afterwards, so both loaders read the very same files. The
    // folder is declared first because this initialiser writes into it, and as a static it lasts
    // until the program exits.
    static Files files = [] {
        Files f;
        Grid grid = MakeGrid();
        Bytes threeDS = Make3DS(grid);
        std::string ase = MakeASE(grid);
        f.threeDS = folder.Write("grid.3ds", threeDS);
        f.ase = folder.Write("grid.ase", ase);
        f.threeDSBytes = threeDS.size();
        f.aseBytes = ase.size();
        return f;
    }();
    return files;
}

// Overrides nothing; it exists so that the World can be given a renderer without opening a window
// or a device here.
class NullRenderer final : public Renderer {};

World& BenchWorld()
{
    static NullRenderer renderer;
    static World* world = [] {
        // Left undeleted on purpose of lifetime: the World holds a pointer to the static renderer,
        // and without a delete its destructor never runs during static destruction.
        auto* w = new World;
        w->SetRenderer(&renderer);
        return w;
    }();
    return *world;
}

// Times loading through the shared World. Each pass has to leave it empty again, because the check
// expects exactly one mesh after a load.
void LoadOurs(benchmark::State& state, const std::string& path, std::size_t bytes)
{
    World& world = BenchWorld();
    for (auto _ : state) {
        world.LoadModel(path.c_str());
        if (world.GetMeshCount() != 1 || world.GetMesh(0)->faceCount != FACES) {
            // SkipWithError only marks the run as failed; the loop still has to be left by hand.
            state.SkipWithError("the generated file did not read back whole");
            break;
        }
        // The pointer is fetched before the removal, as the mesh can't be reached through index 0
        // afterwards. Removing and deleting count towards the measured time.
        Mesh* mesh = world.GetMesh(0);
        world.RemoveMeshAt(0);
        delete mesh;
    }
    // Makes the library report bytes_per_second, the counter that RatioReporter collects.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void LoadAssimp(benchmark::State& state, const std::string& path, std::size_t bytes)
{
    for (auto _ : state) {
        // A new Importer for each pass. It owns the scene and frees it at the end of the pass, so
        // cleaning up is timed here as it is in LoadOurs.
        Assimp::Importer importer;
        // Flags of 0 ask for no post-processing steps, which leaves the plain import to be
        // measured.
        const aiScene* scene = importer.ReadFile(path, 0);
        if (!scene || scene->mNumMeshes == 0) {
            state.SkipWithError(importer.GetErrorString());
            break;
        }
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// The function names become the benchmark names, and main looks results up as "Kel_" or "Assimp_"
// plus the format. Renaming one here means changing the lookup too.
void Kel_3DS(benchmark::State& s) { LoadOurs(s, GeneratedFiles().threeDS, GeneratedFiles().threeDSBytes); }
void Assimp_3DS(benchmark::State& s) { LoadAssimp(s, GeneratedFiles().threeDS, GeneratedFiles().threeDSBytes); }
void Kel_ASE(benchmark::State& s) { LoadOurs(s, GeneratedFiles().ase, GeneratedFiles().aseBytes); }
void Assimp_ASE(benchmark::State& s) { LoadAssimp(s, GeneratedFiles().ase, GeneratedFiles().aseBytes); }

BENCHMARK(Kel_3DS)->Unit(benchmark::kMillisecond);
BENCHMARK(Assimp_3DS)->Unit(benchmark::kMillisecond);
BENCHMARK(Kel_ASE)->Unit(benchmark::kMillisecond);
BENCHMARK(Assimp_ASE)->Unit(benchmark::kMillisecond);

// Keeps the throughput of every run so that the ratios can be printed after.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> bytesPerSecond;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto found = run.counters.find("bytes_per_second");
            // Failed runs are left out, so their name stays absent from the map and main prints no
            // ratio for that format.
            if (found != run.counters.end() && !run.error_occurred)
                bytesPerSecond[run.benchmark_name()] = found->second;
        }
        // The base class still prints the usual table; without this call the console would show
        // only the ratios.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // This first use of GeneratedFiles creates the files, so the work of making them falls outside
    // every timing.
    std::printf("3DS file: %zu bytes, ASE file: %zu bytes (%d vertices, %d faces each)\n",
                GeneratedFiles().threeDSBytes, GeneratedFiles().aseBytes, COLUMNS * ROWS, FACES);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* format : {"3DS", "ASE"}) {
        // Indexing the map with a missing name yields 0. A benchmark that failed or was filtered
        // out on the command line is thus caught by the test below, which also prevents a division
        // by zero.
        double ours = reporter.bytesPerSecond["Kel_" + std::string(format)];
        double theirs = reporter.bytesPerSecond["Assimp_" + std::string(format)];
        if (ours > 0 && theirs > 0)
            std::printf("%s: ours %.1f MB/s, assimp %.1f MB/s, ours / assimp = %.2f\n", format, ours / 1e6,
                        theirs / 1e6, ours / theirs);
    }
    benchmark::Shutdown();
    return 0;
}
