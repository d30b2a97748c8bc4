#include "tools/ErrorBox.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/window/MessageBox.h"
#include "tools/Globals.h"

namespace {
FatalErrorHandler& HostHandler()
{
    static FatalErrorHandler handler;
    return handler;
}
}  // namespace

int ErrorBox(const char* title, const char* message)
{
    kelVideo.Restore();
    // Standard error always has it, also where no box can be shown.
    std::fprintf(stderr, "%s: %s\n", title, message);
    std::fflush(stderr);
    return platform::ShowMessageBox(title, message);
}

FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler)
{
    return std::exchange(HostHandler(), std::move(handler));
}

void FatalError(const char* title, const char* message, int code)
{
    // A copy: the handler may install another one (or none) as it runs.
    if (FatalErrorHandler host = HostHandler())
        host(title, message, code);
    ErrorBox(title, message);
    std::exit(code);
}
