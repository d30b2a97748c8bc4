#pragma once
// The three model readers, working on a file's bytes in memory. World::Load3DS,
// World::LoadASE and World::LoadASC read the file (platform::ReadRegularFile)
// and call these; tools that have bytes already (fuzzers, tests) call them
// directly. None of them ends the process: the one fatal condition found
// inside a file is a result.
#include <cstddef>

class World;
class Mesh;

enum class Read3DSResult {
    Read,                  // walked (possibly in part); meshes are in the world
    VersionNotSupported,   // mesh version byte below 3: nothing added
};

Read3DSResult Read3DSBytes(World& world, const unsigned char* data, std::size_t size);
void ReadASEBytes(World& world, const char* data, std::size_t size);
void ReadASCBytes(World& world, const char* data, std::size_t size);

// Hands a finished mesh to the world. A mesh the world has no room for has no
// owner left, so it is destroyed here instead of leaking.
void GiveMeshToWorld(World& world, Mesh* mesh);
