#pragma once
/// @file
/// The choice of model reader by extension in any case, and reading without ending the process.
///
/// How our own programs choose a model reader: by the file's extension in any
/// case, since model files from other tools often end in ".3DS", ".ASE" or
/// ".ASC". World::LoadModel keeps its exact lower-case match, which programs
/// written against it rely on.
#include <vector>

#include "engine/world/ModelFormat.h"

class World;

/// The reader the file's extension (the last four characters of the name, as
/// World::LoadModel takes them) names, whatever their case.
ModelFormat ModelFormatAnyCase(const char* fileName);

/// Reads the file into the world with the reader its extension names, whatever
/// their case. False, with nothing read, when no reader takes the extension.
/// The readers' fatal errors end the process as in the demo.
bool LoadModelAnyCase(World& world, const char* fileName);

/// What the file gave for one of its meshes that the world took, beside what
/// the mesh keeps (a mesh shares vertices at one position and refuses
/// degenerate faces, so the counts differ even when nothing was cut).
struct MeshFileCounts {
    int worldIndex;    ///< the mesh's place in the world's list
    int fileVertices;  ///< vertex records the file gave for it
    int fileFaces;     ///< face records the file gave for it
    bool cut;          ///< the mesh was full: vertices or faces of the file were dropped
};

/// LoadModelAnyCase that also tells, in `counts` when given, what the file
/// gave for each of its meshes that the world took.
bool LoadModelAnyCase(World& world, const char* fileName, std::vector<MeshFileCounts>* counts);

/// What reading a model file came to.
enum class ModelReadResult {
    Read,         ///< read (possibly in part, possibly without a mesh)
    Missing,      ///< the file cannot be opened
    Unsupported,  ///< no reader takes the extension
    Refused,      ///< a 3DS file of a version the reader does not take: nothing added
    WorldFull,    ///< read in part: the world filled up and turned the file's further meshes away
};

/// What a reader does when a mesh of the file holds more than a Mesh can.
enum class MeshOverflow {
    Cut,       ///< the mesh keeps what fits; the rest of it is dropped (what World::LoadModel does)
    Continue,  ///< the rest goes into further meshes named "<name> 2", "<name> 3"...
};

/// The same choice of reader, for programs that go on after a bad file: what
/// would end the process in LoadModelAnyCase is a result here.
///
/// With MeshOverflow::Continue a mesh of the file bigger than a Mesh holds is
/// read whole: the mesh itself is the one Cut gives, and what it could not
/// hold follows it in the world as "<name> 2", "<name> 3"..., each within the
/// capacities. A face is always whole in one mesh; a piece holds copies of
/// the vertices its faces use, and takes the first mesh's flags, placement
/// and mapping, its faces their texture coordinates and textures. The world's
/// own capacity still applies (WorldFull). *extraPieces, when given, receives
/// how many such further meshes the world took (0 when nothing overflowed).
ModelReadResult ReadModelAnyCase(World& world, const char* fileName, MeshOverflow overflow = MeshOverflow::Cut,
                                 int* extraPieces = nullptr);

struct ModelReading;
/// ReadModelAnyCase with all that a reading asks (its `overflow`, where a
/// 3DS file's version is read) and tells (the further pieces, what the file
/// gave for each mesh the world took).
ModelReadResult ReadModelAnyCase(World& world, const char* fileName, ModelReading& reading);
