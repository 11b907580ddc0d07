#pragma once
// What Thread::Sleep gives back: the say over one delayed call. While the handle holds the
// sleep, destroying the handle or calling Cancel stops the call from ever running, so an
// object that keeps the handle as a member never hears from a delay it outlived. Where the
// call must run whatever happens to its caller (a slot to free, a game-wide setting), Detach
// says so in the code and lets the sleep run on its own.
//
//   class Creature { SleepHandle startFlying_; };
//   startFlying_ = Thread::Sleep(500, [this] { SetAnimState("fly"); });   // gone with *this
//
//   Thread::Sleep(100, [] { RaiseQuality(); }).Detach();                  // fire and forget
//
// A handle may outlive its sleep (ended, cancelled, or dropped by Thread::CancelSleeps): it is
// then inert, and cancelling it touches no other sleep. Moving a handle moves the say; the
// moved-from handle holds nothing. Assigning over a handle cancels the sleep it held.

#include <memory>

class Thread;

class [[nodiscard]] SleepHandle {
 public:
  /// A handle that holds no sleep.
  SleepHandle() = default;
  ~SleepHandle() { Cancel(); }
  SleepHandle(SleepHandle&& other) noexcept;
  SleepHandle& operator=(SleepHandle&& other) noexcept;
  SleepHandle(const SleepHandle&) = delete;
  SleepHandle& operator=(const SleepHandle&) = delete;

  /// Calls the sleep off, unless it has ended or is running its call right now. Safe to repeat.
  void Cancel();
  /// Lets go of the sleep without cancelling it: it runs when due, whatever becomes of the handle.
  void Detach() { sleep_.reset(); }
  /// The sleep is held and still waiting (false inside its own call).
  [[nodiscard]] bool Pending() const;

 private:
  friend class Thread;
  explicit SleepHandle(std::weak_ptr<Thread> sleep) : sleep_(std::move(sleep)) {}

  std::weak_ptr<Thread> sleep_;  // the sleep's own thread, owned by the pending list
};
