// kelview's command line: what each option sets, and the lines it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/kelview/ViewerOptions.h"

namespace {

// Runs ParseViewerOptions in the test's own process on short argument lists, then compares the
// fields it returns and the text it leaves in the problem string. Parse puts the program's name in
// front, so a test lists only what a user would type. An empty problem string means the line was
// accepted. The model names are only words here: no test creates or opens such a file.
ViewerOptions Parse(std::vector<const char*> args, std::string* problem)
{
    // The parser gets argc and argv as main would, so Parse({}) arrives as a count of 1. Nothing
    // null follows the last pointer in the vector, so only the count marks the end of the list.
    args.insert(args.begin(), "kelview");
    return ParseViewerOptions(static_cast<int>(args.size()), args.data(), problem);
}

TEST(ViewerOptions, ViewingAndShotLinesSetWhatTheyName)
{
    std::string problem;
    ViewerOptions view = Parse({"--window", "800x600", "--keys", "azerty", "--renderer", "software", "a.3ds", "b.ASE"},
                               &problem);
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(view.windowed);
    EXPECT_EQ(view.width, 800);
    EXPECT_EQ(view.height, 600);
    EXPECT_EQ(view.keys, KelInput::KeyTable::Azerty);
    EXPECT_EQ(view.renderer, "software");
    // Files keep the order and the letter case they were typed in.
    EXPECT_EQ(view.files, (std::vector<std::string>{"a.3ds", "b.ASE"}));
    EXPECT_TRUE(view.shot.empty());

    // The value -45.5,10 begins with a dash and is still taken as the angle, not as another
    // option; yaw comes first, then pitch.
    ViewerOptions shot = Parse({"--shot", "out.png", "--size", "320x200", "--angle", "-45.5,10", "m.asc"}, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(shot.shot, "out.png");
    EXPECT_FALSE(shot.windowed);
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 200);
    EXPECT_DOUBLE_EQ(shot.yaw, -45.5);
    EXPECT_DOUBLE_EQ(shot.pitch, 10.0);
    // Without --keys the table is DesktopLayout, where the line above asked for Azerty.
    EXPECT_EQ(shot.keys, KelInput::KeyTable::DesktopLayout);

    ViewerOptions bare = Parse({}, &problem);
    EXPECT_EQ(problem, "") << "the viewer starts empty, for files dropped on it";
    EXPECT_EQ(bare.width, 640);
    EXPECT_EQ(bare.height, 480);
}

// --size N, as thumbnailers give the size: a 4:3 frame whose longer side is
// N; and --list, which takes nothing but files.
TEST(ViewerOptions, OneNumberSizesAFourByThreeShotAndListTakesFiles)
{
    // The height is three quarters of the width, rounded down: 130 gives 97.5 and so 97. 32 and
    // 8192 are the two ends of the accepted range, and the 24 rows of the smallest lie far below
    // the 160 that a WxH size must have.
    const struct {
        const char* size;
        int width, height;
    } sizes[] = {{"128", 128, 96}, {"256", 256, 192}, {"130", 130, 97}, {"32", 32, 24}, {"8192", 8192, 6144}};
    for (const auto& s : sizes) {
        std::string problem;
        const ViewerOptions shot = Parse({"--shot", "t.png", "--size", s.size, "m.3ds"}, &problem);
        EXPECT_EQ(problem, "") << s.size;
        EXPECT_EQ(shot.width, s.width) << s.size;
        EXPECT_EQ(shot.height, s.height) << s.size;
    }

    std::string problem;
    // notes.txt raises no problem here, as the parser does not judge file endings;
    // FirstUnsupportedFile does that on the parsed result.
    const ViewerOptions list = Parse({"--list", "a.3ds", "b.ASE", "notes.txt"}, &problem);
    EXPECT_EQ(problem, "");
    EXPECT_TRUE(list.list);
    EXPECT_EQ(list.files, (std::vector<std::string>{"a.3ds", "b.ASE", "notes.txt"}));
    EXPECT_TRUE(Parse({"a.3ds", "--list"}, &problem).list) << "anywhere on the line";
    EXPECT_FALSE(Parse({"a.3ds"}, &problem).list);
}

TEST(ViewerOptions, WrongLinesSayWhatIsWrong)
{
    // The whole message is compared, so a change of wording has to be made here too. The values
    // sit at the edges: 31 and 8193 are one outside the range, the twenty-digit height is more
    // than 64 bits hold, and 256mm starts with a good number but has letters after it.
    const struct {
        std::vector<const char*> args;
        std::string problem;
    } cases[] = {
        {{"--window"}, "--window wants a value"},
        {{"--window", "800"}, "--window wants WxH, each side from 160 to 8192"},
        {{"--window", "100x100"}, "--window wants WxH, each side from 160 to 8192"},
        {{"--window", "800x99999999999999999999"}, "--window wants WxH, each side from 160 to 8192"},
        {{"--keys", "qwerty"}, "--keys is layout or azerty"},
        {{"--renderer", "opengl"}, "--renderer is direct3d|software|glide"},
        {{"--angle", "10", "--shot", "o.png", "m.3ds"}, "--angle wants YAW,PITCH in degrees"},
        {{"--angle", "nan,0", "--shot", "o.png", "m.3ds"}, "--angle wants YAW,PITCH in degrees"},
        {{"--size", "320x200", "m.3ds"}, "--size and --angle go with --shot"},
        {{"--shot", "o.png", "--window", "320x200", "m.3ds"}, "--shot draws without a window: --size, not --window"},
        {{"--shot", "o.png"}, "--shot wants a model file"},
        {{"--fast", "m.3ds"}, "unknown option --fast"},
        {{"--shot", "o.png", "--size", "31", "m.3ds"}, "--size wants WxH or N, N from 32 to 8192"},
        {{"--shot", "o.png", "--size", "8193", "m.3ds"}, "--size wants WxH or N, N from 32 to 8192"},
        {{"--shot", "o.png", "--size", "256mm", "m.3ds"}, "--size wants WxH or N, N from 32 to 8192"},
        {{"--shot", "o.png", "--size", "-256", "m.3ds"}, "--size wants WxH or N, N from 32 to 8192"},
        {{"--size", "256", "m.3ds"}, "--size and --angle go with --shot"},
        {{"--list"}, "--list wants a model file"},
        {{"--list", "--shot", "o.png", "m.3ds"}, "--list takes model files alone"},
        {{"--list", "--renderer", "software", "m.3ds"}, "--list takes model files alone"},
        {{"--window", "800x600", "--list", "m.3ds"}, "--list takes model files alone"},
    };
    for (const auto& c : cases) {
        std::string problem;
        // The returned options are dropped: for a refused line only the message is checked.
        Parse(c.args, &problem);
        EXPECT_EQ(problem, c.problem) << c.args[0];
    }
}

TEST(ViewerOptions, AFileNoReaderTakesIsFoundWhateverTheCaseOfTheOthers)
{
    std::string problem;
    EXPECT_EQ(FirstUnsupportedFile(Parse({"a.3DS", "b.Ase", "c.asc", "d.ASC"}, &problem)), "");
    // Two of these names are unsupported, and the one that stands first on the line is returned.
    EXPECT_EQ(FirstUnsupportedFile(Parse({"a.3DS", "model.obj", "x.y"}, &problem)), "model.obj");
    EXPECT_EQ(FirstUnsupportedFile(Parse({"3ds"}, &problem)), "3ds") << "a name of three characters";
}

}  // namespace
