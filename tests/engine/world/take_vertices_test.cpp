#include <gtest/gtest.h>

#include <cstring>

#include "engine/world/World.h"
#include "support/ColourFormat.h"

// This stand-in takes the readers' place (the linker takes it before the
// loaders library's own): it "reads" a file by adding a mesh named after it,
// or nothing for the name "empty".
void World::LoadModel(const char* fileName)
{
    if (std::strcmp(fileName, "empty") == 0)
        return;
    Mesh* m = new Mesh(fileName);
    m->AddVertex(1, 2, 3);
    m->AddVertex(4, 5, 6);
    m->GetVertex(1)->u = 0.5;
    AddMesh(m);
}

TEST(TakeVertices, CopiesTheNewMeshAndTakesItOut)
{
    UseColourFormat888();
    World world;
    Mesh keep("keep");
    world.AddMesh(&keep);
    Vertex* vertices = nullptr;
    int count = -1;
    world.TakeVertices("points.asc", &vertices, &count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(vertices[0].x, 1.0);
    EXPECT_EQ(vertices[1].z, 6.0);
    EXPECT_EQ(vertices[1].u, 0.5);
    EXPECT_EQ(vertices[1].index, 1);
    EXPECT_EQ(world.GetMeshCount(), 1);
    EXPECT_EQ(world.GetMesh(0), &keep);
    EXPECT_EQ(world.totalPoints, 2);
    delete[] vertices;
}

TEST(TakeVertices, AFileWithoutMeshesTakesNothing)
{
    UseColourFormat888();
    World world;
    Mesh keep("keep");
    keep.AddVertex(0, 0, 0);
    world.AddMesh(&keep);
    Vertex* vertices = reinterpret_cast<Vertex*>(&keep);
    int count = -1;
    world.TakeVertices("empty", &vertices, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(vertices, nullptr);
    EXPECT_EQ(world.GetMesh(0), &keep);
}
