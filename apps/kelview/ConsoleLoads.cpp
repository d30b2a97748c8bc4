/*
 * Brackets a frame: BeforeFrame empties the last command and notes the mesh count, and AfterFrame,
 * run on the same world once the frame is done, compares against both to tell whether a load was
 * asked for and how it ended.
 */
#include "apps/kelview/ConsoleLoads.h"

#include <cstdio>
#include <cstring>

#include "apps/kelview/ModelLoading.h"
#include "engine/world/World.h"

void ConsoleLoads::BeforeFrame(World& world)
{
    world.console.words.wordCount = 0;
    world.console.words.word[0][0] = 0;
    meshesBefore_ = world.GetMeshCount();
}

std::string ConsoleLoads::AfterFrame(World& world)
{
    const CommandWords& words = world.console.words;
    if (words.wordCount != 2 || std::strcmp(words.word[0], "getfromfile") != 0)
        return {};
    const std::string fileName = words.word[1];
    const Console& console = world.console;
    // The world writes its failure on the line before the new prompt.
    const int failureLine = console.curLine - 1;
    // With curLine at 0 the index is -1, hence the range test.
    if (failureLine >= 0 && console.lineColour[failureLine] == console.errorColour)
        std::fprintf(stderr, "kelview: %s\n", console.lines[failureLine]);
    else if (world.GetMeshCount() == meshesBefore_)
        ReportLoadProblem(world, NO_MESH, fileName, true);
    return fileName;
}
