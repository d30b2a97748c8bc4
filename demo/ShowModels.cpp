/*
 * Compares the world's mesh count before and after a load, so meshes loaded earlier don't hide a
 * shortfall; extra meshes are accepted.
 */
#include "demo/ShowModels.h"

#include <string>

#include "engine/world/World.h"
#include "tools/ErrorBox.h"

void LoadShowModel(World& world, const char* fileName, int meshes)
{
    const int before = world.GetMeshCount();
    world.LoadModel(fileName);
    if (world.GetMeshCount() - before < meshes)
        FatalError(SHOW_ERROR_TITLE, ("Missing or damaged model file : " + std::string(fileName)).c_str(),
                   MISSING_MODEL_EXIT);
}
