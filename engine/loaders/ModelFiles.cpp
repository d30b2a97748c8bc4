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
    // Read in one go where the size is known; a name that opens but cannot be
    // read (a directory) reads as empty.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        long size = std::ftell(file.get());
        if (size > 0)
            bytes->reserve(static_cast<std::size_t>(size));
        std::rewind(file.get());
    }
    char chunk[65536];
    std::size_t got;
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
