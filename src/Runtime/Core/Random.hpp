#pragma once
// The one seeded random source of the runtime, on [0, 1). The backend seeds it: from the clock
// on a normal run, from --seed on a scripted one, so that a seeded run repeats exactly.

#include <cstdint>

namespace rt::random {

void seed(std::uint64_t s);
std::uint64_t currentSeed();
/// Uniform on [0, 1).
double next();

}  // namespace rt::random
