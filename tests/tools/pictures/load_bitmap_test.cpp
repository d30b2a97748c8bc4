/*
 * Checks LoadBitmap by the colour of single pixels. SaveGradient writes a BMP whose colours encode
 * the position, LoadBitmap scales it onto a surface of another size, and DisplayPixel works out
 * what each target pixel must then hold. The video has to be started first, because surfaces can
 * be created and the masks and shifts are known only after that. The failures run in child
 * processes and are told apart by exit code and message.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/display/Display.h"
#include "platform/window/MessageBox.h"
#include "support/TempFolder.h"
#include "support/ToolkitTest.h"
#include "tools/Globals.h"

// LoadBitmap decodes with the platform and scales onto any 16-bit surface.
class LoadBitmapTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, as StartVideo builds on it.
        ToolkitTest::SetUp();
        StartVideo();
    }

    // An 8-bit colour as a pixel of the display's layout: the top bits of
    // each channel.
    static std::uint16_t DisplayPixel(int r, int g, int b)
    {
        // Green may have five or six bits, so its width is counted from the mask. A green of 200
        // becomes 200 >> 2 = 50 with six bits and 200 >> 3 = 25 with five. Red and blue keep five
        // bits, blue at the bottom of the word.
        const int greenBits = std::popcount(kelVideo.greenMask);
        return static_cast<std::uint16_t>(((r >> 3) << kelVideo.redShift) |
                                          ((g >> (8 - greenBits)) << kelVideo.greenShift) | (b >> 3));
    }

    // A picture whose colour tells where a pixel came from: red = x, green = y.
    std::string SaveGradient(const char* name, int w, int h, Uint32 format, int block)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, SDL_BITSPERPIXEL(format), format);
        if (SDL_ISPIXELFORMAT_INDEXED(format)) {
            // Entry i is (i, 255 - i, 64). Red and green run in opposite directions, so exchanged
            // channels or a wrong index show up.
            SDL_Color colours[256];
            for (int i = 0; i < 256; ++i)
                colours[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i), 64, 255};
            SDL_SetPaletteColors(s->format->palette, colours, 0, 256);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Rows start a pitch apart, which can be more than w pixels because of padding.
                auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
                // All pixels of a block share one colour. When a picture is scaled down by the
                // block size, the result does not depend on which pixel of the block is picked.
                const int bx = x / block, by = y / block;
                if (SDL_ISPIXELFORMAT_INDEXED(format))
                    row[x] = static_cast<Uint8>(bx * 16 + by);
                else {
                    // Steps of 4 stay within a byte for up to 64 blocks a side: 63 * 4 = 252.
                    const Uint32 c = SDL_MapRGB(s->format, static_cast<Uint8>(bx * 4), static_cast<Uint8>(by * 4), 200);
                    // For 24-bit pixels only the first three bytes of the 32-bit value are copied,
                    // which are the right ones on a little-endian machine.
                    std::memcpy(row + x * s->format->BytesPerPixel, &c, s->format->BytesPerPixel);
                }
            }
        const std::string path = folder.File(name);
        SDL_SaveBMP(s, path.c_str());
        SDL_FreeSurface(s);
        return path;
    }

    TempFolder folder{"kel-bitmap"};
};

TEST_F(LoadBitmapTest, A24BitPictureFillsALargerSurfaceScaledUp)
{
    const auto path = SaveGradient("up24.bmp", 64, 64, SDL_PIXELFORMAT_BGR24, 1);
    void* bits = nullptr;
    KelSurface* texture = kelVideo.CreateSurface(256, 256, &bits);
    kelVideo.LoadBitmap(texture, path.c_str());
    const auto* pixels = static_cast<const std::uint16_t*>(bits);
    // Wrong pixels are counted and checked once, so a broken scaler gives one failure and not
    // 65536.
    int wrong = 0;
    // Target pixel x comes from source pixel x / 4 without blending, and that pixel's red is (x /
    // 4) * 4. For x = 255 this is 63 * 4 = 252. The index takes the rows to lie 256 pixels apart.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            wrong += pixels[y * 256 + x] != DisplayPixel((x / 4) * 4, (y / 4) * 4, 200);
    EXPECT_EQ(wrong, 0);
}

TEST_F(LoadBitmapTest, An8BitPictureIsScaledDownAndConvertedFromItsPalette)
{
    const auto path = SaveGradient("down8.bmp", 16, 16, SDL_PIXELFORMAT_INDEX8, 2);
    void* bits = nullptr;
    KelSurface* texture = kelVideo.CreateSurface(8, 8, &bits);
    kelVideo.LoadBitmap(texture, path.c_str());
    const auto* pixels = static_cast<const std::uint16_t*>(bits);
    int wrong = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Blocks of 2 on a 16 by 16 picture leave one block for each target pixel. Pixel (7,
            // 7) has index 7 * 16 + 7 = 119 and so the colour (119, 136, 64).
            const int index = x * 16 + y;
            wrong += pixels[y * 8 + x] != DisplayPixel(index, 255 - index, 64);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(LoadBitmapTest, TheBackgroundPictureGoesIntoScreen1)
{
    const auto path = SaveGradient("sky.bmp", 32, 24, SDL_PIXELFORMAT_BGR24, 1);
    kelVideo.LoadBitmap(kelVideo.screen1, path.c_str());
    const auto* pixels = static_cast<const std::uint16_t*>(kelVideo.screen1Bits);
    EXPECT_EQ(pixels[0], DisplayPixel(0, 0, 200));
    // The picture grows by 20 in both directions, so the last pixel (639, 479) comes from the
    // source pixel (31, 23), the last one there.
    EXPECT_EQ(pixels[479 * 640 + 639], DisplayPixel(31 * 4, 23 * 4, 200));
}

TEST_F(LoadBitmapTest, FailuresEndWithTheirCodes)
{
    void* bits = nullptr;
    KelSurface* texture = kelVideo.CreateSurface(8, 8, &bits);
    EXPECT_EXIT(kelVideo.LoadBitmap(texture, "/nonexistent/tex.bmp"), testing::ExitedWithCode(15),
                "KelVideo Error: Cannot get image file : /nonexistent/tex.bmp");
    const auto garbage = folder.Write("garbage.bmp", {'B', 'M', 1, 2, 3});
    EXPECT_EXIT(kelVideo.LoadBitmap(texture, garbage.c_str()), testing::ExitedWithCode(15), "Cannot get image file");
    // The picture is unreadable as well, yet the code is 13 and not 15: the surface is examined
    // before the file.
    EXPECT_EXIT(kelVideo.LoadBitmap(nullptr, garbage.c_str()), testing::ExitedWithCode(13),
                "Cannot get surface description");

    // An 8-bit palette surface can be created and described, but it is no 16-bit target. It gets
    // past the first check and has to fail at the pixel format.
    platform::SurfaceDesc desc;
    desc.flags = platform::DESC_CAPS | platform::DESC_WIDTH | platform::DESC_HEIGHT | platform::DESC_PIXELFORMAT;
    desc.caps.caps = platform::CAPS_OFFSCREENPLAIN | platform::CAPS_SYSTEMMEMORY;
    desc.width = desc.height = 8;
    desc.pixelFormat.flags = platform::PIXEL_RGB | platform::PIXEL_PALETTE8;
    desc.pixelFormat.bitCount = 8;
    KelSurface* palettized = nullptr;
    ASSERT_EQ(platform::CreateSurface(kelVideo.directDraw4, &desc, &palettized), 0);
    // A readable picture of the same size, so that only the surface can be the reason for code 14.
    const auto good = SaveGradient("good.bmp", 8, 8, SDL_PIXELFORMAT_BGR24, 1);
    EXPECT_EXIT(kelVideo.LoadBitmap(palettized, good.c_str()), testing::ExitedWithCode(14),
                "Pixel format not recognized");
}
