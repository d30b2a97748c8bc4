#pragma once
// Loading a model file into the viewer's world, where a bad file is told
// about and never ends the viewer: on standard error always, and in the
// console as well for files the user gave while the viewer runs.
#include <string>

class World;

// Reads the file with the reader its extension names in any case, with the
// file's folder as the working folder while it is read, so that the texture
// pictures beside the model are found. The number of meshes it added.
int LoadModelFile(World& world, const std::string& fileName, bool toConsole);

// Says on standard error, and in the world's console when `toConsole`, that
// the file could not be used: `pattern` with one %s, the file's name.
void ReportLoadProblem(World& world, const char* pattern, const std::string& fileName, bool toConsole);

// The words for a file that was read but holds no mesh.
constexpr const char* NO_MESH = "No mesh in file : %s";
