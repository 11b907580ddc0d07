#pragma once
// One frame of the runtime, always in the same order, on the one thread:
//   1. timers that are due fire (in due order, catching up after a stall);
//   2. tweens advance (seconds tweens to the clock, frame tweens by one frame);
//   3. the stage ticks: timelines advance, then every enterFrame listener (the camera first);
//   4. notices handed back from other threads (sound completions) are delivered.
// The backend moves the clock and feeds input between frames; this class does the rest.

#include <cstdint>
#include <functional>
#include <vector>

namespace rt {

class Stage;

class FrameLoop {
 public:
  explicit FrameLoop(Stage& stage) : stage_(stage) {}

  /// Runs one frame at the current clock time.
  void runFrame();
  /// Fires due timers and delivers notices without a frame tick (between frames, when the
  /// backend wakes for a timer).
  void runTimers();
  /// Work that must run on the main thread once per frame and after timers, after the stage
  /// (the sound system's completion notices register here).
  void addNoticePump(std::function<void()> pump) { pumps_.push_back(std::move(pump)); }

  [[nodiscard]] std::uint64_t frames() const { return frames_; }
  [[nodiscard]] Stage& stage() { return stage_; }

 private:
  void pumpNotices();
  Stage& stage_;
  std::vector<std::function<void()>> pumps_;
  std::uint64_t frames_ = 0;
};

}  // namespace rt
