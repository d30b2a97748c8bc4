/*
 * Plays the demo's timeline under a host that, after each drawn frame, copies the mesh states,
 * shows the caller the back buffer, then steps the music and pumps messages. The host reads the
 * world through the pointer ShowBuilt stores, so that call must come before the first FrameDrawn.
 */
#include "tests/demo/timeline/ShowRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "demo/DemoTimeline.h"
#include "demo/LockStepMusic.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Mesh.h"
#include "engine/world/World.h"
#include "tools/Globals.h"

namespace showtest {
namespace {

class RecordingHost : public DemoHost {
public:
    RecordingHost(long frames, const std::function<void(long, const unsigned short*)>& drawn)
        : frames_(frames), drawn_(drawn)
    {
    }

    void ShowBuilt(World& world) override { world_ = &world; }
    void SceneBegins(int scene, long frame) override { record.sceneStart[scene] = frame; }

    bool FrameDrawn() override
    {
        FrameRecord frame;
        for (int i = 0; i < MESHES && i < world_->GetMeshCount(); ++i) {
            const Mesh* mesh = world_->GetMesh(i);
            frame.mesh[i].enabled = mesh->enabled;
            frame.mesh[i].inView = mesh->inView;
            for (int k = 0; k < 3; ++k)
                frame.mesh[i].position[k] = mesh->position[k];
        }
        // Taken before the push, so the first frame is number 0 and a frame's number is its index
        // in record.frames.
        const long number = long(record.frames.size());
        record.frames.push_back(frame);
        if (drawn_)
            drawn_(number, static_cast<const unsigned short*>(kelVideo.GetSurfacePointer(kelVideo.backBuffer)));
        music_.AdvanceOneFrame();
        kelApp.PumpMessage();
        // With frames_ at 600, the call that records number 599 is the first to return false.
        return long(record.frames.size()) < frames_;
    }

    ShowRecord record;

private:
    long frames_;
    // A reference, not a copy: the caller's function must outlive the host.
    const std::function<void(long, const unsigned short*)>& drawn_;
    World* world_ = nullptr;
    LockStepMusic music_;
};

}  // namespace

ShowRecord PlayShow(long frames, const std::function<void(long, const unsigned short*)>& drawn)
{
    const std::string data = std::string(KEL_BINARY_DIR) + "/data";
    // Changes the directory of the whole process, and nothing here changes it back.
    EXPECT_EQ(chdir(data.c_str()), 0) << data;
    StartToolkitForRecording();

    RecordingHost host(frames, drawn);
    // Never destroyed, as in the demo: the world keeps pointing at it.
    static Renderer* renderer = new SoftwareRenderer;
    DemoTimeline(renderer, host);
    return host.record;
}

}  // namespace showtest
