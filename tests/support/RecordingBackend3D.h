#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/device3d/Device3D.h"

// A 3-D back-end that draws nothing: its objects write down every call with
// its arguments, in order, and answer as a test tells them to. Installed with
// SetBackend3D, it stands behind every 3-D interface opened afterwards.
namespace platform {

struct Call3D {
    std::string op;                   // e.g. "SetRenderState"
    std::vector<std::int64_t> args;   // the call's numbers, in argument order
    const void* object = nullptr;     // surface, texture or viewport the call names
    std::vector<TLVertex> vertices;   // DrawPrimitive only
};

class RecordingMaterial3D;

class RecordingBackend3D final : public Backend3D {
public:
    std::vector<Call3D> calls;
    // Calls named here fail (negative result) and change nothing.
    std::set<std::string> failing;
    // FindDevice finds a hardware device only when this is true.
    bool hardwareFound = false;
    // Offered by EnumZBufferFormats, in this order.
    std::vector<PixelFormat> depthFormats;

    RecordingBackend3D();
    ~RecordingBackend3D();

    std::vector<std::string> Ops() const;
    std::vector<Call3D> CallsOf(const std::string& op) const;

    // Written down as "QueryDirect3D".
    Direct3D* Open(Display* display) override;

    // Writes the call down; false when the test asked it to fail.
    bool Record(const std::string& op, std::vector<std::int64_t> args = {}, const void* object = nullptr);

private:
    // Materials and textures live as long as the recorder.
    std::vector<std::unique_ptr<RecordingMaterial3D>> materials_;
    SurfaceTextures textures_;
    friend class RecordingDirect3D;
};

}  // namespace platform
