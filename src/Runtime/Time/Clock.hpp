#pragma once
// Milliseconds since start-up. The desktop backend reads a steady real clock; the headless
// backend installs a virtual clock that only the harness advances. Nothing in the engine or
// the game reads wall time any other way.
//
// Two readings: the game's time (`now`), which stands still while the game is paused (in the
// background), and the run's time (`sinceStart`), which goes on: scripts, screenshots, --until
// and the frame pacing count in the run's time, every timer, tween and step of the game in the
// game's. Without a pause the two are the same.

namespace rt::clock {

/// Game time: milliseconds since start-up (or since the virtual clock was installed), the
/// paused spells left out.
double now();
/// Run time: milliseconds since start-up, paused spells included.
double sinceStart();

/// Stops game time (true) or lets it go on from where it stood (false), with no jump.
void pause(bool paused);
[[nodiscard]] bool paused();

/// Switches to a virtual clock starting at `startMs`; it moves only through `advance`.
void useVirtual(double startMs = 0);
/// Switches to the real steady clock, counting from this moment.
void useReal();
[[nodiscard]] bool isVirtual();
/// Moves the virtual clock forward by `ms` (ignored on the real clock).
void advance(double ms);

}  // namespace rt::clock
