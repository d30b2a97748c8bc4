/*
 * Picks a model reader by the file name's extension, whatever its case, and runs it on a world.
 * The loading functions hand the file name to a reader and report only whether one took the
 * extension, while the reading functions fetch the bytes themselves and return a result code. In
 * both, a ModelReading carries the readers' findings back, and the simpler overloads wrap the
 * fuller ones.
 */
#include "engine/loaders/ReaderChoice.h"

#include <cctype>
#include <string>
#include <vector>

#include "engine/loaders/ModelReaders.h"
#include "engine/world/World.h"
#include "platform/system/RegularFile.h"

ModelFormat ModelFormatAnyCase(const char* fileName)
{
    std::string extension(ModelExtensionOf(fileName));
    // The cast to unsigned char is needed because tolower is undefined for a negative char other
    // than EOF.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ModelFormatOf(extension.c_str());
}

bool LoadModelAnyCase(World& world, const char* fileName) { return LoadModelAnyCase(world, fileName, nullptr); }

bool LoadModelAnyCase(World& world, const char* fileName, std::vector<MeshFileCounts>* counts)
{
    ModelReading reading;
    ModelReading* asked = counts ? &reading : nullptr;
    switch (ModelFormatAnyCase(fileName)) {
    case ModelFormat::ASC: LoadASCFile(world, fileName, asked); break;
    case ModelFormat::ASE: LoadASEFile(world, fileName, asked); break;
    case ModelFormat::ThreeDS: Load3DSFile(world, fileName, asked); break;
    case ModelFormat::Unsupported: return false;
    }
    if (counts)
        *counts = std::move(reading.meshes);
    return true;
}

ModelReadResult ReadModelAnyCase(World& world, const char* fileName, MeshOverflow overflow, int* extraPieces)
{
    ModelReading reading;
    reading.overflow = overflow;
    const ModelReadResult result = ReadModelAnyCase(world, fileName, reading);
    if (extraPieces)
        *extraPieces = reading.extraPieces;
    return result;
}

ModelReadResult ReadModelAnyCase(World& world, const char* fileName, ModelReading& reading)
{
    // Old findings are cleared before any early return, so a reused ModelReading never shows them
    // after a failure; its overflow choice is kept.
    reading.extraPieces = 0;
    reading.meshes.clear();
    const ModelFormat format = ModelFormatAnyCase(fileName);
    if (format == ModelFormat::Unsupported)
        return ModelReadResult::Unsupported;
    std::vector<char> bytes;
    if (!platform::ReadRegularFile(fileName, &bytes))
        return ModelReadResult::Missing;
    // The count may already be above zero from earlier files, so only a change during this reading
    // means WorldFull: 2 before and 3 after does, 2 and 2 gives Read.
    const int turnedAway = world.meshesTurnedAway;
    switch (format) {
    case ModelFormat::ASC: ReadASCBytes(world, bytes.data(), bytes.size(), &reading); break;
    case ModelFormat::ASE: ReadASEBytes(world, bytes.data(), bytes.size(), &reading); break;
    case ModelFormat::ThreeDS:
        if (Read3DSBytes(world, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &reading) ==
            Read3DSResult::VersionNotSupported)
            return ModelReadResult::Refused;
        break;
    case ModelFormat::Unsupported: break;
    }
    return world.meshesTurnedAway != turnedAway ? ModelReadResult::WorldFull : ModelReadResult::Read;
}
