/*
 * Turns the view modes into the flags and display fields of the meshes. ApplyModes overwrites what
 * each mesh had, so it has to run again after a mode changes or a mesh is added.
 */
#include "apps/kelview/ViewModes.h"

#include "engine/world/World.h"

unsigned MeshFlags(const ViewModes& modes, bool hasMapping)
{
    unsigned flags = 0;
    switch (modes.fill) {
    case FaceFill::Wireframe: flags = MESH_WIREFRAME; break;
    case FaceFill::Solid: flags = MESH_SOLID; break;
    case FaceFill::Textured: flags = hasMapping ? MESH_TEXTURED : MESH_SOLID; break;
    }
    // One fill is chosen above and the rest is added to it; lighting that is off adds nothing.
    if (modes.lighting == Lighting::Flat)
        flags |= MESH_FLAT_LIGHTING;
    else if (modes.lighting == Lighting::Smooth)
        flags |= MESH_SMOOTH_LIGHTING;
    if (modes.culling)
        flags |= MESH_BACKFACE_CULL;
    if (modes.points)
        flags |= MESH_POINTS;
    return flags;
}

void ApplyModes(const ViewModes& modes, World& world)
{
    for (int i = 0; i < world.GetMeshCount(); ++i) {
        Mesh* mesh = world.GetMesh(i);
        mesh->SetFlags(MeshFlags(modes, mesh->hasMapping != 0));
        mesh->showBox = modes.boxes ? 1 : 0;
        // With alone at 2 just the third mesh is enabled; a number past the last mesh would hide
        // them all.
        mesh->enabled = modes.alone < 0 || modes.alone == i ? 1 : 0;
    }
}
