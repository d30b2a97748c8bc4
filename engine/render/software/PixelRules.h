#pragma once
/// @file
/// What each of the eight triangle fills writes at a pixel that passed its
/// depth test. Colours stay packed: channels are cut out with the masks of the
/// working colour format and added in place, never unpacked into bytes.
///
/// A rule's Colour reads the walked values at the pixel: value[0] the depth,
/// then the texture coordinates (u, v) of a textured rule, then the colour
/// (r, g, b) of a Gouraud one, all 16.16.
#include <cstdint>

namespace software {

/// The masks and shifts of the 16-bit display format (blue is never shifted).
struct ChannelMasks {
    /// @var red
    /// The red channel's bits in a packed pixel.
    /// @var green
    /// The green channel's bits in a packed pixel.
    /// @var blue
    /// The blue channel's bits in a packed pixel: the lowest ones.
    int red, green, blue;
    /// @var redShift
    /// The position of red's lowest bit.
    /// @var greenShift
    /// The position of green's lowest bit.
    int redShift, greenShift;
};

/// The two display layouts as constants, for which the fills are built once
/// more with masks and shifts the compiler can fold in.
///
/// They are 5:5:5, the display's own, and 5:6:5, the other kind of board's.
template <int Red, int Green, int RedShift, int GreenShift>
struct ConstantMasks {
    /// @var red
    /// The red channel's bits.
    /// @var green
    /// The green channel's bits.
    /// @var blue
    /// The blue channel's bits: the lowest five.
    static constexpr int red = Red, green = Green, blue = 0x001F;
    /// @var redShift
    /// The position of red's lowest bit.
    /// @var greenShift
    /// The position of green's lowest bit.
    static constexpr int redShift = RedShift, greenShift = GreenShift;

    /// Whether the reported masks `m` are these.
    static bool Match(const ChannelMasks& m)
    {
        return m.red == red && m.green == green && m.blue == blue && m.redShift == redShift &&
               m.greenShift == greenShift;
    }
};

/// The 5:6:5 layout as constants.
using Rgb565Masks = ConstantMasks<0xF800, 0x07E0, 11, 5>;
/// The 5:5:5 layout as constants.
using Rgb555Masks = ConstantMasks<0x7C00, 0x03E0, 10, 5>;

/// Which masks a fill is built for.
enum class MaskKind {
    Rgb555,   ///< Rgb555Masks
    Rgb565,   ///< Rgb565Masks
    Reported  ///< the ChannelMasks the display reports, read at every pixel
};

/// The constant layout the reported masks `m` match, or Reported for neither.
inline MaskKind KindOf(const ChannelMasks& m)
{
    if (Rgb555Masks::Match(m))
        return MaskKind::Rgb555;
    if (Rgb565Masks::Match(m))
        return MaskKind::Rgb565;
    return MaskKind::Reported;
}

/// A channel sum held to the channel's maximum, `mask`: sum and mask are
/// compared as plain integers, the channel's bits in place.
inline int Limit(int sum, int mask) { return sum > mask ? mask : sum; }

/// Per channel (a AND mask) + (b AND mask), each limited to its mask.
template <class Masks>
inline int SaturatingAdd(const Masks& m, int a, int b)
{
    return Limit((a & m.red) + (b & m.red), m.red) + Limit((a & m.green) + (b & m.green), m.green) +
           Limit((a & m.blue) + (b & m.blue), m.blue);
}

/// A picture read at 16.16 texel coordinates (u, v). Coordinates are clamped to
/// the picture: 1.0 reads the last texel, not the first one again.
template <class Layout>
struct BasicTexture {
    const std::uint16_t* texels;  ///< the texels, in the working colour format
    Layout layout;                ///< the picture's size and row length

    /// The texel at (u, v), limited to the picture unless OnPicture: the caller
    /// knows both coordinates lie on the picture.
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

    /// True when u and v, stepped `steps` times from (u, v), stay on the
    /// picture all the way: they move in a straight line, so both ends tell.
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

/// The picture size as the renderer reports it.
struct TextureLayout {
    /// @var maskU
    /// The last texel column: the width less one.
    /// @var maskV
    /// The last texel row: the height less one.
    /// @var shift
    /// Texel (u, v) lies at u + (v << shift).
    int maskU, maskV, shift;
};

/// The renderer's own 128 x 128 pictures as constants, which leaves the
/// registers of the pixel loops to the walked values.
struct Texture128Layout {
    /// @var maskU
    /// The last texel column.
    /// @var maskV
    /// The last texel row.
    /// @var shift
    /// Texel (u, v) lies at u + (v << shift).
    static constexpr int maskU = 127, maskV = 127, shift = 7;
};

/// Whether the reported layout `l` is the constant 128 x 128 one.
inline bool IsTexture128(const TextureLayout& l)
{
    return l.maskU == Texture128Layout::maskU && l.maskV == Texture128Layout::maskV &&
           l.shift == Texture128Layout::shift;
}

/// A picture of the size the renderer reports.
using Texture = BasicTexture<TextureLayout>;
/// A picture of the renderer's own constant 128 x 128 size.
using Texture128 = BasicTexture<Texture128Layout>;

/// ((component + texel component) >> 1) moved back into its channel: the
/// average of a walked colour `component` (unshifted) and the texel's channel.
inline int BlendChannel(int component, int texel, int mask, int shift)
{
    return ((component + ((texel & mask) >> shift)) >> 1) << shift;
}

/// FillFlat's rule: one colour over the whole face.
struct FlatRule {
    static constexpr int N = 1;              ///< depth alone
    static constexpr bool Additive = false;  ///< covers the frame, writing depth
    static constexpr bool Textured = false;  ///< no picture
    std::uint16_t colour;                    ///< the face's packed colour
    /// The face's colour, whatever the values and the pixel there.
    template <bool OnPicture = false>
    std::uint16_t Colour(const int*, std::uint16_t) const { return colour; }
};

/// FillGouraud's rule: the walked colour at each pixel.
template <class Masks>
struct GouraudRule {
    static constexpr int N = 4;              ///< depth, r, g, b
    static constexpr bool Additive = false;  ///< covers the frame, writing depth
    static constexpr bool Textured = false;  ///< no picture
    Masks m;                                 ///< the colour format's masks and shifts
    /// The walked r, g, b packed.
    template <bool OnPicture = false>
    std::uint16_t Colour(const int* v, std::uint16_t) const
    {
        return static_cast<std::uint16_t>(((v[1] >> 16) << m.redShift) + ((v[2] >> 16) << m.greenShift) +
                                          (v[3] >> 16));
    }
};

/// FillTextured's rule: the texel plus the face's colour.
template <class Masks, class Tex>
struct TexturedRule {
    static constexpr int N = 3;              ///< depth, u, v
    static constexpr bool Additive = false;  ///< covers the frame, writing depth
    static constexpr bool Textured = true;   ///< u and v are coordinates on `texture`
    Masks m;                                 ///< the colour format's masks and shifts
    Tex texture;                             ///< the face's picture
    int colour;                              ///< the face's packed colour, added to every texel
    /// The texel at (u, v) plus `colour`, saturating per channel.
    template <bool OnPicture = false>
    std::uint16_t Colour(const int* v, std::uint16_t) const
    {
        return static_cast<std::uint16_t>(SaturatingAdd(m, colour, texture.template Fetch<OnPicture>(v[1], v[2])));
    }
};

/// FillTexturedGouraud's rule: the texel averaged with the walked colour.
template <class Masks, class Tex>
struct TexturedGouraudRule {
    static constexpr int N = 6;              ///< depth, u, v, r, g, b
    static constexpr bool Additive = false;  ///< covers the frame, writing depth
    static constexpr bool Textured = true;   ///< u and v are coordinates on `texture`
    Masks m;                                 ///< the colour format's masks and shifts
    Tex texture;                             ///< the face's picture
    /// Per channel the average of the texel at (u, v) and the walked colour.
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

/// AddFlat's rule: one colour added to the frame.
template <class Masks>
struct AddFlatRule {
    static constexpr int N = 1;              ///< depth alone
    static constexpr bool Additive = true;   ///< adds to the frame, writing no depth
    static constexpr bool Textured = false;  ///< no picture
    Masks m;                                 ///< the colour format's masks and shifts
    int colour;                              ///< the packed colour added
    /// The pixel there plus `colour`, saturating per channel.
    template <bool OnPicture = false>
    std::uint16_t Colour(const int*, std::uint16_t pixel) const
    {
        return static_cast<std::uint16_t>(SaturatingAdd(m, colour, pixel));
    }
};

/// AddGouraud's rule: the walked colour added to the frame.
template <class Masks>
struct AddGouraudRule {
    static constexpr int N = 4;              ///< depth, r, g, b
    static constexpr bool Additive = true;   ///< adds to the frame, writing no depth
    static constexpr bool Textured = false;  ///< no picture
    Masks m;                                 ///< the colour format's masks and shifts
    /// The pixel there plus the walked r, g, b, saturating per channel.
    template <bool OnPicture = false>
    std::uint16_t Colour(const int* v, std::uint16_t pixel) const
    {
        return static_cast<std::uint16_t>(Limit(((v[1] >> 16) << m.redShift) + (pixel & m.red), m.red) +
                                          Limit(((v[2] >> 16) << m.greenShift) + (pixel & m.green), m.green) +
                                          Limit((v[3] >> 16) + (pixel & m.blue), m.blue));
    }
};

/// AddTextured's rule: the texel and the face's colour added to the frame.
template <class Masks, class Tex>
struct AddTexturedRule {
    static constexpr int N = 3;              ///< depth, u, v
    static constexpr bool Additive = true;   ///< adds to the frame, writing no depth
    static constexpr bool Textured = true;   ///< u and v are coordinates on `texture`
    Masks m;                                 ///< the colour format's masks and shifts
    Tex texture;                             ///< the face's picture
    int colour;                              ///< the face's packed colour, added with every texel
    /// The pixel there plus the texel at (u, v) plus `colour`, saturating per channel.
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

/// AddTexturedGouraud's rule: the texel averaged with the walked colour, added
/// to the frame.
template <class Masks, class Tex>
struct AddTexturedGouraudRule {
    static constexpr int N = 6;              ///< depth, u, v, r, g, b
    static constexpr bool Additive = true;   ///< adds to the frame, writing no depth
    static constexpr bool Textured = true;   ///< u and v are coordinates on `texture`
    Masks m;                                 ///< the colour format's masks and shifts
    Tex texture;                             ///< the face's picture
    /// The pixel there plus, per channel, the average of the texel at (u, v) and
    /// the walked colour, saturating.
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
