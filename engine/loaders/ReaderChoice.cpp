#include "engine/loaders/ReaderChoice.h"

#include <cctype>
#include <cstring>
#include <string>

#include "engine/world/World.h"

bool LoadModelAnyCase(World& world, const char* fileName)
{
    const std::size_t length = std::strlen(fileName);
    std::string extension(fileName + (length >= 4 ? length - 4 : 0));
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".asc")
        world.LoadASC(fileName);
    else if (extension == ".ase")
        world.LoadASE(fileName);
    else if (extension == ".3ds")
        world.Load3DS(fileName);
    else
        return false;
    return true;
}
