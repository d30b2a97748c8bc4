// Choice of model reader by the last four characters of the file name.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/world/World.h"
#include "tools/ErrorBox.h"

void World::LoadModel(const char* fileName)
{
    std::FILE* file = std::fopen(fileName, "r");
    if (!file)
        return;
    std::fclose(file);

    // A name shorter than four characters is taken whole (and matches nothing).
    std::size_t length = std::strlen(fileName);
    std::string extension(fileName + (length >= 4 ? length - 4 : 0));
    if (extension == ".asc")
        LoadASC(fileName);
    else if (extension == ".ase")
        LoadASE(fileName);
    else if (extension == ".3ds")
        Load3DS(fileName);
    else
        FatalError("Kel3D Error", ("Unsupported format : " + extension).c_str(), 24);
}
