/*
 * A refused mesh is recognised by World::AddMesh leaving meshCount unchanged.
 */
#include "engine/loaders/ModelReaders.h"
#include "engine/world/World.h"

void GiveMeshToWorld(World& world, Mesh* mesh)
{
    int before = world.meshCount;
    world.AddMesh(mesh);
    if (world.meshCount == before)
        delete mesh;
}
