/*
 * Keeps one generator for the whole program in a function-local static, so seeding and drawing act
 * on the same state; the seeded flag stops later draws from restarting it.
 */
#include "engine/math/Random.h"

#include <ctime>
#include <random>

namespace {

struct Sequence {
    std::minstd_rand generator;
    bool seeded = false;
};

Sequence& TheSequence()
{
    static Sequence sequence;
    return sequence;
}

}  // namespace

void SeedRandom(unsigned seed)
{
    Sequence& s = TheSequence();
    s.generator.seed(seed);
    s.seeded = true;
}

int NextRandom()
{
    Sequence& s = TheSequence();
    if (!s.seeded)
        SeedRandom(static_cast<unsigned>(std::time(nullptr)));
    // The top 15 of the generator's 31 bits.
    return static_cast<int>((s.generator() >> 16) & 0x7FFF);
}
