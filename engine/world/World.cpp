#include "engine/world/World.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/render/Renderer.h"
#include "tools/ErrorBox.h"

int World::rendererBound = 0;

namespace {

template <typename T>
bool Contains(T* const* list, int count, const T* item)
{
    for (int i = 0; i < count; ++i)
        if (list[i] == item)
            return true;
    return false;
}

long long ClockMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

MeshGroup::MeshGroup() : members(new Mesh*[GROUP_MAX_MEMBERS]) {}

MeshGroup::~MeshGroup() { delete[] members; }

MeshGroup* MeshGroup::AddMember(Mesh* mesh)
{
    if (mesh && memberCount < GROUP_MAX_MEMBERS)
        members[memberCount++] = mesh;
    return this;
}

void MeshGroup::Apply()
{
    for (int i = 0; i < memberCount; ++i)
        for (int k = 0; k < 3; ++k) {
            members[i]->position[k] = position[k];
            members[i]->angles[k] = angles[k];
        }
}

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

void World::SetRenderer(Renderer* r)
{
    if (rendererBound != 0 || !r)
        return;
    renderer = r;
    renderer->Init();
    rendererBound = 1;
}

void World::SetCamera(Camera* c) { camera = c; }

int World::LoadTexture(const char* name) { return renderer ? renderer->LoadTexture(name) : 0; }

void World::SetColorKey(int colour)
{
    if (renderer)
        renderer->SetColorKey(colour);
}

void World::SetFarZ(int farZ)
{
    if (renderer)
        renderer->SetFarZ(farZ);
}

void World::SetBackground(KelSurface* surface)
{
    if (renderer)
        renderer->SetBackground(surface);
}

void World::AddMesh(Mesh* m)
{
    if (!m)
        return;
    if (meshCount >= WORLD_MAX_MESHES) {
        ++meshesTurnedAway;
        return;
    }
    meshes[meshCount++] = m;
    m->ComputeBoundingBox();
    m->ComputeVertexNormals();
    totalPoints += m->GetVertexCount();
    totalFaces += m->GetFaceCount();
}

void World::RemoveMeshAt(int index)
{
    if (index < 0 || index >= meshCount)
        return;
    Mesh* m = meshes[index];
    if (m->hasMapping != 0 && renderer) {
        // A texture counts as given back only when the renderer says so; one
        // it refused is tried again at the next face that uses it.
        std::vector<int> released;
        for (int f = 0; f < m->faceCount; ++f) {
            int texture = m->faces[f]->texture;
            bool known = false;
            for (int done : released)
                known = known || done == texture;
            if (!known && renderer->ReleaseTextures(texture) != 0)
                released.push_back(texture);
        }
    }
    for (int i = index; i + 1 < meshCount; ++i)
        meshes[i] = meshes[i + 1];
    --meshCount;
}

void World::RemoveMesh(Mesh* m)
{
    // After a removal the next entry slides into this index and is not looked
    // at again: a mesh listed twice in a row loses one entry per call.
    for (int i = 0; i < meshCount; ++i)
        if (meshes[i] == m)
            RemoveMeshAt(i);
}

void World::Clear()
{
    for (int n = meshCount; n > 0; --n)
        RemoveMeshAt(0);
    meshCount = 0;
    groupCount = 0;
    // A mesh dropped from the additive list is drawn like any other again,
    // wherever it is added next.
    for (int i = 0; i < additiveCount; ++i)
        additive[i]->additive = 0;
    additiveCount = 0;
}

Mesh* World::GetMesh(int index) const { return index >= 0 && index < meshCount ? meshes[index] : nullptr; }

int World::GetMeshCount() const { return meshCount; }

Mesh* World::FindMeshByName(const char* name) const
{
    if (!name)
        return nullptr;
    for (int i = 0; i < meshCount; ++i)
        if (std::strcmp(meshes[i]->name, name) == 0)
            return meshes[i];
    return nullptr;
}

void World::SetAllFlags(unsigned flags)
{
    for (int i = 0; i < meshCount; ++i)
        meshes[i]->SetFlags(flags);
}

void World::AddAdditive(Mesh* m)
{
    if (!m || Contains(additive, additiveCount, m) || additiveCount >= WORLD_MAX_ADDITIVE)
        return;
    additive[additiveCount++] = m;
    m->additive = 1;
}

void World::RemoveAdditive(Mesh* m)
{
    if (!m)
        return;
    for (int i = 0; i < additiveCount; ++i)
        if (additive[i] == m) {
            for (int j = i; j + 1 < additiveCount; ++j)
                additive[j] = additive[j + 1];
            --additiveCount;
            break;
        }
    m->additive = 0;
}

void World::AddGroup(MeshGroup* group)
{
    if (group && groupCount < WORLD_MAX_GROUPS)
        groups[groupCount++] = group;
}

void World::UpdateGroups()
{
    for (int i = 0; i < groupCount; ++i)
        groups[i]->Apply();
}

void World::AddOmni(OmniLight* light) { lights.AddOmni(light); }
void World::RemoveOmni(OmniLight* light) { lights.RemoveOmni(light); }
void World::AddHalo(Halo* halo) { lights.AddHalo(halo); }
void World::RemoveHalo(Halo* halo) { lights.RemoveHalo(halo); }

// An opening after the console was closed starts afresh (a new prompt, the
// keys typed meanwhile dropped), even in the very next frame after "exit".
void World::OpenConsole()
{
    if (consoleShown != 1)
        console.awake = false;
    consoleShown = 1;
}
void World::CloseConsole() { consoleShown = 0; }

void World::FormatStatus(char* text, int size, long long nowMilliseconds) const
{
    long long elapsedSeconds = (nowMilliseconds - startTime) / 1000;
    // Under one elapsed second there is no rate to show.
    double fps = elapsedSeconds >= 1 ? frames / double(elapsedSeconds) : 0.0;
    std::snprintf(text, size, "Points:%d\nFaces:%d\nOmni:%d\nHalo:%d\n\nFrames:%d\nFPS:%f\n", totalPoints,
                  totalFaces, lights.omniCount, lights.haloCount, frames, fps);
}

void World::ShowStatus()
{
    char text[256];
    FormatStatus(text, sizeof text, ClockMilliseconds());
    ErrorBox("Kel3D Status", text);
}

int World::Render()
{
    if (!renderer)
        FatalError("Kel3D Error", "There is no Active Renderer", 200);
    // Every frame projects through the camera: a world drawn before it has
    // one ends as one without a renderer does, not in a crash.
    if (!camera)
        FatalError("Kel3D Error", "There is no Active Camera", 201);
    if (groupCount > 0)
        UpdateGroups();

    if (Mesh* target = camera->GetTargetMesh())
        camera->Update(target->position[0], target->position[1], target->position[2]);
    else
        camera->Update(0.0, 0.0, 0.0);

    renderer->BeginFrame();
    for (int i = 0; i < meshCount; ++i)
        meshes[i]->Render(renderer, camera, &lights);

    bool consoleStepped = false;
    if (additiveCount != 0) {
        renderer->BeginAdditive();
        // Only meshes the main pass found in view this frame: one out of view
        // still holds the projection of the last frame it was seen in, and
        // would be drawn where it no longer is.
        for (int i = 0; i < additiveCount; ++i)
            if (additive[i]->inView)
                additive[i]->Submit(renderer, &lights);
        if (consoleShown == 1) {
            ConsoleStep();
            consoleStepped = true;
        }
        renderer->EndAdditive();
    }
    // Keys typed in a frame without the console's step were not meant for it.
    if (!consoleStepped)
        console.awake = false;
    renderer->EndFrame();
    return 1;
}
