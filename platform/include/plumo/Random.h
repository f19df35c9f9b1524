#pragma once
/// \file
/// A pseudo-random generator of one's own.

#include <cstdint>
#include <random>

namespace plumo {

/// A pseudo-random generator. Each owner keeps one of its own, so that one
/// board's draws never change another board's sequence.
class TRandomGenerator {
public:
  /// Seeded from the system's random source until the first reseed.
  TRandomGenerator();

  /// Seeds from the clock.
  void Randomize();
  /// Seeds with a fixed value: the same seed gives the same sequence.
  void SetSeed(std::uint64_t Seed);

  /// A uniformly distributed integer in 0..Range - 1; 0 when Range < 1.
  std::int32_t Random(std::int32_t Range);

private:
  std::mt19937_64 FEngine;
};

}  // namespace plumo
