// kelview as a user runs it, on an X server of the test's own: a drag with
// the mouse, W and F12 give a saved picture of the wireframe, turned; the
// console opened with its key takes a typed getfromfile of a second model,
// and the frame then holds both. On models the test writes, and on the real
// model files beside the project where they are (the second layer). H shows
// the list of keys over the model on every back-end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ViewerTestSupport.h"
#include "support/KeptPictures.h"
#include "support/XServer.h"

namespace {

using namespace viewertest;

constexpr int SCREEN_W = 1280, SCREEN_H = 960;  // the 640 x 480 frame at twice its size
constexpr int STATUS_TOP = 480 - 24;            // the status line's rows, left out of the pictures' sums

struct Models {
    const char* name;
    std::string first, second;  // files written into the test's folder, from the models below
    bool apart;                 // the second model above the first, not into it
};

std::vector<Models> ModelSets()
{
    std::vector<Models> sets{{"Written", "first.asc", "second.asc", true}};
#ifdef KEL_FIXTURES_DIR
    sets.push_back({"Fixtures", "first.3ds", "second.ase", false});
#endif
    return sets;
}

void PrintTo(const Models& models, std::ostream* out) { *out << models.name; }

// F12 to the viewer on `x`, and the picture it saved at `path`, read once it
// is whole: the program writes it in one go, but a read may come halfway.
platform::RgbImage PressF12(const XServer& x, const std::string& path)
{
    EXPECT_TRUE(x.Xdotool("key F12"));
    platform::RgbImage saved;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!platform::ReadPng(path, &saved) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(saved.width, 640) << path;
    return saved;
}

class ViewerEndToEnd : public testing::TestWithParam<Models> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.Running()) << "no X server";
        const Models& models = GetParam();
        if (models.apart) {
            WriteText(folder / models.first, PyramidAsc());
            // Above, where turning about the vertical keeps it.
            WriteText(folder / models.second, BoxAsc("Box", 80, 80, 80, -40, 400, -40));
        } else {
#ifdef KEL_FIXTURES_DIR
            // Under names the console's keys can type.
            const fs::path real = fs::path(KEL_FIXTURES_DIR) / "models";
            fs::copy_file(real / "RotatingCube.3ds", folder / models.first);
            fs::copy_file(real / "ThreeCubesGreen.ase", folder / models.second);
#endif
        }
    }

    void TearDown() override
    {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }

    // F12, and the picture it saved beside the first model.
    platform::RgbImage SaveFrame(int number) { return PressF12(x, folder / ("first-" + std::to_string(number) + ".png")); }

    // The keys of the text, on a US keyboard, on the console's first ten
    // lines, on this screen.
    void Type(const std::string& text)
    {
        std::vector<std::string> keys;
        for (char c : text)
            keys.push_back(c == ' ' ? "space" : c == '.' ? "period" : c == '\n' ? "Return" : std::string(1, c));
        const std::string stuck = x.PressKeysOneByOne(keys, 100, 140, 900, 300);
        ASSERT_EQ(stuck, "") << "that key changed nothing";
    }

    // A wireframe leaves most of the box it spans empty; filled faces do not.
    static bool IsWireframe(const platform::RgbImage& frame)
    {
        const Drawn drawn = DrawnPart(frame, 0, STATUS_TOP);
        const double area = double(drawn.right - drawn.left + 1) * (drawn.bottom - drawn.top + 1);
        return drawn.pixels > 200 && drawn.pixels < 0.35 * area;
    }

    // The share of drawn pixels that only one of the two pictures has.
    static double Moved(const platform::RgbImage& a, const platform::RgbImage& b)
    {
        long either = 0, one = 0;
        for (int y = 0; y < STATUS_TOP; ++y)
            for (int x = 0; x < a.width; ++x) {
                const bool inA = !IsBackground(a, x, y), inB = !IsBackground(b, x, y);
                either += inA || inB;
                one += inA != inB;
            }
        return either ? double(one) / either : 0.0;
    }

    XServer x{SCREEN_W, SCREEN_H};
    ScratchFolder folder{"end_to_end"};
    pid_t program = 0;
};

TEST_P(ViewerEndToEnd, DragWireframeShotAndAConsoleLoad)
{
    const Models& models = GetParam();
    program = x.Run(KELVIEW_PROGRAM, {models.first}, folder.Path().string());
    ASSERT_GT(program, 0);
    auto modelShown = [](const platform::RgbImage& s) { return DrawnPart(s).pixels > 5000; };
    const platform::RgbImage first = x.WaitForScreen(modelShown, 60);
    ASSERT_GT(DrawnPart(first).pixels, 5000) << "the model never showed";
    ASSERT_TRUE(x.Xdotool("search --sync --name '^kelview$' windowfocus --sync"));

    // W, then the frame as it is; then a drag to the right, and again.
    ASSERT_TRUE(x.Xdotool("key w"));
    const platform::RgbImage wire = SaveFrame(1);
    EXPECT_TRUE(IsWireframe(wire));
    ASSERT_TRUE(x.Xdotool("mousemove 640 480 mousedown 1 mousemove 680 480 mousemove 720 485 mousemove 760 490 "
                          "mouseup 1"));
    const platform::RgbImage turned = SaveFrame(2);
    EXPECT_TRUE(IsWireframe(turned));
    EXPECT_GT(Moved(wire, turned), 0.5) << "the wireframe turned";
    KeepPicture("kelview", std::string("e2e_") + models.name + "_turned", turned);

    // The console on its key; a typed getfromfile of the second model.
    const Drawn alone = DrawnPart(turned, 0, STATUS_TOP);
    ASSERT_TRUE(x.Xdotool("key F1"));
    // Keys typed before the console is up are not meant for it.
    auto consoleShown = [](const platform::RgbImage& s) { return DrawnPart(s).pixels > SCREEN_W * SCREEN_H / 2; };
    const platform::RgbImage opened = x.WaitForScreen(consoleShown, 20);
    ASSERT_GT(DrawnPart(opened).pixels, SCREEN_W * SCREEN_H / 2) << "the console never showed";
    ASSERT_NO_FATAL_FAILURE(Type("getfromfile " + models.second + "\n"));
    const platform::RgbImage console = x.Screenshot();
    KeepPicture("kelview", std::string("e2e_") + models.name + "_console", console);
    ASSERT_TRUE(x.Xdotool("key F1"));
    const platform::RgbImage both = SaveFrame(3);
    const Drawn drawn = DrawnPart(both, 0, STATUS_TOP);
    if (models.apart) {
        EXPECT_EQ(DrawnRuns(both, Across::Rows, STATUS_TOP), 2) << "both models, one above the other";
    } else {
        // The second model is the larger: framed with it, the first no longer fills the frame alone.
        EXPECT_NE(drawn.right - drawn.left, alone.right - alone.left);
    }
    EXPECT_NEAR(drawn.MiddleX(), 320, 80) << "framed anew on both";
    EXPECT_NEAR(drawn.MiddleY(), 240, 80);
    KeepPicture("kelview", std::string("e2e_") + models.name + "_both", both);

    ASSERT_TRUE(x.Xdotool("key Escape"));
    EXPECT_EQ(WaitForExit(program, 20), 0);
}

// --window: a window of that size in the middle of the screen (this X server
// has no window manager to move it), the frame drawn into it at its size.
TEST(ViewerWindow, AWindowOfTheSizeAsked)
{
    XServer x{SCREEN_W, SCREEN_H};
    ASSERT_TRUE(x.Running()) << "no X server";
    ScratchFolder folder{"window"};
    WriteText(folder / "pyramid.asc", PyramidAsc());
    pid_t program = x.Run(KELVIEW_PROGRAM, {"--window", "400x300", "pyramid.asc"}, folder.Path().string());
    ASSERT_GT(program, 0);
    // Outside the window the screen stays black.
    auto notBlack = [](const platform::RgbImage& s, int px, int py) {
        const std::uint8_t* p = &s.rgb[(std::size_t(py) * s.width + px) * 3];
        return p[0] != 0 || p[1] != 0 || p[2] != 0;
    };
    const platform::RgbImage shot = x.WaitForScreen(
        [&](const platform::RgbImage& s) { return notBlack(s, SCREEN_W / 2, SCREEN_H / 2 - 140); }, 60);
    int left = SCREEN_W, right = -1, top = SCREEN_H, bottom = -1;
    for (int py = 0; py < SCREEN_H; ++py)
        for (int px = 0; px < SCREEN_W; ++px)
            if (notBlack(shot, px, py)) {
                left = std::min(left, px);
                right = std::max(right, px);
                top = std::min(top, py);
                bottom = std::max(bottom, py);
            }
    EXPECT_EQ(right - left + 1, 400);
    EXPECT_EQ(bottom - top + 1, 300);
    EXPECT_EQ(left, (SCREEN_W - 400) / 2);
    EXPECT_EQ(top, (SCREEN_H - 300) / 2);
    kill(program, SIGTERM);
    EXPECT_EQ(WaitForExit(program, 20), 0) << "SIGTERM closes the window, as Escape does";
    if (program > 0) {
        kill(program, SIGKILL);
        waitpid(program, nullptr, 0);
    }
}

// H on each back-end, in the frame F12 saves: the list of keys over the
// model, the model darkened under it, nothing else changed.
class ViewerHelp : public testing::TestWithParam<const char*> {
protected:
    void TearDown() override
    {
        if (program > 0) {
            kill(program, SIGKILL);
            waitpid(program, nullptr, 0);
        }
    }

    // F12, and the picture it saved as wall-<number>.png.
    platform::RgbImage SaveFrame(int number) { return PressF12(x, folder / ("wall-" + std::to_string(number) + ".png")); }

    XServer x{SCREEN_W, SCREEN_H};
    ScratchFolder folder{"help_end_to_end"};
    pid_t program = 0;
};

TEST_P(ViewerHelp, HShowsTheKeysReadablyOverTheModel)
{
    ASSERT_TRUE(x.Running()) << "no X server";
    WriteText(folder / "wall.asc", BoxAsc("Wall", 400, 300, 20, -200, -150, -10));
    program = x.Run(KELVIEW_PROGRAM, {"--renderer", GetParam(), "wall.asc"}, folder.Path().string());
    ASSERT_GT(program, 0);
    auto modelShown = [](const platform::RgbImage& s) { return DrawnPart(s).pixels > 5000; };
    const platform::RgbImage first = x.WaitForScreen(modelShown, 60);
    ASSERT_GT(DrawnPart(first).pixels, 5000) << "the model never showed";
    ASSERT_TRUE(x.Xdotool("search --sync --name '^kelview$' windowfocus --sync"));

    ASSERT_TRUE(x.Xdotool("key 1"));  // the wall from the front, under most of the list
    const platform::RgbImage without = SaveFrame(1);
    ASSERT_TRUE(x.Xdotool("key h"));
    const platform::RgbImage with = SaveFrame(2);
    KeepPicture("kelview", std::string("help_") + GetParam(), with);
    ExpectReadableHelp(LookAtHelp(with, without, STATUS_TOP));

    ASSERT_TRUE(x.Xdotool("key Escape"));
    EXPECT_EQ(WaitForExit(program, 20), 0);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, ViewerHelp, testing::Values("software", "direct3d", "glide"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Models, ViewerEndToEnd, testing::ValuesIn(ModelSets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
