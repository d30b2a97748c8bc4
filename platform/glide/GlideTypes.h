#pragma once
/// @file
/// The records and values that pass through the 3-D board's calls
/// (platform/glide/GlideBoard.h). Values keep the numbers of the 1999 board's
/// interface where the engine names them; the rest are this layer's own.
#include <cstdint>

namespace platform {

struct Surface;

/// The board's truth value: FXFALSE or FXTRUE.
using FxBool = int;
/// The values of FxBool.
///@{
constexpr FxBool FXFALSE = 0;
constexpr FxBool FXTRUE = 1;
///@}

/// @name Opening
/// Opening. The board has one texture unit.
///@{
constexpr int GR_TMU0 = 0;               ///< texture unit 0, the only one
constexpr int GR_REFRESH_60Hz = 0;       ///< the refresh rate to ask for; the display keeps its own pace
constexpr int GR_COLORFORMAT_ARGB = 0;  ///< colours are 0xAARRGGBB
constexpr int GR_ORIGIN_UPPER_LEFT = 0;  ///< y grows downward from the top row
///@}

/// Screen resolutions the board can open at, named by width x height.
///@{
constexpr int GR_RESOLUTION_320x200 = 0;
constexpr int GR_RESOLUTION_320x240 = 1;
constexpr int GR_RESOLUTION_512x384 = 3;
constexpr int GR_RESOLUTION_640x400 = 6;
constexpr int GR_RESOLUTION_640x480 = 7;
constexpr int GR_RESOLUTION_800x600 = 8;
constexpr int GR_RESOLUTION_960x720 = 9;
constexpr int GR_RESOLUTION_856x480 = 10;
constexpr int GR_RESOLUTION_512x256 = 11;
constexpr int GR_RESOLUTION_NONE = 0xFF;  ///< no resolution: a size the board lacks
///@}

/// What grSstQueryHardware finds.
struct BoardInfo {
    int boardCount = 0;                    ///< boards there: 1, or 0 when there is none
    std::uint32_t textureMemoryBytes = 0;  ///< of texture unit 0
};

/// @name Depth buffer
/// Depth buffer. In w mode a pixel's depth is w = 1 / oow, compared with the
/// stored one: nearer is less. Its 16-bit values (the clear value) are
/// floats of 4 exponent and 12 mantissa bits: 0 is w = 1, 0xFFFF the farthest.
///@{
constexpr int GR_DEPTHBUFFER_DISABLE = 0;  ///< no depth test
constexpr int GR_DEPTHBUFFER_WBUFFER = 2;  ///< w mode
constexpr std::uint16_t GR_WDEPTHVALUE_FARTHEST = 0xFFFF;  ///< the farthest depth, what a frame is cleared to
///@}
/// Depth comparisons (grDepthBufferFunction): a pixel is drawn when its w
/// compares so with the w kept.
///@{
constexpr int GR_CMP_NEVER = 0;
constexpr int GR_CMP_LESS = 1;
constexpr int GR_CMP_EQUAL = 2;
constexpr int GR_CMP_LEQUAL = 3;
constexpr int GR_CMP_GREATER = 4;
constexpr int GR_CMP_NOTEQUAL = 5;
constexpr int GR_CMP_GEQUAL = 6;
constexpr int GR_CMP_ALWAYS = 7;
///@}

/// @name Colour combine
/// Colour combine: the colour written is function(factor, local, other),
/// inverted on request. Local is the iterated or the constant colour, other
/// the iterated colour, the texel or the constant colour.
///@{
constexpr int GR_COMBINE_FUNCTION_ZERO = 0;         ///< black
constexpr int GR_COMBINE_FUNCTION_LOCAL = 1;        ///< local
constexpr int GR_COMBINE_FUNCTION_SCALE_OTHER = 3;  ///< factor x other
constexpr int GR_COMBINE_FACTOR_ZERO = 0;           ///< 0
constexpr int GR_COMBINE_FACTOR_LOCAL = 1;          ///< the local colour
constexpr int GR_COMBINE_FACTOR_ONE = 8;            ///< 1
constexpr int GR_COMBINE_LOCAL_ITERATED = 0;        ///< local: the vertices' colours, blended across the triangle
constexpr int GR_COMBINE_LOCAL_CONSTANT = 1;        ///< local: the constant colour
constexpr int GR_COMBINE_OTHER_ITERATED = 0;        ///< other: the vertices' colours, blended across the triangle
constexpr int GR_COMBINE_OTHER_TEXTURE = 1;         ///< other: the texel
constexpr int GR_COMBINE_OTHER_CONSTANT = 2;        ///< other: the constant colour
///@}
/// @name Named colour combines
/// The usual settings by one name each (guColorCombineFunction).
///@{
constexpr int GR_COLORCOMBINE_CCRGB = 1;          ///< the constant colour
constexpr int GR_COLORCOMBINE_ITRGB = 2;          ///< the iterated colours
constexpr int GR_COLORCOMBINE_DECAL_TEXTURE = 4;  ///< the texel
///@}
/// The texture unit hands on its texel as it is.
constexpr int GR_TEXTURECOMBINE_DECAL = 1;

/// @name Blend factors
/// Blending: source x factor + frame x factor, per colour and per alpha.
///@{
constexpr int GR_BLEND_ZERO = 0;  ///< 0
constexpr int GR_BLEND_ONE = 4;   ///< 1
///@}

/// @name Cull modes
/// Culling by the sign of a triangle's area, which is positive when its
/// corners go clockwise on the screen (y growing downward).
///@{
constexpr int GR_CULL_DISABLE = 0;   ///< every triangle is drawn
constexpr int GR_CULL_NEGATIVE = 1;  ///< triangles of negative area (counter-clockwise) are dropped
constexpr int GR_CULL_POSITIVE = 2;  ///< triangles of positive area (clockwise) are dropped
///@}

/// @name Chroma key
/// A texel of the key colour is not drawn.
///@{
constexpr int GR_CHROMAKEY_DISABLE = 0;  ///< every texel is drawn
constexpr int GR_CHROMAKEY_ENABLE = 1;   ///< texels of the key colour are left out
///@}

/// @name Texture unit settings
///@{
constexpr int GR_TEXTUREFILTER_POINT_SAMPLED = 0;  ///< the nearest texel
constexpr int GR_TEXTUREFILTER_BILINEAR = 1;       ///< the four nearest texels blended
constexpr int GR_TEXTURECLAMP_WRAP = 0;            ///< coordinates beyond the texture repeat it
constexpr int GR_TEXTURECLAMP_CLAMP = 1;           ///< coordinates beyond the texture take its edge
constexpr int GR_MIPMAP_DISABLE = 0;               ///< one level of detail drawn from
constexpr std::uint32_t GR_MIPMAPLEVELMASK_BOTH = 3;  ///< the even and the odd levels of detail
///@}

/// Levels of detail: the side of the larger dimension, 256 >> lod.
///@{
constexpr int GR_LOD_256 = 0;
constexpr int GR_LOD_2 = 7;
constexpr int GR_LOD_1 = 8;
///@}
/// @name Aspect ratios
/// Width to height; 1x1 is square. The aspects between are numbered between.
///@{
constexpr int GR_ASPECT_8x1 = 0;  ///< eight times as wide as high
constexpr int GR_ASPECT_1x1 = 3;  ///< square
constexpr int GR_ASPECT_1x8 = 6;  ///< eight times as high as wide
///@}
/// @name Texel formats
/// 16-bit texel layouts: 5:6:5, and 5:5:5 under a bit of alpha.
///@{
constexpr int GR_TEXFMT_RGB_565 = 0xA;    ///< 5:6:5
constexpr int GR_TEXFMT_ARGB_1555 = 0xB;  ///< 5:5:5 under a bit of alpha
///@}

/// A texture as the board reads it from memory: its levels of detail from
/// the largest to the smallest, one after the other, at `data` when it is
/// downloaded. Texture coordinates run from 0 to 256 across the larger side
/// at every level of detail, and wrap or clamp beyond.
struct GrTexInfo {
    int smallLod = GR_LOD_1;          ///< the smallest level held (GR_LOD_*)
    int largeLod = GR_LOD_1;          ///< the largest level held, the one drawn from
    int aspectRatio = GR_ASPECT_1x1;  ///< GR_ASPECT_*
    int format = GR_TEXFMT_RGB_565;   ///< GR_TEXFMT_*
    const void* data = nullptr;       ///< the levels' texels, for a download
    /// Equal when every field is, the data pointer included.
    bool operator==(const GrTexInfo&) const = default;
};

/// A corner's coordinates for the texture unit.
struct GrTmuVertex {
    /// The texture coordinates times the unit's own oow, and that oow.
    ///@{
    float sow = 0, tow = 0, oow = 0;
    ///@}
};
/// One corner of a point, line or triangle, as the board takes it.
/// x, y in pixels of the screen (pixel centres on whole
/// coordinates); oow the reciprocal of the camera depth, which depth in w
/// mode, and perspective, come from (0 or below counts as 1, the nearest);
/// ooz unused in w mode; r, g, b, a the iterated colour, 0 to 255; for the
/// texture unit, sow and tow the texture coordinates times its own oow.
struct GrVertex {
    /// Screen position, and the reciprocals of the depths, as above.
    ///@{
    float x = 0, y = 0, ooz = 0, oow = 0;
    ///@}
    /// The iterated colour, 0 to 255 a channel.
    ///@{
    float r = 0, g = 0, b = 0, a = 0;
    ///@}
    GrTmuVertex tmuvtx[1];  ///< the coordinates for texture unit 0
};

/// @name Linear frame buffer
/// Linear frame buffer: the frame as rows of 16-bit pixels to write into.
///@{
constexpr int GR_LFB_WRITE_ONLY = 1;     ///< a lock for writing only, the one kind given
constexpr int GR_BUFFER_BACKBUFFER = 1;  ///< the back buffer, the one buffer that can be locked
constexpr int GR_LFBWRITEMODE_565 = 0;   ///< pixels of 5:6:5
constexpr int GR_LFBWRITEMODE_555 = 1;   ///< pixels of 5:5:5, top bit unused
///@}
/// What grLfbLock hands out.
struct FrameLock {
    std::uint32_t size = sizeof(FrameLock);  ///< bytes of the record
    void* lfbPtr = nullptr;                  ///< the top row's first pixel
    std::uint32_t strideInBytes = 0;  ///< from one row's start to the next
    int writeMode = GR_LFBWRITEMODE_565;     ///< the pixels' layout (GR_LFBWRITEMODE_*)
    int origin = GR_ORIGIN_UPPER_LEFT;       ///< the first row is the top one
};

/// Every setting of the board, as grGlideGetState keeps it.
struct BoardState {
    int depthMode = GR_DEPTHBUFFER_DISABLE;          ///< grDepthBufferMode
    int depthFunction = GR_CMP_LESS;                 ///< grDepthBufferFunction
    FxBool depthMask = FXTRUE;                       ///< grDepthMask
    int combineFunction = GR_COMBINE_FUNCTION_LOCAL; ///< grColorCombine's function
    int combineFactor = GR_COMBINE_FACTOR_ZERO;      ///< grColorCombine's factor
    int combineLocal = GR_COMBINE_LOCAL_ITERATED;    ///< grColorCombine's local colour
    int combineOther = GR_COMBINE_OTHER_ITERATED;    ///< grColorCombine's other colour
    FxBool combineInvert = FXFALSE;                  ///< grColorCombine's inversion
    int textureCombine = GR_TEXTURECOMBINE_DECAL;    ///< guTexCombineFunction
    std::uint32_t constantColour = 0;                ///< grConstantColorValue, 0xAARRGGBB
    /// grAlphaBlendFunction's factors of the colour.
    ///@{
    int rgbSourceBlend = GR_BLEND_ONE, rgbDestBlend = GR_BLEND_ZERO;
    ///@}
    /// grAlphaBlendFunction's factors of alpha.
    ///@{
    int alphaSourceBlend = GR_BLEND_ONE, alphaDestBlend = GR_BLEND_ZERO;
    ///@}
    int cullMode = GR_CULL_DISABLE;                  ///< grCullMode
    int chromakeyMode = GR_CHROMAKEY_DISABLE;        ///< grChromakeyMode
    std::uint32_t chromakeyValue = 0;                ///< grChromakeyValue, 0xRRGGBB
    /// grTexFilterMode's filters.
    ///@{
    int minFilter = GR_TEXTUREFILTER_POINT_SAMPLED, magFilter = GR_TEXTUREFILTER_POINT_SAMPLED;
    ///@}
    /// grTexClampMode's modes of s and t.
    ///@{
    int sClamp = GR_TEXTURECLAMP_WRAP, tClamp = GR_TEXTURECLAMP_WRAP;
    ///@}
    int mipmapMode = GR_MIPMAP_DISABLE;              ///< grTexMipMapMode's mode
    FxBool lodBlend = FXFALSE;                       ///< grTexMipMapMode's blending of levels
    bool textureSourceSet = false;                   ///< grTexSource has been called: texels are no longer white
    std::uint32_t textureStart = 0;                  ///< the source's address in texture memory
    GrTexInfo textureInfo;                           ///< how the source is read (its data pointer null)
    /// The clip window (grClipWindow), in pixels, both corners inside it.
    ///@{
    int clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;
    ///@}
    /// Equal when every setting is.
    bool operator==(const BoardState&) const = default;
};

}  // namespace platform
