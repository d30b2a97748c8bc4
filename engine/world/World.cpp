#include "engine/world/World.h"

#include "engine/render/Renderer.h"

int World::rendererBound = 0;

MeshGroup::MeshGroup() : members(new Mesh*[GROUP_MAX_MEMBERS]) {}
MeshGroup::~MeshGroup() { delete[] members; }
MeshGroup* MeshGroup::AddMember(Mesh*) { return this; }
void MeshGroup::Apply() {}

World::World()
    : meshes(new Mesh*[WORLD_MAX_MESHES]), groups(new MeshGroup*[WORLD_MAX_GROUPS]),
      additive(new Mesh*[WORLD_MAX_ADDITIVE])
{
}

World::~World()
{
    delete[] meshes;
    delete[] groups;
    delete[] additive;
}

void World::SetRenderer(Renderer*) {}
void World::SetCamera(Camera* c) { camera = c; }
int World::LoadTexture(const char*) { return 0; }
void World::SetColorKey(int) {}
void World::SetFarZ(int) {}
void World::SetBackground(KelSurface*) {}
void World::AddMesh(Mesh*) {}
void World::RemoveMeshAt(int) {}
void World::RemoveMesh(Mesh*) {}
void World::Clear() {}
Mesh* World::GetMesh(int) const { return nullptr; }
int World::GetMeshCount() const { return meshCount; }
Mesh* World::FindMeshByName(const char*) const { return nullptr; }
void World::SetAllFlags(unsigned) {}
void World::AddAdditive(Mesh*) {}
void World::RemoveAdditive(Mesh*) {}
void World::TakeVertices(const char*, Vertex**, int*) {}
void World::AddGroup(MeshGroup*) {}
void World::UpdateGroups() {}
void World::AddOmni(OmniLight*) {}
void World::RemoveOmni(OmniLight*) {}
void World::AddHalo(Halo*) {}
void World::RemoveHalo(Halo*) {}
void World::OpenConsole() { consoleShown = 1; }
void World::CloseConsole() { consoleShown = 0; }
void World::ShowStatus() {}
int World::Render() { return 1; }
