#pragma once
/// @file
/// The choice of model reader by extension in any case, and reading without ending the process.
///
/// How our own programs choose a model reader: by the file's extension in any
/// case, since model files from other tools often end in ".3DS", ".ASE" or
/// ".ASC". World::LoadModel keeps its exact lower-case match, which programs
/// written against it rely on.
#include "engine/world/ModelFormat.h"

class World;

/// The reader the file's extension (the last four characters of the name, as
/// World::LoadModel takes them) names, whatever their case.
ModelFormat ModelFormatAnyCase(const char* fileName);

/// Reads the file into the world with the reader its extension names, whatever
/// their case. False, with nothing read, when no reader takes the extension.
/// The readers' fatal errors end the process as in the demo.
bool LoadModelAnyCase(World& world, const char* fileName);

/// What reading a model file came to.
enum class ModelReadResult {
    Read,         ///< read (possibly in part, possibly without a mesh)
    Missing,      ///< the file cannot be opened
    Unsupported,  ///< no reader takes the extension
    Refused,      ///< a 3DS file of a version the reader does not take: nothing added
    WorldFull,    ///< read in part: the world filled up and turned the file's further meshes away
};

/// The same choice of reader, for programs that go on after a bad file: what
/// would end the process in LoadModelAnyCase is a result here.
ModelReadResult ReadModelAnyCase(World& world, const char* fileName);
