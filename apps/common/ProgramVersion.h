#pragma once
// `--version` for every program: its name and the engine's version on
// standard output, whatever else the command line holds.
#include <cstdio>
#include <cstring>

#include "kel3d/Version.h"

inline bool AsksForVersion(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0)
            return true;
    return false;
}

inline int PrintVersion(const char* program)
{
    std::printf("%s %s\n", program, KEL3D_VERSION);
    return 0;
}
