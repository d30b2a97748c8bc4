/*
 * Checks the readers that take 8-bit BMP files apart by hand. Load8BitPicture copies the pixels,
 * Load8BitPalette packs the colours with the object's shifts, and GetBitmapSize reads only the
 * sides. Each loads the file by name and ends the program with a code when it cannot go on: 6 for
 * a file that does not open, 7 for one that is no BMP, 23 for one it refuses. The tests therefore
 * run failing calls in child processes. The last test calls the memory parsers directly.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "platform/window/MessageBox.h"
#include "support/BmpFiles.h"
#include "support/TempFolder.h"
#include "tools/Bmp8.h"
#include "tools/Globals.h"

// The raw readers need no window: a video object with a screen size and a
// colour format is enough.
class RawBmpTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The failing calls report errors, and nobody is there to close a message box during a
        // test run.
        platform::SetMessageBoxesEnabled(false);
        kelVideo.width = 640;
        kelVideo.height = 480;
        // Red from bit 11 and green from bit 5 are the usual places of a 5-6-5 pixel; the palette
        // values expected below are built on them.
        kelVideo.redShift = 11;
        kelVideo.greenShift = 5;
    }

    TempFolder folder{"kel-bmp"};
};

TEST_F(RawBmpTest, PictureRowsComeOutTopFirst)
{
    // BMP files store the bottom row first, so 1 to 4 is the lower row and has to end up last. A
    // width of 4 needs no padding at the end of a row.
    const auto path = folder.Write("4x2.bmp", bmpfiles::Bmp8(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}));
    unsigned char dest[8] = {};
    kelVideo.Load8BitPicture(dest, path.c_str());
    const unsigned char expected[8] = {5, 6, 7, 8, 1, 2, 3, 4};
    EXPECT_EQ(std::memcmp(dest, expected, 8), 0);
    int w = 0, h = 0;
    kelVideo.GetBitmapSize(path.c_str(), &w, &h);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
}

TEST_F(RawBmpTest, PaletteIsPackedWithTheWorkingShifts)
{
    auto bytes = bmpfiles::Bmp8(4, 1, {0, 0, 0, 0});
    // The palette starts at byte 54, after 14 bytes of file header and 40 of picture header.
    // Entries take four bytes, in the order blue, green, red, unused.
    bytes[54 + 4 * 7 + 0] = 255;  // blue
    bytes[54 + 4 * 7 + 1] = 128;  // green
    bytes[54 + 4 * 7 + 2] = 8;    // red
    const auto path = folder.Write("palette.bmp", bytes);
    unsigned palette[256] = {};
    kelVideo.Load8BitPalette(palette, path.c_str());
    // Each channel keeps its top five bits, green too: 8 >> 3 = 1, 128 >> 3 = 16 and 255 >> 3 =
    // 31, which gives 2048 + 512 + 31 = 2591.
    EXPECT_EQ(palette[7], 2591u);  // (1 << 11) + (16 << 5) + 31
    EXPECT_EQ(palette[255], (31u << 11) + (31u << 5) + 31u);
}

TEST_F(RawBmpTest, VideoDisabledReadsNothing)
{
    kelVideo.videoDisabled = 1;
    unsigned char dest[1] = {42};
    // With video enabled, a name that cannot be opened ends the program with 6. Coming back at all
    // shows that the file was not tried.
    kelVideo.Load8BitPicture(dest, "no such file");
    EXPECT_EQ(dest[0], 42);
}

TEST_F(RawBmpTest, APictureWiderOrTallerThanTheScreenIsTooBig)
{
    // One pixel over the width of 640, and below one over the height of 480. Each picture keeps
    // the other side at 1, so just one limit is broken at a time.
    const auto wide = folder.Write("wide.bmp", bmpfiles::Bmp8(641, 1, std::vector<unsigned char>(641)));
    std::vector<unsigned char> dest(700);
    EXPECT_EXIT(kelVideo.Load8BitPicture(dest.data(), wide.c_str()), testing::ExitedWithCode(23),
                "KelVideo Error: Too big picture");
    const auto tall = folder.Write("tall.bmp", bmpfiles::Bmp8(1, 481, std::vector<unsigned char>(481)));
    EXPECT_EXIT(kelVideo.Load8BitPicture(dest.data(), tall.c_str()), testing::ExitedWithCode(23), "Too big picture");
}

TEST_F(RawBmpTest, ADeeperPictureIsRefusedByPictureAndPaletteButNotBySize)
{
    // Four pixels of three bytes make the 12 bytes of data. The file is complete, so its depth is
    // the only ground for refusing it.
    const auto path = folder.Write("24.bmp", bmpfiles::Bmp8(4, 1, std::vector<unsigned char>(12), 24));
    unsigned char dest[4];
    unsigned palette[256];
    EXPECT_EXIT(kelVideo.Load8BitPicture(dest, path.c_str()), testing::ExitedWithCode(23),
                "Picture is not a 8bit BMP");
    EXPECT_EXIT(kelVideo.Load8BitPalette(palette, path.c_str()), testing::ExitedWithCode(23),
                "Picture is not a 8bit BMP");
    int w = 0, h = 0;
    // The size is read without a look at the depth, so a caller cannot take a successful result to
    // mean that the picture will load.
    kelVideo.GetBitmapSize(path.c_str(), &w, &h);
    EXPECT_EQ(w, 4);
}

TEST_F(RawBmpTest, MissingAndForeignFilesEndWithTheirCodes)
{
    unsigned char dest[4];
    unsigned palette[256];
    int w, h;
    EXPECT_EXIT(kelVideo.Load8BitPicture(dest, "/nonexistent/a.bmp"), testing::ExitedWithCode(6),
                "Cannot get image file : /nonexistent/a.bmp");
    EXPECT_EXIT(kelVideo.GetBitmapSize("/nonexistent/a.bmp", &w, &h), testing::ExitedWithCode(6),
                "Cannot get image file : ");
    // The palette reader exits with the same code but prints nothing; the pattern matches only
    // empty output.
    EXPECT_EXIT(kelVideo.Load8BitPalette(palette, "/nonexistent/a.bmp"), testing::ExitedWithCode(6), "^$");

    // Both files open, so the code is 7 and not 6: one starts with other bytes than BM, the other
    // has none to read. All three readers stay silent here.
    const auto png = folder.Write("not.bmp", {0x89, 'P', 'N', 'G'});
    const auto empty = folder.Write("empty.bmp", {});
    for (const auto& path : {png, empty}) {
        EXPECT_EXIT(kelVideo.Load8BitPicture(dest, path.c_str()), testing::ExitedWithCode(7), "^$");
        EXPECT_EXIT(kelVideo.Load8BitPalette(palette, path.c_str()), testing::ExitedWithCode(7), "^$");
        EXPECT_EXIT(kelVideo.GetBitmapSize(path.c_str(), &w, &h), testing::ExitedWithCode(7), "^$");
    }
}

TEST_F(RawBmpTest, TruncatedFilesEndWithAMessageInsteadOfReadingPastTheBytes)
{
    const auto whole = bmpfiles::Bmp8(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    struct Case {
        const char* name;
        std::size_t keep;   // bytes left in the file
        bool lyingSize;     // size field still claims the whole file
    } cases[] = {
        {"in_pixels", whole.size() - 1, true},
        {"in_palette", 600, true},
        {"in_header", 20, true},
        {"size_field_small", whole.size(), false},
    };
    for (const Case& c : cases) {
        auto bytes = whole;
        // The whole file has 1078 + 8 = 1086 bytes. It is either cut while its size field still
        // says 1086, or kept whole while the field says 1000, so trusting just one of the two
        // lengths is not enough.
        if (c.lyingSize)
            bytes.resize(c.keep);
        else
            bmpfiles::Put32(bytes, 2, 1000);  // claims less than palette and pixels
        const auto path = folder.Write(std::string("cut_") + c.name + ".bmp", bytes);
        unsigned char dest[8];
        unsigned palette[256];
        EXPECT_EXIT(kelVideo.Load8BitPicture(dest, path.c_str()), testing::ExitedWithCode(23),
                    "KelVideo Error: Truncated picture file : .*cut_")
            << c.name;
        // The palette ends at 54 + 256 * 4 = 1078. The file that lacks only its last pixel still
        // has a whole palette, so the palette reader is not expected to fail on it.
        if (c.keep < 1078 || !c.lyingSize) {
            EXPECT_EXIT(kelVideo.Load8BitPalette(palette, path.c_str()), testing::ExitedWithCode(23),
                        "Truncated picture file")
                << c.name;
        }
    }
}

TEST_F(RawBmpTest, ALongFileNameIsCutToTheMessageBuffer)
{
    // The name begins with the 13 characters of /nonexistent/, so 231 - 13 = 218 of the x are left
    // in the message, and the .bmp is lost.
    const std::string longName = "/nonexistent/" + std::string(400, 'x') + ".bmp";
    unsigned char dest[1];
    // 24 characters of text, 231 of name, one terminator.
    EXPECT_EXIT(kelVideo.Load8BitPicture(dest, longName.c_str()), testing::ExitedWithCode(6),
                "Cannot get image file : /nonexistent/x{218}\n");
}

TEST(RawBmpParse, MemoryParsersCheckEveryOffset)
{
    const auto bytes = bmpfiles::Bmp8(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    Bmp8Header header;
    ASSERT_TRUE(ParseBmp8Header(bytes.data(), bytes.size(), &header));
    unsigned char dest[8] = {};
    // Tries every length below the full one. A short file may get past the header check, but then
    // the pixel check has to stop it, before anything past the given size is read.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        Bmp8Header h;
        if (ParseBmp8Header(bytes.data(), size, &h)) {
            EXPECT_FALSE(ParseBmp8Pixels(bytes.data(), size, h, dest)) << size;
        }
    }
    EXPECT_TRUE(ParseBmp8Pixels(bytes.data(), bytes.size(), header, dest));
    // Sides at their largest cannot overflow the count.
    Bmp8Header huge{0xFFFFFF, 0xFFFFFF, 8};
    EXPECT_FALSE(ParseBmp8Pixels(bytes.data(), bytes.size(), huge, dest));
}
