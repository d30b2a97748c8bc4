/*
 * Reads a model from its own folder into a world that may already hold others, and reports what
 * went wrong while the program goes on. LoadModelFile makes the name absolute before it changes
 * the working folder, restores the folder as soon as the read ends, and then picks at most one
 * message. Success is told by the number of meshes added, so a file read in part still counts as
 * loaded.
 */
#include "apps/kelview/ModelLoading.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/loaders/ModelReaders.h"
#include "engine/loaders/ReaderChoice.h"
#include "engine/world/World.h"

namespace fs = std::filesystem;

const char* ReadProblem(ModelReadResult result)
{
    switch (result) {
    case ModelReadResult::Missing: return "File not found : %s";
    case ModelReadResult::Unsupported: return "Unsupported format : %s";
    case ModelReadResult::Refused: return "3DS Format version not supported : %s";
    case ModelReadResult::WorldFull: return "The world is full (50 meshes): only a part of %s is shown";
    case ModelReadResult::Read: break;
    }
    return nullptr;
}

WorkingFolder::WorkingFolder(const fs::path& folder)
{
    std::error_code error;
    // If the present folder cannot be told there is nothing to go back to, so it is not left, and
    // changed_ stays false for the destructor.
    previous_ = fs::current_path(error);
    if (error || folder.empty())
        return;
    fs::current_path(folder, error);
    changed_ = !error;
}

WorkingFolder::~WorkingFolder()
{
    // The error is taken here because the throwing form would end the program from a destructor.
    std::error_code error;
    if (changed_)
        fs::current_path(previous_, error);
}

fs::path AbsoluteModelPath(const std::string& fileName)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(fileName, error);
    return error ? fs::path(fileName) : absolute;
}

void ReportLoadProblem(World& world, const char* pattern, const std::string& fileName, bool toConsole)
{
    std::string message = pattern;
    // The pattern must hold %s: without it find gives npos and replace throws. The finished
    // message is printed as an argument, so a percent sign in a file name stays as it is.
    message.replace(message.find("%s"), 2, fileName);
    std::fprintf(stderr, "kelview: %s\n", message.c_str());
    if (toConsole)
        world.console.ReportFailure(pattern, fileName.c_str());
}

ModelReadResult ReadAsTheViewer(World& world, const fs::path& path, ModelReading& reading)
{
    // Set here over whatever the caller had put in, so that the viewer and the listing read alike.
    reading.versionFromChunk = true;
    return ReadModelAnyCase(world, path.c_str(), reading);
}

int LoadModelFile(World& world, const std::string& fileName, bool toConsole, int* extraPieces)
{
    const fs::path path = AbsoluteModelPath(fileName);
    const int before = world.GetMeshCount();
    ModelReadResult result;
    ModelReading reading;
    reading.overflow = MeshOverflow::Continue;
    {
        WorkingFolder beside(path.parent_path());
        result = ReadAsTheViewer(world, path, reading);
    }
    if (extraPieces)
        *extraPieces = reading.extraPieces;
    const int added = world.GetMeshCount() - before;
    // The order matters: a file cut short by a full world is told by ReadProblem, while the last
    // case is a file read whole that took the last places, as 2 meshes after 48 do with room for
    // 50.
    if (const char* problem = ReadProblem(result))
        ReportLoadProblem(world, problem, fileName, toConsole);
    else if (added == 0)
        ReportLoadProblem(world, NO_MESH, fileName, toConsole);
    else if (world.GetMeshCount() == WORLD_MAX_MESHES)
        ReportLoadProblem(world, "The world is full (50 meshes) after %s", fileName, toConsole);
    return added;
}
