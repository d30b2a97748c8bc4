#pragma once
// Small 3D Studio ASCII models that tests write themselves.
#include <cstdio>
#include <string>

// A 3D Studio ASCII mesh: a box of the given sides with its lowest corner
// at (x, y, z), twelve faces wound as the readers' own files are.
inline std::string BoxAsc(const std::string& name, double sx, double sy, double sz, double x = 0, double y = 0,
                          double z = 0)
{
    const double corner[8][3] = {
        {x, y, z},           {x + sx, y, z},           {x + sx, y + sy, z},           {x, y + sy, z},
        {x, y, z + sz},      {x + sx, y, z + sz},      {x + sx, y + sy, z + sz},      {x, y + sy, z + sz},
    };
    static const int faces[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                     {3, 6, 2}, {3, 7, 6}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    std::string text = "Named object: \"" + name + "\"\nTri-mesh, Vertices: 8     Faces: 12\nVertex list:\n";
    char line[200];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(line, sizeof line, "Vertex %d:  X:%.9f Y:%.9f Z:%.9f\n", i, corner[i][0], corner[i][1],
                      corner[i][2]);
        text += line;
    }
    text += "Face list:\n";
    for (int i = 0; i < 12; ++i) {
        std::snprintf(line, sizeof line, "Face %d:    A:%d B:%d C:%d AB:1 BC:1 CA:1\n", i, faces[i][0], faces[i][1],
                      faces[i][2]);
        text += line;
    }
    return text;
}

// A square pyramid of 120 units with its base, point towards -z, where the
// camera stands before it turns; wound as BoxAsc, so that the light at the
// camera lights its sides.
inline std::string PyramidAsc(const std::string& name = "Pyramid")
{
    return "Named object: \"" + name + R"("
Tri-mesh, Vertices: 5     Faces: 6
Vertex list:
Vertex 0:  X:-60 Y:-60 Z:0
Vertex 1:  X:60 Y:-60 Z:0
Vertex 2:  X:60 Y:60 Z:0
Vertex 3:  X:-60 Y:60 Z:0
Vertex 4:  X:0 Y:0 Z:-60
Face list:
Face 0:    A:0 B:4 C:1 AB:1 BC:1 CA:1
Face 1:    A:1 B:4 C:2 AB:1 BC:1 CA:1
Face 2:    A:2 B:4 C:3 AB:1 BC:1 CA:1
Face 3:    A:3 B:4 C:0 AB:1 BC:1 CA:1
Face 4:    A:0 B:1 C:2 AB:1 BC:1 CA:1
Face 5:    A:0 B:2 C:3 AB:1 BC:1 CA:1
)";
}
