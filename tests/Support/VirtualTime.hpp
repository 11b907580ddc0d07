#pragma once
// Drives the runtime on the virtual clock for tests: a stage, a frame loop, and steps of
// 25 ms (one frame at 40 fps), the way the headless backend runs the game.

#include <memory>

#include "Runtime/Display/FrameLoop.hpp"
#include "Runtime/Display/Stage.hpp"
#include "Runtime/Time/Clock.hpp"

namespace testsupport {

class VirtualTime {
 public:
  VirtualTime() : stage(std::make_shared<rt::Stage>()), loop(*stage) { rt::clock::useVirtual(0); }
  ~VirtualTime() { rt::clock::useReal(); }

  /// Advances the clock by `ms` and runs one frame.
  void frame(double ms = 25) {
    rt::clock::advance(ms);
    loop.runFrame();
  }
  /// Runs `n` frames of `ms` each.
  void frames(int n, double ms = 25) {
    for (int i = 0; i < n; ++i) frame(ms);
  }
  /// Advances the clock without a frame (a stall, or time between frames) and fires timers.
  void wait(double ms) {
    rt::clock::advance(ms);
    loop.runTimers();
  }

  std::shared_ptr<rt::Stage> stage;
  rt::FrameLoop loop;
};

}  // namespace testsupport
