/*
 * Brings up a window, a display and a 640 x 480 16-bit mode before each test, then offers helpers
 * for making surfaces and reaching their pixels. The steps build on one another: exclusive use
 * needs both window and display, so a failed assertion ends the setup there. Tests share the two
 * pointers and pass the display to each surface they create.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/display/Display.h"
#include "platform/display/Surfaces.h"
#include "platform/window/GlContext.h"
#include "platform/window/Window.h"

// A window, a display in exclusive use and a 640 x 480 frame, as the video
// object sets them up.
class PlatformTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = platform::CreateMainWindow("Quorin", nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(platform::CreateDisplay(nullptr, &display), 0);
        ASSERT_EQ(platform::SetExclusive(display, window), 0);
        ASSERT_EQ(platform::SetDisplayMode(display, 640, 480, 16), 0);
    }

    // A failed creation is recorded but doesn't stop the test.
    platform::Surface* Offscreen(int w, int h)
    {
        platform::SurfaceDesc desc;
        desc.flags = platform::DESC_CAPS | platform::DESC_WIDTH | platform::DESC_HEIGHT;
        desc.caps.caps = platform::CAPS_OFFSCREENPLAIN | platform::CAPS_SYSTEMMEMORY;
        desc.width = w;
        desc.height = h;
        platform::Surface* s = nullptr;
        EXPECT_EQ(platform::CreateSurface(display, &desc, &s), 0);
        return s;
    }

    // The primary with one back buffer; null when either cannot be had.
    platform::Surface* FlipChain(platform::Surface** back)
    {
        platform::SurfaceDesc desc;
        desc.flags = platform::DESC_CAPS | platform::DESC_BACKBUFFERCOUNT;
        desc.backBufferCount = 1;
        desc.caps.caps = platform::CAPS_PRIMARYSURFACE | platform::CAPS_FLIP | platform::CAPS_COMPLEX;
        platform::Surface* primary = nullptr;
        platform::SurfaceCaps caps{platform::CAPS_BACKBUFFER};
        // The attached surface is asked for only once the primary exists, as || stops at the first
        // failure.
        if (platform::CreateSurface(display, &desc, &primary) != 0 ||
            platform::GetAttachedSurface(primary, &caps, back) != 0)
            return nullptr;
        return primary;
    }

    // The pointer is used after the unlock, so the pixels must stay where they are. Callers step
    // rows by width, not pitch.
    static std::uint16_t* Bits(platform::Surface* s)
    {
        platform::SurfaceDesc desc;
        EXPECT_EQ(platform::LockSurface(s, &desc), 0);
        platform::UnlockSurface(s);
        return static_cast<std::uint16_t*>(desc.bits);
    }

    platform::Window* window = nullptr;
    platform::Display* display = nullptr;
};
