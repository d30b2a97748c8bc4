#pragma once
#include "engine/console/Console.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Lights.h"
#include "engine/scene/Mesh.h"
#include "tools/KelSurface.h"

/// @file
/// World, the scene container that draws a frame, and MeshGroup.

class Renderer;

/// Meshes a world holds; AddMesh turns more away.
constexpr int WORLD_MAX_MESHES = 50;
/// Groups a world holds; AddGroup ignores more.
constexpr int WORLD_MAX_GROUPS = 50;
/// Meshes a world's additive list holds; AddAdditive ignores more.
constexpr int WORLD_MAX_ADDITIVE = 20;
/// Members one MeshGroup holds; AddMember ignores more.
constexpr int GROUP_MAX_MEMBERS = 500;

/// A set of meshes that share one placement. Holds pointers only.
struct MeshGroup {
    /// Meshes in `members`.
    int memberCount = 0;
    Mesh** members;                  ///< capacity GROUP_MAX_MEMBERS
    /// World position Apply gives every member.
    double position[3] = {0.0, 0.0, 0.0};
    /// Angles (radians about x, y and z) Apply gives every member.
    double angles[3] = {0.0, 0.0, 0.0};

    /// An empty group at the origin, angles 0.
    MeshGroup();
    /// Frees the member list; the meshes stay with their owners.
    ~MeshGroup();
    /// A group owns its member list: it is never copied.
    ///@{
    MeshGroup(const MeshGroup&) = delete;
    MeshGroup& operator=(const MeshGroup&) = delete;
    ///@}

    /// Adds the mesh (null is ignored); the group itself for chained calls.
    /// Past the capacity the mesh is silently refused.
    MeshGroup* AddMember(Mesh* mesh);
    /// Copies position and angles into every member.
    void Apply();
};

/// The scene container: meshes, groups, lights, camera and the bound renderer.
/// It holds pointers only; what it points to belongs to whoever created it.
class World {
public:
    Mesh** meshes;                   ///< the meshes in draw order; capacity WORLD_MAX_MESHES
    /// Meshes in `meshes`.
    int meshCount = 0;
    int meshesTurnedAway = 0;        ///< meshes AddMesh refused because the world was full
    MeshGroup** groups;              ///< the groups; capacity WORLD_MAX_GROUPS
    /// Groups in `groups`.
    int groupCount = 0;
    Mesh** additive;                 ///< the additive phase's meshes, drawn last; capacity WORLD_MAX_ADDITIVE
    /// Meshes in `additive`.
    int additiveCount = 0;
    /// The camera the frames are seen through; Render needs one.
    Camera* camera = nullptr;
    /// The renderer bound by SetRenderer, null until then.
    Renderer* renderer = nullptr;
    /// The lights every mesh of the world is lit by.
    LightSet lights;
    int totalPoints = 0;             ///< vertices of every mesh ever added
    int totalFaces = 0;              ///< faces of every mesh ever added
    /// Frames counted for the status box; the world does not advance it itself.
    int frames = 0;
    /// Clock reading in milliseconds where the status box's count starts; the world does not set it itself.
    int startTime = 0;
    /// The world's text console, shown by OpenConsole.
    Console console;
    int consoleShown = 0;            ///< 1 while the console is drawn and takes keys

    /// Set once some world in the process has bound a renderer.
    static int rendererBound;

    /// An empty world without camera or renderer.
    World();
    /// Frees the lists; meshes, groups, lights, camera and renderer stay with their owners.
    ~World();
    /// A world owns its lists: it is never copied.
    ///@{
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ///@}

    // Binding. Only the first renderer bound in the process is ever used.
    /// Binds `r` and initialises it (Renderer::Init) unless a world of the
    /// process has bound one already; null is ignored.
    void SetRenderer(Renderer* r);
    /// The camera the frames are seen through.
    void SetCamera(Camera* c);
    /// Loads a texture through the renderer (Renderer::LoadTexture); 0 without one.
    int LoadTexture(const char* name);
    /// Passed on to the renderer (Renderer::SetColorKey); nothing without one.
    void SetColorKey(int colour);
    /// Passed on to the renderer (Renderer::SetFarZ); nothing without one.
    void SetFarZ(int farZ);
    /// Passed on to the renderer (Renderer::SetBackground); nothing without one.
    void SetBackground(KelSurface* surface);

    // Meshes. Past a capacity the add is silently refused.
    /// Appends the mesh to the draw order, fits its box, computes its vertex
    /// normals and counts its points and faces. Null is ignored; a full world
    /// counts it in meshesTurnedAway.
    void AddMesh(Mesh* m);
    /// Takes the mesh at `index` out of the list, later ones moving up, and
    /// gives its textures back to the renderer when it has mapping. The mesh is not deleted.
    void RemoveMeshAt(int index);
    /// Takes the mesh's entries out of the list as RemoveMeshAt does; an entry
    /// right after a removed one is passed over, so of two in a row one stays.
    void RemoveMesh(Mesh* m);
    /// Empties the mesh, group and additive lists, giving textures back as
    /// RemoveMeshAt does; nothing is deleted. The meshes of the additive list
    /// are no longer marked additive.
    void Clear();
    /// The mesh at `index` in draw order, or null outside 0 to meshCount - 1.
    Mesh* GetMesh(int index) const;
    /// Meshes in the world's list.
    int GetMeshCount() const;
    /// The first mesh whose name equals `name` exactly, or null.
    Mesh* FindMeshByName(const char* name) const;
    /// Replaces the flag word of every mesh in the list.
    void SetAllFlags(unsigned flags);
    /// Lists the mesh for the additive phase, where its faces add to the frame
    /// after everything else; it must also be in the main list, where it is
    /// placed and tested. Null, already listed or a full list: ignored.
    void AddAdditive(Mesh* m);
    /// Takes the mesh out of the additive list: the main pass draws its faces again.
    void RemoveAdditive(Mesh* m);

    // Model files; these live with the model readers in engine/loaders.
    /// Reads a model file with the reader its exact lower-case extension names
    /// (".asc", ".ase", ".3ds"). A name that is no regular file is passed over
    /// without a word; another extension ends the process with an error box.
    void LoadModel(const char* fileName);
    /// Reads a 3D Studio binary file into the world; a missing file or a version below 3 ends the process.
    void Load3DS(const char* fileName);
    /// Reads a 3D Studio ASCII file into the world; a missing file ends the process.
    void LoadASC(const char* fileName);
    /// Reads an ASCII scene export into the world; a missing file ends the process.
    void LoadASE(const char* fileName);
    /// Loads a model and hands back a copy of the vertices of its last mesh
    /// (the caller releases the array with delete[]). That mesh leaves the
    /// world and is deleted; a file that adds no mesh gives null and 0.
    void TakeVertices(const char* fileName, Vertex** outArray, int* outCount);

    // Groups.
    /// Adds the group; null or past WORLD_MAX_GROUPS: ignored.
    void AddGroup(MeshGroup* group);
    /// Applies every group's placement to its members; Render does it first in a frame.
    void UpdateGroups();

    // Lights.
    /// Adds the light to `lights`; full or already there: ignored.
    void AddOmni(OmniLight* light);
    /// Takes the light out of `lights`.
    void RemoveOmni(OmniLight* light);
    /// Adds the halo to `lights`; full or already there: ignored.
    void AddHalo(Halo* halo);
    /// Takes the halo out of `lights`.
    void RemoveHalo(Halo* halo);

    // Console. While it is shown, each frame with additive meshes draws it in
    // the additive phase, feeds it the keys typed and carries out its command.
    /// Shows the console in the frames that have additive meshes. Opened after
    /// a close, it starts with a fresh prompt and drops the keys typed meanwhile.
    void OpenConsole();
    /// Hides the console; its lines and variables stay.
    void CloseConsole();
    /// One frame of the console: draws it, reads the keys and carries out a
    /// finished command (read a file, bind a variable, move a mesh, exit).
    void ConsoleStep();

    /// Counters in an information box titled "Kel3D Status".
    void ShowStatus();
    /// The text of that box, for a clock reading in milliseconds.
    void FormatStatus(char* text, int size, long long nowMilliseconds) const;

    /// Draws one frame; always 1. Without a renderer (code 200) or a camera
    /// (code 201) it is a fatal error: an error box, then the process ends.
    int Render();
};
