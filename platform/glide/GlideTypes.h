#pragma once
// The records and values that pass through the 3-D board's calls
// (platform/glide/GlideBoard.h). Values keep the numbers of the 1999 board's
// interface where the engine names them; the rest are this layer's own.
#include <cstdint>

namespace platform {

struct Surface;

using FxBool = int;
constexpr FxBool FXFALSE = 0;
constexpr FxBool FXTRUE = 1;

// Opening. The board has one texture unit.
constexpr int GR_TMU0 = 0;
constexpr int GR_REFRESH_60Hz = 0;
constexpr int GR_COLORFORMAT_ARGB = 0;  // colours are 0xAARRGGBB
constexpr int GR_ORIGIN_UPPER_LEFT = 0;  // y grows downward from the top row

// Screen resolutions the board can open at.
constexpr int GR_RESOLUTION_320x200 = 0;
constexpr int GR_RESOLUTION_320x240 = 1;
constexpr int GR_RESOLUTION_512x384 = 3;
constexpr int GR_RESOLUTION_640x400 = 6;
constexpr int GR_RESOLUTION_640x480 = 7;
constexpr int GR_RESOLUTION_800x600 = 8;
constexpr int GR_RESOLUTION_960x720 = 9;
constexpr int GR_RESOLUTION_856x480 = 10;
constexpr int GR_RESOLUTION_512x256 = 11;
constexpr int GR_RESOLUTION_NONE = 0xFF;

// What grSstQueryHardware finds.
struct BoardInfo {
    int boardCount = 0;
    std::uint32_t textureMemoryBytes = 0;  // of texture unit 0
};

// Depth buffer. In w mode a pixel's depth is w = 1 / oow, compared with the
// stored one: nearer is less. Its 16-bit values (the clear value) are
// floats of 4 exponent and 12 mantissa bits: 0 is w = 1, 0xFFFF the farthest.
constexpr int GR_DEPTHBUFFER_DISABLE = 0;
constexpr int GR_DEPTHBUFFER_WBUFFER = 2;
constexpr std::uint16_t GR_WDEPTHVALUE_FARTHEST = 0xFFFF;
constexpr int GR_CMP_NEVER = 0;
constexpr int GR_CMP_LESS = 1;
constexpr int GR_CMP_EQUAL = 2;
constexpr int GR_CMP_LEQUAL = 3;
constexpr int GR_CMP_GREATER = 4;
constexpr int GR_CMP_NOTEQUAL = 5;
constexpr int GR_CMP_GEQUAL = 6;
constexpr int GR_CMP_ALWAYS = 7;

// Colour combine: the colour written is function(factor, local, other),
// inverted on request. Local is the iterated or the constant colour, other
// the iterated colour, the texel or the constant colour.
constexpr int GR_COMBINE_FUNCTION_ZERO = 0;
constexpr int GR_COMBINE_FUNCTION_LOCAL = 1;
constexpr int GR_COMBINE_FUNCTION_SCALE_OTHER = 3;  // factor x other
constexpr int GR_COMBINE_FACTOR_ZERO = 0;
constexpr int GR_COMBINE_FACTOR_LOCAL = 1;
constexpr int GR_COMBINE_FACTOR_ONE = 8;
constexpr int GR_COMBINE_LOCAL_ITERATED = 0;
constexpr int GR_COMBINE_LOCAL_CONSTANT = 1;
constexpr int GR_COMBINE_OTHER_ITERATED = 0;
constexpr int GR_COMBINE_OTHER_TEXTURE = 1;
constexpr int GR_COMBINE_OTHER_CONSTANT = 2;
// The usual settings by one name each (guColorCombineFunction).
constexpr int GR_COLORCOMBINE_CCRGB = 1;          // the constant colour
constexpr int GR_COLORCOMBINE_ITRGB = 2;          // the iterated colours
constexpr int GR_COLORCOMBINE_DECAL_TEXTURE = 4;  // the texel
// The texture unit hands on its texel as it is.
constexpr int GR_TEXTURECOMBINE_DECAL = 1;

// Blending: source x factor + frame x factor, per colour and per alpha.
constexpr int GR_BLEND_ZERO = 0;
constexpr int GR_BLEND_ONE = 4;

// Culling by the sign of a triangle's area, which is positive when its
// corners go clockwise on the screen (y growing downward).
constexpr int GR_CULL_DISABLE = 0;
constexpr int GR_CULL_NEGATIVE = 1;
constexpr int GR_CULL_POSITIVE = 2;

// A texel of the key colour is not drawn.
constexpr int GR_CHROMAKEY_DISABLE = 0;
constexpr int GR_CHROMAKEY_ENABLE = 1;

// Texture unit settings.
constexpr int GR_TEXTUREFILTER_POINT_SAMPLED = 0;
constexpr int GR_TEXTUREFILTER_BILINEAR = 1;
constexpr int GR_TEXTURECLAMP_WRAP = 0;
constexpr int GR_TEXTURECLAMP_CLAMP = 1;
constexpr int GR_MIPMAP_DISABLE = 0;
constexpr std::uint32_t GR_MIPMAPLEVELMASK_BOTH = 3;

// Levels of detail: the side of the larger dimension, 256 >> lod.
constexpr int GR_LOD_256 = 0;
constexpr int GR_LOD_2 = 7;
constexpr int GR_LOD_1 = 8;
// Width to height; 1x1 is square.
constexpr int GR_ASPECT_8x1 = 0;
constexpr int GR_ASPECT_1x1 = 3;
constexpr int GR_ASPECT_1x8 = 6;
// 16-bit texel layouts: 5:6:5, and 5:5:5 under a bit of alpha.
constexpr int GR_TEXFMT_RGB_565 = 0xA;
constexpr int GR_TEXFMT_ARGB_1555 = 0xB;

// A texture as the board reads it from memory: its levels of detail from
// the largest to the smallest, one after the other, at `data` when it is
// downloaded. Texture coordinates run from 0 to 256 across the larger side
// at every level of detail, and wrap or clamp beyond.
struct GrTexInfo {
    int smallLod = GR_LOD_1;
    int largeLod = GR_LOD_1;
    int aspectRatio = GR_ASPECT_1x1;
    int format = GR_TEXFMT_RGB_565;
    const void* data = nullptr;
    bool operator==(const GrTexInfo&) const = default;
};

// One corner. x, y in pixels of the screen (pixel centres on whole
// coordinates); oow the reciprocal of the camera depth, which depth in w
// mode, and perspective, come from (0 or below counts as 1, the nearest);
// ooz unused in w mode; r, g, b, a the iterated colour, 0 to 255; for the
// texture unit, sow and tow the texture coordinates times its own oow.
struct GrTmuVertex {
    float sow = 0, tow = 0, oow = 0;
};
struct GrVertex {
    float x = 0, y = 0, ooz = 0, oow = 0;
    float r = 0, g = 0, b = 0, a = 0;
    GrTmuVertex tmuvtx[1];
};

// Linear frame buffer: the frame as rows of 16-bit pixels to write into.
constexpr int GR_LFB_WRITE_ONLY = 1;
constexpr int GR_BUFFER_BACKBUFFER = 1;
constexpr int GR_LFBWRITEMODE_565 = 0;
constexpr int GR_LFBWRITEMODE_555 = 1;
struct FrameLock {
    std::uint32_t size = sizeof(FrameLock);
    void* lfbPtr = nullptr;
    std::uint32_t strideInBytes = 0;  // from one row's start to the next
    int writeMode = GR_LFBWRITEMODE_565;
    int origin = GR_ORIGIN_UPPER_LEFT;
};

// Every setting of the board, as grGlideGetState keeps it.
struct BoardState {
    int depthMode = GR_DEPTHBUFFER_DISABLE;
    int depthFunction = GR_CMP_LESS;
    FxBool depthMask = FXTRUE;
    int combineFunction = GR_COMBINE_FUNCTION_LOCAL;
    int combineFactor = GR_COMBINE_FACTOR_ZERO;
    int combineLocal = GR_COMBINE_LOCAL_ITERATED;
    int combineOther = GR_COMBINE_OTHER_ITERATED;
    FxBool combineInvert = FXFALSE;
    int textureCombine = GR_TEXTURECOMBINE_DECAL;
    std::uint32_t constantColour = 0;
    int rgbSourceBlend = GR_BLEND_ONE, rgbDestBlend = GR_BLEND_ZERO;
    int alphaSourceBlend = GR_BLEND_ONE, alphaDestBlend = GR_BLEND_ZERO;
    int cullMode = GR_CULL_DISABLE;
    int chromakeyMode = GR_CHROMAKEY_DISABLE;
    std::uint32_t chromakeyValue = 0;
    int minFilter = GR_TEXTUREFILTER_POINT_SAMPLED, magFilter = GR_TEXTUREFILTER_POINT_SAMPLED;
    int sClamp = GR_TEXTURECLAMP_WRAP, tClamp = GR_TEXTURECLAMP_WRAP;
    int mipmapMode = GR_MIPMAP_DISABLE;
    FxBool lodBlend = FXFALSE;
    bool textureSourceSet = false;
    std::uint32_t textureStart = 0;
    GrTexInfo textureInfo;
    int clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;  // inclusive
    bool operator==(const BoardState&) const = default;
};

}  // namespace platform
