#pragma once
// The viewer: the model files loaded into one world, seen through a camera
// that circles them, lit by one omni light at the camera, drawn in the modes
// the keys choose, with the world's console on its key, the list of keys on
// H and the status line at the foot of the frame. Page Down and Page Up put
// the next or previous model file of the first model's folder in place of
// the world's meshes.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/kelview/ConsoleLoads.h"
#include "apps/kelview/Framing.h"
#include "apps/kelview/ModelScale.h"
#include "apps/kelview/MouseControl.h"
#include "apps/kelview/StatusLine.h"
#include "apps/kelview/ViewModes.h"
#include "apps/kelview/ViewerRenderer.h"
#include "engine/world/World.h"
#include "tools/KelInput.h"

class Viewer {
public:
    // Once the toolkit has its display mode: a world of the frame's size,
    // drawn by `backEnd`, which it binds (only one renderer is ever bound in
    // a process, so there is one viewer).
    Viewer(Renderer& backEnd, KelInput::KeyTable keys);
    // The meshes it loaded, the console's loads among them.
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    // Loads a model file; a bad one is told about (in the console as well
    // when `toConsole`) and the viewer goes on with what it has. All meshes
    // are shown and framed anew. The first file asked for, read or not, is
    // where browsing through its folder starts.
    void Load(const std::string& fileName, bool toConsole);
    // Degrees, the yaw about the vertical, the pitch from above: the view
    // now, and the one Enter comes back to.
    void SetAngles(double yawDegrees, double pitchDegrees);

    // One frame of the running viewer: the files dropped on the window, the
    // mouse, the keys (the console's own while it is open), the frame, the
    // shot that F12 asked for, then the flip and one window message (Escape
    // ends the process there).
    void Step();
    // One frame into the back buffer, nothing else.
    void DrawFrame();
    // What the status line at the foot of the frame says.
    std::string StatusLine();

    World world;
    Camera camera;
    OmniLight light;
    Orbit orbit;
    ViewModes modes;
    bool showStatus = true;
    bool showHelp = false;
    bool longFocal = false;          // 5: the long focal length, the camera farther away
    std::vector<std::string> files;  // loaded, in order
    int extraPieces = 0;             // meshes beyond the files' own, where a mesh was too big for one

private:
    void MeshesChanged();
    void FrameShownMeshes();
    void Browse(int step);
    void RemoveMeshes();
    void SetLongFocal(bool on);
    void BackToStart();
    void ReadKeys();
    void WatchConsoleKeys();
    bool Press(const platform::InputEvent& event);
    void SaveShot();
    void DrawOverlay(Renderer& backEnd);

    ViewerRenderer renderer_;
    // The console is drawn in the frame's additive phase, which runs only
    // while some mesh is additive: an empty one, in no other list, keeps it.
    Mesh consoleCarrier_{"console"};
    ModelScale scale_;
    MouseControl mouse_;
    ConsoleLoads consoleLoads_;
    FrameRate rate_;
    int meshesKnown_ = 0;
    bool shotWanted_ = false;
    double startYaw_ = 0.0, startPitch_ = 0.0;  // radians
    std::string browsedFile_;  // the file browsing goes on from
    int folderPlace_ = 0;      // its place among the folder's model files, once browsed
    int folderCount_ = 0;
    std::int64_t lastKeySequence_ = -1;  // of the keyboard events looked at
};
