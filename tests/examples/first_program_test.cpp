// The tutorial's program is example 2: the first C++ block of
// docs/first-program.md is its main.cpp, byte for byte, so that what the
// reader copies is what the test suite builds and runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

namespace {

// The text between the first line "```<language>" and the next line that
// begins with "```", the end of its last line included; empty when there is
// no such block.
std::string FirstBlock(const std::string& markdown, const std::string& language)
{
    const std::string text = "\n" + markdown;
    const std::string opening = "\n```" + language + "\n";
    const std::size_t open = text.find(opening);
    if (open == std::string::npos)
        return "";
    const std::size_t start = open + opening.size();
    const std::size_t close = text.find("\n```", start - 1);
    return close == std::string::npos ? "" : text.substr(start, close + 1 - start);
}

TEST(FirstProgram, TheTutorialsMainIsExampleTwo)
{
    const std::string tutorial = ReadText(std::string(KEL_SOURCE_DIR) + "/docs/first-program.md");
    const std::string example = ReadText(std::string(KEL_SOURCE_DIR) + "/examples/02-model-viewer/main.cpp");
    ASSERT_FALSE(example.empty());
    EXPECT_EQ(FirstBlock(tutorial, "cpp"), example);
}

}  // namespace
