// World::Render must not allocate: this program counts every allocation made
// while a few frames of a populated world are drawn.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "PipelineScene.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size)
{
    if (counting.load())
        allocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// A renderer with a real view that draws nothing and records nothing.
class ViewOnlyRenderer : public Renderer {
public:
    int GetMaxX() override { return 640; }
    int GetMaxY() override { return 480; }
    int GetFarZ() override { return 4000; }
};

// A world that draws through a ViewOnlyRenderer from its own camera.
struct ViewedWorld {
    ViewedWorld()
    {
        UseColourFormat888();
        World::rendererBound = 0;
        world.SetRenderer(&renderer);
        world.SetCamera(&camera);
    }
    ViewOnlyRenderer renderer;
    Camera camera;
    World world;
};

// The allocations made while `frames` frames are drawn, each after
// beforeFrame(); a first frame, outside the count, starts what a frame uses
// for good (the helper thread among it).
template <class BeforeFrame>
long AllocationsOverFrames(World& world, int frames, BeforeFrame beforeFrame)
{
    world.Render();
    allocations = 0;
    counting = true;
    for (int frame = 0; frame < frames; ++frame) {
        beforeFrame();
        world.Render();
    }
    counting = false;
    return allocations.load();
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(RenderAllocation, FramesAllocateNothing)
{
    ViewedWorld viewed;
    World& world = viewed.world;
    Camera& camera = viewed.camera;

    OmniLight omni;
    Halo halo;
    halo.SetPosition(0, 0, -100);
    world.AddOmni(&omni);
    world.AddHalo(&halo);

    const unsigned flags[] = {0x1101000, MESH_POINTS | MESH_FLAT_LIGHTING | MESH_WIREFRAME,
                              MESH_SOLID | MESH_FLAT_LIGHTING, MESH_POINTS | MESH_SMOOTH_LIGHTING};
    Mesh meshes[6];
    for (int i = 0; i < 6; ++i) {
        BuildStrip(meshes[i], 40);
        meshes[i].SetFlags(flags[i % 4]);
        meshes[i].hasMapping = 1;
        meshes[i].showBox = i == 0;
        meshes[i].position[0] = i * 30 - 90;
        meshes[i].angles[1] = i * 0.3;
        world.AddMesh(&meshes[i]);
    }
    meshes[3].PrepareExplosion(5, 1, 1);
    meshes[3].Explode(0.1);
    double centre[3] = {0, 0, 0};
    meshes[4].OrbitAroundPoint(centre, 0, 0.1, 0);
    meshes[5].LookAtMesh(&meshes[0]);
    world.AddAdditive(&meshes[2]);
    MeshGroup group;
    group.AddMember(&meshes[1]);
    world.AddGroup(&group);
    camera.LookAtMesh(&meshes[0]);
    world.OpenConsole();

    EXPECT_EQ(AllocationsOverFrames(world, 5, [&] { meshes[3].Explode(0.1); }), 0);
    for (const Mesh& m : meshes)
        EXPECT_EQ(m.inView, 1);
}

TEST(RenderAllocation, FramesOfBigMeshesSharedWithTheHelperThreadAllocateNothing)
{
    // Meshes big enough for their vertices to be shared between two threads:
    // handing a piece to the helper must not allocate either.
    ViewedWorld viewed;
    World& world = viewed.world;
    OmniLight omni;
    world.AddOmni(&omni);
    Mesh meshes[2];
    for (int i = 0; i < 2; ++i) {
        BuildStrip(meshes[i], 1200);
        meshes[i].SetFlags(i == 0 ? 0x1101000 : MESH_SOLID | MESH_FLAT_LIGHTING);
        meshes[i].position[0] = i * 30 - 15;
        world.AddMesh(&meshes[i]);
    }
    viewed.camera.LookAtMesh(&meshes[0]);

    EXPECT_EQ(AllocationsOverFrames(world, 5, [] {}), 0);
    for (const Mesh& m : meshes)
        EXPECT_EQ(m.inView, 1);
}

TEST(RenderAllocation, TheCounterSeesAllocations)
{
    counting = true;
    int* p = new int(3);
    counting = false;
    delete p;
    EXPECT_EQ(allocations.load(), 1);
}
