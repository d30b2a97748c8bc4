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

// `files` are the model files loaded, in order; the scale is a power of ten
// (ModelScale), shown when it is not 0.
std::string StatusText(World& world, const ViewModes& modes, double framesPerSecond,
                       const std::vector<std::string>& files, int scaleExponent);
