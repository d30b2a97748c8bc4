/*
 * Checks that a surface shows the right pixels whether the processor or the GPU wrote them last.
 * Each GPU test makes the context current, takes the surface's framebuffer, clears it to a colour
 * and then marks the surface as drawn, which has to come after the drawing and before the next
 * use. Pixels read through Bits are then compared as 16-bit 5-6-5 values. The last test covers
 * requests that must fail, and an 8-bit surface that gets no texture.
 */
#include "PlatformFixture.h"
#include "platform/GlFunctions.h"
#include "platform/GlSurface.h"

// The way a hardware renderer uses a surface: draw into its framebuffer in
// the window's context, mark it, and copy it on to the back buffer.
TEST_F(PlatformTest, GpuDrawnPixelsReachMemoryOnLockTopRowFirst)
{
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    platform::Surface* target = Offscreen(64, 32);
    // Written by the processor before the framebuffer is asked for, inside the area cleared to
    // red: finding 0xF800 here later shows that the GPU's pixels replaced it.
    Bits(target)[0] = 0x1234;
    const unsigned fbo = platform::SurfaceFramebuffer(target);
    ASSERT_NE(fbo, 0u);
    // Pure red over the top half (rows 0..15 of the surface, GL y 0..15).
    namespace gl = platform::gl;
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::Enable(GL_SCISSOR_TEST);
    auto scissor = reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei)>(platform::GlProcAddress("glScissor"));
    // A clear obeys the scissor box, so only rows 0 to 15 turn red and the rest keeps what was
    // uploaded.
    scissor(0, 0, 64, 16);
    gl::ClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    platform::MarkSurfaceDrawnOnGpu(target);

    const std::uint16_t* pixels = Bits(target);
    EXPECT_EQ(pixels[0], 0xF800);
    EXPECT_EQ(pixels[15 * 64 + 63], 0xF800);
    EXPECT_EQ(pixels[16 * 64], 0);  // untouched memory content was uploaded first
    EXPECT_EQ(pixels[31 * 64 + 63], 0);
}

TEST_F(PlatformTest, BlitOfAGpuSurfaceIntoTheBackBufferStaysOnTheGpuUntilLocked)
{
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    platform::SurfaceDesc desc;
    desc.flags = platform::DESC_CAPS | platform::DESC_BACKBUFFERCOUNT;
    desc.backBufferCount = 1;
    desc.caps.caps = platform::CAPS_PRIMARYSURFACE | platform::CAPS_FLIP | platform::CAPS_COMPLEX;
    platform::Surface* primary = nullptr;
    ASSERT_EQ(platform::CreateSurface(display, &desc, &primary), 0);
    platform::SurfaceCaps caps{platform::CAPS_BACKBUFFER};
    platform::Surface* back = nullptr;
    ASSERT_EQ(platform::GetAttachedSurface(primary, &caps, &back), 0);

    platform::Surface* target = Offscreen(320, 240);
    namespace gl = platform::gl;
    gl::BindFramebuffer(GL_FRAMEBUFFER, platform::SurfaceFramebuffer(target));
    gl::ClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    platform::MarkSurfaceDrawnOnGpu(target);

    ASSERT_EQ(platform::BlitSurface(back, nullptr, target), 0);  // stretched 2x on the GPU
    ASSERT_EQ(platform::FlipSurface(primary), 0);                // presented without a read-back
    // 320x240 doubles to fill 640x480, so the first pixel and the last, 479 * 640 + 639 = 307199,
    // must both be blue, 0x001F.
    const std::uint16_t* shown = Bits(primary);
    EXPECT_EQ(shown[0], 0x001F);
    EXPECT_EQ(shown[479 * 640 + 639], 0x001F);
    platform::ReleaseSurface(primary);
    platform::ReleaseSurface(target);
}

TEST_F(PlatformTest, SurfacesOfOtherFormatsAndBadRequestsAreRefused)
{
    platform::SurfaceDesc desc;
    desc.flags = platform::DESC_CAPS | platform::DESC_WIDTH | platform::DESC_HEIGHT;
    desc.caps.caps = platform::CAPS_OFFSCREENPLAIN;
    platform::Surface* s = nullptr;
    // At two bytes a pixel this would be 20,000,000,000 bytes, more than 32 bits can count.
    desc.width = 100000;
    desc.height = 100000;
    EXPECT_LT(platform::CreateSurface(display, &desc, &s), 0);
    desc.width = -1;
    desc.height = 4;
    EXPECT_LT(platform::CreateSurface(display, &desc, &s), 0);
    EXPECT_LT(platform::SetDisplayMode(display, 640, 480, 32), 0);

    platform::Surface* small = Offscreen(4, 4);
    // Starts from a fresh description, so that nothing from the refused requests above carries
    // over.
    desc = platform::SurfaceDesc{};
    desc.flags = platform::DESC_CAPS | platform::DESC_WIDTH | platform::DESC_HEIGHT | platform::DESC_PIXELFORMAT;
    desc.caps.caps = platform::CAPS_OFFSCREENPLAIN;
    desc.width = desc.height = 4;
    desc.pixelFormat.flags = platform::PIXEL_RGB | platform::PIXEL_PALETTE8;
    desc.pixelFormat.bitCount = 8;
    platform::Surface* eightBit = nullptr;
    ASSERT_EQ(platform::CreateSurface(display, &desc, &eightBit), 0);
    EXPECT_LT(platform::BlitSurface(small, nullptr, eightBit), 0);  // sizes of pixel differ
    EXPECT_EQ(platform::SurfaceTexture(eightBit), 0u);                // stays in memory
    platform::ReleaseSurface(eightBit);
    platform::ReleaseSurface(small);
}
