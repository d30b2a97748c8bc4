#include "tools/ErrorBox.h"

#include <cstdio>
#include <cstdlib>

#include "platform/window/MessageBox.h"
#include "tools/Globals.h"

int ErrorBox(const char* title, const char* message)
{
    kelVideo.Restore();
    // Standard error always has it, also where no box can be shown.
    std::fprintf(stderr, "%s: %s\n", title, message);
    std::fflush(stderr);
    return platform::ShowMessageBox(title, message);
}

void FatalError(const char* title, const char* message, int code)
{
    ErrorBox(title, message);
    std::exit(code);
}
