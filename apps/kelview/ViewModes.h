#pragma once
// How the viewer draws the meshes: what its keys switch, and the mesh flag
// words that follow from it.
class World;

enum class FaceFill { Wireframe, Solid, Textured };
enum class Lighting { Off, Flat, Smooth };

struct ViewModes {
    FaceFill fill = FaceFill::Textured;
    Lighting lighting = Lighting::Flat;
    bool culling = false;
    bool points = false;
    bool boxes = false;
    bool normals = false;
    int alone = -1;  // the mesh shown alone, -1 while all are shown
};

// The flag word of a mesh drawn in these modes. Meshes without mapping are
// filled in the textured mode, where the engine would leave them out.
unsigned MeshFlags(const ViewModes& modes, bool hasMapping);

// Every mesh of the world takes its flags, its box and whether it is shown.
void ApplyModes(const ViewModes& modes, World& world);
