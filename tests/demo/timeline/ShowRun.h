#pragma once
#include <functional>
#include <map>
#include <vector>

// Plays the demo's show in this process as the capture program does: software
// renderer, music advanced in lock-step (1/60 s a frame), the engine's random
// sequence seeded with 1, data from the generated data folder. Once per
// process: the show uses the toolkit's global objects.
namespace showtest {

constexpr int MESHES = 10;

// What the world held once a frame was drawn.
struct MeshState {
    int enabled = 0;
    int inView = 0;
    double position[3] = {};
};

struct FrameRecord {
    MeshState mesh[MESHES];
};

struct ShowRecord {
    std::map<int, long> sceneStart;  // scene -> frames drawn before it
    std::vector<FrameRecord> frames;
};

// Draws `frames` frames; `drawn` is called after each with its number and
// the back buffer (640 x 480 pixels in the display's layout).
ShowRecord PlayShow(long frames, const std::function<void(long, const unsigned short*)>& drawn = {});

}  // namespace showtest
