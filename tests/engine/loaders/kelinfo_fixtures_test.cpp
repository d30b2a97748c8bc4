// The second layer: kelinfo on the real model files of the shared fixtures,
// each against the summary made independently from the same reading rules.
// Registered only when the fixtures folder exists (the build says so);
// .ci/run insists on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/ModelSummary.h"
#include "support/FileTestName.h"
#include "support/TempFolder.h"

namespace {

const std::filesystem::path MODELS = std::filesystem::path(KEL_FIXTURES_DIR) / "models";

// Listed while the tests are discovered: a folder that is not there gives no
// names (and the test below fails), never an exception out of discovery.
std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(MODELS / "expected", error), end; !error && it != end;
         it.increment(error))
        names.push_back(it->path().stem().string());  // "box.3ds.json" -> "box.3ds"
    std::sort(names.begin(), names.end());
    return names;
}

TEST(KelInfoFixtures, TheFolderHoldsExpectedSummaries)
{
    EXPECT_FALSE(FixtureNames().empty()) << "no summaries under " << (MODELS / "expected");
}

class KelInfoFixture : public ::testing::TestWithParam<std::string> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KelInfoFixture);

// The output matches the summary to the byte.
TEST_P(KelInfoFixture, MatchesTheExpectedSummary)
{
    std::string expected = ReadText(MODELS / "expected" / (GetParam() + ".json"));
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r'))
        expected.pop_back();
    EXPECT_EQ(RunKelInfo((MODELS / GetParam()).c_str()), expected);
}

INSTANTIATE_TEST_SUITE_P(Models, KelInfoFixture, ::testing::ValuesIn(FixtureNames()),
                         [](const auto& info) { return FileTestName(info.param); });

}  // namespace
