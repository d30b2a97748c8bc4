// Frames reach an X11 window through the window's own shared-memory image
// when they are shown at their own size: a frame drawn in memory in one pass
// from its 16-bit layout into the desktop's, one drawn by a software OpenGL
// driver read straight into the image; then one image put. Behind a software
// driver that is several times faster than drawing the frame as a texture
// and swapping buffers. Scaled frames, and frames a real GPU drew, keep the
// OpenGL path.
#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/GlContext.h"
#include "platform/SurfaceImpl.h"

namespace platform::detail {

namespace {

Uint32 SdlFormatOf(const PixelFormat& f)
{
    if (f.bitCount != 16 || !(f.flags & PIXEL_RGB))
        return SDL_PIXELFORMAT_UNKNOWN;
    return SDL_MasksToPixelFormatEnum(16, f.redMask, f.greenMask, f.blueMask, 0);
}

// Every 16-bit pixel of one layout as a pixel of a 32-bit desktop layout,
// each channel widened as the OpenGL path widens it (c * 255 / max, rounded),
// so that both paths show the same colours. One look-up a pixel is several
// times faster than SDL's general conversion between these layouts.
class WideningTable {
public:
    const std::uint32_t* For(const PixelFormat& from, const SDL_PixelFormat* to)
    {
        if (to->BytesPerPixel != 4)
            return nullptr;
        const std::uint32_t key[6] = {from.redMask, from.greenMask, from.blueMask, to->Rmask, to->Gmask, to->Bmask};
        if (std::memcmp(key, key_, sizeof(key)) != 0 || table_.empty()) {
            std::memcpy(key_, key, sizeof(key));
            table_.resize(65536);
            for (std::uint32_t p = 0; p < 65536; ++p)
                table_[p] = Widen(p, from.redMask, to->Rmask) | Widen(p, from.greenMask, to->Gmask) |
                            Widen(p, from.blueMask, to->Bmask);
        }
        return table_.data();
    }

private:
    static std::uint32_t Widen(std::uint32_t pixel, std::uint32_t fromMask, std::uint32_t toMask)
    {
        if (!fromMask || !toMask)
            return 0;
        const int fromShift = __builtin_ctz(fromMask), toShift = __builtin_ctz(toMask);
        const std::uint32_t fromMax = fromMask >> fromShift, toMax = toMask >> toShift;
        const std::uint32_t value = (pixel & fromMask) >> fromShift;
        return ((value * toMax + fromMax / 2) / fromMax) << toShift;
    }

    std::uint32_t key_[6] = {};
    std::vector<std::uint32_t> table_;
};

WideningTable widening;

bool Convert(Surface* frame, SDL_Surface* target, std::uint8_t* destination, Uint32 format)
{
    if (frame->buffer.gpuNewer) {
        // The driver writes 32-bit B, G, R, x: the layout of these desktops.
        const bool bgrx = target->format->BytesPerPixel == 4 && target->format->Rmask == 0xFF0000 &&
                          target->format->Gmask == 0xFF00 && target->format->Bmask == 0xFF;
        return bgrx && ReadGpuFrame(frame, destination, target->pitch);
    }
    const auto* source = reinterpret_cast<const std::uint16_t*>(frame->buffer.pixels.get());
    if (const std::uint32_t* table = widening.For(frame->format, target->format)) {
        for (int y = 0; y < frame->height; ++y) {
            const std::uint16_t* in = source + static_cast<std::size_t>(y) * frame->width;
            auto* out = reinterpret_cast<std::uint32_t*>(destination + static_cast<std::size_t>(y) * target->pitch);
            for (int x = 0; x < frame->width; ++x)
                out[x] = table[in[x]];
        }
        return true;
    }
    return SDL_ConvertPixels(frame->width, frame->height, format, source, frame->width * 2, target->format->format,
                             destination, target->pitch) == 0;
}

// The part of the window outside the frame, in black.
void ClearBars(SDL_Surface* target, const Rect& frame)
{
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const SDL_Rect bars[4] = {
        {0, 0, target->w, frame.top},
        {0, frame.bottom, target->w, target->h - frame.bottom},
        {0, frame.top, frame.left, frame.bottom - frame.top},
        {frame.right, frame.top, target->w - frame.right, frame.bottom - frame.top},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(target, &bar, black);
}

}  // namespace

Rect Letterbox(int windowWidth, int windowHeight, int frameWidth, int frameHeight)
{
    // As large as fits, keeping the frame's shape, centred.
    int w = windowWidth, h = windowHeight;
    if (static_cast<long long>(windowWidth) * frameHeight > static_cast<long long>(windowHeight) * frameWidth)
        w = static_cast<int>(static_cast<long long>(windowHeight) * frameWidth / frameHeight);
    else
        h = static_cast<int>(static_cast<long long>(windowWidth) * frameHeight / frameWidth);
    const int left = (windowWidth - w) / 2, top = (windowHeight - h) / 2;
    return Rect{left, top, left + w, top + h};
}

bool ShowOnWindowSurface(Surface* primary)
{
    SDL_Window* window = MainSdlWindow();
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only X11 gives a window a shared-memory image of its own; elsewhere SDL
    // would make one through a renderer of its own, which is no faster.
    if (!window || !driver || std::strcmp(driver, "x11") != 0)
        return false;
    if (primary->buffer.gpuNewer && !(MakeGlContextCurrent() && GlRasterisesOnProcessor()))
        return false;
    const Uint32 format = SdlFormatOf(primary->format);
    if (format == SDL_PIXELFORMAT_UNKNOWN)
        return false;
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSizeInPixels(window, &windowWidth, &windowHeight);
    const Rect frame = Letterbox(windowWidth, windowHeight, primary->width, primary->height);
    if (frame.right - frame.left != primary->width || frame.bottom - frame.top != primary->height)
        return false;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || target->w != windowWidth || target->h != windowHeight)
        return false;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return false;
    auto* destination = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::size_t>(frame.top) * target->pitch +
                        static_cast<std::size_t>(frame.left) * target->format->BytesPerPixel;
    const bool converted = Convert(primary, target, destination, format);
    ClearBars(target, frame);
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    return converted && SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace platform::detail
