// The world operation that loads a model only to take its vertices: it lives
// with the readers it calls, so the world's own library needs none of them.
#include "engine/world/World.h"

void World::TakeVertices(const char* fileName, Vertex** outArray, int* outCount)
{
    int before = meshCount;
    LoadModel(fileName);
    *outArray = nullptr;
    *outCount = 0;
    // A file that added no mesh has nothing to give: an older mesh is not taken.
    if (meshCount <= before)
        return;

    Mesh* taken = meshes[meshCount - 1];
    *outCount = taken->GetVertexCount();
    *outArray = new Vertex[*outCount];
    taken->CopyVertices(*outArray);
    RemoveMesh(taken);
    // The mesh was made for this call alone and nobody else points to it.
    delete taken;
}
