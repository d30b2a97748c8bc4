/*
 * Draws text into a 16-bit surface through a device context and judges the result from the raw
 * pixels, then checks that an 8-bit surface gets no context. The pixel pointer is taken before the
 * context and read after its release, so the drawing must land in that same memory.
 */
#include <bit>

#include "PlatformFixture.h"
#include "platform/display/DeviceContext.h"

TEST_F(PlatformTest, TextIsDrawnInItsColourOverTheSurfaceAndClipped)
{
    platform::Surface* s = Offscreen(64, 24);
    std::uint16_t* bits = Bits(s);
    // Starting from black, any green or blue found later can only come from the drawing.
    std::fill(bits, bits + 64 * 24, 0x0000);
    platform::DeviceContext* dc = nullptr;
    ASSERT_EQ(platform::GetSurfaceDC(s, &dc), 0);
    platform::SetTextColour(dc, 0x0000FF);  // red in the low byte
    platform::SetTransparentBackground(dc, true);
    ASSERT_EQ(platform::DrawText(dc, 2, 2, "MMMMMMMMMMMMMMMMMMMM", 20), 0);  // runs off the right edge
    // Text wholly outside the surface still counts as success.
    ASSERT_EQ(platform::DrawText(dc, -500, -500, "far away", 8), 0);
    platform::ReleaseSurfaceDC(s, dc);

    platform::SurfaceDesc desc;
    ASSERT_EQ(platform::GetSurfaceDesc(s, &desc), 0);
    const platform::PixelFormat& f = desc.pixelFormat;
    int red = 0, other = 0;
    for (int i = 0; i < 64 * 24; ++i) {
        // Shifting by the mask's trailing zeros suits either layout: 0x7C00 >> 10 and 0xF800 >> 11
        // both give 31.
        const unsigned r = (bits[i] & f.redMask) >> std::countr_zero(f.redMask);  // 0..31 in both layouts
        const bool g = bits[i] & f.greenMask, b = bits[i] & f.blueMask;
        // Dim red of 24 or less counts as neither, which leaves room for softened letter edges.
        if (r > 24 && !g && !b)
            ++red;
        else if (g != 0 || b != 0)
            ++other;
    }
    EXPECT_GT(red, 40);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(bits[0], 0);  // the box is transparent
}

TEST_F(PlatformTest, NoContextForSurfacesBelowSixteenBits)
{
    platform::SurfaceDesc desc;
    desc.flags = platform::DESC_CAPS | platform::DESC_WIDTH | platform::DESC_HEIGHT | platform::DESC_PIXELFORMAT;
    desc.caps.caps = platform::CAPS_OFFSCREENPLAIN;
    desc.width = desc.height = 4;
    desc.pixelFormat.flags = platform::PIXEL_PALETTE8;
    desc.pixelFormat.bitCount = 8;
    platform::Surface* s = nullptr;
    ASSERT_EQ(platform::CreateSurface(display, &desc, &s), 0);
    platform::DeviceContext* dc = nullptr;
    EXPECT_LT(platform::GetSurfaceDC(s, &dc), 0);
}
