#include "tools/ErrorBox.h"

#include <cstdio>
#include <cstdlib>

#include "tools/KelVideo.h"
#include "tools/Globals.h"

int ErrorBox(const char* title, const char* message)
{
    kelVideo.Restore();
    std::fprintf(stderr, "%s: %s\n", title, message);
    std::fflush(stderr);
    return 1;
}

void FatalError(const char* title, const char* message, int code)
{
    ErrorBox(title, message);
    std::exit(code);
}
