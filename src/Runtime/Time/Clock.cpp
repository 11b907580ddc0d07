#include "Runtime/Time/Clock.hpp"

#include <chrono>

namespace rt::clock {
namespace {
using Steady = std::chrono::steady_clock;
bool virtualMode = false;
double virtualMs = 0;
Steady::time_point origin = Steady::now();
}  // namespace

double now() {
  if (virtualMode) return virtualMs;
  return std::chrono::duration<double, std::milli>(Steady::now() - origin).count();
}

void useVirtual(double startMs) {
  virtualMode = true;
  virtualMs = startMs;
}

void useReal() {
  virtualMode = false;
  origin = Steady::now();
}

bool isVirtual() { return virtualMode; }

void advance(double ms) {
  if (virtualMode && ms > 0) virtualMs += ms;
}

}  // namespace rt::clock
