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

// A channel sum compared with its mask as a plain integer.
inline int Limit(int sum, int mask) { return sum > mask ? mask : sum; }

// Per channel (a AND mask) + (b AND mask), each limited to its mask.
inline int SaturatingAdd(const ChannelMasks& m, int a, int b)
{
    return Limit((a & m.red) + (b & m.red), m.red) + Limit((a & m.green) + (b & m.green), m.green) +
           Limit((a & m.blue) + (b & m.blue), m.blue);
}

// The attribute layout: value[0] depth, then colour (r, g, b) and/or texture
// coordinates (u, v), all 16.16.
struct Texture {
    const std::uint16_t* texels;
    int maskU, maskV, shift;

    int Fetch(int u, int v) const
    {
        int tu = u >> 16;
        int tv = v >> 16;
        tu = tu < 0 ? 0 : (tu > maskU ? maskU : tu);
        tv = tv < 0 ? 0 : (tv > maskV ? maskV : tv);
        return texels[tu + (tv << shift)];
    }
};

// ((component + texel component) >> 1) moved back into its channel.
inline int BlendChannel(int component, int texel, int mask, int shift)
{
    return ((component + ((texel & mask) >> shift)) >> 1) << shift;
}

struct FlatRule {
    static constexpr int N = 1;
    static constexpr bool Additive = false;
    std::uint16_t colour;
    std::uint16_t Colour(const int*, std::uint16_t) const { return colour; }
};

struct GouraudRule {
    static constexpr int N = 4;
    static constexpr bool Additive = false;
    ChannelMasks m;
    std::uint16_t Colour(const int* v, std::uint16_t) const
    {
        return static_cast<std::uint16_t>(((v[1] >> 16) << m.redShift) + ((v[2] >> 16) << m.greenShift) +
                                          (v[3] >> 16));
    }
};

struct TexturedRule {
    static constexpr int N = 3;
    static constexpr bool Additive = false;
    ChannelMasks m;
    Texture texture;
    int colour;
    std::uint16_t Colour(const int* v, std::uint16_t) const
    {
        return static_cast<std::uint16_t>(SaturatingAdd(m, colour, texture.Fetch(v[1], v[2])));
    }
};

struct TexturedGouraudRule {
    static constexpr int N = 6;
    static constexpr bool Additive = false;
    ChannelMasks m;
    Texture texture;
    std::uint16_t Colour(const int* v, std::uint16_t) const
    {
        const int texel = texture.Fetch(v[1], v[2]);
        const int r = BlendChannel(v[3] >> 16, texel, m.red, m.redShift);
        const int g = BlendChannel(v[4] >> 16, texel, m.green, m.greenShift);
        const int b = BlendChannel(v[5] >> 16, texel, m.blue, 0);
        return static_cast<std::uint16_t>(Limit(r, m.red) + Limit(g, m.green) + Limit(b, m.blue));
    }
};

struct AddFlatRule {
    static constexpr int N = 1;
    static constexpr bool Additive = true;
    ChannelMasks m;
    int colour;
    std::uint16_t Colour(const int*, std::uint16_t pixel) const
    {
        return static_cast<std::uint16_t>(SaturatingAdd(m, colour, pixel));
    }
};

struct AddGouraudRule {
    static constexpr int N = 4;
    static constexpr bool Additive = true;
    ChannelMasks m;
    std::uint16_t Colour(const int* v, std::uint16_t pixel) const
    {
        return static_cast<std::uint16_t>(Limit(((v[1] >> 16) << m.redShift) + (pixel & m.red), m.red) +
                                          Limit(((v[2] >> 16) << m.greenShift) + (pixel & m.green), m.green) +
                                          Limit((v[3] >> 16) + (pixel & m.blue), m.blue));
    }
};

struct AddTexturedRule {
    static constexpr int N = 3;
    static constexpr bool Additive = true;
    ChannelMasks m;
    Texture texture;
    int colour;
    std::uint16_t Colour(const int* v, std::uint16_t pixel) const
    {
        const int texel = texture.Fetch(v[1], v[2]);
        return static_cast<std::uint16_t>(
            Limit((colour & m.red) + (texel & m.red) + (pixel & m.red), m.red) +
            Limit((colour & m.green) + (texel & m.green) + (pixel & m.green), m.green) +
            Limit((colour & m.blue) + (texel & m.blue) + (pixel & m.blue), m.blue));
    }
};

struct AddTexturedGouraudRule {
    static constexpr int N = 6;
    static constexpr bool Additive = true;
    ChannelMasks m;
    Texture texture;
    std::uint16_t Colour(const int* v, std::uint16_t pixel) const
    {
        const int texel = texture.Fetch(v[1], v[2]);
        return static_cast<std::uint16_t>(
            Limit(BlendChannel(v[3] >> 16, texel, m.red, m.redShift) + (pixel & m.red), m.red) +
            Limit(BlendChannel(v[4] >> 16, texel, m.green, m.greenShift) + (pixel & m.green), m.green) +
            Limit(BlendChannel(v[5] >> 16, texel, m.blue, 0) + (pixel & m.blue), m.blue));
    }
};

}  // namespace software
