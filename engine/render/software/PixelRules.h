#pragma once
// What each of the eight triangle fills writes at a pixel that passed its
// depth test. Colours stay packed: channels are cut out with the masks of the
// working colour format and added in place, never unpacked into bytes.
#include <cstdint>

namespace software {

// The masks and shifts of the 16-bit display format (blue is never shifted).
struct ChannelMasks {
    int red, green, blue;
    int redShift, greenShift;
};

// The two display layouts as constants, for which the fills are built once
// more with masks and shifts the compiler can fold in: 5:5:5, the display's
// own, and 5:6:5, the other kind of board's.
template <int Red, int Green, int RedShift, int GreenShift>
struct ConstantMasks {
    static constexpr int red = Red, green = Green, blue = 0x001F;
    static constexpr int redShift = RedShift, greenShift = GreenShift;

    static bool Match(const ChannelMasks& m)
    {
        return m.red == red && m.green == green && m.blue == blue && m.redShift == redShift &&
               m.greenShift == greenShift;
    }
};

using Rgb565Masks = ConstantMasks<0xF800, 0x07E0, 11, 5>;
using Rgb555Masks = ConstantMasks<0x7C00, 0x03E0, 10, 5>;

// Which masks a fill is built for.
enum class MaskKind { Rgb555, Rgb565, Reported };

inline MaskKind KindOf(const ChannelMasks& m)
{
    if (Rgb555Masks::Match(m))
        return MaskKind::Rgb555;
    if (Rgb565Masks::Match(m))
        return MaskKind::Rgb565;
    return MaskKind::Reported;
}

// A channel sum compared with its mask as a plain integer.
inline int Limit(int sum, int mask) { return sum > mask ? mask : sum; }

// Per channel (a AND mask) + (b AND mask), each limited to its mask.
template <class Masks>
inline int SaturatingAdd(const Masks& m, int a, int b)
{
    return Limit((a & m.red) + (b & m.red), m.red) + Limit((a & m.green) + (b & m.green), m.green) +
           Limit((a & m.blue) + (b & m.blue), m.blue);
}

// The attribute layout: value[0] depth, then colour (r, g, b) and/or texture
// coordinates (u, v), all 16.16.
// Coordinates are clamped to the picture: 1.0 reads the last texel, not the
// first one again.
template <class Layout>
struct BasicTexture {
    const std::uint16_t* texels;
    Layout layout;

    // OnPicture: the caller knows both coordinates lie on the picture.
    template <bool OnPicture>
    int Fetch(int u, int v) const
    {
        int tu = u >> 16;
        int tv = v >> 16;
        if constexpr (!OnPicture) {
            tu = tu < 0 ? 0 : (tu > layout.maskU ? layout.maskU : tu);
            tv = tv < 0 ? 0 : (tv > layout.maskV ? layout.maskV : tv);
        }
        return texels[tu + (tv << layout.shift)];
    }

    // True when u and v, stepped `steps` times from (u, v), stay on the
    // picture all the way: they move in a straight line, so both ends tell.
    bool Holds(int u, int v, int uStep, int vStep, int steps) const
    {
        auto inside = [steps](int first, int step, int mask) {
            const std::int64_t last = first + std::int64_t(step) * steps;
            const std::int64_t end = (std::int64_t(mask) + 1) << 16;
            return first >= 0 && first < end && last >= 0 && last < end;
        };
        return inside(u, uStep, layout.maskU) && inside(v, vStep, layout.maskV);
    }
};

// The picture size as the renderer reports it.
struct TextureLayout {
    int maskU, maskV, shift;
};

// The renderer's own 128 x 128 pictures as constants, which leaves the
// registers of the pixel loops to the walked values.
struct Texture128Layout {
    static constexpr int maskU = 127, maskV = 127, shift = 7;
};

inline bool IsTexture128(const TextureLayout& l)
{
    return l.maskU == Texture128Layout::maskU && l.maskV == Texture128Layout::maskV &&
           l.shift == Texture128Layout::shift;
}

using Texture = BasicTexture<TextureLayout>;
using Texture128 = BasicTexture<Texture128Layout>;

// ((component + texel component) >> 1) moved back into its channel.
inline int BlendChannel(int component, int texel, int mask, int shift)
{
    return ((component + ((texel & mask) >> shift)) >> 1) << shift;
}

struct FlatRule {
    static constexpr int N = 1;
    static constexpr bool Additive = false;
    static constexpr bool Textured = false;
    std::uint16_t colour;
    template <bool OnPicture = false>
    std::uint16_t Colour(const int*, std::uint16_t) const { return colour; }
};

template <class Masks>
struct GouraudRule {
    static constexpr int N = 4;
    static constexpr bool Additive = false;
    static constexpr bool Textured = false;
    Masks m;
    template <bool OnPicture = false>
    std::uint16_t Colour(const int* v, std::uint16_t) const
    {
        return static_cast<std::uint16_t>(((v[1] >> 16) << m.redShift) + ((v[2] >> 16) << m.greenShift) +
                                          (v[3] >> 16));
    }
};

template <class Masks, class Tex>
struct TexturedRule {
    static constexpr int N = 3;
    static constexpr bool Additive = false;
    static constexpr bool Textured = true;
    Masks m;
    Tex texture;
    int colour;
    template <bool OnPicture = false>
    std::uint16_t Colour(const int* v, std::uint16_t) const
    {
        return static_cast<std::uint16_t>(SaturatingAdd(m, colour, texture.template Fetch<OnPicture>(v[1], v[2])));
    }
};

template <class Masks, class Tex>
struct TexturedGouraudRule {
    static constexpr int N = 6;
    static constexpr bool Additive = false;
    static constexpr bool Textured = true;
    Masks m;
    Tex texture;
    template <bool OnPicture = false>
    std::uint16_t Colour(const int* v, std::uint16_t) const
    {
        const int texel = texture.template Fetch<OnPicture>(v[1], v[2]);
        const int r = BlendChannel(v[3] >> 16, texel, m.red, m.redShift);
        const int g = BlendChannel(v[4] >> 16, texel, m.green, m.greenShift);
        const int b = BlendChannel(v[5] >> 16, texel, m.blue, 0);
        return static_cast<std::uint16_t>(Limit(r, m.red) + Limit(g, m.green) + Limit(b, m.blue));
    }
};

template <class Masks>
struct AddFlatRule {
    static constexpr int N = 1;
    static constexpr bool Additive = true;
    static constexpr bool Textured = false;
    Masks m;
    int colour;
    template <bool OnPicture = false>
    std::uint16_t Colour(const int*, std::uint16_t pixel) const
    {
        return static_cast<std::uint16_t>(SaturatingAdd(m, colour, pixel));
    }
};

template <class Masks>
struct AddGouraudRule {
    static constexpr int N = 4;
    static constexpr bool Additive = true;
    static constexpr bool Textured = false;
    Masks m;
    template <bool OnPicture = false>
    std::uint16_t Colour(const int* v, std::uint16_t pixel) const
    {
        return static_cast<std::uint16_t>(Limit(((v[1] >> 16) << m.redShift) + (pixel & m.red), m.red) +
                                          Limit(((v[2] >> 16) << m.greenShift) + (pixel & m.green), m.green) +
                                          Limit((v[3] >> 16) + (pixel & m.blue), m.blue));
    }
};

template <class Masks, class Tex>
struct AddTexturedRule {
    static constexpr int N = 3;
    static constexpr bool Additive = true;
    static constexpr bool Textured = true;
    Masks m;
    Tex texture;
    int colour;
    template <bool OnPicture = false>
    std::uint16_t Colour(const int* v, std::uint16_t pixel) const
    {
        const int texel = texture.template Fetch<OnPicture>(v[1], v[2]);
        return static_cast<std::uint16_t>(
            Limit((colour & m.red) + (texel & m.red) + (pixel & m.red), m.red) +
            Limit((colour & m.green) + (texel & m.green) + (pixel & m.green), m.green) +
            Limit((colour & m.blue) + (texel & m.blue) + (pixel & m.blue), m.blue));
    }
};

template <class Masks, class Tex>
struct AddTexturedGouraudRule {
    static constexpr int N = 6;
    static constexpr bool Additive = true;
    static constexpr bool Textured = true;
    Masks m;
    Tex texture;
    template <bool OnPicture = false>
    std::uint16_t Colour(const int* v, std::uint16_t pixel) const
    {
        const int texel = texture.template Fetch<OnPicture>(v[1], v[2]);
        return static_cast<std::uint16_t>(
            Limit(BlendChannel(v[3] >> 16, texel, m.red, m.redShift) + (pixel & m.red), m.red) +
            Limit(BlendChannel(v[4] >> 16, texel, m.green, m.greenShift) + (pixel & m.green), m.green) +
            Limit(BlendChannel(v[5] >> 16, texel, m.blue, 0) + (pixel & m.blue), m.blue));
    }
};

}  // namespace software
