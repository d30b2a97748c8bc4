// Every input kept under tests/fuzz/corpus (seeds and past findings) runs
// through its reader in the ordinary build, sanitizers included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/loaders/ModelReaders.h"
#include "engine/world/World.h"
#include "fuzz/FuzzTargets.h"

namespace {

using FuzzFunction = void (*)(const std::uint8_t*, std::size_t);

// Replays stored fuzzing inputs as ordinary tests. RunCorpus hands each file of one corpus folder
// to a function of the fuzz target's shape, either the target itself or ReadOn, which runs the
// same bytes through a model reader told to continue past full meshes. The inputs carry no
// expected result: a test fails by a crash, a sanitizer report or an empty folder.
void RunCorpus(const char* target, FuzzFunction run)
{
    auto dir = std::filesystem::path(KEL_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / target;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    // Without this an empty folder would pass with nothing run.
    EXPECT_GT(count, 0) << "no inputs under " << dir;
}

// The same inputs read on past full meshes, as the viewer reads them.
enum class Reader { ThreeDS, ASE, ASC };

// The reader is a template argument so that each version is a plain function, which fits the
// FuzzFunction pointer.
template <Reader READER>
void ReadOn(const std::uint8_t* data, std::size_t size)
{
    World world;
    ModelReading reading;
    reading.overflow = MeshOverflow::Continue;
    // The bytes have no terminating zero added, so the size passed along is what marks the end of
    // the text.
    const char* text = reinterpret_cast<const char*>(data);
    switch (READER) {
    case Reader::ThreeDS: Read3DSBytes(world, data, size, &reading); break;
    case Reader::ASE: ReadASEBytes(world, text, size, &reading); break;
    case Reader::ASC: ReadASCBytes(world, text, size, &reading); break;
    }
    for (int i = world.GetMeshCount() - 1; i >= 0; --i)
        delete world.GetMesh(i);
}

TEST(FuzzCorpus, ThreeDS) { RunCorpus("fuzz_3ds", Fuzz3DS); }
TEST(FuzzCorpus, ASE) { RunCorpus("fuzz_ase", FuzzASE); }
TEST(FuzzCorpus, ASC) { RunCorpus("fuzz_asc", FuzzASC); }
TEST(FuzzCorpus, ThreeDSReadOn) { RunCorpus("fuzz_3ds", ReadOn<Reader::ThreeDS>); }
TEST(FuzzCorpus, ASEReadOn) { RunCorpus("fuzz_ase", ReadOn<Reader::ASE>); }
TEST(FuzzCorpus, ASCReadOn) { RunCorpus("fuzz_asc", ReadOn<Reader::ASC>); }
TEST(FuzzCorpus, Bmp8) { RunCorpus("fuzz_bmp8", FuzzBmp8); }

} // namespace
