#pragma once
/// @file
/// The hash of an exact position, shared by the tables that find vertices by
/// where they stand.
#include <cstddef>
#include <cstdint>
#include <cstring>

/// Mixes the bits of a position's three coordinates into a table index. Equal
/// bits hash alike: a caller that wants -0 found as 0 files it as 0 first.
inline std::size_t HashPosition(double x, double y, double z)
{
    auto bits = [](double value) {
        std::uint64_t word;
        std::memcpy(&word, &value, sizeof word);
        return word;
    };
    auto mix = [](std::uint64_t h) {
        h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
        h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
        return h ^ (h >> 31);
    };
    return static_cast<std::size_t>(mix(mix(mix(bits(x)) ^ bits(y)) ^ bits(z)));
}
