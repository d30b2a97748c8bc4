#pragma once
// The software renderer tells depths apart in whole units, and its depth
// buffer starts every frame at 3855 units, past which nothing is drawn: a
// model a few units across would be drawn with its faces through each
// other, one of thousands of units not at all. So the meshes are drawn at
// the power of ten of their size that makes them together 100 to 1000 units
// across (a radius of 50 to 500), seen from at most about 2000 units away;
// a model of that size is drawn as it is. Through the long focal length the
// camera stands about eight times as far: the range is then a power of ten
// lower, so that the model stays within the depth buffer.
class World;

class ModelScale {
public:
    // Meshes new to the world take the present scale, then the scale of all
    // of them is brought into range when their union has left it. The change
    // of the exponent (0 when the meshes kept their size), so that what was
    // placed by the meshes' positions can follow them.
    int Update(World& world);

    // The meshes are drawn at 10^exponent times their size.
    int exponent = 0;
    // The range's power of ten: 0 for the normal focal length, -1 for the long one.
    int rangeShift = 0;

private:
    int scaledMeshes = 0;  // the world's first meshes, which have the present scale
};
