// kelinfo FILE: prints what a model file holds as one line of JSON.
#include <cstdio>

#include "apps/ModelSummary.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelinfo FILE\n");
        return 2;
    }
    bool read = false;
    std::string summary = RunKelInfo(argv[1], &read);
    std::printf("%s\n", summary.c_str());
    return read ? 0 : 1;
}
