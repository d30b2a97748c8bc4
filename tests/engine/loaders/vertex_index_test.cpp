// The position index behind Mesh::FindVertexAt must answer exactly as a
// linear search over the vertices would.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "engine/scene/Mesh.h"

namespace {

// The reference answer: it returns the first match in vertex order, so with duplicates the index
// must also return the earliest one. Plain == makes -0.0 equal to 0.0 and lets NaN match nothing.
Vertex* LinearFind(const Mesh& mesh, double x, double y, double z)
{
    for (int i = 0; i < mesh.vertexCount; ++i) {
        Vertex* v = mesh.vertices[i];
        if (v->x == x && v->y == y && v->z == z)
            return v;
    }
    return nullptr;
}

TEST(VertexIndex, AgreesWithALinearSearch)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With so few values, positions repeat often and lookups hit as well as miss.
    const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, nan, 1e300, -1e-300};
    std::mt19937 random(3);
    auto pick = [&] { return values[random() % std::size(values)]; };

    Mesh mesh("m");
    for (int step = 0; step < 4000; ++step) {
        double x = pick(), y = pick(), z = pick();
        // Half of the steps look up and add. The rest are split evenly between duplicates, moving
        // the whole mesh and changing a single vertex, and the last two act on just a small share
        // of their turns.
        switch (random() % 6) {
        case 0: {
            Vertex copy;
            copy.x = x, copy.y = y, copy.z = z;
            mesh.AddVertexCopy(copy);  // duplicates on purpose
            break;
        }
        case 1:
            if (random() % 50 == 0)
                mesh.Translate(1, 0, -1);
            else if (random() % 50 == 0)
                mesh.Scale(-1.0, 2.0, 0.5);
            break;
        case 2:
            if (mesh.vertexCount > 0 && random() % 20 == 0) {
                // A position changed behind the mesh's back, away from its old place.
                Vertex* v = mesh.vertices[random() % mesh.vertexCount];
                // The new x is not among the values looked up, so what is tested is that the
                // vertex is no longer found at its old position.
                v->x = 12345.0 + step;
            }
            break;
        default: {
            // The expected vertex has to be found before AddVertex runs, since that call may add
            // one at this position. If there was a match, AddVertex must return it and not make
            // another.
            Vertex* expected = LinearFind(mesh, x, y, z);
            ASSERT_EQ(mesh.FindVertexAt(x, y, z), expected) << step;
            Vertex* added = mesh.AddVertex(x, y, z);
            if (expected) {
                ASSERT_EQ(added, expected);
            }
            break;
        }
        }
    }
}

TEST(VertexIndex, NegativeZeroIsZeroAndNaNIsNothing)
{
    Mesh mesh("m");
    Vertex* origin = mesh.AddVertex(0.0, -0.0, 0.0);
    EXPECT_EQ(mesh.AddVertex(-0.0, 0.0, -0.0), origin);
    EXPECT_EQ(mesh.vertexCount, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Vertex* a = mesh.AddVertex(nan, 0.0, 0.0);
    Vertex* b = mesh.AddVertex(nan, 0.0, 0.0);
    // NaN is not equal to itself, so each call adds its own vertex: one at the origin and two here
    // make three.
    EXPECT_NE(a, b);
    EXPECT_EQ(mesh.FindVertexAt(nan, 0.0, 0.0), nullptr);
    EXPECT_EQ(mesh.vertexCount, 3);
}

TEST(VertexIndex, ScaleAndTranslateAreFollowed)
{
    Mesh mesh("m");
    mesh.AddVertex(1.0, 2.0, 3.0);
    mesh.AddVertex(2.0, 4.0, 6.0);
    mesh.Scale(2.0, 2.0, 2.0);
    // Scaling moves the first vertex to (2, 4, 6), where the second one stood before. An index
    // that kept old positions would return the wrong vertex.
    EXPECT_EQ(mesh.FindVertexAt(2.0, 4.0, 6.0), mesh.vertices[0]);
    EXPECT_EQ(mesh.FindVertexAt(1.0, 2.0, 3.0), nullptr);
    mesh.Translate(-2, -4, -6);
    EXPECT_EQ(mesh.FindVertexAt(0.0, 0.0, 0.0), mesh.vertices[0]);
    // The second vertex was scaled to (4, 8, 12), and the shift brings it to (2, 4, 6).
    EXPECT_EQ(mesh.FindVertexAt(2.0, 4.0, 6.0), mesh.vertices[1]);
}

} // namespace
