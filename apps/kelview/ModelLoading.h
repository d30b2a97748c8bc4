#pragma once
// Loading a model file into the viewer's world, where a bad file is told
// about and never ends the viewer: on standard error always, and in the
// console as well for files the user gave while the viewer runs.
#include <filesystem>
#include <string>

#include "engine/loaders/ReaderChoice.h"

class World;

// Reads the file with the reader its extension names in any case, with the
// file's folder as the working folder while it is read, so that the texture
// pictures beside the model are found. A mesh bigger than the engine's
// meshes hold is read whole, in further meshes ("<name> 2"...), whose number
// goes into *extraPieces when given. The number of meshes it added.
int LoadModelFile(World& world, const std::string& fileName, bool toConsole, int* extraPieces = nullptr);

// How the viewer reads a file (in the working folder as it is): as the
// engine's programs read it, with `reading`'s overflow, but a 3DS file's
// version taken from its version chunk wherever it stands. Other tools write
// the chunks in other orders, where the one byte the engine's programs read
// belongs to another chunk, and such files were refused for no fault of theirs.
ModelReadResult ReadAsTheViewer(World& world, const std::filesystem::path& path, ModelReading& reading);

// The working folder for as long as the object lives; a folder that cannot
// be entered leaves the working folder as it was.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
    bool changed_ = false;
};

// The file's name made absolute where it can be: read from its own folder,
// a name relative to the working folder would lead nowhere.
std::filesystem::path AbsoluteModelPath(const std::string& fileName);

// Says on standard error, and in the world's console when `toConsole`, that
// the file could not be used: `pattern` with one %s, the file's name.
void ReportLoadProblem(World& world, const char* pattern, const std::string& fileName, bool toConsole);

// The words for what kept a file from being read, or read whole (`pattern`
// with one %s); null when it was read whole.
const char* ReadProblem(ModelReadResult result);

// The words for a file that was read but holds no mesh.
constexpr const char* NO_MESH = "No mesh in file : %s";
