#pragma once
// Milliseconds since start-up. The desktop backend reads a steady real clock; the headless
// backend installs a virtual clock that only the harness advances. Nothing in the engine or
// the game reads wall time any other way.

namespace rt::clock {

/// Milliseconds since start-up (or since the virtual clock was installed).
double now();

/// Switches to a virtual clock starting at `startMs`; it moves only through `advance`.
void useVirtual(double startMs = 0);
/// Switches to the real steady clock, counting from this moment.
void useReal();
[[nodiscard]] bool isVirtual();
/// Moves the virtual clock forward by `ms` (ignored on the real clock).
void advance(double ms);

}  // namespace rt::clock
