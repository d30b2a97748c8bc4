#pragma once

/// @file
/// The engine's one pseudo-random sequence (results 0 to 32767). It is seeded
/// from the clock at the first draw unless a program seeds it first, as the
/// capture program does to replay the same show.

/// Restarts the sequence from `seed`: the same seed gives the same draws after it.
void SeedRandom(unsigned seed);
/// The next number of the sequence, 0 to 32767; the first draw without a seed seeds from the clock.
int NextRandom();
