#pragma once
// A program run through the shell as a user runs it: what it printed and how
// it ended.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct CommandOutcome {
    int code = -1;       // the exit code; -1 when a signal ended it or it could not start
    std::string output;  // what it wrote on the pipe
};

// Runs `command` (whose every word the test controls) and collects its
// standard output; a command that ends in "2>&1" gives its errors as well.
inline CommandOutcome RunCommand(const std::string& command)
{
    CommandOutcome run;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = pclose(pipe);
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
