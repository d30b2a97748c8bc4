// The video object's Glide mode, seen through the recording board.
#include "VideoTestSupport.h"
#include "support/RecordingGlideBoard.h"

namespace {

using Args = std::vector<std::int64_t>;

class GlideModeTest : public VideoTest {
protected:
    platform::RecordingGlideBoard board;

    void SetUp() override
    {
        VideoTest::SetUp();
        // The video code reaches the board through this global pointer. TearDown sets it back to
        // null while the fixture, and the board in it, still exists.
        platform::SetGlideBoard(&board);
    }
    void TearDown() override { platform::SetGlideBoard(nullptr); }

    // The order matters: SetMode ends the process when no driver was selected, and SelectDriver
    // needs the window that Init(0) brings.
    static void StartVideoAt(int width, int height)
    {
        kelApp.Init(0, nullptr);
        kelVideo.SelectDriver(1);
        kelVideo.SetMode(width, height);
    }
};

TEST_F(GlideModeTest, StartGlideOpensTheBoardAtTheScreensResolutionAndClipsToIt)
{
    StartVideoAt(800, 600);
    kelVideo.StartGlide();
    EXPECT_EQ(board.Ops(), (std::vector<std::string>{"grGlideInit", "grSstQueryHardware", "grSstSelect",
                                                     "grSstWinOpen", "grClipWindow"}));
    // Index 3 is grSstWinOpen in the list above, index 4 grClipWindow. The clip maxima are the
    // last visible pixel, so 800 x 600 gives 799 and 599.
    EXPECT_EQ(board.calls[3].args, (Args{platform::GR_RESOLUTION_800x600, 0, 0, 0, 2, 0}));
    EXPECT_EQ(board.calls[4].args, (Args{0, 0, 799, 599}));
    EXPECT_EQ(kelVideo.mode, VideoMode::Glide);
    // Glide mode works with 8-bit channels, so green moves from bit 5 to bit 8 and the maxima grow
    // from 31 to 255.
    EXPECT_EQ(kelVideo.greenShift, 8);
    EXPECT_EQ(kelVideo.maxR, 255);

    // Restore closes the board and keeps the display, which Glide mode never took.
    board.calls.clear();
    kelVideo.Restore();
    EXPECT_EQ(board.Ops(), std::vector<std::string>{"grGlideShutdown"});
    EXPECT_NE(kelVideo.directDraw4, nullptr);
}

TEST_F(GlideModeTest, WithoutABoardTheStartEndsWithMinusThree)
{
    board.failing.insert("grSstQueryHardware");
    StartVideoAt(640, 480);
    // The exit status keeps the low eight bits, so -3 is seen as 253.
    EXPECT_EXIT(kelVideo.StartGlide(), testing::ExitedWithCode(-3 & 0xFF), "KelVideo Error: Couldn't start Glide mode");
}

// The board opens at its own resolutions only.
TEST_F(GlideModeTest, ASizeTheBoardCannotShowEndsWithMinusThree)
{
    StartVideoAt(700, 500);
    EXPECT_EXIT(kelVideo.StartGlide(), testing::ExitedWithCode(-3 & 0xFF), "KelVideo Error: Couldn't start Glide mode");
}

TEST_F(GlideModeTest, WithoutVideoOnlyTheColourFormatChanges)
{
    kelApp.Init(1, nullptr);
    kelVideo.SetMode(640, 480);
    kelVideo.StartGlide();
    EXPECT_TRUE(board.calls.empty());
    EXPECT_EQ(kelVideo.mode, VideoMode::DirectDraw);
    // The shift is that of 8-bit channels although the mode stays DirectDraw, so the mode alone
    // does not tell the colour format.
    EXPECT_EQ(kelVideo.redShift, 16);
    kelVideo.Flip();
    EXPECT_TRUE(board.calls.empty());
}

TEST_F(GlideModeTest, CloseGlideShutsTheBoardOnlyInGlideMode)
{
    StartVideoAt(640, 480);
    // Called before StartGlide: the board must see no shutdown without an earlier open.
    kelVideo.CloseGlide();
    EXPECT_TRUE(board.calls.empty());
    EXPECT_NE(kelVideo.directDraw4, nullptr);
    kelVideo.StartGlide();
    board.calls.clear();
    kelVideo.CloseGlide();
    EXPECT_EQ(board.Ops(), std::vector<std::string>{"grGlideShutdown"});
    EXPECT_NE(kelVideo.directDraw4, nullptr);
}

}  // namespace
