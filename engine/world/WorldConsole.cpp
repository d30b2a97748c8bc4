// The world's side of the console: each frame's step, and the carrying out of
// the commands. Loading a file calls up into the model readers, as
// TakeVertices does.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/loaders/ReaderChoice.h"
#include "engine/world/World.h"

namespace {

// The mesh position a "set ... asnumber" word names; numbers an int cannot
// hold name no mesh.
int MeshNumber(const char* word)
{
    errno = 0;
    const long number = std::strtol(word, nullptr, 10);
    if (errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return -1;
    return static_cast<int>(number);
}

// What the world held before a file was read, so that the file's meshes can
// be taken out again.
struct WorldContents {
    explicit WorldContents(const World& world)
        : meshCount(world.meshCount), points(world.totalPoints), faces(world.totalFaces)
    {
    }

    // The meshes were made for this read and nobody else points to them.
    // Their textures stay loaded: a texture is shared by name with any mesh
    // the world already had.
    void DropMeshesAddedSince(World& world) const
    {
        for (int i = meshCount; i < world.meshCount; ++i)
            delete world.meshes[i];
        world.meshCount = meshCount;
        world.totalPoints = points;
        world.totalFaces = faces;
    }

    int meshCount, points, faces;
};

}  // namespace

void World::ConsoleStep()
{
    char name[256] = {};
    console.Draw(renderer);
    switch (console.Update(name)) {
    case ConsoleResult::Move:
        if (Mesh* mesh = console.varObject[console.currentVar]) {
            mesh->position[0] = console.moveX;
            mesh->position[1] = console.moveY;
            mesh->position[2] = console.moveZ;
        } else {
            console.ReportFailure("This var is bound to no object");
        }
        break;
    case ConsoleResult::BindByName:
        console.varObject[console.currentVar] = FindMeshByName(name);
        break;
    case ConsoleResult::BindByNumber:
        console.varObject[console.currentVar] = GetMesh(MeshNumber(name));
        break;
    case ConsoleResult::GetFile: {
        // A typing mistake or a bad file must not end the program, as a wrong
        // name from a program does in LoadModel: the user is told, and goes
        // on. The extension counts in any case, since the console's own
        // message asks for ".3DS, .ASC or .ASE" files.
        const WorldContents before(*this);
        switch (ReadModelAnyCase(*this, name)) {
        case ModelReadResult::Missing: console.ReportFailure("File not found : %s", name); break;
        case ModelReadResult::Unsupported: console.ReportFailure("Unsupported format : %s", name); break;
        case ModelReadResult::Refused: console.ReportFailure("3DS Format version not supported : %s", name); break;
        case ModelReadResult::WorldFull:
            // A file goes in whole or not at all: the world keeps what it had.
            before.DropMeshesAddedSince(*this);
            console.ReportFailure("Too many meshes : %s", name);
            break;
        case ModelReadResult::Read: break;
        }
        break;
    }
    case ConsoleResult::Exit:
        CloseConsole();
        break;
    case ConsoleResult::Nothing:
        break;
    }
}
