#pragma once
// An operation's worth of small faces, for the tests of the back-ends that
// read faces ahead on the helper thread: each face has corners of its own
// across the screen, base colours and corner lit values that vary from face
// to face, a texture in runs of 40 over indices 0 to 4, and every seventh
// face lies at the given far depth (beyond the renderer's farZ).
#include <cstddef>
#include <vector>

#include "engine/scene/Mesh.h"
#include "support/ProjectedVertex.h"

struct ManyFaces {
    std::vector<Vertex> corners;
    std::vector<Face> faces;
    std::vector<Face*> list;

    static bool Hidden(int i) { return i % 7 == 3; }
    static int TextureOf(int i) { return (i / 40) % 5; }

    ManyFaces(int count, double farDepth)
    {
        corners.reserve(3 * static_cast<std::size_t>(count));
        faces.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const double z = Hidden(i) ? farDepth : 100 + i % 11;
            corners.push_back(Projected(i % 300, i / 3, z));
            corners.push_back(Projected(i % 300 + 9, i / 3, z));
            corners.push_back(Projected(i % 300, i / 3 + 9, z));
            Vertex* v = &corners[corners.size() - 3];
            for (int k = 0; k < 3; ++k)
                v[k].litR = (i + 40 * k) % 256;
            faces.push_back(MakeFace(v, v + 1, v + 2, i % 256, (i * 7) % 256, (i * 13) % 256));
            faces.back().texture = TextureOf(i);
            list.push_back(&faces.back());
        }
    }

    int Count() const { return static_cast<int>(list.size()); }
    int VisibleCount() const { return Count() - (Count() + 3) / 7; }
};
