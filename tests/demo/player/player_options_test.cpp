// The demo's command line: what each option gives, and one line for a mistake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/PlayerOptions.h"

namespace {

// Checks the option parser alone, with no window or show started: argument lists go in, and the
// returned options or the problem text are compared with what is expected. The helper takes its
// list by value, so it can put a program name in front without touching the caller's, since real
// arguments start at index 1. The list has no closing null pointer, so the parser has to go by the
// count.
PlayerOptions Parse(std::vector<const char*> args, std::string* problem)
{
    args.insert(args.begin(), "quorin");
    return ParsePlayerOptions(int(args.size()), args.data(), problem);
}

TEST(PlayerOptions, WithoutOptionsTheShowPlaysAsItAlwaysHas)
{
    std::string problem;
    const PlayerOptions options = Parse({}, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(options.windowed);
    EXPECT_EQ(options.renderer, "");
    EXPECT_EQ(options.scaling, platform::FrameScaling::Fit);
    EXPECT_EQ(options.pace, ShowPace::Clock);
    EXPECT_FALSE(options.stats);
    EXPECT_FALSE(options.help);
}

TEST(PlayerOptions, EachOptionGivesWhatItSays)
{
    std::string problem;
    const PlayerOptions options = Parse({"--window", "800x600", "--renderer", "glide", "--scale", "integer", "--pace",
                                         "display", "--stats"},
                                        &problem);
    // Stops here on a problem, as the values below mean something only for an accepted line.
    ASSERT_EQ(problem, "");
    EXPECT_TRUE(options.windowed);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_EQ(options.renderer, "glide");
    EXPECT_EQ(options.scaling, platform::FrameScaling::Integer);
    EXPECT_EQ(options.pace, ShowPace::Display);
    EXPECT_TRUE(options.stats);
    EXPECT_EQ(Parse({"--scale", "stretch"}, &problem).scaling, platform::FrameScaling::Stretch);
    EXPECT_EQ(Parse({"--hold-scene", "2"}, &problem).holdScene, 2);
    // Scenes count from 1, so 0 is free to mean that no scene is held.
    EXPECT_EQ(Parse({}, &problem).holdScene, 0);
    EXPECT_TRUE(Parse({"--help"}, &problem).help);
    EXPECT_NE(PlayerUsage().find("--pace clock|display"), std::string::npos);
}

TEST(PlayerOptions, AMistakeIsNamedInOneLine)
{
    // Each row needs at least one argument, because the failure message prints the first. The rows
    // 0 and 11 sit just outside the range 1 to 10.
    const struct {
        std::vector<const char*> args;
        const char* problem;
    } cases[] = {
        {{"--fast"}, "unknown option --fast"},
        {{"show.xm"}, "unknown option show.xm"},
        {{"--window"}, "--window wants a value"},
        {{"--window", "800"}, "--window wants WxH, each side from 160 to 8192"},
        {{"--window", "100x100"}, "--window wants WxH, each side from 160 to 8192"},
        {{"--renderer", "voodoo"}, "--renderer is direct3d|software|glide"},
        {{"--scale", "zoom"}, "--scale is fit, integer or stretch"},
        {{"--pace", "fast"}, "--pace is clock or display"},
        {{"--hold-scene", "0"}, "--hold-scene wants a scene from 1 to 10"},
        {{"--hold-scene", "11"}, "--hold-scene wants a scene from 1 to 10"},
        {{"--hold-scene", "two"}, "--hold-scene wants a scene from 1 to 10"},
    };
    for (const auto& c : cases) {
        // A fresh string for each row, so text left by one mistake cannot pass for the next.
        std::string problem;
        Parse(c.args, &problem);
        EXPECT_EQ(problem, c.problem) << c.args[0];
    }
}

}  // namespace
