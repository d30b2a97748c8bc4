/*
 * Picks the back-end at each query, so SetBackend3D affects later calls only, and keeps the table
 * that gives repeated queries for one surface the same texture.
 */
#include "platform/device3d/Device3D.h"

namespace platform {

const DeviceId HARDWARE_DEVICE = {{'K', 'e', 'l', '3', 'D', '-', 'H', 'a', 'r', 'd', 'w', 'a', 'r', 'e', 0, 1}};
const DeviceId RGB_DEVICE = {{'K', 'e', 'l', '3', 'D', '-', 'R', 'G', 'B', 0, 0, 0, 0, 0, 0, 2}};

Backend3D& GlBackend3D();  // GlDevice3D.cpp

namespace {

Backend3D* testBackend = nullptr;

}  // namespace

Texture3D* SurfaceTextures::Of(Surface* surface)
{
    // A new surface gets an empty slot here; the reference lets the lines below fill it in place.
    std::unique_ptr<Texture3D>& texture = textures_[surface];
    if (!texture)
        texture = std::make_unique<Texture3D>(Texture3D{surface});
    return texture.get();
}

void SetBackend3D(Backend3D* backend) { testBackend = backend; }

int QueryDirect3D(Display* display, Direct3D** out)
{
    if (!display || !out)
        return PLATFORM_FAILED;
    Backend3D& backend = testBackend ? *testBackend : GlBackend3D();
    Direct3D* direct3D = backend.Open(display);
    if (!direct3D)
        return PLATFORM_FAILED;
    *out = direct3D;
    return PLATFORM_OK;
}

}  // namespace platform
