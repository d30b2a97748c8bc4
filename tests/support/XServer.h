#pragma once
// An X server of a test's own (Xvfb), so that the keys a test types reach its
// own program's window whatever else runs at the same time, and programs run
// on it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/PngFile.h"

class XServer {
public:
    XServer(int width, int height) : width_(width), height_(height)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        server_ = fork();
        if (server_ == 0) {
            // The server goes with the test, however the test ends: left
            // behind it would keep the test's output open and its runner waiting.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(fds[1]).c_str(), "-screen", "0", screen.c_str(),
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (server_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return;
        name_ = ":" + number;
        // A window that goes between two requests (a program starting up
        // makes and drops some) is no fault of the test: Xlib's default
        // handler would end the test process.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        connection_ = XOpenDisplay(name_.c_str());
    }

    ~XServer()
    {
        // Closed before the server goes, which Xlib would take for a fault.
        if (connection_)
            XCloseDisplay(connection_);
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    // Ends the server at once, as a session that closes or a remote desktop
    // that drops ends it; the test's own connection is closed first.
    void Kill()
    {
        if (connection_)
            XCloseDisplay(connection_);
        connection_ = nullptr;
        if (server_ > 0) {
            kill(server_, SIGKILL);
            waitpid(server_, nullptr, 0);
        }
        server_ = -1;
    }

    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Running() const { return connection_ != nullptr; }
    const std::string& Name() const { return name_; }
    // The test's own connection, for what xdotool cannot send.
    Display* Connection() const { return connection_; }

    // The whole screen, or the part of `width` x `height` pixels from (left, top); top row first.
    platform::RgbImage Screenshot(int left = 0, int top = 0, int width = 0, int height = 0) const
    {
        width = width > 0 ? width : width_;
        height = height > 0 ? height : height_;
        platform::RgbImage shot{width, height, {}};
        XImage* image = XGetImage(connection_, DefaultRootWindow(connection_), left, top, unsigned(width),
                                  unsigned(height), AllPlanes, ZPixmap);
        if (!image)
            return shot;
        shot.rgb.reserve(std::size_t(width) * height * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                shot.rgb.insert(shot.rgb.end(), {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
            }
        XDestroyImage(image);
        return shot;
    }

    bool Xdotool(const std::string& arguments) const
    {
        return std::system(("DISPLAY=" + name_ + " xdotool " + arguments).c_str()) == 0;
    }

    // The first screenshot for which `ready` holds, or the last one taken
    // once `seconds` have passed.
    template <typename Ready>
    platform::RgbImage WaitForScreen(Ready ready, double seconds) const
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        platform::RgbImage shot = Screenshot();
        while (!ready(shot) && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            shot = Screenshot();
        }
        return shot;
    }

    // Presses the keys (xdotool's names) one after the other, each once the
    // part of the screen from (left, top), `width` x `height`, has changed
    // since the key before: a program's input keeps 32 events between two
    // frames, and a slow frame (a sanitizer build on a busy machine) must not
    // lose any. A space is not waited for: at the end of a line it shows
    // nothing. The first key that changed nothing within 20 s, or empty.
    std::string PressKeysOneByOne(const std::vector<std::string>& keys, int left, int top, int width,
                                  int height) const
    {
        auto part = [&]() { return Screenshot(left, top, width, height).rgb; };
        for (const std::string& key : keys) {
            const std::vector<std::uint8_t> shown = part();
            if (!Xdotool("key " + key))
                return key;
            if (key == "space")
                continue;
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (part() == shown && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (part() == shown)
                return key;
        }
        return {};
    }

    // Starts `binary` with `arguments` in `folder`, on this server, with SDL's
    // silent sound driver; its standard error into the file `errors` when one
    // is named. The child's process id.
    pid_t Run(const std::string& binary, const std::vector<std::string>& arguments, const std::string& folder,
              const std::string& errors = "") const
    {
        const pid_t child = fork();
        if (child != 0)
            return child;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (!errors.empty() && !std::freopen(errors.c_str(), "w", stderr))
            _exit(125);
        setenv("DISPLAY", name_.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (chdir(folder.c_str()) != 0)
            _exit(126);
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }

private:
    int width_, height_;
    pid_t server_ = -1;
    std::string name_;
    Display* connection_ = nullptr;
};

// The exit code of `child` once it ends within `seconds` (then `child` is 0),
// -1 when a signal ended it, -1000 while it still runs.
inline int WaitForExit(pid_t& child, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1000;
}
