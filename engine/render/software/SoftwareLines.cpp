// Lines (opaque and additive) and text of the software renderer.
#include <cstdint>
#include <cstring>

#include "engine/render/software/BackBufferHold.h"
#include "engine/render/software/FrameAccess.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Mesh.h"
#include "platform/display/DeviceContext.h"
#include "tools/Globals.h"
#include "tools/LineSteps.h"

namespace {

// The clipper hands back ends on the screen; this keeps a wrong one from
// ever writing outside the frame.
bool OnScreen(int x, int y) { return x >= 0 && y >= 0 && x <= kelVideo.clipMaxX && y <= kelVideo.clipMaxY; }

}  // namespace

template <class Plot>
void SoftwareRenderer::WalkLine(Vertex* a, Vertex* b, Plot plot)
{
    if (a->behind && b->behind)
        return;
    int x0 = ToScreen(a->sx, centreX);
    int y0 = ToScreen(a->sy, centreY);
    int x1 = ToScreen(b->sx, centreX);
    int y1 = ToScreen(b->sy, centreY);
    if (!kelVideo.ClipLine(&x0, &y0, &x1, &y1))
        return;
    // Clipped ends lie on the screen, and so does every pixel between them.
    WalkLineSteps(x0, y0, x1, y1, plot);
}

void SoftwareRenderer::DrawLine(Vertex* a, Vertex* b, unsigned colour)
{
    BackBufferHold hold(*this);
    auto* bits = static_cast<std::uint16_t*>(kelVideo.backBits);
    if (!bits)
        return;
    const int width = kelVideo.width;
    const auto pixel = static_cast<std::uint16_t>(colour);
    WalkLine(a, b, [&](int x, int y) {
        if (OnScreen(x, y))
            bits[static_cast<std::size_t>(y) * width + x] = pixel;
    });
}

void SoftwareRenderer::AddLine(Vertex* a, Vertex* b, unsigned colour)
{
    BackBufferHold hold(*this);
    auto* bits = static_cast<std::uint16_t*>(kelVideo.backBits);
    if (!bits)
        return;
    const int width = kelVideo.width;
    const software::ChannelMasks masks = software::CurrentMasks();
    WalkLine(a, b, [&](int x, int y) {
        if (!OnScreen(x, y))
            return;
        std::uint16_t& p = bits[static_cast<std::size_t>(y) * width + x];
        p = static_cast<std::uint16_t>(software::SaturatingAdd(masks, static_cast<int>(colour & 0xFFFF), p));
    });
}

void SoftwareRenderer::DrawText(int x, int y, const char* text, TextColour colour)
{
    // No context (no video, no surface) or no font: the text is left out.
    platform::DeviceContext* dc = nullptr;
    if (!text || kelVideo.videoDisabled == 1 || !kelVideo.backBuffer ||
        platform::GetSurfaceDC(kelVideo.backBuffer, &dc) < 0)
        return;
    platform::SetTextColour(dc, colour);
    platform::SetTransparentBackground(dc, true);
    platform::DrawText(dc, x, y, text, static_cast<int>(std::strlen(text)));
    platform::ReleaseSurfaceDC(kelVideo.backBuffer, dc);
}
