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
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ModelFormatOf(extension.c_str());
}

bool LoadModelAnyCase(World& world, const char* fileName)
{
    switch (ModelFormatAnyCase(fileName)) {
    case ModelFormat::ASC: world.LoadASC(fileName); return true;
    case ModelFormat::ASE: world.LoadASE(fileName); return true;
    case ModelFormat::ThreeDS: world.Load3DS(fileName); return true;
    case ModelFormat::Unsupported: break;
    }
    return false;
}

ModelReadResult ReadModelAnyCase(World& world, const char* fileName)
{
    const ModelFormat format = ModelFormatAnyCase(fileName);
    if (format == ModelFormat::Unsupported)
        return ModelReadResult::Unsupported;
    std::vector<char> bytes;
    if (!platform::ReadRegularFile(fileName, &bytes))
        return ModelReadResult::Missing;
    const int turnedAway = world.meshesTurnedAway;
    switch (format) {
    case ModelFormat::ASC: ReadASCBytes(world, bytes.data(), bytes.size()); break;
    case ModelFormat::ASE: ReadASEBytes(world, bytes.data(), bytes.size()); break;
    case ModelFormat::ThreeDS:
        if (Read3DSBytes(world, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ==
            Read3DSResult::VersionNotSupported)
            return ModelReadResult::Refused;
        break;
    case ModelFormat::Unsupported: break;
    }
    return world.meshesTurnedAway != turnedAway ? ModelReadResult::WorldFull : ModelReadResult::Read;
}
