#pragma once
// The one scanline walk behind all eight triangle fills of the software
// renderer. A fill is an attribute set (depth first, then whatever the variant
// carries) and a pixel rule; everything here is 32-bit integer arithmetic in
// signed 16.16 fixed point.
#include <array>
#include <cstdint>
#include <cstring>

namespace software {

// Truncating division by a positive divisor below DIVIDE_TABLE_SIZE through a
// multiply and a shift, exact for every dividend magnitude below 2^31
// (m = ceil(2^(31+l) / d) with 2^l >= d keeps m * d - 2^(31+l) below 2^l).
// Spans and edges of small triangles divide many values by the same few
// widths and heights, and a division costs far more than a multiply.
constexpr int DIVIDE_TABLE_SIZE = 2048;

struct Reciprocal {
    std::uint32_t multiplier;
    std::uint32_t shift;
};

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

inline constexpr std::array<Reciprocal, DIVIDE_TABLE_SIZE> RECIPROCALS = MakeReciprocals();

// One positive divisor, looked up once and applied to many dividends: a span
// or an edge divides all its attributes by the same width or height.
class Divisor {
public:
    explicit Divisor(int d)
        : divisor(d), reciprocal(d < DIVIDE_TABLE_SIZE ? RECIPROCALS[static_cast<std::size_t>(d)] : Reciprocal{0, 0})
    {
    }

    // a / d truncated toward zero, for a > INT_MIN: the same as the built-in
    // division. A divisor of 0 gives 0. The sign is taken off and put back
    // with masks: the signs of walked differences follow no pattern a branch
    // could learn.
    int Divide(int a) const
    {
        if (divisor >= DIVIDE_TABLE_SIZE)
            return a / divisor;
        const std::uint32_t sign = static_cast<std::uint32_t>(a >> 31);
        const std::uint32_t magnitude = (static_cast<std::uint32_t>(a) ^ sign) - sign;
        const auto q = static_cast<std::uint32_t>((std::uint64_t(magnitude) * reciprocal.multiplier) >> reciprocal.shift);
        return static_cast<int>((q ^ sign) - sign);
    }

private:
    int divisor;
    Reciprocal reciprocal;
};

// a / d truncated toward zero, for d > 0 and a > INT_MIN: the same as the
// built-in division.
inline int DivideTruncating(int a, int d) { return Divisor(d).Divide(a); }

// What the walk writes into: the locked frame and the two depth planes, all
// rows exactly `width` entries long.
struct FrameTarget {
    std::uint16_t* bits;
    int* depth;
    int* mark;
    int width;
    int clipMaxX;
    int clipMaxY;
};

// One corner: whole-pixel screen position and N integer attributes, a[0]
// being the camera depth.
template <int N>
struct Corner {
    int x, y;
    int a[N];
};

// The largest magnitude a corner value may have, and the largest spread
// between two corners, for its 16.16 form and every difference of walked
// values to fit in 32 bits. Rows are held to the same bounds: the truncated
// slopes of a taller edge could drift a walked value past the headroom.
constexpr int WALK_VALUE_LIMIT = 32767;

// False when some value of the triangle would overflow the 16.16 walk.
template <int N>
bool FitsTheWalk(const Corner<N>* c)
{
    // Values within half the limit cannot be too far apart either: the usual
    // case, settled without finding extremes (v ^ (v >> 31) is |v| or |v| - 1).
    constexpr int half = (WALK_VALUE_LIMIT + 1) / 2;
    // All values as one flat row of ints, which the compiler folds a vector
    // at a time.
    constexpr int count = 3 * (N + 2);
    static_assert(sizeof(Corner<N>) == (N + 2) * sizeof(int));
    int values[count];
    std::memcpy(values, c, sizeof(values));
    int magnitudes = 0;
    for (int i = 0; i < count; ++i)
        magnitudes |= values[i] ^ (values[i] >> 31);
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
    if (!fits(c[0].y, c[1].y, c[2].y) || !fits(c[0].x, c[1].x, c[2].x))
        return false;
    #pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        if (!fits(c[0].a[k], c[1].a[k], c[2].a[k]))
            return false;
    return true;
}

// Edge position and attributes of one side of the triangle, or their steps.
template <int N>
struct EdgeValues {
    int x;
    int a[N];

    void Advance(const EdgeValues& step, int times)
    {
        x += step.x * times;
        #pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            a[k] += step.a[k] * times;
    }
    void Advance(const EdgeValues& step)
    {
        x += step.x;
        #pragma GCC unroll 8
        for (int k = 0; k < N; ++k)
            a[k] += step.a[k];
    }
};

template <int N>
EdgeValues<N> StartAt(const Corner<N>& c)
{
    EdgeValues<N> v;
    v.x = c.x << 16;
    #pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        v.a[k] = c.a[k] << 16;
    return v;
}

template <int N>
EdgeValues<N> SlopeOf(const Corner<N>& upper, const Corner<N>& lower)
{
    const Divisor rows(lower.y - upper.y);
    EdgeValues<N> s;
    s.x = rows.Divide((lower.x - upper.x) << 16);
    #pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        s.a[k] = rows.Divide((lower.a[k] - upper.a[k]) << 16);
    return s;
}

// Columns xl to xr of one row: the depth test and the rule at each pixel,
// the values stepped after each. OnPicture: the span's texture coordinates
// are known to stay on the picture, so the rule's fetches need no limits.
template <bool OnPicture, class Rule>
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

// One row between the two sides, both end columns included. The rule's
// Additive flag picks the depth behaviour; its Colour gives the pixel from
// the interpolated values and the pixel already there.
template <class Rule>
inline void DrawSpan(const FrameTarget& frame, int row, const EdgeValues<Rule::N>& left,
                     const EdgeValues<Rule::N>& right, const Rule& rule)
{
    constexpr int N = Rule::N;
    int xl = left.x >> 16;
    int xr = right.x >> 16;
    // Spans that leave nothing on the screen are dropped before any stepping,
    // which would otherwise run the values far past their ends.
    if (xl > xr || xr < 0 || xl > frame.clipMaxX)
        return;
    int value[N];
    int step[N];
    #pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        value[k] = left.a[k];
    // A one-pixel span divides by 0 and has no steps.
    const Divisor width(xr - xl);
    #pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        step[k] = width.Divide(right.a[k] - left.a[k]);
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

// Rows first to last - 1 of one half, limited to the screen; the sides end
// one step past the last row, ready for the next half.
// Kept out of line: each triangle calls it twice, and inlined copies leave
// the pixel loop short of registers.
template <class Rule>
[[gnu::noinline]] void DrawHalf(const FrameTarget& frame, int first, int last, EdgeValues<Rule::N>& left,
                     EdgeValues<Rule::N>& right, const EdgeValues<Rule::N>& leftStep,
                     const EdgeValues<Rule::N>& rightStep, const Rule& rule)
{
    if (first < 0) {
        const int skipped = (last < 0 ? last : 0) - first;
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

// Exchanges every value of two corners.
template <int N, class Swap>
void SwapCorners(Corner<N>& p, Corner<N>& q, Swap swapInts)
{
    swapInts(&p.x, &q.x);
    swapInts(&p.y, &q.y);
    #pragma GCC unroll 8
    for (int k = 0; k < N; ++k)
        swapInts(&p.a[k], &q.a[k]);
}

// The whole triangle. The corners arrive in face order and are sorted here.
template <class Rule, class Swap>
void WalkTriangle(const FrameTarget& frame, Corner<Rule::N>* c, const Rule& rule, Swap swapInts)
{
    constexpr int N = Rule::N;
    if (c[0].y > c[1].y)
        SwapCorners(c[0], c[1], swapInts);
    if (c[1].y > c[2].y)
        SwapCorners(c[1], c[2], swapInts);
    if (c[0].y > c[1].y)
        SwapCorners(c[0], c[1], swapInts);
    const int y0 = c[0].y, y1 = c[1].y, y2 = c[2].y;
    if (y0 > frame.clipMaxY || y0 == y2)
        return;

    const EdgeValues<N> longSlope = SlopeOf(c[0], c[2]);
    EdgeValues<N> left = StartAt(c[0]);
    EdgeValues<N> right = left;
    bool lowerEdgeOnLeft = false;  // which slope the left side keeps when both are equal

    if (y0 == y1) {
        if (c[0].x >= c[1].x) {
            left = StartAt(c[1]);
            lowerEdgeOnLeft = true;
        } else {
            right = StartAt(c[1]);
        }
    } else {
        const EdgeValues<N> upperSlope = SlopeOf(c[0], c[1]);
        if (upperSlope.x <= longSlope.x)
            DrawHalf(frame, y0, y1, left, right, upperSlope, longSlope, rule);
        else
            DrawHalf(frame, y0, y1, left, right, longSlope, upperSlope, rule);
    }

    if (y1 == y2 || y1 > frame.clipMaxY)
        return;
    const EdgeValues<N> lowerSlope = SlopeOf(c[1], c[2]);
    const EdgeValues<N>* leftStep = lowerEdgeOnLeft ? &lowerSlope : &longSlope;
    const EdgeValues<N>* rightStep = lowerEdgeOnLeft ? &longSlope : &lowerSlope;
    if (leftStep->x < rightStep->x) {
        const EdgeValues<N>* t = leftStep;
        leftStep = rightStep;
        rightStep = t;
    }
    DrawHalf(frame, y1, y2, left, right, *leftStep, *rightStep, rule);
}

}  // namespace software
