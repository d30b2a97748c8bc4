#include <cstdio>
#include <memory>

#include "engine/loaders/ModelReaders.h"
#include "engine/world/World.h"

bool ReadFileBytes(const char* fileName, std::vector<char>* bytes)
{
    bytes->clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName, "rb"), std::fclose);
    if (!file)
        return false;
    char chunk[65536];
    std::size_t got;
    // A name that opens but cannot be read (a directory) reads as empty.
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes->insert(bytes->end(), chunk, chunk + got);
    return true;
}

void GiveMeshToWorld(World& world, Mesh* mesh)
{
    int before = world.meshCount;
    world.AddMesh(mesh);
    if (world.meshCount == before)
        delete mesh;
}
