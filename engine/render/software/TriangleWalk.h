#pragma once
/// @file
/// The one scanline walk behind all eight triangle fills of the software
/// renderer. A fill is an attribute set (depth first, then whatever the variant
/// carries) and a pixel rule; everything here is 32-bit integer arithmetic in
/// signed 16.16 fixed point.
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace software {

/// Divisors below this are applied through a reciprocal of RECIPROCALS.
///
/// Truncating division by a positive divisor below DIVIDE_TABLE_SIZE through a
/// multiply and a shift, exact for every dividend magnitude below 2^31
/// (m = ceil(2^(31+l) / d) with 2^l >= d keeps m * d - 2^(31+l) below 2^l).
/// Spans and edges of small triangles divide many values by the same few
/// widths and heights, and a division costs far more than a multiply.
constexpr int DIVIDE_TABLE_SIZE = 2048;

/// One divisor d as a multiply and a shift: a / d is (a * multiplier) >> shift
/// for 0 <= a < 2^31, the product taken in 64 bits.
struct Reciprocal {
    std::uint32_t multiplier;  ///< ceil(2^shift / d)
    std::uint32_t shift;       ///< 31 + l, with 2^l the first power of two >= d
};

/// The RECIPROCALS table, worked out at compile time; entry 0 is left empty.
constexpr std::array<Reciprocal, DIVIDE_TABLE_SIZE> MakeReciprocals()
{
    std::array<Reciprocal, DIVIDE_TABLE_SIZE> table{};
    for (std::uint64_t d = 1; d < DIVIDE_TABLE_SIZE; ++d) {
        std::uint32_t l = 0;
        while ((std::uint64_t(1) << l) < d)
            ++l;
        const std::uint64_t scale = std::uint64_t(1) << (31 + l);
        table[d] = Reciprocal{std::uint32_t((scale + d - 1) / d), 31 + l};
    }
    return table;
}

/// The multiplier and shift of every divisor from 1 to DIVIDE_TABLE_SIZE - 1, by divisor.
inline constexpr std::array<Reciprocal, DIVIDE_TABLE_SIZE> RECIPROCALS = MakeReciprocals();

/// The GCC vector of ints `Bytes` long that WalkValues picks.
template <int Bytes>
struct IntVector;
/// Four int lanes.
template <>
struct IntVector<16> {
    using Type = int __attribute__((vector_size(16)));  ///< the vector type
};
/// Eight int lanes.
template <>
struct IntVector<32> {
    using Type = int __attribute__((vector_size(32)));  ///< the vector type
};
/// The x position and the attributes of one corner, side or step, as one
/// vector of ints.
///
/// Lane 0 is x, lane 1 + k attribute k, lanes past them 0, so
/// that a side's values are subtracted, shifted, divided and stepped together.
/// Four lanes, or eight for the colour-carrying fills.
template <int N>
using WalkValues = typename IntVector<(N + 1 <= 4 ? 16 : 32)>::Type;
// Vectors go into and out of functions by reference: passed or returned by
// value, an eight-lane one would take another path in builds with AVX, which
// GCC warns about.

/// One positive divisor, looked up once and applied to many dividends: a span
/// or an edge divides all its attributes by the same width or height.
class Divisor {
public:
    /// The divisor `d` > 0, with its reciprocal when it is below DIVIDE_TABLE_SIZE
    /// (larger ones divide with the built-in division).
    explicit Divisor(int d)
        : divisor(d), reciprocal(d < DIVIDE_TABLE_SIZE ? RECIPROCALS[static_cast<std::size_t>(d)] : Reciprocal{0, 0})
    {
    }

    /// a / d truncated toward zero, for a > INT_MIN: the same as the built-in
    /// division. The sign is taken off and put back with masks: the signs of
    /// walked differences follow no pattern a branch could learn.
    int Divide(int a) const
    {
        if (divisor >= DIVIDE_TABLE_SIZE)
            return a / divisor;
        const std::uint32_t sign = static_cast<std::uint32_t>(a >> 31);
        const std::uint32_t magnitude = (static_cast<std::uint32_t>(a) ^ sign) - sign;
        const auto q = static_cast<std::uint32_t>((std::uint64_t(magnitude) * reciprocal.multiplier) >> reciprocal.shift);
        return static_cast<int>((q ^ sign) - sign);
    }

    /// Every lane of `dividends` divided as above, into `quotients`.
    template <class V>
    void DivideLanes(const V& dividends, V& quotients) const
    {
        constexpr int lanes = sizeof(V) / sizeof(int);
        V a = dividends;
        if (divisor >= DIVIDE_TABLE_SIZE) {
            for (int i = 0; i < lanes; ++i)
                a[i] /= divisor;
            quotients = a;
            return;
        }
#if defined(__SSE2__)
        // Four lanes at a time: the 32 x 32 -> 64-bit multiply takes lanes 0
        // and 2, so lanes 1 and 3 are moved down for a second one. Every
        // quotient fits in 32 bits, so the high halves come back as 0.
        const __m128i multiplier = _mm_set1_epi32(static_cast<int>(reciprocal.multiplier));
        const __m128i shift = _mm_cvtsi32_si128(static_cast<int>(reciprocal.shift));
        #pragma GCC unroll 2
        for (int at = 0; at < lanes; at += 4) {
            __m128i value;
            std::memcpy(&value, reinterpret_cast<const int*>(&a) + at, sizeof(value));
            const __m128i sign = _mm_srai_epi32(value, 31);
            const __m128i magnitude = _mm_sub_epi32(_mm_xor_si128(value, sign), sign);
            const __m128i even = _mm_srl_epi64(_mm_mul_epu32(magnitude, multiplier), shift);
            const __m128i odd = _mm_srl_epi64(_mm_mul_epu32(_mm_srli_epi64(magnitude, 32), multiplier), shift);
            const __m128i quotient = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
            value = _mm_sub_epi32(_mm_xor_si128(quotient, sign), sign);
            std::memcpy(reinterpret_cast<int*>(&a) + at, &value, sizeof(value));
        }
#else
        for (int i = 0; i < lanes; ++i)
            a[i] = Divide(a[i]);
#endif
        quotients = a;
    }

private:
    int divisor;
    Reciprocal reciprocal;
};

/// a / d truncated toward zero, for d > 0 and a > INT_MIN: the same as the
/// built-in division.
inline int DivideTruncating(int a, int d) { return Divisor(d).Divide(a); }

/// What the walk writes into: the locked frame and the two depth planes, and
/// the rows it may draw.
///
/// All rows are exactly `width` entries long. Two threads
/// sharing a drawing operation take a band of rows each; rows above the band are
/// stepped over exactly as if they had been drawn, so a row comes out the same
/// whoever draws it.
struct FrameTarget {
    std::uint16_t* bits;  ///< the frame's pixels in the working colour format
    int* depth;           ///< 16.16 depth of the nearest opaque pixel
    int* mark;            ///< integer depth of the last additive write
    int width;            ///< entries per row of all three
    int clipMaxX;         ///< the last column drawn
    int clipMaxY;         ///< the last row drawn
    int clipMinY = 0;     ///< the first row drawn
};

/// One corner: whole-pixel screen row, and x with N integer attributes,
/// attribute 0 being the camera depth.
template <int N>
struct Corner {
    int y;            ///< screen row
    WalkValues<N> v;  ///< lane 0 the screen column, lane 1 + k attribute k, in whole units
};

/// The largest magnitude a corner value may have, and the largest spread
/// between two corners, for its 16.16 form and every difference of walked
/// values to fit in 32 bits. Rows are held to the same bounds: the truncated
/// slopes of a taller edge could drift a walked value past the headroom.
constexpr int WALK_VALUE_LIMIT = 32767;

/// False when some value of the triangle `c` (three corners) would overflow
/// the 16.16 walk.
template <int N>
bool FitsTheWalk(const Corner<N>* c)
{
    // Values within half the limit cannot be too far apart either: the usual
    // case, settled without finding extremes (v ^ (v >> 31) is |v| or |v| - 1).
    constexpr int half = (WALK_VALUE_LIMIT + 1) / 2;
    const WalkValues<N> lanes = (c[0].v ^ (c[0].v >> 31)) | (c[1].v ^ (c[1].v >> 31)) | (c[2].v ^ (c[2].v >> 31));
    int magnitudes = (c[0].y ^ (c[0].y >> 31)) | (c[1].y ^ (c[1].y >> 31)) | (c[2].y ^ (c[2].y >> 31));
    #pragma GCC unroll 8
    for (int k = 0; k <= N; ++k)
        magnitudes |= lanes[k];
    if (magnitudes < half)
        return true;
    auto fits = [](int v0, int v1, int v2) {
        auto inside = [](int v) { return v >= -WALK_VALUE_LIMIT && v <= WALK_VALUE_LIMIT; };
        if (!inside(v0) || !inside(v1) || !inside(v2))
            return false;
        const int lo = v0 < v1 ? (v0 < v2 ? v0 : v2) : (v1 < v2 ? v1 : v2);
        const int hi = v0 > v1 ? (v0 > v2 ? v0 : v2) : (v1 > v2 ? v1 : v2);
        return hi - lo <= WALK_VALUE_LIMIT;
    };
    if (!fits(c[0].y, c[1].y, c[2].y))
        return false;
    for (int k = 0; k <= N; ++k)
        if (!fits(c[0].v[k], c[1].v[k], c[2].v[k]))
            return false;
    return true;
}

/// Edge position and attributes of one side of the triangle, or their steps.
template <int N>
struct EdgeValues {
    WalkValues<N> v;  ///< lane 0 x, lane 1 + k attribute k, all 16.16

    int X() const { return v[0]; }  ///< The x position (or its step) in 16.16.
    /// Moves `times` rows down the side, by `step` per row.
    void Advance(const EdgeValues& step, int times) { v += step.v * times; }
    /// Moves one row down the side, by `step`.
    void Advance(const EdgeValues& step) { v += step.v; }
};

/// A side's values at the corner it starts from: the corner's, in 16.16.
template <int N>
EdgeValues<N> StartAt(const Corner<N>& c)
{
    return EdgeValues<N>{c.v << 16};
}

/// The step per row, in 16.16, of the side from `upper` to `lower` (a row
/// further down): every lane's difference divided by the rows between them.
template <int N>
EdgeValues<N> SlopeOf(const Corner<N>& upper, const Corner<N>& lower)
{
    EdgeValues<N> slope;
    Divisor(lower.y - upper.y).DivideLanes((lower.v - upper.v) << 16, slope.v);
    return slope;
}

/// A textured rule's `texture` tells whether coordinates stepped along a span
/// stay on the picture (BasicTexture::Holds).
template <class Rule>
concept TexturedPixelRule = requires(const Rule& rule, int u, int v, int uStep, int vStep, int steps) {
    { rule.texture.Holds(u, v, uStep, vStep, steps) } -> std::same_as<bool>;
};

/// What the walk asks of a pixel rule (the eight fills' rules, PixelRules.h).
///
/// N, the attributes it interpolates, depth first (with x, at most eight
/// lanes); Additive, whether it adds to the frame instead of covering it (it
/// then writes no depth and keeps the additive guard); Textured, whether
/// attributes 1 and 2 are coordinates on its `texture`, which tells whether a
/// span stays on the picture; and Colour, the pixel it writes from the values
/// at that pixel and the pixel already there, with OnPicture true when the
/// coordinates are known to lie on the picture.
template <class Rule>
concept PixelRule = requires(const Rule& rule, const int* values, std::uint16_t pixel) {
    requires Rule::N >= 1 && Rule::N + 1 <= 8;
    { Rule::Additive } -> std::convertible_to<bool>;
    { Rule::Textured } -> std::convertible_to<bool>;
    { rule.template Colour<false>(values, pixel) } -> std::same_as<std::uint16_t>;
    { rule.template Colour<true>(values, pixel) } -> std::same_as<std::uint16_t>;
} && (!Rule::Textured || TexturedPixelRule<Rule>);

/// Columns xl to xr of one row: the depth test and the rule at each pixel,
/// the values stepped after each. OnPicture: the span's texture coordinates
/// are known to stay on the picture, so the rule's fetches need no limits.
template <bool OnPicture, PixelRule Rule>
inline void DrawPixels(const FrameTarget& frame, int row, int xl, int xr, int* value, const int* step,
                       const Rule& rule)
{
    constexpr int N = Rule::N;
    const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width);
    std::uint16_t* bits = frame.bits + start;
    int* depth = frame.depth + start;
    int* mark = frame.mark + start;
    for (int x = xl; x <= xr; ++x) {
        const int z = value[0];
        if (z < depth[x]) {
            if constexpr (Rule::Additive) {
                const int whole = z >> 16;
                if (mark[x] != whole) {
                    mark[x] = whole;
                    bits[x] = rule.template Colour<OnPicture>(value, bits[x]);
                }
            } else {
                depth[x] = z;
                bits[x] = rule.template Colour<OnPicture>(value, bits[x]);
            }
        }
        #pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            value[k] += step[k];
    }
}

/// One row between the two sides, both end columns included. The rule's
/// Additive flag picks the depth behaviour; its Colour gives the pixel from
/// the interpolated values and the pixel already there.
template <PixelRule Rule>
inline void DrawSpan(const FrameTarget& frame, int row, const EdgeValues<Rule::N>& left,
                     const EdgeValues<Rule::N>& right, const Rule& rule)
{
    constexpr int N = Rule::N;
    int xl = left.X() >> 16;
    int xr = right.X() >> 16;
    // Spans that leave nothing on the screen are dropped before any stepping,
    // which would otherwise run the values far past their ends.
    if (xl > xr || xr < 0 || xl > frame.clipMaxX)
        return;
    if (xl == xr) {
        // One pixel, drawn with the left values: no steps to work out.
        int value[N];
        constexpr int none[N] = {};
        #pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            value[k] = left.v[k + 1];
        DrawPixels<false>(frame, row, xl, xl, value, none, rule);
        return;
    }
    // Lane 0, x, is divided along and not used.
    WalkValues<N> steps;
    Divisor(xr - xl).DivideLanes(right.v - left.v, steps);
    int value[N];
    int step[N];
    #pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        value[k] = left.v[k + 1];
        step[k] = steps[k + 1];
    }
    if (xr > frame.clipMaxX)
        xr = frame.clipMaxX;
    if (xl < 0) {
        #pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            value[k] += step[k] * -xl;
        xl = 0;
    }
    // Attributes 1 and 2 of the textured rules are u and v.
    if constexpr (Rule::Textured) {
        if (rule.texture.Holds(value[1], value[2], step[1], step[2], xr - xl)) {
            DrawPixels<true>(frame, row, xl, xr, value, step, rule);
            return;
        }
    }
    DrawPixels<false>(frame, row, xl, xr, value, step, rule);
}

/// Rows first to last - 1 of one half, limited to the frame's band of rows.
///
/// The sides end one step past the last row drawn, which is the next half's
/// first row unless the band's bottom cut it.
/// Kept out of line: each triangle calls it twice, and inlined copies leave
/// the pixel loop short of registers.
template <PixelRule Rule>
[[gnu::noinline]] void DrawHalf(const FrameTarget& frame, int first, int last, EdgeValues<Rule::N>& left,
                     EdgeValues<Rule::N>& right, const EdgeValues<Rule::N>& leftStep,
                     const EdgeValues<Rule::N>& rightStep, const Rule& rule)
{
    if (first < frame.clipMinY) {
        const int skipped = (last < frame.clipMinY ? last : frame.clipMinY) - first;
        left.Advance(leftStep, skipped);
        right.Advance(rightStep, skipped);
        first += skipped;
    }
    const int end = last - 1 < frame.clipMaxY ? last - 1 : frame.clipMaxY;
    // Copies of our own: the depth and pixel stores of a span cannot alias
    // them, so the rule's texture and masks stay in registers across pixels.
    const FrameTarget target = frame;
    const Rule pixelRule = rule;
    for (int row = first; row <= end; ++row) {
        DrawSpan(target, row, left, right, pixelRule);
        left.Advance(leftStep);
        right.Advance(rightStep);
    }
}

/// The whole triangle. The corners arrive in face order and are sorted here.
/// Corners are exchanged whole, row and values together.
template <PixelRule Rule>
void WalkTriangle(const FrameTarget& frame, Corner<Rule::N>* c, const Rule& rule)
{
    constexpr int N = Rule::N;
    if (c[0].y > c[1].y)
        std::swap(c[0], c[1]);
    if (c[1].y > c[2].y)
        std::swap(c[1], c[2]);
    if (c[0].y > c[1].y)
        std::swap(c[0], c[1]);
    const int y0 = c[0].y, y1 = c[1].y, y2 = c[2].y;
    if (y0 > frame.clipMaxY || y0 == y2 || y2 <= frame.clipMinY)
        return;

    const EdgeValues<N> longSlope = SlopeOf(c[0], c[2]);
    EdgeValues<N> left = StartAt(c[0]);
    EdgeValues<N> right = left;
    bool lowerEdgeOnLeft = false;  // which slope the left side keeps when both are equal

    if (y0 == y1) {
        if (c[0].v[0] >= c[1].v[0]) {
            left = StartAt(c[1]);
            lowerEdgeOnLeft = true;
        } else {
            right = StartAt(c[1]);
        }
    } else {
        const EdgeValues<N> upperSlope = SlopeOf(c[0], c[1]);
        if (upperSlope.X() <= longSlope.X())
            DrawHalf(frame, y0, y1, left, right, upperSlope, longSlope, rule);
        else
            DrawHalf(frame, y0, y1, left, right, longSlope, upperSlope, rule);
    }

    if (y1 == y2 || y1 > frame.clipMaxY)
        return;
    const EdgeValues<N> lowerSlope = SlopeOf(c[1], c[2]);
    const EdgeValues<N>* leftStep = lowerEdgeOnLeft ? &lowerSlope : &longSlope;
    const EdgeValues<N>* rightStep = lowerEdgeOnLeft ? &longSlope : &lowerSlope;
    if (leftStep->X() < rightStep->X()) {
        const EdgeValues<N>* t = leftStep;
        leftStep = rightStep;
        rightStep = t;
    }
    DrawHalf(frame, y1, y2, left, right, *leftStep, *rightStep, rule);
}

}  // namespace software
