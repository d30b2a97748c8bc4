// The demo program on the screen: its frame, how it ends, its renderers, its
// window and full screen, its scaling and its command line.
#include <string>
#include <vector>

#include "support/CommandRun.h"
#include "support/KeptPictures.h"
#include "tests/demo/DemoOnScreen.h"

class EachRenderer : public EndToEnd, public testing::WithParamInterface<std::string> {};

TEST_P(EachRenderer, TheFrameFillsTheScreenInItsShapeAndEscapeEndsWithZero)
{
    StartProgram(GetParam().empty() ? std::vector<std::string>{} : std::vector<std::string>{"--renderer", GetParam()});
    const platform::RgbImage shot = WaitForFrame();
    ASSERT_FALSE(shot.rgb.empty()) << "the frame never showed";
    // 640 x 480 scaled to 1280 x 960: 32 black rows above and below.
    auto black = [](Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; };
    for (int px = 0; px < SCREEN_W; px += 7) {
        ASSERT_TRUE(black(At(shot, px, 10))) << px;
        ASSERT_TRUE(black(At(shot, px, SCREEN_H - 10))) << px;
    }
    EXPECT_EQ(PressEscapeUntilExit(), 0);
}

// The demo's own renderer by default, and the other two on request.
INSTANTIATE_TEST_SUITE_P(Renderers, EachRenderer, testing::Values("", "software", "glide"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param.empty() ? std::string("Default") : info.param;
                         });

// The show itself for 20 seconds with the demo's renderer: still running,
// still drawing, and a real Escape ends it with code 0.
TEST_F(EndToEnd, TheShowPlaysForTwentySecondsAndEscapeEndsIt)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().rgb.empty()) << "the frame never showed";
    ASSERT_EQ(WaitForExit(20), -1000) << "the show ended by itself";
    EXPECT_TRUE(ShowsAFrame(screen.Screenshot())) << "blank window after 20 s";
    EXPECT_EQ(PressEscapeUntilExit(), 0);
}

TEST_F(EndToEnd, TheWindowManagersCloseRequestEndsWithZero)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().rgb.empty());
    Display* x = screen.Connection();
    const Window window = FindWindow(x, DefaultRootWindow(x));
    ASSERT_NE(window, 0u);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, window, False, NoEventMask, &event);
    XFlush(x);
    EXPECT_EQ(WaitForExit(15), 0);
}

TEST_F(EndToEnd, TerminationSignalEndsWithZero)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().rgb.empty());
    kill(program, SIGTERM);
    EXPECT_EQ(WaitForExit(15), 0);
}

TEST_F(EndToEnd, OtherKeysDoNothing)
{
    StartProgram();
    ASSERT_FALSE(WaitForFrame().rgb.empty());
    ASSERT_TRUE(screen.Xdotool("key a space Return"));
    EXPECT_EQ(WaitForExit(1.5), -1000);  // still running
}

// Without any display the show still plays, off screen, and one line on
// standard error says how to watch it instead.
TEST(WithoutADisplay, TheShowPlaysOffScreenAndOneLineSaysHowToWatchIt)
{
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        if (chdir(DATA_FOLDER.c_str()) != 0)
            _exit(126);
        execl(DEMO_PROGRAM.c_str(), DEMO_PROGRAM.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(errors[1]);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int status = 0;
    EXPECT_EQ(waitpid(program, &status, WNOHANG), 0) << "the show ended by itself";
    kill(program, SIGTERM);
    ASSERT_EQ(waitpid(program, &status, 0), program);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    std::string said;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(errors[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, static_cast<std::size_t>(got));
    close(errors[0]);
    const std::string line =
        "quorin: no display: the show plays off screen; to watch it, capture it with kelcapture, see the README\n";
    EXPECT_EQ(said.find(line), 0u) << said;
    EXPECT_EQ(said.find(line, 1), std::string::npos) << said;
}

// Alt+Enter and F11 take a window to the full screen and back.
TEST_F(EndToEnd, AltEnterAndF11SwitchBetweenWindowAndFullScreen)
{
    StartProgram({"--window", "800x600"});
    Display* x = screen.Connection();
    Window window = 0;
    for (int i = 0; i < 300 && !window; ++i) {
        window = FindWindow(x, DefaultRootWindow(x));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(window, 0u) << "no window";
    auto sizeIs = [&](int width, int height) {
        for (int i = 0; i < 100; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(x, window, &attributes) && attributes.width == width &&
                attributes.height == height)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    };
    ASSERT_TRUE(sizeIs(800, 600));
    const std::string focus = "windowfocus --sync " + std::to_string(window) + " ";
    ASSERT_TRUE(screen.Xdotool(focus + "key F11"));
    EXPECT_TRUE(sizeIs(SCREEN_W, SCREEN_H)) << "full screen";
    ASSERT_TRUE(screen.Xdotool(focus + "key alt+Return"));
    EXPECT_TRUE(sizeIs(800, 600)) << "back in its window";
    EXPECT_EQ(PressEscapeUntilExit(), 0);
}

// At the largest whole multiple of its size that fits: in a window of
// 1000 x 800 that is the frame's own size, in the middle, with black around.
TEST_F(EndToEnd, IntegerScalingShowsTheFrameAtAWholeMultiple)
{
    StartProgram({"--window", "1000x800", "--scale", "integer"});
    const int left = (SCREEN_W - 1000) / 2, top = (SCREEN_H - 800) / 2;  // the window, centred
    auto framed = [&](const platform::RgbImage& s) {
        long lit = 0;
        for (int py = 160; py < 640; py += 4)
            for (int px = 180; px < 820; px += 4) {
                const Rgb c = At(s, px, py);
                lit += std::max({c.r, c.g, c.b}) > 64;
            }
        return lit > 100;
    };
    screen.WaitForScreen([&](const platform::RgbImage&) { return framed(screen.Screenshot(left, top, 1000, 800)); },
                         30);
    const platform::RgbImage window = screen.Screenshot(left, top, 1000, 800);
    KeepPicture("demo", "integer_scaling", window);
    ASSERT_TRUE(framed(window)) << "the frame never showed";
    auto black = [](Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; };
    for (int py = 0; py < 800; py += 5) {
        EXPECT_TRUE(black(At(window, 170, py))) << py;
        EXPECT_TRUE(black(At(window, 829, py))) << py;
    }
    for (int px = 0; px < 1000; px += 5) {
        EXPECT_TRUE(black(At(window, px, 150))) << px;
        EXPECT_TRUE(black(At(window, px, 649))) << px;
    }
    EXPECT_EQ(PressEscapeUntilExit(), 0);
}

// A mistyped option ends the program at once with one line; --help lists them.
TEST(DemoCommandLine, AMistakeGivesOneLineAndExitTwoAndHelpListsTheOptions)
{
    const CommandOutcome wrong = RunCommand("'" + DEMO_PROGRAM + "' --fullscreen 2>&1");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(wrong.output, "quorin: unknown option --fullscreen (quorin --help lists the options)\n");
    const CommandOutcome help = RunCommand("'" + DEMO_PROGRAM + "' --help");
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--window", "--renderer", "--scale", "--pace", "--stats"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}
