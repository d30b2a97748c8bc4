#include "platform/window/DisplayLoss.h"

#if !defined(__EMSCRIPTEN__)
#include <X11/Xlib.h>
#include <errno.h>
#include <unistd.h>
#endif

#include <cstring>

namespace platform {

#if !defined(__EMSCRIPTEN__)
namespace {

void WriteAll(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t written = write(STDERR_FILENO, text, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Xlib calls this on the thread whose request or read found the connection
// gone; returning would make Xlib end the process through exit(), running
// every atexit handler on that thread (one of them joins the context's own
// thread, which may be this one).
int DisplayLost(::Display*)
{
    WriteAll(program_invocation_short_name);
    WriteAll(": the display was lost\n");
    _exit(DISPLAY_LOST_EXIT_CODE);
}

}  // namespace

void EndWhenTheDisplayGoes() { XSetIOErrorHandler(DisplayLost); }
#else
void EndWhenTheDisplayGoes() {}
#endif

}  // namespace platform
