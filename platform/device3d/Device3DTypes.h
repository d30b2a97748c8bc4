#pragma once
/// @file
/// The records, flags and values that pass through the 3-D device's calls
/// (platform/device3d/Device3D.h). No GL type crosses this header.
#include <cstdint>

#include "platform/display/SurfaceTypes.h"

namespace platform {

/// 16 bytes naming a device kind.
struct DeviceId {
    unsigned char bytes[16];  ///< compared whole
    /// Equal when every byte is.
    bool operator==(const DeviceId&) const = default;
};
/// The device that draws on the graphics hardware.
extern const DeviceId HARDWARE_DEVICE;
/// The device that stands in when no hardware device fits the search.
extern const DeviceId RGB_DEVICE;

/// @name Device search flags
/// Device search: what is asked for (DeviceSearch::flags); each flag makes
/// one field of the search count.
///@{
constexpr std::uint32_t FIND_HARDWARE = 0x1;             ///< `hardware`
constexpr std::uint32_t FIND_MISC_CAPS = 0x2;            ///< `cullCaps`
constexpr std::uint32_t FIND_RASTER_CAPS = 0x4;          ///< `rasterCaps`
constexpr std::uint32_t FIND_ZCOMPARE_CAPS = 0x8;        ///< `zCompareCaps`
constexpr std::uint32_t FIND_SHADE_CAPS = 0x10;          ///< `shadeCaps`
constexpr std::uint32_t FIND_TEXTURE_CAPS = 0x20;        ///< `textureCaps`
constexpr std::uint32_t FIND_TEXTURE_FILTER_CAPS = 0x40; ///< `textureFilterCaps`
///@}

/// @name Device capabilities
/// What a search may ask a device for; a device that lacks one asked for is
/// not found.
///@{
constexpr std::uint32_t CULLCAP_NONE = 0x1;          ///< draws every triangle
constexpr std::uint32_t CULLCAP_CW = 0x2;            ///< drops clockwise triangles
constexpr std::uint32_t CULLCAP_CCW = 0x4;           ///< drops counter-clockwise triangles
constexpr std::uint32_t RASTERCAP_ZTEST = 0x1;       ///< tests depth
constexpr std::uint32_t RASTERCAP_WBUFFER = 0x2;     ///< keeps depth as w, the camera depth
constexpr std::uint32_t ZCMPCAP_LESS = 0x2;          ///< the depth test CMP_LESS
constexpr std::uint32_t ZCMPCAP_GREATER = 0x10;      ///< the depth test CMP_GREATER
constexpr std::uint32_t SHADECAP_GOURAUD_RGB = 0x1;  ///< colours blend across a triangle
constexpr std::uint32_t TEXCAP_PERSPECTIVE = 0x1;    ///< perspective-correct textures
constexpr std::uint32_t FILTERCAP_NEAREST = 0x1;     ///< the nearest texel
constexpr std::uint32_t FILTERCAP_LINEAR = 0x2;      ///< texels filtered bilinearly
///@}

/// What Direct3D::FindDevice is to find: the flags say which of the fields count.
struct DeviceSearch {
    std::uint32_t size = sizeof(DeviceSearch);  ///< bytes of the record
    std::uint32_t flags = 0;  ///< FIND_*
    std::uint32_t hardware = 0;           ///< non-zero: only a device on the graphics hardware
    std::uint32_t cullCaps = 0;           ///< CULLCAP_* wanted
    std::uint32_t rasterCaps = 0;         ///< RASTERCAP_* wanted
    std::uint32_t zCompareCaps = 0;       ///< ZCMPCAP_* wanted
    std::uint32_t shadeCaps = 0;          ///< SHADECAP_* wanted
    std::uint32_t textureCaps = 0;        ///< TEXCAP_* wanted
    std::uint32_t textureFilterCaps = 0;  ///< FILTERCAP_* wanted
};

/// The device Direct3D::FindDevice found.
struct DeviceFound {
    std::uint32_t size = sizeof(DeviceFound);  ///< bytes of the record
    DeviceId id{};                             ///< HARDWARE_DEVICE or RGB_DEVICE
    char description[256] = {};                ///< its name (the OpenGL renderer's), null-terminated
};

/// Pixel format flag of a depth format that carries a stencil too, greenMask
/// its stencil mask. Depth formats: a PixelFormat with PIXEL_ZBUFFER, bitCount
/// the depth bits, redMask the depth mask; PIXEL_STENCILBUFFER when it carries
/// a stencil too.
constexpr std::uint32_t PIXEL_STENCILBUFFER = 0x4000;
/// Return false to stop the enumeration.
using DepthFormatCallback = bool (*)(const PixelFormat* format, void* context);

/// Viewport: the part of the target that drawing and clearing may touch.
struct ViewportDesc {
    std::uint32_t size = sizeof(ViewportDesc);  ///< bytes of the record
    /// The rectangle on the target, in pixels from its top left corner.
    ///@{
    int x = 0, y = 0, width = 0, height = 0;
    ///@}
    /// The clip volume's face in x and y; kept only, since vertices come
    /// transformed to the screen.
    ///@{
    float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    ///@}
    /// The range of depth; kept only, since vertices come with their depth.
    ///@{
    float minZ = 0, maxZ = 1;
    ///@}
};
static_assert(sizeof(ViewportDesc) == 44);

/// Rectangle of a clear: x1, y1 inclusive, x2, y2 exclusive.
struct Rect3D {
    /// Corners in pixels of the target.
    ///@{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ///@}
};
/// @name Clear flags
/// What Viewport3D::Clear2 clears.
///@{
constexpr std::uint32_t CLEAR_TARGET = 0x1;   ///< the colour target
constexpr std::uint32_t CLEAR_ZBUFFER = 0x2;  ///< the depth
///@}

/// A colour of a material.
struct ColourValue {
    /// Red, green, blue and alpha, 0 to 1.
    ///@{
    float r = 0, g = 0, b = 0, a = 0;
    ///@}
};
/// The colours of a material (Material3D).
struct MaterialDesc {
    std::uint32_t size = sizeof(MaterialDesc);  ///< bytes of the record
    /// The colours it reflects and gives off: diffuse, ambient, specular, emissive.
    ///@{
    ColourValue diffuse, ambient, specular, emissive;
    ///@}
    float power = 0;                   ///< sharpness of the specular highlight
    std::uint32_t textureHandle = 0;   ///< a texture to light with; kept only
    std::uint32_t rampSize = 0;        ///< shades of a colour ramp, for ramp devices; kept only
};
static_assert(sizeof(MaterialDesc) == 80);

/// SetLightState's state naming the material to light with, by its handle.
constexpr std::uint32_t LIGHTSTATE_MATERIAL = 1;

/// Render states and their values.
enum class RenderState : std::uint32_t {
    TexturePerspective = 4,  ///< non-zero: textures perspective-correct, else affine (the default)
    ZEnable = 7,             ///< non-zero: depth test; on from the start when a depth surface is attached
    ZWriteEnable = 14,       ///< non-zero: drawing writes depth (the default)
    SrcBlend = 19,           ///< BLEND_* factor of the colour drawn (BLEND_ONE at first)
    DestBlend = 20,          ///< BLEND_* factor of the colour in the target (BLEND_ZERO at first)
    CullMode = 22,           ///< CULL_* (CULL_CCW at first)
    ZFunc = 23,              ///< CMP_* of the depth test (CMP_LESSEQUAL at first)
    DitherEnable = 26,       ///< non-zero: colours dithered (the default)
    AlphaBlendEnable = 27,   ///< non-zero: blending by SrcBlend and DestBlend; off at first
    SpecularEnable = 29,     ///< non-zero: the specular colour added; off at first
    ColorKeyEnable = 41,     ///< accepted and ignored: no texture carries a key
};
/// @name Cull modes
/// The values of RenderState::CullMode.
///@{
constexpr std::uint32_t CULL_NONE = 1;  ///< no triangle is dropped
constexpr std::uint32_t CULL_CW = 2;   ///< triangles clockwise on the screen (y down) are dropped
constexpr std::uint32_t CULL_CCW = 3;  ///< triangles counter-clockwise on the screen (y down) are dropped
///@}
/// Depth comparisons (RenderState::ZFunc): a pixel is drawn when its depth
/// compares so with the depth kept.
///@{
constexpr std::uint32_t CMP_NEVER = 1;
constexpr std::uint32_t CMP_LESS = 2;
constexpr std::uint32_t CMP_EQUAL = 3;
constexpr std::uint32_t CMP_LESSEQUAL = 4;
constexpr std::uint32_t CMP_GREATER = 5;
constexpr std::uint32_t CMP_NOTEQUAL = 6;
constexpr std::uint32_t CMP_GREATEREQUAL = 7;
constexpr std::uint32_t CMP_ALWAYS = 8;
///@}
/// Blend factors (RenderState::SrcBlend and DestBlend): what the colour drawn
/// and the colour in the target are each multiplied by before they are added.
///@{
constexpr std::uint32_t BLEND_ZERO = 1;
constexpr std::uint32_t BLEND_ONE = 2;
constexpr std::uint32_t BLEND_SRCCOLOR = 3;
constexpr std::uint32_t BLEND_INVSRCCOLOR = 4;
constexpr std::uint32_t BLEND_SRCALPHA = 5;
constexpr std::uint32_t BLEND_INVSRCALPHA = 6;
constexpr std::uint32_t BLEND_DESTCOLOR = 9;
constexpr std::uint32_t BLEND_INVDESTCOLOR = 10;
///@}

/// Texture stage states; stage 0 multiplies the texture by the diffuse colour.
enum class TextureStageState : std::uint32_t {
    MinFilter = 17,  ///< FILTER_* where a texel is smaller than a pixel
    MagFilter = 16,  ///< FILTER_* where a texel is larger than a pixel
};
/// @name Texture filters
/// The values of TextureStageState::MinFilter and MagFilter.
///@{
constexpr std::uint32_t FILTER_POINT = 1;   ///< the nearest texel (the default)
constexpr std::uint32_t FILTER_LINEAR = 2;  ///< the four nearest texels blended
///@}

/// What DrawPrimitive makes of its vertices.
enum class PrimitiveType : std::uint32_t {
    PointList = 1,     ///< a point per vertex
    LineList = 2,      ///< a line per two vertices
    LineStrip = 3,     ///< a line from each vertex to the next
    TriangleList = 4,  ///< a triangle per three vertices
};

/// @name Vertex format
/// The one vertex format: screen position, depth 0..1 (nearer is smaller),
/// reciprocal of the camera depth (drives perspective-correct interpolation;
/// 0 or below counts as 1), colours 0x00RRGGBB, texture coordinates.
///@{
constexpr std::uint32_t FVF_XYZRHW = 0x4;     ///< sx, sy, sz and rhw
constexpr std::uint32_t FVF_DIFFUSE = 0x40;   ///< the diffuse colour
constexpr std::uint32_t FVF_SPECULAR = 0x80;  ///< the specular colour
constexpr std::uint32_t FVF_TEX1 = 0x100;     ///< one pair of texture coordinates
/// All four: the layout of TLVertex, the only one DrawPrimitive takes.
constexpr std::uint32_t FVF_TLVERTEX = FVF_XYZRHW | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEX1;
///@}
/// A vertex of FVF_TLVERTEX: transformed to the screen and lit.
struct TLVertex {
    /// Screen position in pixels, depth 0 (near) to 1, and the reciprocal of
    /// the camera depth.
    ///@{
    float sx, sy, sz, rhw;
    ///@}
    /// Colours: diffuse 0xAARRGGBB (its alpha for the alpha blend factors),
    /// specular 0x00RRGGBB, added when RenderState::SpecularEnable is on.
    ///@{
    std::uint32_t diffuse, specular;
    ///@}
    /// Texture coordinates, 0 to 1 across the texture.
    ///@{
    float tu, tv;
    ///@}
};
static_assert(sizeof(TLVertex) == 32);

/// A texture made from a texture surface; it shows the surface's pixels.
struct Texture3D {
    Surface* surface = nullptr;  ///< the texture surface it shows
};

}  // namespace platform
