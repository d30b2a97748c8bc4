#pragma once
// The records, flags and values that pass through the 3-D device's calls
// (platform/device3d/Device3D.h). No GL type crosses this header.
#include <cstdint>

#include "platform/display/SurfaceTypes.h"

namespace platform {

// 16 bytes naming a device kind.
struct DeviceId {
    unsigned char bytes[16];
    bool operator==(const DeviceId&) const = default;
};
// The device that draws on the graphics hardware.
extern const DeviceId HARDWARE_DEVICE;
// The device that stands in when no hardware device fits the search.
extern const DeviceId RGB_DEVICE;

// Device search: what is asked for.
constexpr std::uint32_t FIND_HARDWARE = 0x1;
constexpr std::uint32_t FIND_MISC_CAPS = 0x2;
constexpr std::uint32_t FIND_RASTER_CAPS = 0x4;
constexpr std::uint32_t FIND_ZCOMPARE_CAPS = 0x8;
constexpr std::uint32_t FIND_SHADE_CAPS = 0x10;
constexpr std::uint32_t FIND_TEXTURE_CAPS = 0x20;
constexpr std::uint32_t FIND_TEXTURE_FILTER_CAPS = 0x40;

constexpr std::uint32_t CULLCAP_NONE = 0x1;
constexpr std::uint32_t CULLCAP_CW = 0x2;
constexpr std::uint32_t CULLCAP_CCW = 0x4;
constexpr std::uint32_t RASTERCAP_ZTEST = 0x1;
constexpr std::uint32_t RASTERCAP_WBUFFER = 0x2;
constexpr std::uint32_t ZCMPCAP_LESS = 0x2;
constexpr std::uint32_t ZCMPCAP_GREATER = 0x10;
constexpr std::uint32_t SHADECAP_GOURAUD_RGB = 0x1;
constexpr std::uint32_t TEXCAP_PERSPECTIVE = 0x1;
constexpr std::uint32_t FILTERCAP_NEAREST = 0x1;
constexpr std::uint32_t FILTERCAP_LINEAR = 0x2;

struct DeviceSearch {
    std::uint32_t size = sizeof(DeviceSearch);
    std::uint32_t flags = 0;  // FIND_*
    std::uint32_t hardware = 0;
    std::uint32_t cullCaps = 0;
    std::uint32_t rasterCaps = 0;
    std::uint32_t zCompareCaps = 0;
    std::uint32_t shadeCaps = 0;
    std::uint32_t textureCaps = 0;
    std::uint32_t textureFilterCaps = 0;
};

struct DeviceFound {
    std::uint32_t size = sizeof(DeviceFound);
    DeviceId id{};
    char description[256] = {};
};

// Depth formats: a PixelFormat with PIXEL_ZBUFFER, bitCount the depth bits,
// redMask the depth mask; PIXEL_STENCILBUFFER when it carries a stencil too.
constexpr std::uint32_t PIXEL_STENCILBUFFER = 0x4000;
// Return false to stop the enumeration.
using DepthFormatCallback = bool (*)(const PixelFormat* format, void* context);

// Viewport: the part of the target that drawing and clearing may touch.
struct ViewportDesc {
    std::uint32_t size = sizeof(ViewportDesc);
    int x = 0, y = 0, width = 0, height = 0;
    float clipX = 0, clipY = 0, clipWidth = 0, clipHeight = 0;
    float minZ = 0, maxZ = 1;
};
static_assert(sizeof(ViewportDesc) == 44);

// Rectangle of a clear: x1, y1 inclusive, x2, y2 exclusive.
struct Rect3D {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
constexpr std::uint32_t CLEAR_TARGET = 0x1;
constexpr std::uint32_t CLEAR_ZBUFFER = 0x2;

struct ColourValue {
    float r = 0, g = 0, b = 0, a = 0;
};
struct MaterialDesc {
    std::uint32_t size = sizeof(MaterialDesc);
    ColourValue diffuse, ambient, specular, emissive;
    float power = 0;
    std::uint32_t textureHandle = 0;
    std::uint32_t rampSize = 0;
};
static_assert(sizeof(MaterialDesc) == 80);

constexpr std::uint32_t LIGHTSTATE_MATERIAL = 1;

// Render states and their values.
enum class RenderState : std::uint32_t {
    TexturePerspective = 4,
    ZEnable = 7,
    ZWriteEnable = 14,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    SpecularEnable = 29,
    ColorKeyEnable = 41,
};
constexpr std::uint32_t CULL_NONE = 1;
constexpr std::uint32_t CULL_CW = 2;   // triangles clockwise on the screen (y down) are dropped
constexpr std::uint32_t CULL_CCW = 3;
constexpr std::uint32_t CMP_NEVER = 1;
constexpr std::uint32_t CMP_LESS = 2;
constexpr std::uint32_t CMP_EQUAL = 3;
constexpr std::uint32_t CMP_LESSEQUAL = 4;
constexpr std::uint32_t CMP_GREATER = 5;
constexpr std::uint32_t CMP_NOTEQUAL = 6;
constexpr std::uint32_t CMP_GREATEREQUAL = 7;
constexpr std::uint32_t CMP_ALWAYS = 8;
constexpr std::uint32_t BLEND_ZERO = 1;
constexpr std::uint32_t BLEND_ONE = 2;
constexpr std::uint32_t BLEND_SRCCOLOR = 3;
constexpr std::uint32_t BLEND_INVSRCCOLOR = 4;
constexpr std::uint32_t BLEND_SRCALPHA = 5;
constexpr std::uint32_t BLEND_INVSRCALPHA = 6;
constexpr std::uint32_t BLEND_DESTCOLOR = 9;
constexpr std::uint32_t BLEND_INVDESTCOLOR = 10;

// Texture stage states; stage 0 multiplies the texture by the diffuse colour.
enum class TextureStageState : std::uint32_t {
    MinFilter = 17,
    MagFilter = 16,
};
constexpr std::uint32_t FILTER_POINT = 1;
constexpr std::uint32_t FILTER_LINEAR = 2;

enum class PrimitiveType : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
};

// The one vertex format: screen position, depth 0..1 (nearer is smaller),
// reciprocal of the camera depth (drives perspective-correct interpolation;
// 0 or below counts as 1), colours 0x00RRGGBB, texture coordinates.
constexpr std::uint32_t FVF_XYZRHW = 0x4;
constexpr std::uint32_t FVF_DIFFUSE = 0x40;
constexpr std::uint32_t FVF_SPECULAR = 0x80;
constexpr std::uint32_t FVF_TEX1 = 0x100;
constexpr std::uint32_t FVF_TLVERTEX = FVF_XYZRHW | FVF_DIFFUSE | FVF_SPECULAR | FVF_TEX1;
struct TLVertex {
    float sx, sy, sz, rhw;
    std::uint32_t diffuse, specular;
    float tu, tv;
};
static_assert(sizeof(TLVertex) == 32);

// A texture made from a texture surface; it shows the surface's pixels.
struct Texture3D {
    Surface* surface = nullptr;
};

}  // namespace platform
