#pragma once
// The one pseudo-random generator of the program.

#include <cstdint>

namespace plumo {

// Seeds the generator from the clock.
void Randomize();

// Seeds the generator with a fixed value, for repeatable runs.
void SetRandSeed(std::uint64_t Seed);

// A uniformly distributed integer in 0..Range - 1; 0 when Range < 1.
std::int32_t Random(std::int32_t Range);

}  // namespace plumo
