#pragma once
/// @file
/// The three model readers, working on a file's bytes in memory. World::Load3DS,
/// World::LoadASE and World::LoadASC read the file (platform::ReadRegularFile)
/// and call these; tools that have bytes already (fuzzers, tests) call them
/// directly. None of them ends the process: the one fatal condition found
/// inside a file is a result.
#include <cstddef>

class World;
class Mesh;

/// What Read3DSBytes came to.
enum class Read3DSResult {
    Read,                  ///< walked (possibly in part); meshes are in the world
    VersionNotSupported,   ///< mesh version byte below 3: nothing added
};

/// Reads a 3D Studio binary file's bytes: its triangle meshes, with their
/// mapping and material textures, go to the world. A damaged or cut file is
/// read up to where it breaks.
Read3DSResult Read3DSBytes(World& world, const unsigned char* data, std::size_t size);
/// Reads an ASCII scene export's text: materials' bitmaps become textures and
/// each object a mesh of the world. A damaged or cut file is read as far as it goes.
void ReadASEBytes(World& world, const char* data, std::size_t size);
/// Reads a 3D Studio ASCII file's text: each named triangle mesh becomes a
/// mesh of the world. A damaged or cut file is read as far as it goes.
void ReadASCBytes(World& world, const char* data, std::size_t size);

/// Hands a finished mesh to the world. A mesh the world has no room for has no
/// owner left, so it is destroyed here instead of leaking.
void GiveMeshToWorld(World& world, Mesh* mesh);
