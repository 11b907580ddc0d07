/*
 * Keeps one generator state for the whole program: seed() refills it and next() advances it, so
 * the same seed and the same order of calls repeat the same numbers.
 */
#include "Runtime/Core/Random.hpp"

namespace rt::random {
namespace {
// splitmix64 seeds xoshiro256**: small, fast and the same on every platform.
std::uint64_t s[4];
std::uint64_t seeded = 1;

std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Init {
  // Without a first seeding the state would be all zeros, and next() would return 0 forever.
  Init() { seed(1); }
} init;
}  // namespace

void seed(std::uint64_t v) {
  seeded = v;
  std::uint64_t x = v;
  for (auto& w : s) w = splitmix(x);
}

std::uint64_t currentSeed() { return seeded; }

double next() {
  const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return double(result >> 11) * 0x1.0p-53;
}

}  // namespace rt::random
