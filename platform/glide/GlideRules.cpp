/*
 * Pure arithmetic and table lookups on the board's codes, with no state kept between calls. The
 * texture sizes build on each other: TextureLevelSize measures one level, TextureTexelBytes sums
 * the levels, and TextureMemoryBytes rounds the sum up. A description that fails a check gives 0
 * bytes all the way up, which callers can take as a refusal.
 */
#include "platform/glide/GlideRules.h"

#include <cmath>

namespace platform {

namespace {

struct Resolution {
    int code, width, height;
};

constexpr Resolution RESOLUTIONS[] = {
    {GR_RESOLUTION_320x200, 320, 200}, {GR_RESOLUTION_320x240, 320, 240}, {GR_RESOLUTION_512x256, 512, 256},
    {GR_RESOLUTION_512x384, 512, 384}, {GR_RESOLUTION_640x400, 640, 400}, {GR_RESOLUTION_640x480, 640, 480},
    {GR_RESOLUTION_800x600, 800, 600}, {GR_RESOLUTION_856x480, 856, 480}, {GR_RESOLUTION_960x720, 960, 720},
};

bool TexelFormatKnown(int format) { return format == GR_TEXFMT_RGB_565 || format == GR_TEXFMT_ARGB_1555; }

}  // namespace

bool ResolutionSize(int resolution, int* width, int* height)
{
    for (const Resolution& r : RESOLUTIONS)
        if (r.code == resolution) {
            *width = r.width;
            *height = r.height;
            return true;
        }
    return false;
}

int ResolutionOfSize(int width, int height)
{
    for (const Resolution& r : RESOLUTIONS)
        if (r.width == width && r.height == height)
            return r.code;
    return GR_RESOLUTION_NONE;
}

bool TextureLevelSize(int lod, int aspectRatio, int* width, int* height)
{
    // Checked before the shifts below, so `lod` stays within 0 to 8 and the side within 256 to 1.
    if (lod < GR_LOD_256 || lod > GR_LOD_1 || aspectRatio < GR_ASPECT_8x1 || aspectRatio > GR_ASPECT_1x8)
        return false;
    const int side = 256 >> lod;
    // 8x1 is eight times wider than high; the narrow side never goes below 1.
    const int wider = GR_ASPECT_1x1 - aspectRatio;
    // At the 256 level, aspect 1 gives a shift of 2 and so 256x64, while aspect 6 gives a shift of
    // 3 and 32x256. A side of 2 shifted by 3 is 0, which the next lines raise to 1.
    const int narrow = side >> (wider < 0 ? -wider : wider);
    *width = wider >= 0 ? side : (narrow > 0 ? narrow : 1);
    *height = wider <= 0 ? side : (narrow > 0 ? narrow : 1);
    return true;
}

std::uint32_t TextureTexelBytes(const GrTexInfo& info)
{
    // A larger level has a smaller number, so smallLod must not be below largeLod; equal values
    // mean a single level.
    if (!TexelFormatKnown(info.format) || info.smallLod < info.largeLod)
        return 0;
    std::uint32_t bytes = 0;
    // A square texture from level 6 to 8 has sides 4, 2 and 1: 32 + 8 + 2 = 42 bytes.
    for (int lod = info.largeLod; lod <= info.smallLod; ++lod) {
        int width = 0, height = 0;
        if (!TextureLevelSize(lod, info.aspectRatio, &width, &height))
            return 0;
        bytes += static_cast<std::uint32_t>(width * height * 2);
    }
    return bytes;
}

std::uint32_t TextureMemoryBytes(const GrTexInfo& info)
{
    const std::uint32_t bytes = TextureTexelBytes(info);
    // Rounds up by integer division: 42 becomes 48, and 0 stays 0, so the mark of an unreadable
    // description survives.
    return (bytes + BOARD_TEXTURE_ALIGNMENT - 1) / BOARD_TEXTURE_ALIGNMENT * BOARD_TEXTURE_ALIGNMENT;
}

bool NamedColourCombine(int setting, BoardState* state)
{
    switch (setting) {
    case GR_COLORCOMBINE_CCRGB:
        state->combineFunction = GR_COMBINE_FUNCTION_LOCAL;
        state->combineFactor = GR_COMBINE_FACTOR_ZERO;
        state->combineLocal = GR_COMBINE_LOCAL_CONSTANT;
        state->combineOther = GR_COMBINE_OTHER_CONSTANT;
        break;
    case GR_COLORCOMBINE_ITRGB:
        state->combineFunction = GR_COMBINE_FUNCTION_LOCAL;
        state->combineFactor = GR_COMBINE_FACTOR_ZERO;
        state->combineLocal = GR_COMBINE_LOCAL_ITERATED;
        state->combineOther = GR_COMBINE_OTHER_CONSTANT;
        break;
    case GR_COLORCOMBINE_DECAL_TEXTURE:
        state->combineFunction = GR_COMBINE_FUNCTION_SCALE_OTHER;
        state->combineFactor = GR_COMBINE_FACTOR_ONE;
        state->combineLocal = GR_COMBINE_LOCAL_CONSTANT;
        state->combineOther = GR_COMBINE_OTHER_TEXTURE;
        break;
    default:
        // Returns before any field is written, which leaves the state as it was.
        return false;
    }
    state->combineInvert = FXFALSE;
    return true;
}

double WOfDepthValue(std::uint16_t value)
{
    const int exponent = value >> 12;
    const int mantissa = value & 0xFFF;
    // The mantissa has an implied leading 1: 0x1800 has exponent 1 and mantissa 2048, so w is 1.5
    // x 2 = 3.
    return std::ldexp(1.0 + mantissa / 4096.0, exponent);
}

}  // namespace platform
