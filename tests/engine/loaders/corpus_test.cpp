// Every input kept under tests/fuzz/corpus (seeds and past findings) runs
// through its reader in the ordinary build, sanitizers included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {

using FuzzFunction = void (*)(const std::uint8_t*, std::size_t);

void RunCorpus(const char* target, FuzzFunction run)
{
    auto dir = std::filesystem::path(KEL_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / target;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    EXPECT_GT(count, 0) << "no inputs under " << dir;
}

TEST(FuzzCorpus, ThreeDS) { RunCorpus("fuzz_3ds", Fuzz3DS); }
TEST(FuzzCorpus, ASE) { RunCorpus("fuzz_ase", FuzzASE); }
TEST(FuzzCorpus, ASC) { RunCorpus("fuzz_asc", FuzzASC); }
TEST(FuzzCorpus, Bmp8) { RunCorpus("fuzz_bmp8", FuzzBmp8); }

} // namespace
