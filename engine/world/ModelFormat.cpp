/*
 * Picks a model reader by comparing the end of a file name, without looking at the content, and
 * checks that the name leads to a regular file.
 */
#include "engine/world/ModelFormat.h"

#include <cstring>

#include "platform/system/RegularFile.h"

const char* ModelExtensionOf(const char* fileName)
{
    const std::size_t length = std::strlen(fileName);
    // Points into the caller's string: "a.3ds" gives ".3ds", "ab" gives "ab".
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
    return platform::KindOfFile(fileName) == platform::FileKind::Regular;
}
