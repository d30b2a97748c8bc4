#include "FuzzTargets.h"

#include <vector>

#include "engine/loaders/ModelReaders.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "tools/Bmp8.h"

namespace {

// Hands out a texture index per call so that texture bookkeeping is walked too.
class CountingRenderer final : public Renderer {
public:
    int LoadTexture(const char*) override { return next_++ % 128; }
    int ReleaseTextures(int) override { return 1; }

private:
    int next_ = 0;
};

// One world for the whole run: only one renderer can ever be bound.
World& FuzzWorld()
{
    static CountingRenderer renderer;
    static World* world = [] {
        auto* w = new World;
        w->SetRenderer(&renderer);
        return w;
    }();
    return *world;
}

// The world holds pointers only: the meshes a read made are destroyed here.
void EmptyWorld(World& world)
{
    for (int i = world.GetMeshCount() - 1; i >= 0; --i) {
        Mesh* mesh = world.GetMesh(i);
        world.RemoveMeshAt(i);
        delete mesh;
    }
}

} // namespace

// Each input is read the ways a program may ask: cut at a mesh's capacity
// (as the engine's programs read, and as the viewer reads a 3DS file's
// version), and continued into further meshes (as the viewer reads).
template <class Read>
void ReadBothWays(Read read)
{
    World& world = FuzzWorld();
    const struct {
        MeshOverflow overflow;
        bool versionFromChunk;
    } ways[] = {{MeshOverflow::Cut, false}, {MeshOverflow::Cut, true}, {MeshOverflow::Continue, true}};
    for (const auto& way : ways) {
        ModelReading reading;
        reading.overflow = way.overflow;
        reading.versionFromChunk = way.versionFromChunk;
        read(world, &reading);
        EmptyWorld(world);
    }
}

void Fuzz3DS(const std::uint8_t* data, std::size_t size)
{
    ReadBothWays([&](World& world, ModelReading* reading) { Read3DSBytes(world, data, size, reading); });
}

void FuzzASE(const std::uint8_t* data, std::size_t size)
{
    ReadBothWays([&](World& world, ModelReading* reading) {
        ReadASEBytes(world, reinterpret_cast<const char*>(data), size, reading);
    });
}

void FuzzASC(const std::uint8_t* data, std::size_t size)
{
    ReadBothWays([&](World& world, ModelReading* reading) {
        ReadASCBytes(world, reinterpret_cast<const char*>(data), size, reading);
    });
}

void FuzzBmp8(const std::uint8_t* data, std::size_t size)
{
    Bmp8Header header;
    if (!ParseBmp8Header(data, size, &header))
        return;
    // The pixel reader writes width * height bytes only when the file holds them.
    std::size_t area = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    std::vector<unsigned char> pixels(area <= size ? area + 1 : 1);
    ParseBmp8Pixels(data, size, header, pixels.data());
    unsigned palette[256];
    ParseBmp8Palette(data, size, 10, 5, palette);
}
