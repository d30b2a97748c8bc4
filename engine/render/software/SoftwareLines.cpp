// Lines (opaque and additive) and text of the software renderer.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/render/software/BackBufferHold.h"
#include "engine/render/software/FrameAccess.h"
#include "engine/render/software/SoftwareRenderer.h"
#include "engine/scene/Mesh.h"
#include "platform/DeviceContext.h"
#include "tools/Globals.h"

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
    int x0 = software::ToScreen(a->sx, centreX);
    int y0 = software::ToScreen(a->sy, centreY);
    int x1 = software::ToScreen(b->sx, centreX);
    int y1 = software::ToScreen(b->sy, centreY);
    if (!kelVideo.ClipLine(&x0, &y0, &x1, &y1))
        return;
    // Clipped ends lie on the screen, and so does every pixel between them.
    if (std::abs(x1 - x0) >= std::abs(y1 - y0)) {
        if (x0 > x1) {
            SwapInts(&x0, &x1);
            SwapInts(&y0, &y1);
        }
        const int ystep = y1 > y0 ? 1 : -1;
        const int dx = x1 - x0, dy = std::abs(y1 - y0);
        int error = 2 * dy - dx;
        int y = y0;
        plot(x0, y);
        for (int x = x0 + 1; x <= x1; ++x) {
            if (error >= 0) {
                y += ystep;
                error += 2 * (dy - dx);
            } else {
                error += 2 * dy;
            }
            plot(x, y);
        }
    } else {
        if (y0 > y1) {
            SwapInts(&x0, &x1);
            SwapInts(&y0, &y1);
        }
        const int xstep = x1 > x0 ? 1 : -1;
        const int dy = y1 - y0, dx = std::abs(x1 - x0);
        int error = 2 * dx - dy;
        int x = x0;
        plot(x, y0);
        for (int y = y0 + 1; y <= y1; ++y) {
            if (error >= 0) {
                x += xstep;
                error += 2 * (dx - dy);
            } else {
                error += 2 * dx;
            }
            plot(x, y);
        }
    }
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
