// The 3-D board's arithmetic: resolutions, texture sizes and memory, the
// named colour combines and the depth scale.
#include <gtest/gtest.h>

#include "platform/glide/GlideRules.h"

using namespace platform;

namespace {

TEST(BoardRules, EveryResolutionGoesBothWaysAndOtherSizesHaveNone)
{
    struct Case {
        int width, height, code;
    } cases[] = {{320, 200, 0}, {320, 240, 1}, {512, 256, 11}, {512, 384, 3}, {640, 400, 6},
                 {640, 480, 7}, {800, 600, 8}, {856, 480, 10}, {960, 720, 9}};
    for (const Case& k : cases) {
        EXPECT_EQ(ResolutionOfSize(k.width, k.height), k.code) << k.width << "x" << k.height;
        int w = 0, h = 0;
        ASSERT_TRUE(ResolutionSize(k.code, &w, &h));
        EXPECT_EQ(w, k.width);
        EXPECT_EQ(h, k.height);
    }
    EXPECT_EQ(ResolutionOfSize(1024, 768), GR_RESOLUTION_NONE);
    EXPECT_EQ(ResolutionOfSize(480, 640), GR_RESOLUTION_NONE);
    int w = 0, h = 0;
    EXPECT_FALSE(ResolutionSize(GR_RESOLUTION_NONE, &w, &h));
    // Code 2 lies between codes that do have sizes, 1 and 3, so a lookup that only checked the
    // range would wrongly accept it.
    EXPECT_FALSE(ResolutionSize(2, &w, &h));
}

// Two bytes a texel, every level from the large to the small one, rounded
// up to 8 bytes; the larger side is 256 >> lod, the other shorter by the aspect.
TEST(BoardRules, TextureMemoryCountsEveryLevelOnEightByteSteps)
{
    // The full chain adds 65536 + 16384 + ... + 4 + 1 = 87381 texels, 174762 bytes. Its 1x1 level
    // is the only one under 8 bytes, so its 2 bytes become 8 and the total 174768. Lod numbers
    // grow as sizes shrink: lod 1 is 128x128, 32768 bytes.
    struct Case {
        int smallLod, largeLod, aspect;
        std::uint32_t texelBytes, memoryBytes;
    } cases[] = {
        {GR_LOD_256, GR_LOD_256, GR_ASPECT_1x1, 131072, 131072},
        {1, 1, GR_ASPECT_1x1, 32768, 32768},
        {GR_LOD_2, GR_LOD_2, GR_ASPECT_1x1, 8, 8},
        {GR_LOD_1, GR_LOD_1, GR_ASPECT_1x1, 2, 8},
        {GR_LOD_1, GR_LOD_256, GR_ASPECT_1x1, 174762, 174768},  // every level
        {GR_LOD_256, GR_LOD_256, GR_ASPECT_8x1, 256 * 32 * 2, 256 * 32 * 2},
        {GR_LOD_2, GR_LOD_2, GR_ASPECT_1x8, 2 * 1 * 2, 8},  // the narrow side stops at 1
    };
    for (const Case& k : cases) {
        GrTexInfo info;
        info.smallLod = k.smallLod;
        info.largeLod = k.largeLod;
        info.aspectRatio = k.aspect;
        for (int format : {GR_TEXFMT_RGB_565, GR_TEXFMT_ARGB_1555}) {
            info.format = format;
            EXPECT_EQ(TextureTexelBytes(info), k.texelBytes) << k.smallLod << " " << k.largeLod << " " << k.aspect;
            EXPECT_EQ(TextureMemoryBytes(info), k.memoryBytes) << k.smallLod << " " << k.largeLod << " " << k.aspect;
        }
    }
}

TEST(BoardRules, ADescriptionTheBoardCannotReadTakesNoMemory)
{
    GrTexInfo good;
    good.smallLod = good.largeLod = 3;
    // Applies one change to a fresh copy of the good description, so each zero below has a single
    // cause and no change carries over to the next.
    auto with = [&](auto change) {
        GrTexInfo info = good;
        change(info);
        return TextureMemoryBytes(info);
    };
    EXPECT_EQ(with([](GrTexInfo&) {}), 32u * 32 * 2);
    EXPECT_EQ(with([](GrTexInfo& i) { i.format = 0x5; }), 0u);
    // Lod 8 is the 1x1 level; one further, 256 >> 9 is 0 and no texel is left.
    EXPECT_EQ(with([](GrTexInfo& i) { i.largeLod = i.smallLod = 9; }), 0u);
    EXPECT_EQ(with([](GrTexInfo& i) { i.largeLod = i.smallLod = -1; }), 0u);
    EXPECT_EQ(with([](GrTexInfo& i) { i.aspectRatio = 7; }), 0u);
    EXPECT_EQ(with([](GrTexInfo& i) { i.smallLod = 2; }), 0u) << "small level larger than the large one";
}

TEST(BoardRules, NamedColourCombinesTakeConstantIteratedOrTexel)
{
    struct Case {
        int setting, function, factor, local, other;
    } cases[] = {
        {GR_COLORCOMBINE_CCRGB, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_LOCAL_CONSTANT,
         GR_COMBINE_OTHER_CONSTANT},
        {GR_COLORCOMBINE_ITRGB, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_LOCAL_ITERATED,
         GR_COMBINE_OTHER_CONSTANT},
        {GR_COLORCOMBINE_DECAL_TEXTURE, GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE,
         GR_COMBINE_LOCAL_CONSTANT, GR_COMBINE_OTHER_TEXTURE},
    };
    for (const Case& k : cases) {
        BoardState state;
        // Set beforehand, so that the check for FXFALSE proves the call clears it rather than
        // leaving it alone.
        state.combineInvert = FXTRUE;
        ASSERT_TRUE(NamedColourCombine(k.setting, &state));
        EXPECT_EQ(state.combineFunction, k.function);
        EXPECT_EQ(state.combineFactor, k.factor);
        EXPECT_EQ(state.combineLocal, k.local);
        EXPECT_EQ(state.combineOther, k.other);
        EXPECT_EQ(state.combineInvert, FXFALSE);
    }
    // An unknown setting fails and must leave the state as it was: before is never passed in and
    // keeps the defaults to compare with.
    BoardState state, before;
    EXPECT_FALSE(NamedColourCombine(3, &state));
    EXPECT_EQ(state, before);
}

TEST(BoardRules, DepthValuesAreFloatsOfW)
{
    // The top four bits are an exponent and the low twelve a fraction: (1 + fraction / 4096) *
    // 2^exponent. 0x1800 has exponent 1 and fraction 0x800, so 1.5 * 2 = 3; 0xFFFF gives 32768 +
    // 32760 = 65528.
    EXPECT_EQ(WOfDepthValue(0), 1.0);
    EXPECT_EQ(WOfDepthValue(0x1000), 2.0);
    EXPECT_EQ(WOfDepthValue(0x1800), 3.0);
    EXPECT_NEAR(WOfDepthValue(GR_WDEPTHVALUE_FARTHEST), 65528.0, 0.01);
    // v is wider than 16 bits because a 16-bit counter would wrap after 0xFFFF and never end the
    // loop. Neighbours must rise strictly, also where the exponent steps, as from 0x0FFF to
    // 0x1000.
    for (unsigned v = 1; v <= 0xFFFF; ++v)
        ASSERT_LT(WOfDepthValue(std::uint16_t(v - 1)), WOfDepthValue(std::uint16_t(v))) << v;
}

}  // namespace
