// The examples given what they cannot use: a missing or wrong argument, a
// file that is not there, not of its kind or damaged. Each says so in one
// line on standard error and ends with a code other than 0; none crashes or
// waits.
#include <ostream>
#include <string>
#include <vector>

#include "ExampleOnScreen.h"

namespace examples {
namespace {

struct BadInput {
    const char* name;
    const char* example;
    std::vector<std::string> arguments;
    const char* file;      // written into the working folder first, when named
    std::string contents;  // of that file
    int exitCode;
    const char* said;      // what the line says
};

void PrintTo(const BadInput& bad, std::ostream* out) { *out << bad.name; }

// A file that begins as a 3DS file does, its first chunk claiming far more
// bytes than follow, the rest noise.
std::string DamagedModel()
{
    std::string bytes = {'\x4D', '\x4D', '\xFF', '\xFF', '\x00', '\x00'};
    unsigned state = 12345;
    for (int i = 0; i < 2000; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += char(state >> 24);
    }
    return bytes;
}

std::vector<BadInput> BadInputs()
{
    return {
        {"ModelViewerWithoutAModel", "02-model-viewer", {}, nullptr, "", 2, "usage:"},
        {"ModelViewerMissingFile", "02-model-viewer", {"nothere.3ds"}, nullptr, "", 1, ": cannot open nothere.3ds"},
        {"ModelViewerNotAModel", "02-model-viewer", {"notes.txt"}, "notes.txt", "a note\n", 1,
         ": notes.txt is not a .3ds, .ase or .asc file"},
        {"ModelViewerDamagedModel", "02-model-viewer", {"damaged.3ds"}, "damaged.3ds", DamagedModel(), 1,
         ": no mesh could be read from damaged.3ds"},
        {"ModelViewerEmptyModel", "02-model-viewer", {"empty.asc"}, "empty.asc", "", 1,
         ": no mesh could be read from empty.asc"},
        {"CameraAndLightsWithoutABackEnd", "03-camera-and-lights", {}, nullptr, "", 2, "usage:"},
        {"CameraAndLightsUnknownBackEnd", "03-camera-and-lights", {"vulkan"}, nullptr, "", 2,
         ": there is no renderer called vulkan (software, direct3d or glide)"},
        {"MusicMarksWithoutAModule", "04-music-marks", {}, nullptr, "", 2, "usage:"},
        {"MusicMarksMissingModule", "04-music-marks", {"none.xm"}, nullptr, "", 1, ": cannot open none.xm"},
        {"MusicMarksNotAModule", "04-music-marks", {"notes.xm"}, "notes.xm", "a note\n", 1,
         ": notes.xm cannot be played as a music module"},
    };
}

class ExampleBadInput : public ExampleOnScreen, public testing::WithParamInterface<BadInput> {};

TEST_P(ExampleBadInput, OneLineAndAnExitCode)
{
    const BadInput& bad = GetParam();
    if (bad.file)
        work.Write(bad.file, bad.contents);
    ASSERT_NO_FATAL_FAILURE(Start(bad.example, bad.arguments));
    EXPECT_EQ(WaitForExit(program, 30), bad.exitCode);
    const std::string errors = Errors();
    EXPECT_NE(errors.find(bad.said), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\n'), errors.size() - 1) << "one line: " << errors;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleBadInput, testing::ValuesIn(BadInputs()),
                         [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace examples
