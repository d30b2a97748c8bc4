// kelinfo FILE: prints what a model file holds as one line of JSON.
#include <cstdio>
#include <cstring>

#include "apps/ModelSummary.h"
#include "apps/common/ProgramVersion.h"
#include "platform/window/MessageBox.h"

int main(int argc, char** argv)
{
    if (AsksForVersion(argc, argv))
        return PrintVersion("kelinfo");
    const char* usage = "usage: kelinfo FILE\n       kelinfo --version\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc != 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    // A batch program: whatever goes wrong is said on standard error, and
    // nothing waits for a click.
    platform::SetMessageBoxesEnabled(false);
    bool read = false;
    std::string summary = RunKelInfo(argv[1], &read);
    std::printf("%s\n", summary.c_str());
    return read ? 0 : 1;
}
