#pragma once
// A repeating timer on the runtime clock: every `delay` ms it ticks, `repeatCount` times
// (0 = until stopped), then completes. Timers fire on the one thread, in due order, when the
// harness or the frame loop calls `Timer::fireDue()`. After a stall a timer catches up: it
// fires once for every interval that passed, in order with the other timers, and stops
// catching up as soon as a callback stops or resets it.
//
//   rt::Timer blink(250, 4);
//   blink.onTick = [&] { lamp.visible(!lamp.visible()); };
//   blink.onComplete = [&] { lamp.visible(true); };
//   blink.start();
//
// A Timer is owned by whoever declares it; destroying it cancels it safely, even from inside
// its own callback (a last tick that destroys its timer ends it without the completion). A
// handler that throws leaves the timer as sound as one that returns.

#include <cstdint>
#include <functional>
#include <memory>

namespace rt {

class Timer {
 public:
  Timer(double delayMs, int repeatCount = 0);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  std::function<void()> onTick;      // after each interval
  std::function<void()> onComplete;  // after the last tick of a counted timer

  /// Starts counting from now (keeps the current count). Starting a running timer does nothing.
  void start();
  /// Stops; the count is kept, a later start waits a full delay.
  void stop();
  /// Stops and sets the count back to 0.
  void reset();
  /// Changes the interval; a running timer's next tick comes `ms` after its previous one.
  void setDelay(double ms);

  [[nodiscard]] double delay() const { return delay_; }
  [[nodiscard]] int repeatCount() const { return repeatCount_; }
  void setRepeatCount(int n) { repeatCount_ = n; }
  [[nodiscard]] int currentCount() const { return count_; }
  [[nodiscard]] bool running() const { return running_; }
  /// Clock time of the next tick (meaningful while running).
  [[nodiscard]] double nextDue() const { return due_; }

  /// Fires every timer whose tick is due at the current clock time, earliest first (ties in
  /// the order the timers were started). Returns how many ticks fired.
  static int fireDue();
  /// Number of running timers (tests check that a teardown leaves none).
  static std::size_t runningCount();

 private:
  void fire();

  double delay_;
  int repeatCount_;
  int count_ = 0;
  bool running_ = false;
  double due_ = 0;
  std::uint64_t order_ = 0;    // start order, to break ties between equal due times
  bool* destroyed_ = nullptr;  // while a handler runs: set when the timer is destroyed under it
};

/// A cancellable one-shot or repeating callback owned by the scheduler, for code that wants
/// "call me in 500 ms" without keeping a Timer. The handle cancels it; dropping the handle
/// does not (call `cancel()` to stop it).
class Delay {
 public:
  Delay() = default;
  /// Calls `fn` once after `ms`.
  static Delay after(double ms, std::function<void()> fn);
  /// Calls `fn` every `ms` until cancelled.
  static Delay every(double ms, std::function<void()> fn);
  void cancel();
  [[nodiscard]] bool active() const;
  /// Cancels every pending Delay (a level teardown or a test reset).
  static void cancelAll();

 private:
  struct Slot;
  explicit Delay(std::shared_ptr<Slot> s) : slot_(std::move(s)) {}
  static Delay schedule(double ms, int repeatCount, std::function<void()> fn);
  std::shared_ptr<Slot> slot_;
};

}  // namespace rt
