/*
 * Exercises kelVideo's mode setting, surfaces, flip chain, blits and fatal errors. Most tests
 * start the video, draw through kelVideo and read 16-bit pixels back, either from a surface's own
 * memory or through two helpers that lock the back buffer or the primary. They work on the global
 * kelVideo, so the order of calls counts: driver before mode, display format before start, lock
 * before drawing through backBits. The failure tests run the fatal call in a child process and
 * compare its exit code and message.
 */
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "VideoTestSupport.h"
#include "platform/display/Display.h"
#include "platform/display/Surfaces.h"

namespace {

// Works in DirectDraw mode only: in the hardware modes the lock leaves backBits as it was. Rows
// are taken to be exactly kelVideo.width pixels apart, so (5, 5) at 640 wide is element 3205.
std::uint16_t BackBufferPixel(int x, int y)
{
    kelVideo.LockBackBuffer();
    const std::uint16_t value = static_cast<std::uint16_t*>(kelVideo.backBits)[y * kelVideo.width + x];
    kelVideo.UnlockBackBuffer();
    return value;
}

// Locks the primary through the platform layer, since kelVideo keeps a pointer for the back buffer
// only. The row length comes from the surface's own description.
std::uint16_t PrimaryPixel(int x, int y)
{
    platform::SurfaceDesc desc;
    EXPECT_EQ(platform::LockSurface(kelVideo.primary, &desc), 0);
    const std::uint16_t value = static_cast<std::uint16_t*>(desc.bits)[y * desc.width + x];
    platform::UnlockSurface(kelVideo.primary);
    return value;
}

}  // namespace

TEST_F(VideoTest, SetModeWithoutVideoSetsSizesClipAndMaximaOnly)
{
    kelApp.Init(1, nullptr);
    // Without video this call neither needs a window nor ends the process, and no DirectDraw
    // object results.
    kelVideo.SelectDriver(1);
    kelVideo.SetMode(640, 480);
    EXPECT_EQ(kelVideo.window, nullptr);
    EXPECT_EQ(kelVideo.directDraw4, nullptr);
    EXPECT_EQ(kelVideo.width, 640);
    EXPECT_EQ(kelVideo.height, 480);
    EXPECT_EQ(kelVideo.clipMaxX, 639);
    EXPECT_EQ(kelVideo.clipMaxY, 479);
    EXPECT_EQ(kelVideo.clipMinX, 0);
    EXPECT_EQ(kelVideo.clipMinY, 0);
    EXPECT_EQ(kelVideo.frameBytes, 640 * 480 * 2);
    EXPECT_EQ(kelVideo.maxR, 31);
    EXPECT_EQ(kelVideo.maxG, 31);
    EXPECT_EQ(kelVideo.maxB, 31);
    EXPECT_EQ(kelVideo.redShift, 0);  // no display to take a format from
    EXPECT_EQ(kelVideo.primary, nullptr);

    // The variable starts with a recognisable address, so the check below shows that CreateSurface
    // leaves the caller's pointer alone when it makes nothing.
    void* untouched = &kelVideo;
    EXPECT_EQ(kelVideo.CreateSurface(16, 16, &untouched), nullptr);
    EXPECT_EQ(untouched, &kelVideo);
    EXPECT_EQ(kelVideo.GetSurfacePointer(nullptr), nullptr);
    // From here on the drawing calls have no surface to work on and must simply return, because a
    // program started without video still makes them.
    kelVideo.Flip();
    kelVideo.Cls(0);
    kelVideo.LockBackBuffer();
    EXPECT_EQ(kelVideo.backBits, nullptr);
    kelVideo.PlotLine(0, 0, 10, 10, 0xFFFF);
}

// The display is 5:5:5 unless the environment asks for 5:6:5; the shifts are
// counted from whichever masks the primary surface has.
struct DisplayLayout {
    const char* name;
    const char* asked;  // the environment variable's value, or none
    unsigned redMask, greenMask;
    int redShift;
    // For 5:5:5 this is 31 << 10 plus 31 << 5 plus 31, which is 0x7FFF.
    unsigned white;     // (31, 31, 31) packed
};

class DisplayFormat : public VideoTest, public testing::WithParamInterface<DisplayLayout> {};

TEST_P(DisplayFormat, SetModeTakesItAndMakesTheStandardSurfaces)
{
    const DisplayLayout layout = GetParam();
    // The variable has to be settled before StartVideo, which reads the format. The default case
    // removes it, so a value left by the caller's environment or an earlier case cannot decide the
    // result.
    if (layout.asked)
        setenv(platform::DISPLAY_FORMAT_VARIABLE, layout.asked, 1);
    else
        unsetenv(platform::DISPLAY_FORMAT_VARIABLE);
    StartVideo();
    ASSERT_NE(kelVideo.window, nullptr);
    EXPECT_EQ(kelVideo.driver, nullptr);
    EXPECT_EQ(kelVideo.frameBytes, 614400);
    EXPECT_EQ(kelVideo.clipMaxX, 639);
    EXPECT_EQ(kelVideo.clipMaxY, 479);
    EXPECT_EQ(kelVideo.redMask, layout.redMask);
    EXPECT_EQ(kelVideo.greenMask, layout.greenMask);
    EXPECT_EQ(kelVideo.blueMask, 0x001Fu);
    EXPECT_EQ(kelVideo.redShift, layout.redShift);
    EXPECT_EQ(kelVideo.greenShift, 5);
    EXPECT_EQ(kelVideo.blueShift, 0);
    EXPECT_EQ(kelVideo.displayRedShift, layout.redShift);
    EXPECT_EQ(kelVideo.displayRedMask, layout.redMask);
    EXPECT_EQ(kelVideo.maxG, 31);
    // On 5:6:5 white packs to 0xFBFF: green stops at 31 of its 63.
    EXPECT_EQ((31u << kelVideo.redShift) + (31u << kelVideo.greenShift) + 31u, layout.white);

    // These are assertions because the pixel helpers below would use a null surface.
    ASSERT_NE(kelVideo.primary, nullptr);
    ASSERT_NE(kelVideo.backBuffer, nullptr);
    EXPECT_NE(kelVideo.backBuffer, kelVideo.primary);
    ASSERT_NE(kelVideo.screen1Bits, nullptr);
    ASSERT_NE(kelVideo.screen2Bits, nullptr);
    EXPECT_NE(kelVideo.screen1Bits, kelVideo.screen2Bits);
    // The chain was cleared at mode set.
    EXPECT_EQ(BackBufferPixel(320, 240), 0);
    // The last pixel of the last row, so a clear that stopped short would show.
    EXPECT_EQ(PrimaryPixel(639, 479), 0);
    // Surfaces made later are in the display's format too.
    platform::SurfaceDesc desc;
    ASSERT_EQ(platform::GetSurfaceDesc(kelVideo.CreateSurface(8, 8, nullptr), &desc), 0);
    EXPECT_EQ(desc.pixelFormat.redMask, layout.redMask);
    EXPECT_EQ(desc.pixelFormat.greenMask, layout.greenMask);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DisplayFormat,
                         testing::Values(DisplayLayout{"Default", nullptr, 0x7C00, 0x03E0, 10, 0x7FFF},
                                         DisplayLayout{"Asked555", "555", 0x7C00, 0x03E0, 10, 0x7FFF},
                                         DisplayLayout{"Asked565", "565", 0xF800, 0x07E0, 11, 0xFBFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, AnUnknownDisplayFormatIsNamedOnStandardError)
{
    setenv(platform::DISPLAY_FORMAT_VARIABLE, "16bit", 1);
    // Capturing starts before StartVideo because the message is written while the display is set
    // up.
    testing::internal::CaptureStderr();
    StartVideo();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string(platform::DISPLAY_FORMAT_VARIABLE) + "=16bit is neither 555 nor 565"),
              std::string::npos)
        << said;
    // The unknown value is reported but not fatal: the display falls back to 5:5:5, whose red mask
    // is 0x7C00.
    EXPECT_EQ(kelVideo.redMask, 0x7C00u);
}

TEST_F(VideoTest, SetBackBufferCountStoresZeroForNegatives)
{
    kelVideo.SetBackBufferCount(-2);
    EXPECT_EQ(kelVideo.backBufferCount, 0);
    kelVideo.SetBackBufferCount(2);
    EXPECT_EQ(kelVideo.backBufferCount, 2);
}

TEST_F(VideoTest, WithoutBackBuffersTheBackBufferIsThePrimaryAndFlipDoesNothing)
{
    // With a count of zero both names mean one surface, so Cls is visible at once and Flip has
    // nothing to exchange.
    StartVideo(0);
    EXPECT_EQ(kelVideo.backBuffer, kelVideo.primary);
    kelVideo.Cls(0x1234);
    kelVideo.Flip();
    EXPECT_EQ(PrimaryPixel(5, 5), 0x1234);
    EXPECT_EQ(BackBufferPixel(5, 5), 0x1234);
}

TEST_F(VideoTest, FlipShowsTheBackBufferAndRotatesTheChain)
{
    StartVideo(3);  // four buffers in all
    // Call the buffers A (shown first), B, C and D. Frames 1, 2 and 3 go into B, C and D, and
    // frame 4 into A. After the fourth flip A is shown and B, still holding 1, is next to be
    // drawn.
    for (std::uint16_t frame = 1; frame <= 4; ++frame) {
        kelVideo.Cls(frame);
        kelVideo.Flip();
        EXPECT_EQ(PrimaryPixel(100, 100), frame);
    }
    // Four flips later the first drawn buffer is the back buffer again.
    EXPECT_EQ(BackBufferPixel(100, 100), 1);
}

TEST_F(VideoTest, ClsAndLockBackBufferDoNothingInTheHardwareModes)
{
    StartVideo();
    kelVideo.Cls(0x00FF);
    for (VideoMode hardwareMode : {VideoMode::Glide, VideoMode::Direct3D}) {
        // The mode is set directly, without starting a board or a 3D device, so the DirectDraw
        // surfaces stay in place and any stray drawing would be found in them.
        kelVideo.mode = hardwareMode;
        // Cleared first, so a lock that did act would show as a non-null pointer.
        kelVideo.backBits = nullptr;
        kelVideo.Cls(0x7777);
        kelVideo.LockBackBuffer();
        EXPECT_EQ(kelVideo.backBits, nullptr);
        kelVideo.UnlockBackBuffer();  // acts in every mode, and must not fail
    }
    // BackBufferPixel needs DirectDraw mode, as its lock does nothing in the others. Finding
    // 0x00FF proves that neither Cls(0x7777) reached the buffer.
    kelVideo.mode = VideoMode::DirectDraw;
    EXPECT_EQ(BackBufferPixel(0, 0), 0x00FF);
}

TEST_F(VideoTest, SurfaceMemoryStaysInPlaceAfterTheLock)
{
    StartVideo();
    void* bits = nullptr;
    KelSurface* surface = kelVideo.CreateSurface(8, 4, &bits);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(bits, nullptr);
    // 8 x 4 makes 32 pixels, addressed as one run: the rows follow each other without padding.
    for (int i = 0; i < 32; ++i)
        Pixels(bits)[i] = static_cast<std::uint16_t>(i * 7);
    // Callers keep the pointer from CreateSurface and go on using it, so a later lock must not
    // move the memory.
    EXPECT_EQ(kelVideo.GetSurfacePointer(surface), bits);
    kelVideo.Clear(surface, 0x0101);  // fills go to the same memory
    EXPECT_EQ(Pixels(bits)[31], 0x0101);
    EXPECT_EQ(kelVideo.GetSurfacePointer(surface), bits);

    void* screen1Before = kelVideo.screen1Bits;
    kelVideo.LockScreen1();
    kelVideo.UnlockScreen1();
    EXPECT_EQ(kelVideo.screen1Bits, screen1Before);
}

TEST_F(VideoTest, BlitStretchesTheWholeSourceOverTheWholeDestination)
{
    StartVideo();
    void* srcBits = nullptr;
    void* dstBits = nullptr;
    KelSurface* source = kelVideo.CreateSurface(2, 2, &srcBits);
    KelSurface* dest = kelVideo.CreateSurface(4, 4, &dstBits);
    // Two rows of two pixels, all different, so each value in the result tells which source pixel
    // it came from.
    const std::uint16_t quad[4] = {0x1111, 0x2222, 0x3333, 0x4444};
    std::copy(quad, quad + 4, Pixels(srcBits));

    kelVideo.Blit(dest, source);  // up
    const std::uint16_t up[16] = {0x1111, 0x1111, 0x2222, 0x2222, 0x1111, 0x1111, 0x2222, 0x2222,
                                  0x3333, 0x3333, 0x4444, 0x4444, 0x3333, 0x3333, 0x4444, 0x4444};
    EXPECT_EQ(std::vector<std::uint16_t>(Pixels(dstBits), Pixels(dstBits) + 16),
              std::vector<std::uint16_t>(up, up + 16));

    // Only one pixel of its 2 x 2 block changes. The smaller picture then holds exactly 0x5555
    // there, which shows that blitting down picks a pixel and does not average the four.
    Pixels(dstBits)[0] = 0x5555;
    kelVideo.Blit(source, dest);  // down: nearest pixels (0,0), (2,0), (0,2), (2,2)
    const std::uint16_t down[4] = {0x5555, 0x2222, 0x3333, 0x4444};
    EXPECT_EQ(std::vector<std::uint16_t>(Pixels(srcBits), Pixels(srcBits) + 4),
              std::vector<std::uint16_t>(down, down + 4));
}

TEST_F(VideoTest, BlitAtCopiesIntoTheRectangleOnlyAndRefusesOneOutside)
{
    StartVideo();
    void* srcBits = nullptr;
    void* dstBits = nullptr;
    KelSurface* source = kelVideo.CreateSurface(1, 1, &srcBits);
    KelSurface* dest = kelVideo.CreateSurface(4, 3, &dstBits);
    Pixels(srcBits)[0] = 0xABCD;
    kelVideo.Clear(dest, 0);
    // The last two numbers are a width and a height: columns 1 and 2 of rows 1 and 2 are filled,
    // elements 5, 6, 9 and 10 of the four-wide surface. The single source pixel is stretched over
    // them.
    kelVideo.BlitAt(dest, source, 1, 1, 2, 2);  // right and bottom exclusive
    const std::uint16_t expected[12] = {0, 0, 0, 0, 0, 0xABCD, 0xABCD, 0, 0, 0xABCD, 0xABCD, 0};
    EXPECT_EQ(std::vector<std::uint16_t>(Pixels(dstBits), Pixels(dstBits) + 12),
              std::vector<std::uint16_t>(expected, expected + 12));
    // 3 + 2 is beyond the width of 4 and 2 + 2 beyond the height of 3. The blit is refused whole,
    // not clipped, so even pixel (3, 2), element 11, which lies inside, stays 0.
    kelVideo.BlitAt(dest, source, 3, 2, 2, 2);  // reaches outside: nothing happens
    // Left plus width exceeds the largest 32-bit int. A sum that wrapped would be -32 and pass for
    // a right edge inside the surface.
    kelVideo.BlitAt(dest, source, 0x7FFFFFF0, 0, 0x7FFFFFF0, 1);
    EXPECT_EQ(Pixels(dstBits)[11], 0);
}

TEST_F(VideoTest, BackgroundBlitCoversTheBackBuffer)
{
    StartVideo();
    kelVideo.Clear(kelVideo.screen1, 0x0F0F);
    kelVideo.Blit(kelVideo.backBuffer, kelVideo.screen1);
    EXPECT_EQ(BackBufferPixel(0, 0), 0x0F0F);
    // The opposite corner, so the blit must have covered the whole buffer.
    EXPECT_EQ(BackBufferPixel(639, 479), 0x0F0F);
}

TEST_F(VideoTest, ClearAllBlacksEveryBuffer)
{
    StartVideo(2);
    // Two back buffers and the primary make three, so three rounds of Cls and Flip leave white in
    // each of them.
    for (int i = 0; i < 3; ++i) {
        kelVideo.Cls(0xFFFF);
        kelVideo.Flip();
    }
    Pixels(kelVideo.screen1Bits)[7] = 0x1234;
    // The last pixel of the second screen, so ClearAll has to reach the end of its memory.
    Pixels(kelVideo.screen2Bits)[640 * 480 - 1] = 0x1234;
    kelVideo.ClearAll();
    // Each flip brings another buffer to the front, so three looks cover the whole chain.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PrimaryPixel(10, 10), 0);
        EXPECT_EQ(BackBufferPixel(10, 10), 0);
        kelVideo.Flip();
    }
    EXPECT_EQ(Pixels(kelVideo.screen1Bits)[7], 0);
    EXPECT_EQ(Pixels(kelVideo.screen2Bits)[640 * 480 - 1], 0);
}

TEST_F(VideoTest, PlotLineDrawsIntoTheLockedBackBuffer)
{
    StartVideo();
    kelVideo.Cls(0);
    // PlotLine draws through backBits, which is valid only once the buffer is locked.
    kelVideo.LockBackBuffer();
    kelVideo.PlotLine(-5, 2, 3, 2, 0x00F0);  // clipped to (0,2)-(3,2)
    kelVideo.UnlockBackBuffer();
    // Goes one pixel past the end: x = 3 is drawn, as the end point belongs to the line, and x = 4
    // is not.
    for (int x = 0; x <= 4; ++x)
        EXPECT_EQ(BackBufferPixel(x, 2), x <= 3 ? 0x00F0 : 0) << x;
}

TEST_F(VideoTest, RestoreHidesTheWindowAndReleasesTheDisplayOnce)
{
    StartVideo();
    ASSERT_NE(kelVideo.directDraw4, nullptr);
    kelVideo.Restore();
    EXPECT_EQ(kelVideo.directDraw4, nullptr);
    // A second call finds the display already released and must do nothing.
    kelVideo.Restore();
    EXPECT_EQ(kelVideo.directDraw4, nullptr);
    // Surfaces stay usable in memory; drawing after the hand-back is harmless.
    kelVideo.Cls(0x1111);
    kelVideo.Flip();
}

// Failures: each ends the process with its message and code.
TEST_F(VideoTest, SetModeBeforeTheDriverEndsWithCode6)
{
    // The whole sequence runs in the child process, so the exit does not end the test program.
    // SelectDriver is left out on purpose, and SetMode is what fails.
    EXPECT_EXIT(
        {
            kelApp.Init(0, nullptr);
            kelVideo.SetMode(640, 480);
        },
        testing::ExitedWithCode(6), "KelVideo Error: Couldn't set the mode");
}

TEST_F(VideoTest, SelectDriverWithoutAWindowEndsWithCode5)
{
    // Init was not called, so there is no window to set the cooperative level on.
    EXPECT_EXIT(kelVideo.SelectDriver(1), testing::ExitedWithCode(5),
                "KelVideo Error: Couldn't set cooperative level");
}

TEST_F(VideoTest, SetModeOfAnImpossibleSizeEndsWithCode6)
{
    // Window and driver are in order here, so the width of zero alone causes the failure.
    EXPECT_EXIT(
        {
            kelApp.Init(0, nullptr);
            kelVideo.SelectDriver(1);
            kelVideo.SetMode(0, 480);
        },
        testing::ExitedWithCode(6), "Couldn't set the mode");
}

TEST_F(VideoTest, CreateSurfaceOfNoSizeEndsWithCode28)
{
    StartVideo();
    EXPECT_EXIT(kelVideo.CreateSurface(0, 16, nullptr), testing::ExitedWithCode(28),
                "KelVideo Error: Couldn't create Surface");
}

TEST_F(VideoTest, ATooLongFlipChainEndsWithCode7)
{
    // Storing 100 is accepted. The limit on the chain shows only when StartVideo creates the
    // surfaces.
    kelVideo.SetBackBufferCount(100);
    EXPECT_EXIT(StartVideo(100), testing::ExitedWithCode(7), "Couldn't create Primary Surface");
}

TEST_F(VideoTest, LockOfNoSurfaceEndsWithCode21)
{
    StartVideo();
    // With video running a null surface is fatal, whereas the same call without video returns
    // null. Clear reports its own code, 122, for the same mistake.
    EXPECT_EXIT(kelVideo.GetSurfacePointer(nullptr), testing::ExitedWithCode(21),
                "Couldn't lock given Surface");
    EXPECT_EXIT(kelVideo.Clear(nullptr, 0), testing::ExitedWithCode(122), "Couldn't blt surface for Clear");
}
