// KelVideo's pictures and 2-D lines.
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/display/DeviceContext.h"
#include "platform/display/Picture.h"
#include "platform/display/Surfaces.h"
#include "tools/Bmp8.h"
#include "tools/ErrorBox.h"
#include "tools/KelVideo.h"
#include "tools/LineSteps.h"

namespace {

constexpr const char* VIDEO_ERROR = "KelVideo Error";

// Messages with a file name live in 256 characters; a longer name is cut.
[[noreturn]] void FailWithName(const char* prefix, const char* fileName, int code)
{
    char message[256];
    std::snprintf(message, sizeof message, "%s%s", prefix, fileName);
    FatalError(VIDEO_ERROR, message, code);
}

// Reads the whole file or ends the process the way each reader wants.
std::vector<unsigned char> ReadOrDie(const char* fileName, bool messageWhenMissing)
{
    std::vector<unsigned char> bytes;
    switch (ReadBmp8File(fileName, &bytes)) {
    case Bmp8Read::CannotOpen:
        if (messageWhenMissing)
            FailWithName("Cannot get image file : ", fileName, 6);
        // The same exit code as above, but without a message.
        std::exit(6);
    case Bmp8Read::NotBmp:
        std::exit(7);
    case Bmp8Read::Ok:
        break;
    }
    return bytes;
}

[[noreturn]] void Truncated(const char* fileName) { FailWithName("Truncated picture file : ", fileName, 23); }

// The 8-bit readers all pass through here, so a file too short for its header ends the process
// with 23 before a size is used.
Bmp8Header HeaderOrDie(const std::vector<unsigned char>& bytes, const char* fileName)
{
    Bmp8Header header;
    if (!ParseBmp8Header(bytes.data(), bytes.size(), &header))
        Truncated(fileName);
    return header;
}

}  // namespace

// Draws the picture through a device context at the surface's top left corner, asking for it at
// the surface's own size. Each failure ends the process with its own code, 13 to 17, so the
// release calls at the end serve the successful path alone.
void KelVideo::LoadBitmap(KelSurface* surface, const char* fileName)
{
    if (videoDisabled == 1)
        return;
    platform::SurfaceDesc desc;
    if (platform::GetSurfaceDesc(surface, &desc) < 0)
        FatalError(VIDEO_ERROR, "Cannot get surface description", 13);
    // The flags must equal PIXEL_RGB exactly, so a format with a further flag is refused as well.
    if (desc.pixelFormat.flags != platform::PIXEL_RGB || desc.pixelFormat.bitCount < 16)
        FatalError(VIDEO_ERROR, "Pixel format not recognized", 14);
    platform::Picture* picture = platform::LoadPicture(fileName, desc.width, desc.height);
    if (!picture)
        FailWithName("Cannot get image file : ", fileName, 15);
    platform::DeviceContext* dc = nullptr;
    if (platform::GetSurfaceDC(surface, &dc) < 0)
        FatalError(VIDEO_ERROR, "Cannot get a DC", 16);
    if (platform::DrawPicture(dc, 0, 0, picture) < 0)
        FatalError(VIDEO_ERROR, "Blitting error", 17);
    platform::ReleaseSurfaceDC(surface, dc);
    platform::FreePicture(picture);
}

// Rows are packed at the picture's own width, not the display's: in a picture 320 wide, row 1
// starts at dest[320]. The size check comes before the copy, so a buffer of `width` * `height`
// bytes is always large enough.
void KelVideo::Load8BitPicture(unsigned char* dest, const char* fileName)
{
    if (videoDisabled == 1)
        return;
    const std::vector<unsigned char> bytes = ReadOrDie(fileName, true);
    const Bmp8Header header = HeaderOrDie(bytes, fileName);
    if (header.width > width || header.height > height)
        FatalError(VIDEO_ERROR, "Too big picture", 23);
    if (header.bitsPerPixel != 8)
        FatalError(VIDEO_ERROR, "Picture is not a 8bit BMP", 23);
    if (!ParseBmp8Pixels(bytes.data(), bytes.size(), header, dest))
        Truncated(fileName);
}

// Colours are packed with the shifts held at the time of the call, so redShift and greenShift must
// already be set. A palette loaded earlier is not converted when they change.
void KelVideo::Load8BitPalette(unsigned* dest, const char* fileName)
{
    if (videoDisabled == 1)
        return;
    const std::vector<unsigned char> bytes = ReadOrDie(fileName, false);
    if (HeaderOrDie(bytes, fileName).bitsPerPixel != 8)
        FatalError(VIDEO_ERROR, "Picture is not a 8bit BMP", 23);
    if (!ParseBmp8Palette(bytes.data(), bytes.size(), redShift, greenShift, dest))
        Truncated(fileName);
}

void KelVideo::GetBitmapSize(const char* fileName, int* w, int* h)
{
    // `w` and `h` are left untouched here, so the caller needs values of its own in them when
    // video is disabled.
    if (videoDisabled == 1)
        return;
    const std::vector<unsigned char> bytes = ReadOrDie(fileName, true);
    const Bmp8Header header = HeaderOrDie(bytes, fileName);
    *w = header.width;
    *h = header.height;
}

// One bit for each edge the point lies beyond, 0 when it is inside; clipMaxX and clipMaxY
// themselves still count as inside. With limits 639 and 479, the point (700, -5) gives 4 | 2 = 6.
int KelVideo::OutCode(int x, int y)
{
    return (x < 0 ? 8 : 0) | (x > clipMaxX ? 4 : 0) | (y < 0 ? 2 : 0) | (y > clipMaxY ? 1 : 0);
}

// Cohen-Sutherland clipping: returns 1 with both ends moved inside, or 0 when nothing of the line
// is visible. The ends may have been moved even when the result is 0.
int KelVideo::ClipLine(int* x1, int* y1, int* x2, int* y2)
{
    // Wide arithmetic: the products may not fit in 32 (or 64) bits, while a
    // moved end point always lies between the two old ones and fits back.
    auto along = [](int from, std::int64_t distance, std::int64_t num, std::int64_t den) {
        return static_cast<int>(from + static_cast<std::int64_t>(static_cast<__int128>(distance) * num / den));
    };
    // Moves a point to one edge per call, left and right before top and bottom, so a point beyond
    // a corner may need a second round. For the line (-10, 0) to (10, 20), the first end has y = 0
    // + 10 * 20 / 20 = 10 and becomes (0, 10).
    auto moveInside = [this, along](int* x, int* y, int code, std::int64_t dx, std::int64_t dy) {
        if (code & 8) {
            // With dx 0 both ends share this bit and the line has already been rejected; the test
            // keeps a zero divisor out.
            if (dx != 0) {
                *y = along(*y, -static_cast<std::int64_t>(*x), dy, dx);
                *x = 0;
            }
        } else if (code & 4) {
            if (dx != 0) {
                *y = along(*y, static_cast<std::int64_t>(clipMaxX) - *x, dy, dx);
                *x = clipMaxX;
            }
        } else if (code & 2) {
            if (dy != 0) {
                *x = along(*x, -static_cast<std::int64_t>(*y), dx, dy);
                *y = 0;
            }
        } else if (code & 1) {
            if (dy != 0) {
                *x = along(*x, static_cast<std::int64_t>(clipMaxY) - *y, dx, dy);
                *y = clipMaxY;
            }
        }
    };
    int c1 = OutCode(*x1, *y1);
    int c2 = OutCode(*x2, *y2);
    // Each step settles one boundary of one end point, so a handful of rounds
    // always decide; the bound only guards against a clip rectangle of
    // nonsense (a size of zero or less).
    for (int round = 0; round < 16; ++round) {
        if ((c1 | c2) == 0)
            return 1;
        // A shared bit means both ends lie beyond the same edge, so no part of the line can be
        // inside.
        if ((c1 & c2) != 0)
            return 0;
        // Widened before subtracting, since the difference of two ints may not fit in an int.
        const std::int64_t dx = static_cast<std::int64_t>(*x2) - *x1;
        const std::int64_t dy = static_cast<std::int64_t>(*y2) - *y1;
        if (c1 != 0) {
            moveInside(x1, y1, c1, dx, dy);
            c1 = OutCode(*x1, *y1);
        } else {
            moveInside(x2, y2, c2, dx, dy);
            c2 = OutCode(*x2, *y2);
        }
    }
    return 0;
}

void KelVideo::PlotLine(int x1, int y1, int x2, int y2, unsigned short colour)
{
    if (videoDisabled == 1 || mode != VideoMode::DirectDraw || !backBits)
        return;
    // Clipping must come first: the pixel writes below do no range check of their own.
    if (!ClipLine(&x1, &y1, &x2, &y2))
        return;
    // The back buffer is taken as 16-bit pixels with rows exactly `width` pixels apart: at width
    // 640, point (10, 2) is pixel 1290.
    auto* pixels = static_cast<std::uint16_t*>(backBits);
    WalkLineSteps(x1, y1, x2, y2,
                  [&](int x, int y) { pixels[static_cast<std::size_t>(y) * width + x] = colour; });
}
