#include <plumo/Random.h>

#include <chrono>
#include <random>

namespace plumo {

namespace {

std::mt19937_64& Generator() {
  static std::mt19937_64 Engine{std::random_device{}()};
  return Engine;
}

}  // namespace

void Randomize() {
  const auto Now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
  Generator().seed(static_cast<std::uint64_t>(Now));
}

void SetRandSeed(std::uint64_t Seed) { Generator().seed(Seed); }

std::int32_t Random(std::int32_t Range) {
  if (Range < 1) return 0;
  std::uniform_int_distribution<std::int32_t> Distribution(0, Range - 1);
  return Distribution(Generator());
}

}  // namespace plumo
