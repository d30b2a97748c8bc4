// The error box as a user on a desktop meets it: a real box on an X server of
// the test's own, titled with the failure's module, that waits for the user;
// a key closes it and the process then ends with the failure's code.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/window/MessageBox.h"
#include "support/KeptPictures.h"
#include "support/XServer.h"
#include "tools/ErrorBox.h"

namespace {

// The top-level window of that title, or 0. Read from the title's bytes:
// SDL's box names itself in UTF-8, which xdotool's search does not match.
Window TopWindowNamed(Display* display, const std::string& title)
{
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XTextProperty name{};
        if (XGetWMName(display, children[i], &name) && name.value) {
            if (std::string(reinterpret_cast<const char*>(name.value), name.nitems) == title)
                found = children[i];
            XFree(name.value);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Waits up to `seconds` for that window to be on the screen.
Window WaitForWindow(const XServer& desktop, const std::string& title, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        const Window window = TopWindowNamed(desktop.Connection(), title);
        XWindowAttributes attributes{};
        if (window && XGetWindowAttributes(desktop.Connection(), window, &attributes) &&
            attributes.map_state == IsViewable)
            return window;
        if (std::chrono::steady_clock::now() >= end)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int DrawnPixels(const platform::RgbImage& screen)
{
    int drawn = 0;
    for (std::size_t i = 0; i < screen.rgb.size(); i += 3)
        drawn += screen.rgb[i] != 0 || screen.rgb[i + 1] != 0 || screen.rgb[i + 2] != 0;
    return drawn;
}

}  // namespace

TEST(ErrorBox, OnADesktopTheBoxWaitsForAKeyThenTheProcessEndsWithItsCode)
{
    XServer desktop{640, 480};
    ASSERT_TRUE(desktop.Running()) << "no X server";
    const platform::RgbImage before = desktop.Screenshot();

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("DISPLAY", desktop.Name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv(platform::MESSAGE_BOXES_VARIABLE);
        FatalError("Kel3D Error", "Something broke", 42);
    }

    const Window box = WaitForWindow(desktop, "Kel3D Error", 30);
    if (!box) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        FAIL() << "no box came up (are X's core fonts, Debian's xfonts-base, installed?)";
    }
    const platform::RgbImage shown =
        desktop.WaitForScreen([&](const platform::RgbImage& s) { return s.rgb != before.rgb; }, 10);
    KeepPicture("error_box", "box", shown);
    EXPECT_GT(DrawnPixels(shown), DrawnPixels(before)) << "the box shows on the screen";
    EXPECT_EQ(WaitForExit(child, 1), -1000) << "the process waits while the box is up";

    ASSERT_TRUE(desktop.Xdotool("windowfocus --sync " + std::to_string(box) + " key Return"));
    const int code = WaitForExit(child, 20);
    if (code == -1000) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    EXPECT_EQ(code, 42);
}
