// The second layer: a headless shot of each real model file beside the
// project. A file with meshes gives a picture of them in the middle of the
// frame; one without gives no picture and says so. Two shots are kept as
// references. Registered only when the fixtures folder exists (the build
// says so); .ci/run insists on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "ViewerTestSupport.h"
#include "support/FileTestName.h"

namespace {

using namespace viewertest;

const fs::path MODELS = fs::path(KEL_FIXTURES_DIR) / "models";

// Listed while the tests are discovered: a folder that is not there gives no
// names (and the test below fails), never an exception out of discovery.
std::vector<std::string> ModelNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(MODELS / "expected", error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().stem().string());  // "box.3ds.json" -> "box.3ds"
    std::sort(names.begin(), names.end());
    return names;
}

// Whether the independent summary of the file lists any mesh.
bool HasMeshes(const std::string& name)
{
    std::ifstream in(MODELS / "expected" / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str().find("\"meshes\": []") == std::string::npos;
}

TEST(KelviewFixtures, TheFolderHoldsModels) { EXPECT_FALSE(ModelNames().empty()) << "no models under " << MODELS; }

class KelviewFixture : public testing::TestWithParam<std::string> {
protected:
    ScratchFolder folder{"fixture"};
};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KelviewFixture);

TEST_P(KelviewFixture, TheShotIsAPictureOfTheModelInTheMiddle)
{
    const std::string model = (MODELS / GetParam()).string();
    const CommandOutcome run = RunKelview("--shot shot.png --renderer software '" + model + "'", folder.Path());
    if (!HasMeshes(GetParam())) {
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.output.find("kelview: No mesh in file : " + model), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(folder / "shot.png"));
        return;
    }
    ASSERT_EQ(run.code, 0) << run.output;
    platform::RgbImage shot;
    ASSERT_TRUE(platform::ReadPng(folder / "shot.png", &shot));
    const Drawn drawn = DrawnPart(shot);
    EXPECT_GT(drawn.pixels, 640 * 480 / 50) << "a picture, not a blank frame";
    ExpectInsideAboutTheMiddle(drawn, 640, 480, 80);
    if (GetParam() == "RotatingCube.3ds" || GetParam() == "ThreeCubesGreen.ase")
        ExpectSameAsReference(folder / "shot.png", "fixture_" + GetParam());
}

INSTANTIATE_TEST_SUITE_P(Models, KelviewFixture, testing::ValuesIn(ModelNames()),
                         [](const auto& info) { return FileTestName(info.param); });

}  // namespace
