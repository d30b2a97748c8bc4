// Frames reach an X11 window through the window's own shared-memory image
// wherever the processor does the drawing: a frame drawn in memory widened in
// one pass from its 16-bit layout into the desktop's, one drawn by a software
// OpenGL driver read out (by the context's own thread, when it runs, while
// this one goes on); then, where the window is larger, scaled on the
// processor into the image as the OpenGL path would scale it; then one image
// put. Behind a software driver that is several times faster than drawing the
// frame as a texture and swapping buffers. Frames a real GPU drew, or that a
// real GPU can scale, keep the OpenGL path.
#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/display/Display.h"
#include "platform/display/FrameScaler.h"
#include "platform/display/GlSurface.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/system/HelperThread.h"
#include "platform/system/Sleep.h"
#include "platform/window/GlContext.h"
#include "platform/window/GlThread.h"

namespace platform::detail {

namespace {

// Smaller frames are widened by one thread: handing half of them over costs
// more than it saves.
constexpr int MIN_SHARED_ROWS = 64;

FrameScaling frameScaling = FrameScaling::Fit;
bool scalingOnProcessor = true;

Uint32 SdlFormatOf(const PixelFormat& f)
{
    if (f.bitCount != 16 || !(f.flags & PIXEL_RGB))
        return SDL_PIXELFORMAT_UNKNOWN;
    return SDL_MasksToPixelFormatEnum(16, f.redMask, f.greenMask, f.blueMask, 0);
}

// One row of 5:5:5 or 5:6:5 pixels as 8:8:8 ones at bits 16, 8 and 0, the
// layout of the usual desktops, each channel widened as the OpenGL path widens
// it (c * 255 / max, rounded: for five bits (c * 527 + 23) >> 6, for six
// (c * 259 + 33) >> 6, exact for every c), so that both paths show the same
// colours. Eight pixels at a time in 16-bit lanes: many times faster than
// SDL's general conversion between these layouts.
template <int GreenBits>
void WidenRow(const std::uint16_t* in, std::uint32_t* out, int count)
{
    constexpr int greenMultiplier = GreenBits == 6 ? 259 : 527, greenBias = GreenBits == 6 ? 33 : 23;
    int x = 0;
#if defined(__SSE2__)
    const __m128i five = _mm_set1_epi16(31), green = _mm_set1_epi16((1 << GreenBits) - 1);
    const __m128i multiplier = _mm_set1_epi16(527), bias = _mm_set1_epi16(23);
    const __m128i greenMul = _mm_set1_epi16(greenMultiplier), greenAdd = _mm_set1_epi16(greenBias);
    for (; x + 8 <= count; x += 8) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i r = _mm_and_si128(_mm_srli_epi16(pixels, 5 + GreenBits), five);
        const __m128i g = _mm_and_si128(_mm_srli_epi16(pixels, 5), green);
        const __m128i b = _mm_and_si128(pixels, five);
        const __m128i r8 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(r, multiplier), bias), 6);
        const __m128i g8 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(g, greenMul), greenAdd), 6);
        const __m128i b8 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(b, multiplier), bias), 6);
        const __m128i low = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);  // G, B of each pixel
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi16(low, r8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi16(low, r8));
    }
#endif
    for (; x < count; ++x) {
        const unsigned pixel = in[x];
        const unsigned r = ((pixel >> (5 + GreenBits) & 31) * 527 + 23) >> 6;
        const unsigned g = ((pixel >> 5 & ((1u << GreenBits) - 1)) * greenMultiplier + greenBias) >> 6;
        const unsigned b = ((pixel & 31) * 527 + 23) >> 6;
        out[x] = r << 16 | g << 8 | b;
    }
}

bool UsualDesktop(const SDL_Surface* target)
{
    const SDL_PixelFormat* to = target->format;
    return to->BytesPerPixel == 4 && to->Rmask == 0xFF0000 && to->Gmask == 0xFF00 && to->Bmask == 0xFF;
}

// The frame in the layout of the window's image, into `destination`, `pitch`
// bytes a row.
bool Convert(Surface* frame, const SDL_Surface* target, std::uint8_t* destination, int pitch, Uint32 format)
{
    // 32-bit B, G, R, x in memory: what the driver reads out, and the usual desktops.
    const bool usualDesktop = UsualDesktop(target);
    if (frame->buffer.gpuNewer)
        return usualDesktop && ReadGpuFrame(frame, destination, pitch);
    const auto* source = reinterpret_cast<const std::uint16_t*>(frame->buffer.pixels.get());
    const bool is555 = format == SDL_PIXELFORMAT_RGB555, is565 = format == SDL_PIXELFORMAT_RGB565;
    if (usualDesktop && (is555 || is565)) {
        auto widen = [&](int firstRow, int endRow) {
            for (int y = firstRow; y < endRow; ++y) {
                const std::uint16_t* in = source + static_cast<std::size_t>(y) * frame->width;
                auto* out = reinterpret_cast<std::uint32_t*>(destination + static_cast<std::size_t>(y) * pitch);
                is565 ? WidenRow<6>(in, out, frame->width) : WidenRow<5>(in, out, frame->width);
            }
        };
        // The helper has nothing else to do while a frame is shown: it may
        // take some of the rows.
        ShareRange(frame->height, MIN_SHARED_ROWS, widen);
        return true;
    }
    // Any other desktop: SDL's conversion (it widens by repeating the top bits).
    return SDL_ConvertPixels(frame->width, frame->height, format, source, frame->width * 2, target->format->format,
                             destination, pitch) == 0;
}

// The frame's pixels at its own size, before they are scaled onto the window.
std::vector<std::uint32_t> unscaledFrame;

// A frame of 32-bit pixels onto the part `place` of the window's image:
// copied at its own size, else scaled.
void PutOnWindow(const std::uint32_t* pixels, int width, int height, SDL_Surface* target, const Rect& place)
{
    auto* topLeft = static_cast<std::uint8_t*>(target->pixels) + static_cast<std::size_t>(place.top) * target->pitch +
                    static_cast<std::size_t>(place.left) * 4;
    const int placeWidth = place.right - place.left, placeHeight = place.bottom - place.top;
    if (placeWidth == width && placeHeight == height) {
        for (int y = 0; y < height; ++y)
            std::memcpy(topLeft + std::size_t(y) * target->pitch, pixels + std::size_t(y) * width, std::size_t(width) * 4);
        return;
    }
    ScaleFrame(PixelsBgrx{const_cast<std::uint32_t*>(pixels), width, height, width * 4},
               PixelsBgrx{reinterpret_cast<std::uint32_t*>(topLeft), placeWidth, placeHeight, target->pitch},
               !FrameScaledSharp());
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

// A frame that the context's thread reads out while this one goes on: it
// reaches the window when the next one is shown, or before the program waits
// for anything. Two take turns, so that one can be read while the other is put.
struct FrameOnItsWay {
    std::vector<std::uint32_t> pixels;  // B, G, R, x; written by the context's thread until `read`
    int width = 0, height = 0;
    Rect place;  // where on the window
    std::mutex mutex;
    std::condition_variable changed;
    bool read = false;
};
FrameOnItsWay framesOnTheirWay[2];
int nextFrame = 0;
FrameOnItsWay* frameToPut = nullptr;  // read or being read, not put yet

// Puts the frame on its way, once read, on the window.
void PutFrameOnItsWay()
{
    FrameOnItsWay* f = frameToPut;
    if (!f)
        return;
    frameToPut = nullptr;
    {
        std::unique_lock lock(f->mutex);
        f->changed.wait(lock, [f] { return f->read; });
    }
    SDL_Window* window = MainSdlWindow();
    SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!target || f->place.right > target->w || f->place.bottom > target->h || !UsualDesktop(target))
        return;  // the window changed meanwhile: the next frame shows
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return;
    PutOnWindow(f->pixels.data(), f->width, f->height, target, f->place);
    ClearBars(target, f->place);
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(window);
}

// The GPU frame read out by the context's thread; the one before it put on
// the window meanwhile.
void ShowOnItsWay(Surface* primary, const Rect& place)
{
    FrameOnItsWay& f = framesOnTheirWay[nextFrame];
    nextFrame ^= 1;
    f.width = primary->width;
    f.height = primary->height;
    f.place = place;
    f.pixels.resize(std::size_t(f.width) * std::size_t(f.height));
    f.read = false;
    PostGl([&f, framebuffer = primary->buffer.framebuffer] {
        ReadFramebufferBgrx(framebuffer, f.width, f.height, f.pixels.data(), f.width * 4);
        {
            std::lock_guard lock(f.mutex);
            f.read = true;
        }
        f.changed.notify_all();
    });
    PutFrameOnItsWay();
    frameToPut = &f;
    SetBeforeWaiting(PutFrameOnItsWay);
}

}  // namespace

Rect FrameOnWindow(int windowWidth, int windowHeight, int frameWidth, int frameHeight)
{
    if (frameScaling == FrameScaling::Stretch)
        return Rect{0, 0, windowWidth, windowHeight};
    int w = windowWidth, h = windowHeight;
    const int multiple = std::min(windowWidth / frameWidth, windowHeight / frameHeight);
    if (frameScaling == FrameScaling::Integer && multiple >= 1) {
        w = frameWidth * multiple;
        h = frameHeight * multiple;
        const int left = (windowWidth - w) / 2, top = (windowHeight - h) / 2;
        return Rect{left, top, left + w, top + h};
    }
    // As large as fits, keeping the frame's shape, centred.
    if (static_cast<long long>(windowWidth) * frameHeight > static_cast<long long>(windowHeight) * frameWidth)
        w = static_cast<int>(static_cast<long long>(windowHeight) * frameWidth / frameHeight);
    else
        h = static_cast<int>(static_cast<long long>(windowWidth) * frameHeight / frameWidth);
    const int left = (windowWidth - w) / 2, top = (windowHeight - h) / 2;
    return Rect{left, top, left + w, top + h};
}

bool FrameScaledSharp() { return frameScaling == FrameScaling::Integer; }

void SetScalingOnProcessor(bool allowed) { scalingOnProcessor = allowed; }

bool ShowOnWindowSurface(Surface* primary)
{
    SDL_Window* window = MainSdlWindow();
    const char* driver = SDL_GetCurrentVideoDriver();
    // Only X11 gives a window a shared-memory image of its own; elsewhere SDL
    // would make one through a renderer of its own, which is no faster.
    const bool x11 = window && driver && std::strcmp(driver, "x11") == 0;
    const bool onGpu = primary->buffer.gpuNewer;
    const Uint32 format = SdlFormatOf(primary->format);
    int windowWidth = 0, windowHeight = 0;
    if (x11)
        SDL_GetWindowSizeInPixels(window, &windowWidth, &windowHeight);
    const Rect frame = FrameOnWindow(windowWidth, windowHeight, primary->width, primary->height);
    const bool ownSize = frame.right - frame.left == primary->width && frame.bottom - frame.top == primary->height;
    // A frame is scaled on the processor where the driver draws on the
    // processor too, or where there is no OpenGL at all; a real GPU scales it
    // for next to nothing.
    const bool scaleHere = !ownSize && scalingOnProcessor && frame.right > frame.left && frame.bottom > frame.top &&
                           (!HasGlContext() || GlRasterisesOnProcessor());
    SDL_Surface* target = nullptr;
    if (x11 && format != SDL_PIXELFORMAT_UNKNOWN && (ownSize || scaleHere))
        target = SDL_GetWindowSurface(window);
    if (target && (target->w != windowWidth || target->h != windowHeight || (scaleHere && !UsualDesktop(target))))
        target = nullptr;
    // A frame the driver draws on the processor is read out by the context's
    // own thread while this one goes on with the next frame.
    if (target && onGpu && UsualDesktop(target) && TextureOnGpu(primary) && GlThreadRunning()) {
        ShowOnItsWay(primary, frame);
        return true;
    }
    // Any other way of showing comes after the frame on its way.
    PutFrameOnItsWay();
    if (!target || (onGpu && !(MakeGlContextCurrent() && GlRasterisesOnProcessor())))
        return false;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
        return false;
    bool converted = false;
    if (ownSize) {
        auto* destination = static_cast<std::uint8_t*>(target->pixels) +
                            static_cast<std::size_t>(frame.top) * target->pitch +
                            static_cast<std::size_t>(frame.left) * target->format->BytesPerPixel;
        converted = Convert(primary, target, destination, target->pitch, format);
    } else {
        unscaledFrame.resize(std::size_t(primary->width) * std::size_t(primary->height));
        converted = Convert(primary, target, reinterpret_cast<std::uint8_t*>(unscaledFrame.data()), primary->width * 4,
                            format);
        if (converted)
            PutOnWindow(unscaledFrame.data(), primary->width, primary->height, target, frame);
    }
    ClearBars(target, frame);
    if (SDL_MUSTLOCK(target))
        SDL_UnlockSurface(target);
    return converted && SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace platform::detail

namespace platform {
void SetFrameScaling(FrameScaling scaling) { detail::frameScaling = scaling; }
}  // namespace platform
