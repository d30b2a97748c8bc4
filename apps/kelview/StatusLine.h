#pragma once
// The line at the foot of the frame: frames per second, what is shown (all
// the meshes, or the one shown alone), their vertices and faces, and the
// file.
#include <chrono>
#include <string>
#include <vector>

class World;
struct ViewModes;

// Frames per second over the last whole second.
class FrameRate {
public:
    using Clock = std::chrono::steady_clock;

    void FrameDone(Clock::time_point now = Clock::now());
    double PerSecond() const { return perSecond_; }

private:
    Clock::time_point since_{};
    int frames_ = -1;  // the first frame only starts the count
    double perSecond_ = 0.0;
};

// What the status line says beside the world's meshes.
struct StatusFacts {
    const std::vector<std::string>* files = nullptr;  // the model files loaded, in order; null: none
    int scaleExponent = 0;           // a power of ten (ModelScale), shown when it is not 0
    int extraPieces = 0;             // meshes beyond the files' own, where a mesh was too big for one
    int folderPlace = 0;             // the first file's place among its folder's model files, from 1; 0: not told
    int folderCount = 0;             // of so many
};

std::string StatusText(World& world, const ViewModes& modes, double framesPerSecond, const StatusFacts& facts);
