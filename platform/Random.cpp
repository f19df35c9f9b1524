/*
 * Draws random integers from one engine, seeded at construction from the system's random device
 * and reseeded on request.
 */
#include <plumo/Random.h>

#include <chrono>

namespace plumo {

TRandomGenerator::TRandomGenerator() : FEngine(std::random_device{}()) {}

void TRandomGenerator::Randomize() {
  const auto Now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  FEngine.seed(static_cast<std::uint64_t>(Now));
}

void TRandomGenerator::SetSeed(std::uint64_t Seed) { FEngine.seed(Seed); }

std::int32_t TRandomGenerator::Random(std::int32_t Range) {
  if (Range < 1) return 0;
  // Both bounds are inclusive, so Range 6 gives 0 to 5; the test above keeps the upper bound from
  // falling below 0.
  std::uniform_int_distribution<std::int32_t> Distribution(0, Range - 1);
  return Distribution(FEngine);
}

}  // namespace plumo
