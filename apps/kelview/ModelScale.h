#pragma once
// The renderers tell depths apart in whole units (the software renderer's
// depth buffer) and draw nothing past about a million: a model a few units
// across would be drawn with its faces through each other, one of millions
// of units not at all. Such models are drawn at a power of ten of their size,
// chosen so that the meshes together are a few hundred units across; models
// of a usual size are drawn as they are.
class World;

class ModelScale {
public:
    // Meshes new to the world take the present scale, then the scale of all
    // of them is brought into range when their union has left it.
    void Update(World& world);

    // The meshes are drawn at 10^exponent times their size.
    int exponent = 0;

private:
    int scaledMeshes = 0;  // the world's first meshes, which have the present scale
};
