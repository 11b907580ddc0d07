/*
 * Game time is run time minus the paused spells, and run time comes from either the steady clock
 * or a number moved by hand.
 */
#include "Runtime/Time/Clock.hpp"

#include <chrono>

namespace rt::clock {
namespace {
using Steady = std::chrono::steady_clock;
bool virtualMode = false;
double virtualMs = 0;
Steady::time_point origin = Steady::now();
bool isPaused = false;
double pausedAt = 0;     // run time the pause began
double pausedTotal = 0;  // run time spent paused before it

// Pause marks are readings of the current time source, so switching sources must clear them.
void resetPause() {
  isPaused = false;
  pausedAt = 0;
  pausedTotal = 0;
}
}  // namespace

double sinceStart() {
  if (virtualMode) return virtualMs;
  return std::chrono::duration<double, std::milli>(Steady::now() - origin).count();
}

// With pausedTotal 300 and a pause begun at 1000, this stays at 700.
double now() { return (isPaused ? pausedAt : sinceStart()) - pausedTotal; }

void pause(bool paused) {
  // A repeated pause would otherwise move pausedAt and let game time jump.
  if (paused == isPaused) return;
  if (paused)
    pausedAt = sinceStart();
  else
    pausedTotal += sinceStart() - pausedAt;
  isPaused = paused;
}

bool paused() { return isPaused; }

void useVirtual(double startMs) {
  virtualMode = true;
  virtualMs = startMs;
  resetPause();
}

void useReal() {
  virtualMode = false;
  origin = Steady::now();
  resetPause();
}

bool isVirtual() { return virtualMode; }

void advance(double ms) {
  // Negative or NaN steps are dropped, so advancing never turns time back.
  if (virtualMode && ms > 0) virtualMs += ms;
}

}  // namespace rt::clock
