#pragma once
/// @file
/// The three model readers, working on a file's bytes in memory. World::Load3DS,
/// World::LoadASE and World::LoadASC read the file (platform::ReadRegularFile)
/// and call these; tools that have bytes already (fuzzers, tests) call them
/// directly. None of the byte readers ends the process: the one fatal
/// condition found inside a file is a result.
#include <cstddef>
#include <vector>

#include "engine/loaders/ReaderChoice.h"

class World;
class Mesh;

/// How a reader is asked to read a file, and what it tells back. Without one a
/// reader cuts and tells nothing, as World::LoadModel reads.
struct ModelReading {
    MeshOverflow overflow = MeshOverflow::Cut;  ///< asked: what becomes of a mesh bigger than a Mesh
    /// asked: a 3DS file's version is read from its version chunk wherever
    /// the file puts it, not from the byte where the usual order of chunks
    /// puts it (what World::LoadModel reads)
    bool versionFromChunk = false;
    int extraPieces = 0;                        ///< told: further meshes the world took beyond the file's own
    std::vector<MeshFileCounts> meshes;         ///< told: what the file gave for each of its meshes the world took
};

/// What Read3DSBytes came to.
enum class Read3DSResult {
    Read,                  ///< walked (possibly in part); meshes are in the world
    VersionNotSupported,   ///< mesh version byte below 3: nothing added
};

/// Reads a 3D Studio binary file's bytes: its triangle meshes, with their
/// mapping and material textures, go to the world. A damaged or cut file is
/// read up to where it breaks.
Read3DSResult Read3DSBytes(World& world, const unsigned char* data, std::size_t size, ModelReading* reading = nullptr);
/// Reads an ASCII scene export's text: materials' bitmaps become textures and
/// each object a mesh of the world. A damaged or cut file is read as far as it goes.
void ReadASEBytes(World& world, const char* data, std::size_t size, ModelReading* reading = nullptr);
/// Reads a 3D Studio ASCII file's text: each named triangle mesh becomes a
/// mesh of the world. A damaged or cut file is read as far as it goes.
void ReadASCBytes(World& world, const char* data, std::size_t size, ModelReading* reading = nullptr);

/// What World::Load3DS, World::LoadASE and World::LoadASC do (a file that
/// cannot be read, or a 3DS version the reader does not take, ends the
/// process), with a reading to ask and to tell.
///@{
void Load3DSFile(World& world, const char* fileName, ModelReading* reading);
void LoadASEFile(World& world, const char* fileName, ModelReading* reading);
void LoadASCFile(World& world, const char* fileName, ModelReading* reading);
///@}

/// Hands a finished mesh to the world. A mesh the world has no room for has no
/// owner left, so it is destroyed here instead of leaking.
void GiveMeshToWorld(World& world, Mesh* mesh);
