#include <cstdlib>
#include <string>

#include "PlatformFixture.h"
#include "platform/display/GlSurface.h"
#include "platform/window/GlFunctions.h"

// Both display layouts travel to the GPU and back: 5:5:5 (the default) and
// 5:6:5 (asked for through the environment before the display is made).
struct Layout {
    const char* name;
    const char* asked;
    std::uint16_t red;     // pure red
    std::uint32_t values;  // distinct pixel values: 2 to the number of bits used
};

class GpuTransfer : public PlatformTest, public testing::WithParamInterface<Layout> {
protected:
    void SetUp() override
    {
        setenv(platform::DISPLAY_FORMAT_VARIABLE, GetParam().asked, 1);
        PlatformTest::SetUp();
    }
};

// The way a hardware renderer uses a surface: draw into its framebuffer in
// the window's context, mark it, and copy it on to the back buffer. The
// drawing's alpha never reaches memory.
TEST_P(GpuTransfer, GpuDrawnPixelsReachMemoryOnLockTopRowFirst)
{
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    platform::Surface* target = Offscreen(64, 32);
    Bits(target)[0] = 0x1234;
    const unsigned fbo = platform::SurfaceFramebuffer(target);
    ASSERT_NE(fbo, 0u);
    // Pure red over the top half (rows 0..15 of the surface, GL y 0..15).
    namespace gl = platform::gl;
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::Enable(GL_SCISSOR_TEST);
    auto scissor = reinterpret_cast<void (*)(GLint, GLint, GLsizei, GLsizei)>(platform::GlProcAddress("glScissor"));
    scissor(0, 0, 64, 16);
    gl::ClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::Disable(GL_SCISSOR_TEST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    platform::MarkSurfaceDrawnOnGpu(target);

    const std::uint16_t* pixels = Bits(target);
    EXPECT_EQ(pixels[0], GetParam().red);
    EXPECT_EQ(pixels[15 * 64 + 63], GetParam().red);
    EXPECT_EQ(pixels[16 * 64], 0);  // untouched memory content was uploaded first
    EXPECT_EQ(pixels[31 * 64 + 63], 0);
}

// Every pixel value of the layout goes up to the GPU and comes back unchanged.
TEST_P(GpuTransfer, EveryPixelValueSurvivesTheRoundTrip)
{
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    const std::uint32_t values = GetParam().values;
    platform::Surface* s = Offscreen(256, int(values / 256));
    std::uint16_t* bits = Bits(s);
    for (std::uint32_t i = 0; i < values; ++i)
        bits[i] = std::uint16_t(i);
    ASSERT_NE(platform::SurfaceTexture(s), 0u);  // sent
    platform::MarkSurfaceDrawnOnGpu(s);          // and read back on the next lock
    bits = Bits(s);
    std::uint32_t changed = 0;
    for (std::uint32_t i = 0; i < values; ++i)
        changed += bits[i] != i;
    EXPECT_EQ(changed, 0u);
    platform::ReleaseSurface(s);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GpuTransfer,
                         testing::Values(Layout{"Rgb555", "555", 0x7C00, 1u << 15},
                                         Layout{"Rgb565", "565", 0xF800, 1u << 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, BlitOfAGpuSurfaceIntoTheBackBufferStaysOnTheGpuUntilLocked)
{
    ASSERT_TRUE(platform::MakeGlContextCurrent());
    platform::Surface* back = nullptr;
    platform::Surface* primary = FlipChain(&back);
    ASSERT_NE(primary, nullptr);

    platform::Surface* target = Offscreen(320, 240);
    namespace gl = platform::gl;
    gl::BindFramebuffer(GL_FRAMEBUFFER, platform::SurfaceFramebuffer(target));
    gl::ClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    platform::MarkSurfaceDrawnOnGpu(target);

    ASSERT_EQ(platform::BlitSurface(back, nullptr, target), 0);  // stretched 2x on the GPU
    ASSERT_EQ(platform::FlipSurface(primary), 0);                // presented without a read-back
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
    desc.width = 100000;
    desc.height = 100000;
    EXPECT_LT(platform::CreateSurface(display, &desc, &s), 0);
    desc.width = -1;
    desc.height = 4;
    EXPECT_LT(platform::CreateSurface(display, &desc, &s), 0);
    EXPECT_LT(platform::SetDisplayMode(display, 640, 480, 32), 0);

    platform::Surface* small = Offscreen(4, 4);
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
