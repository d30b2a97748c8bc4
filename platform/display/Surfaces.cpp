/*
 * Carries out the surface calls on pixels held in memory, each surface's buffer also having a GPU
 * side that may be newer. A call that touches pixels first lands the drawing still waiting for the
 * surface, then reads the GPU's pixels back, drops them, or lets the GPU do the work; `gpuNewer`
 * records which side counts. A primary's `chain` starts with the primary itself, followed by its
 * back buffers. Flipping moves buffers between these surfaces, while a primary with a chain of one
 * is shown after every unlock, fill or blit.
 */
#include "platform/display/Surfaces.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/display/PendingDrawing.h"
#include "platform/display/SurfaceImpl.h"

namespace platform {

namespace {

// A primary without back buffers is the screen itself: whatever lands in it
// is shown at once.
void ShowIfBarePrimary(Surface* s)
{
    if ((s->caps & CAPS_PRIMARYSURFACE) && s->chain.size() == 1)
        detail::Present(s);
}

// Changes only the copy in memory, so the caller must already have settled `gpuNewer`. Rows carry
// no padding, which lets the whole surface be filled as one run of width * height pixels.
void FillPixels(Surface* s, std::uint32_t colour)
{
    std::uint8_t* p = s->buffer.pixels.get();
    const std::size_t count = static_cast<std::size_t>(s->width) * static_cast<std::size_t>(s->height);
    switch (s->BytesPerPixel()) {
    case 1:
        std::memset(p, static_cast<int>(colour & 0xFF), count);
        break;
    case 2:
        std::fill_n(reinterpret_cast<std::uint16_t*>(p), count, static_cast<std::uint16_t>(colour));
        break;
    case 4:
        std::fill_n(reinterpret_cast<std::uint32_t*>(p), count, colour);
        break;
    default:
        // Three-byte pixels are written lowest byte first: 0x112233 becomes 33, 22, 11 in memory.
        for (std::size_t i = 0; i < count; ++i)
            for (int b = 0; b < 3; ++b)
                p[i * 3 + b] = static_cast<std::uint8_t>(colour >> (8 * b));
        break;
    }
}

// Relies on BlitSurface having checked that `r` lies inside `dest` and that both surfaces have the
// same pixel size; nothing is clipped here.
void StretchPixels(Surface* dest, const Rect& r, const Surface* source)
{
    const int bpp = dest->BytesPerPixel();
    const int dw = r.right - r.left, dh = r.bottom - r.top;
    const int sw = source->width, sh = source->height;
    const std::uint8_t* src = source->buffer.pixels.get();
    std::uint8_t* dst = dest->buffer.pixels.get();
    const std::size_t destRowBytes = static_cast<std::size_t>(dest->width) * bpp;
    const std::size_t srcRowBytes = static_cast<std::size_t>(sw) * bpp;
    for (int y = 0; y < dh; ++y) {
        // Rounds down to the nearest source row: 100 rows stretched onto 200 give row 2 for y = 5.
        // As y stays below dh, sy stays below sh; the 64-bit product cannot overflow on large
        // sizes.
        const int sy = static_cast<int>(static_cast<long long>(y) * sh / dh);
        std::uint8_t* out = dst + static_cast<std::size_t>(r.top + y) * destRowBytes +
                            static_cast<std::size_t>(r.left) * bpp;
        const std::uint8_t* in = src + static_cast<std::size_t>(sy) * srcRowBytes;
        if (dw == sw) {
            std::memcpy(out, in, srcRowBytes);
            continue;
        }
        for (int x = 0; x < dw; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * sw / dw);
            std::memcpy(out + static_cast<std::size_t>(x) * bpp, in + static_cast<std::size_t>(sx) * bpp,
                        static_cast<std::size_t>(bpp));
        }
    }
}

}  // namespace

int GetSurfaceDesc(Surface* surface, SurfaceDesc* desc)
{
    if (!surface || !desc)
        return PLATFORM_FAILED;
    desc->flags = DESC_CAPS | DESC_WIDTH | DESC_HEIGHT | DESC_PIXELFORMAT;
    desc->width = surface->width;
    desc->height = surface->height;
    desc->caps.caps = surface->caps;
    desc->pixelFormat = surface->format;
    if (!surface->chain.empty()) {
        desc->flags |= DESC_BACKBUFFERCOUNT;
        // The primary counts as one entry of its own chain, so a chain of three reports two back
        // buffers.
        desc->backBufferCount = static_cast<int>(surface->chain.size()) - 1;
    }
    return PLATFORM_OK;
}

int GetAttachedSurface(Surface* surface, const SurfaceCaps* caps, Surface** out)
{
    if (!surface || !caps || !out || !(caps->caps & CAPS_BACKBUFFER) || surface->chain.size() < 2)
        return PLATFORM_FAILED;
    *out = surface->chain[1];
    return PLATFORM_OK;
}

int LockSurface(Surface* surface, SurfaceDesc* desc)
{
    if (!surface || !desc)
        return PLATFORM_FAILED;
    // Landing comes first because it may make the GPU side newer, which the read-back then has to
    // fetch.
    LandPendingDrawing(surface);
    detail::ReadBackIfNeeded(surface);
    GetSurfaceDesc(surface, desc);
    desc->bits = surface->buffer.pixels.get();
    return PLATFORM_OK;
}

int UnlockSurface(Surface* surface)
{
    if (!surface)
        return PLATFORM_FAILED;
    ShowIfBarePrimary(surface);
    return PLATFORM_OK;
}

int FlipSurface(Surface* primary)
{
    if (!primary || !(primary->caps & CAPS_PRIMARYSURFACE) || primary->chain.size() < 2)
        return PLATFORM_FAILED;
    std::vector<Surface*>& chain = primary->chain;
    // Waiting drawing is aimed at a surface, not a buffer; landed after the rotation it would end
    // up in the wrong frame.
    for (Surface* s : chain)
        LandPendingDrawing(s);
    // Only the buffers rotate: A, B, C becomes B, C, A. The Surface objects stay put, so a pointer
    // from GetAttachedSurface still names the back buffer after a flip.
    SurfaceBuffer shown = std::move(chain[0]->buffer);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        chain[i]->buffer = std::move(chain[i + 1]->buffer);
    chain.back()->buffer = std::move(shown);
    detail::Present(primary);
    return PLATFORM_OK;
}

int FillSurface(Surface* surface, const BlitFx* fx)
{
    if (!surface || !fx)
        return PLATFORM_FAILED;
    // Landed before the fill, or the older drawing would later appear on top of it.
    LandPendingDrawing(surface);
    // Every pixel is overwritten, so whatever the GPU held is simply dropped.
    surface->buffer.gpuNewer = false;
    FillPixels(surface, fx->fillColour);
    ShowIfBarePrimary(surface);
    return PLATFORM_OK;
}

int BlitSurface(Surface* dest, const Rect* destRect, Surface* source)
{
    if (!dest || !source || dest->BytesPerPixel() != source->BytesPerPixel())
        return PLATFORM_FAILED;
    const Rect r = destRect ? *destRect : Rect{0, 0, dest->width, dest->height};
    if (r.left < 0 || r.top < 0 || r.right > dest->width || r.bottom > dest->height || r.left >= r.right ||
        r.top >= r.bottom)
        return PLATFORM_FAILED;
    LandPendingDrawing(source);
    LandPendingDrawing(dest);
    if (!detail::GpuBlit(dest, r, source)) {
        detail::ReadBackIfNeeded(source);
        // A blit over the whole of `dest` can drop its GPU pixels unread. A partial one must fetch
        // them, since those outside `r` have to survive.
        const bool whole = r.left == 0 && r.top == 0 && r.right == dest->width && r.bottom == dest->height;
        if (whole)
            dest->buffer.gpuNewer = false;
        else
            detail::ReadBackIfNeeded(dest);
        StretchPixels(dest, r, source);
    }
    ShowIfBarePrimary(dest);
    return PLATFORM_OK;
}

void ReleaseSurface(Surface* surface)
{
    if (!surface || surface->inChain)
        return;  // back buffers go with their primary
    for (Surface* s : surface->chain)
        LandPendingDrawing(s);
    LandPendingDrawing(surface);
    for (Surface* s : surface->chain) {
        detail::ReleaseGpuObjects(s->buffer);
        if (s != surface)
            detail::ForgetSurface(s);
    }
    detail::ReleaseGpuObjects(surface->buffer);
    // Forgotten last, because the loop above still walks the chain this surface holds.
    detail::ForgetSurface(surface);
}

}  // namespace platform
