#include "engine/world/ModelFormat.h"

#include <cstdio>
#include <cstring>

const char* ModelExtensionOf(const char* fileName)
{
    const std::size_t length = std::strlen(fileName);
    return fileName + (length >= 4 ? length - 4 : 0);
}

ModelFormat ModelFormatOf(const char* fileName)
{
    const char* extension = ModelExtensionOf(fileName);
    if (std::strcmp(extension, ".asc") == 0)
        return ModelFormat::ASC;
    if (std::strcmp(extension, ".ase") == 0)
        return ModelFormat::ASE;
    if (std::strcmp(extension, ".3ds") == 0)
        return ModelFormat::ThreeDS;
    return ModelFormat::Unsupported;
}

bool ModelFileExists(const char* fileName)
{
    std::FILE* file = std::fopen(fileName, "r");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}
