#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

#include "apps/ModelSummary.h"
#include "engine/world/World.h"
#include "platform/MessageBox.h"
#include "support/TempFolder.h"

namespace {

const std::filesystem::path MODELS = std::filesystem::path(KEL_FIXTURES_DIR) / "models";

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(MODELS / "expected"))
        names.push_back(entry.path().stem().string());  // "box.3ds.json" -> "box.3ds"
    std::sort(names.begin(), names.end());
    return names;
}

class KelInfoFixture : public ::testing::TestWithParam<std::string> {};

// The summaries were made independently from the same reading rules; the
// output matches them to the byte.
TEST_P(KelInfoFixture, MatchesTheExpectedSummary)
{
    std::string expected = ReadText(MODELS / "expected" / (GetParam() + ".json"));
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    EXPECT_EQ(RunKelInfo((MODELS / GetParam()).c_str()), expected);
}

INSTANTIATE_TEST_SUITE_P(Models, KelInfoFixture, ::testing::ValuesIn(FixtureNames()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(KelInfo, TheProgramPrintsOneLineAndExitsZero)
{
    std::string command = std::string(KEL_BINARY_DIR "/apps/kelinfo ") + (MODELS / "RotatingCube.3ds").string();
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    EXPECT_EQ(pclose(pipe), 0);
    std::string expected = ReadText(MODELS / "expected" / "RotatingCube.3ds.json");
    EXPECT_EQ(output, expected);
}

TEST(KelInfo, AMissingFileIsReportedAsMissing)
{
    bool found = true;
    EXPECT_EQ(RunKelInfo("/nonexistent/dir/box.ase", &found),
              "{\"file\": \"box.ase\", \"status\": \"missing\", \"meshes\": []}");
    EXPECT_FALSE(found);
}

TEST(KelInfo, AReaderFatalErrorEndsTheProgramWithItsCode)
{
    platform::SetMessageBoxesEnabled(false);
    std::string path = (MODELS / "RotatingCube.3ds").string();
    TempFolder folder{"kelinfo"};
    std::string upper = folder.File("upper.3DS");
    std::filesystem::copy_file(path, upper, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EXIT(RunKelInfo(upper.c_str()), ::testing::ExitedWithCode(24), "Unsupported format : \\.3DS");
}

TEST(KelInfo, NamesAreEscapedAsLatinOne)
{
    World world;
    Mesh empty("q\"b\\s\x01\x7f\xe9");
    world.AddMesh(&empty);
    EXPECT_EQ(SummariseWorld(world, "x.ase"),
              "{\"file\": \"x.ase\", \"status\": \"ok\", \"meshes\": [{\"name\": \"q\\\"b\\\\s\\u0001\x7f\\u00e9\", "
              "\"vertices\": 0, \"faces\": 0, \"mapped\": 0, \"bbox\": null}]}");
}

TEST(KelInfo, NumbersUseTheShortestExactSpelling)
{
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.0"},          {-0.0, "-0.0"},        {-100.0, "-100.0"},   {1.5, "1.5"},
        {0.0001, "0.0001"},    {0.00001, "1e-05"},    {1e16, "1e+16"},      {123456789012345.0, "123456789012345.0"},
        {1.25e-7, "1.25e-07"}, {5e-324, "5e-324"},    {1e300, "1e+300"},    {0.1, "0.1"},
        {7.684352567594033e-06, "7.684352567594033e-06"}, {-152.4931, "-152.4931"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatNumber(value), text) << value;
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");

    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        EXPECT_EQ(std::strtod(FormatNumber(value).c_str(), nullptr), value) << FormatNumber(value);
    }
}

} // namespace
