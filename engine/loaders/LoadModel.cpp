// Choice of model reader by the last four characters of the file name.
#include <cstdio>

#include "engine/world/ModelFormat.h"
#include "engine/world/World.h"
#include "tools/ErrorBox.h"

void World::LoadModel(const char* fileName)
{
    if (!ModelFileExists(fileName))
        return;
    switch (ModelFormatOf(fileName)) {
    case ModelFormat::ASC: LoadASC(fileName); break;
    case ModelFormat::ASE: LoadASE(fileName); break;
    case ModelFormat::ThreeDS: Load3DS(fileName); break;
    case ModelFormat::Unsupported: {
        // A name shorter than four characters is quoted whole.
        char message[64];
        std::snprintf(message, sizeof message, "Unsupported format : %s", ModelExtensionOf(fileName));
        FatalError("Kel3D Error", message, 24);
    }
    }
}
