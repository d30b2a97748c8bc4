#pragma once

// The engine's one pseudo-random sequence (results 0 to 32767). It is seeded
// from the clock at the first draw unless a program seeds it first, as the
// capture program does to replay the same show.
void SeedRandom(unsigned seed);
int NextRandom();
