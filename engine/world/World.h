#pragma once
#include "engine/console/Console.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "tools/KelSurface.h"

class Renderer;

constexpr int WORLD_MAX_MESHES = 50;
constexpr int WORLD_MAX_GROUPS = 50;
constexpr int WORLD_MAX_ADDITIVE = 20;
constexpr int GROUP_MAX_MEMBERS = 500;

// A set of meshes that share one placement. Holds pointers only.
struct MeshGroup {
    int memberCount = 0;
    Mesh** members;                  // capacity GROUP_MAX_MEMBERS
    double position[3] = {0.0, 0.0, 0.0};
    double angles[3] = {0.0, 0.0, 0.0};

    MeshGroup();
    ~MeshGroup();
    MeshGroup(const MeshGroup&) = delete;
    MeshGroup& operator=(const MeshGroup&) = delete;

    // Past the capacity the mesh is silently refused.
    MeshGroup* AddMember(Mesh* mesh);
    // Copies position and angles into every member.
    void Apply();
};

// The scene container: meshes, groups, lights, camera and the bound renderer.
// It holds pointers only; what it points to belongs to whoever created it.
class World {
public:
    Mesh** meshes;                   // capacity WORLD_MAX_MESHES, drawn in this order
    int meshCount = 0;
    int meshesTurnedAway = 0;        // meshes AddMesh refused because the world was full
    MeshGroup** groups;              // capacity WORLD_MAX_GROUPS
    int groupCount = 0;
    Mesh** additive;                 // capacity WORLD_MAX_ADDITIVE, drawn last
    int additiveCount = 0;
    Camera* camera = nullptr;
    Renderer* renderer = nullptr;
    LightSet lights;
    int totalPoints = 0;             // vertices of every mesh ever added
    int totalFaces = 0;              // faces of every mesh ever added
    int frames = 0;
    int startTime = 0;
    Console console;
    int consoleShown = 0;            // 1 while the console is drawn and takes keys

    // Set once some world in the process has bound a renderer.
    static int rendererBound;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Binding. Only the first renderer bound in the process is ever used.
    void SetRenderer(Renderer* r);
    void SetCamera(Camera* c);
    int LoadTexture(const char* name);
    void SetColorKey(int colour);
    void SetFarZ(int farZ);
    void SetBackground(KelSurface* surface);

    // Meshes. Past a capacity the add is silently refused.
    void AddMesh(Mesh* m);
    void RemoveMeshAt(int index);
    void RemoveMesh(Mesh* m);
    void Clear();
    Mesh* GetMesh(int index) const;
    int GetMeshCount() const;
    Mesh* FindMeshByName(const char* name) const;
    void SetAllFlags(unsigned flags);
    void AddAdditive(Mesh* m);
    void RemoveAdditive(Mesh* m);

    // Model files; these live with the model readers in engine/loaders.
    void LoadModel(const char* fileName);
    void Load3DS(const char* fileName);
    void LoadASC(const char* fileName);
    void LoadASE(const char* fileName);
    // Loads a model and hands back a copy of the vertices of its last mesh
    // (the caller releases the array with delete[]).
    void TakeVertices(const char* fileName, Vertex** outArray, int* outCount);

    // Groups.
    void AddGroup(MeshGroup* group);
    void UpdateGroups();

    // Lights.
    void AddOmni(OmniLight* light);
    void RemoveOmni(OmniLight* light);
    void AddHalo(Halo* halo);
    void RemoveHalo(Halo* halo);

    // Console. While it is shown, each frame with additive meshes draws it in
    // the additive phase, feeds it the keys typed and carries out its command.
    void OpenConsole();
    void CloseConsole();
    void ConsoleStep();

    // Counters in an information box titled "Kel3D Status".
    void ShowStatus();
    // The text of that box, for a clock reading in milliseconds.
    void FormatStatus(char* text, int size, long long nowMilliseconds) const;

    // Draws one frame; always 1.
    int Render();
};
