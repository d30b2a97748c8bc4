/*
 * Draws pictures and text pixel by pixel into the locked memory of a surface. Getting a context
 * locks the surface and keeps the pointer to its bits, the drawing calls write through that
 * pointer, and releasing unlocks it. Colours travel as 8-bit components and are fitted to the
 * surface's channel masks on the way in. SDL_ttf supplies text as coverage, which is mixed in the
 * context's colour over white or over the old pixels.
 */
#include "platform/display/DeviceContext.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <bit>
#include <cstring>
#include <string>

#include "platform/display/PictureImpl.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/Surfaces.h"

namespace platform {

struct DeviceContext {
    Surface* surface = nullptr;
    // Comes from LockSurface and is used only between GetSurfaceDC and ReleaseSurfaceDC, while the
    // lock is held.
    std::uint8_t* bits = nullptr;
    std::uint32_t textColour = 0;  // 0x00BBGGRR
    bool transparent = false;
};

namespace {

// When this file cannot be opened DrawText fails, while DrawPicture goes on working.
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr int FONT_POINTS = 13;

// 8-bit component into the bits of `mask`, and back.
std::uint32_t ToMask(std::uint32_t component, std::uint32_t mask)
{
    // A format may lack a channel. countr_zero(0) is 32, and shifting a 32-bit value that far is
    // undefined.
    if (!mask)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    // Keeps the component's top bits: 200 into 0x7C00 has 5 bits at shift 10, so 200 >> 3 = 25,
    // stored as 0x6400.
    const std::uint32_t scaled = bits <= 8 ? component >> (8 - bits) : component << (bits - 8);
    return (scaled << shift) & mask;
}

std::uint32_t FromMask(std::uint32_t pixel, std::uint32_t mask)
{
    if (!mask)
        return 0;
    const int bits = std::popcount(mask);
    const std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
    // The top bits are repeated in the empty low ones, so that a full channel reads as full: 31 of
    // 5 bits gives 248 | 7 = 255, and 25 gives 200 | 6 = 206. ToMask turns 206 back into 25, so a
    // pixel read and stored unchanged keeps its colour.
    return bits <= 8 ? (value << (8 - bits)) | (bits ? value >> (2 * bits > 8 ? 2 * bits - 8 : 0) : 0)
                     : value >> (bits - 8);
}

std::uint32_t Pack(const PixelFormat& f, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    // Bits outside the three masks come out 0, so a spare or alpha bit is cleared by each store.
    return ToMask(r, f.redMask) | ToMask(g, f.greenMask) | ToMask(b, f.blueMask);
}

std::uint8_t* PixelAt(DeviceContext* dc, int x, int y)
{
    const Surface* s = dc->surface;
    // Rows follow each other without padding: at 640 pixels of 2 bytes, (3, 2) lies at (2 * 640 +
    // 3) * 2 = 2566. Nothing is checked here; callers clip first.
    return dc->bits + (static_cast<std::size_t>(y) * s->width + x) * s->BytesPerPixel();
}

void Store(std::uint8_t* p, int bytes, std::uint32_t value) { std::memcpy(p, &value, bytes); }  // little-endian

std::uint32_t Load(const std::uint8_t* p, int bytes)
{
    // Starting from 0 keeps the upper bytes clear when fewer than four are copied.
    std::uint32_t value = 0;
    std::memcpy(&value, p, bytes);
    return value;
}

TTF_Font* Font()
{
    static TTF_Font* font = nullptr;
    // Set before the attempt, so a failure is remembered and later calls do not go to the disk
    // again.
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (TTF_WasInit() || TTF_Init() == 0)
            font = TTF_OpenFont(FONT_FILE, FONT_POINTS);
    }
    return font;
}

}  // namespace

int GetSurfaceDC(Surface* surface, DeviceContext** out)
{
    if (!surface || !out || !(surface->format.flags & PIXEL_RGB) || surface->format.bitCount < 16)
        return PLATFORM_FAILED;
    SurfaceDesc desc;
    if (LockSurface(surface, &desc) != PLATFORM_OK)
        return PLATFORM_FAILED;
    *out = new DeviceContext{surface, static_cast<std::uint8_t*>(desc.bits), 0, false};
    return PLATFORM_OK;
}

void ReleaseSurfaceDC(Surface* surface, DeviceContext* dc)
{
    if (!dc)
        return;
    // Must come before the delete, since a null surface argument falls back on the context's own.
    UnlockSurface(surface ? surface : dc->surface);
    delete dc;
}

int DrawPicture(DeviceContext* dc, int x, int y, const Picture* picture)
{
    if (!dc || !picture)
        return PLATFORM_FAILED;
    const Surface* s = dc->surface;
    const int bytes = s->BytesPerPixel();
    for (int py = 0; py < picture->height; ++py) {
        const int ty = y + py;
        // x and y may be negative or past the edge: whatever falls outside is skipped, and a
        // picture wholly outside still succeeds.
        if (ty < 0 || ty >= s->height)
            continue;
        for (int px = 0; px < picture->width; ++px) {
            const int tx = x + px;
            if (tx < 0 || tx >= s->width)
                continue;
            // Picture pixels hold red in bits 16 to 23 and blue lowest; the top byte is ignored,
            // so nothing is blended.
            const std::uint32_t c = picture->pixels[static_cast<std::size_t>(py) * picture->width + px];
            Store(PixelAt(dc, tx, ty), bytes, Pack(s->format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        }
    }
    return PLATFORM_OK;
}

void SetTextColour(DeviceContext* dc, std::uint32_t colour)
{
    if (dc)
        dc->textColour = colour;
}

void SetTransparentBackground(DeviceContext* dc, bool transparent)
{
    if (dc)
        dc->transparent = transparent;
}

int DrawText(DeviceContext* dc, int x, int y, const char* text, int length)
{
    TTF_Font* font = Font();
    if (!dc || !text || length < 0 || !font)
        return PLATFORM_FAILED;
    // SDL_ttf gives no surface for an empty string, which would look like a failure below.
    if (length == 0)
        return PLATFORM_OK;
    // The text need not end in a zero; the copy supplies the one that SDL_ttf looks for.
    const std::string line(text, static_cast<std::size_t>(length));
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs)
        return PLATFORM_FAILED;
    // A fixed layout puts the coverage in the top byte of each pixel, where the loop reads it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb)
        return PLATFORM_FAILED;
    const Surface* s = dc->surface;
    const int bytes = s->BytesPerPixel();
    const std::uint32_t tr = dc->textColour & 0xFF, tg = (dc->textColour >> 8) & 0xFF,
                        tb = (dc->textColour >> 16) & 0xFF;
    for (int gy = 0; gy < argb->h; ++gy) {
        const int ty = y + gy;
        if (ty < 0 || ty >= s->height)
            continue;
        // SDL may pad its rows, so they are stepped by pitch in bytes and not by width.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 static_cast<std::size_t>(gy) * argb->pitch);
        for (int gx = 0; gx < argb->w; ++gx) {
            const int tx = x + gx;
            if (tx < 0 || tx >= s->width)
                continue;
            std::uint8_t* p = PixelAt(dc, tx, ty);
            const std::uint32_t a = row[gx] >> 24;
            std::uint32_t r = 255, g = 255, b = 255;  // the box behind opaque text
            if (dc->transparent) {
                const std::uint32_t old = Load(p, bytes);
                r = FromMask(old, s->format.redMask);
                g = FromMask(old, s->format.greenMask);
                b = FromMask(old, s->format.blueMask);
            }
            // Coverage 255 gives the text colour and 0 the background; black text at 128 over
            // white gives 255 * 127 / 255 = 127.
            r = (r * (255 - a) + tr * a) / 255;
            g = (g * (255 - a) + tg * a) / 255;
            b = (b * (255 - a) + tb * a) / 255;
            Store(p, bytes, Pack(s->format, r, g, b));
        }
    }
    SDL_FreeSurface(argb);
    return PLATFORM_OK;
}

}  // namespace platform
