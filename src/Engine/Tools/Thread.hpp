#pragma once
// The engine's timed callback: a repeating timer with an interval in ms, an optional repeat
// count, one callback, an end handler, and a pause that remembers how much of the current
// interval had already passed. Despite its name it runs on the runtime's one thread, between
// frames, like every timer. The level's spawners, the water's waves, the beat clock and every
// one-shot delay of the game (`Sleep`) are threads.
//
//   Thread spawner(2000);
//   spawner.SetCallback([&] { SpawnFish(); spawner.Interval(NextWait()); });
//   spawner.Start();
//   ...
//   spawner.Pause();     // the quit dialog opens: 800 ms of the 2000 had passed
//   spawner.UnPause();   // the next fish comes 1200 ms later, then every interval again
//
//   combo_ = Thread::Sleep(1000, [this] { ShowCombo(); });   // once, a second from now,
//                                                            // unless combo_ goes first
//
// On each tick: the wait goes back to the full interval, `Counter` goes up (the callback sees 1
// on its first run), then the callback runs. After the tick that reaches `RepeatCount` the end
// handler runs; the thread is idle again by then, so the handler may `Start` it once more.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "Engine/Tools/SleepHandle.hpp"
#include "Runtime/Time/Timer.hpp"

class Thread {
 public:
  /// A thread that ticks every `interval` ms, `repeatCount` times (0: until stopped). Idle.
  explicit Thread(unsigned interval = 0, int repeatCount = 0);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  ~Thread();

  int Counter = 0;       ///< callback runs since construction or the last Reset
  int RepeatCount = 0;   ///< ticks after which the thread ends; 0 repeats until stopped
  bool Running = false;  ///< started and not stopped, paused, reset or ended
  bool Paused = false;   ///< paused and not yet resumed
  std::string ID;        ///< "default_" and the number of threads created so far, this one included

  /// Threads constructed since the program started.
  [[nodiscard]] static unsigned ThreadsCreated();

  /// The callback of every tick; the thread listens to its timer from the first call on (a later
  /// call only replaces the callback).
  void SetCallback(std::function<void()> callback);
  /// The callback with its argument list, passed to it on every tick.
  template <class F, class... Args>
  requires(sizeof...(Args) > 0) void SetCallback(F callback, Args... args) {
    SetCallback(std::function<void()>(
        [f = std::move(callback), a = std::make_tuple(std::move(args)...)]() mutable { std::apply(f, a); }));
  }
  /// The callback (with its arguments bound), or empty.
  [[nodiscard]] std::function<void()> Callback() const;

  /// The interval in ms (0 by default).
  [[nodiscard]] unsigned Interval() const { return interval_; }
  /// Stores the interval; a running thread restarts its current wait with it. Written from
  /// inside the callback, the next tick comes the new interval after this one.
  void Interval(unsigned ms);

  /// The end handler, or empty.
  [[nodiscard]] std::function<void()> OnEnd() const;
  /// Stores the end handler, called after the tick that reaches RepeatCount.
  void OnEnd(std::function<void()> handler);

  /// Starts ticking from now, unless running or paused.
  void Start();
  /// Stops; Counter and Paused are kept, a later Start continues toward the same repeat count.
  void Stop();
  /// Stops and counts from 0 again.
  void Reset();
  /// Stops and remembers how much of the current interval has passed.
  void Pause();
  /// Resumes: the next tick comes after what remained of the interrupted interval (at least
  /// 1 ms), later ticks after the full interval.
  void UnPause();
  /// Stops for good and lets go of the timer; the thread is not used again.
  void Remove();

  /// Calls `fn` (may be empty) once, `interval` ms from now, on a thread of its own that
  /// removes itself afterwards. The handle calls the sleep off when it goes (see SleepHandle);
  /// `.Detach()` it for a call that must run regardless.
  [[nodiscard]] static SleepHandle Sleep(unsigned interval, std::function<void()> fn);
  /// Sleeps that have not ended yet.
  [[nodiscard]] static std::size_t PendingSleeps();
  /// Calls off every pending sleep (a test's clean start); their handles become inert.
  static void CancelSleeps();

  /// Pause, UnPause or Stop of the thread, if one is given.
  static void PauseThread(Thread* thread);
  static void UnPauseThread(Thread* thread);
  static void StopThread(Thread* thread);

 private:
  friend class SleepHandle;
  // The pending sleep run by `sleeper` leaves the list and stops; a sleep that has ended or is
  // running its call is left alone.
  static void cancelSleep(Thread& sleeper);
  [[nodiscard]] static bool isSleeping(const Thread& sleeper);

  void tick();
  void complete();

  unsigned interval_ = 0;
  std::unique_ptr<rt::Timer> timer_;
  // Shared so that a tick can hold the callable while it runs (the callable may replace
  // itself) without copying it.
  std::shared_ptr<std::function<void()>> callback_;
  std::shared_ptr<std::function<void()>> onEnd_;
  double pauseTime_ = 0;  // ms of the current interval that had passed at Pause
  double lastTime_ = 0;   // clock time of the latest start, tick or resume
  bool inTick_ = false;
  // Expires when the thread is removed or destroyed: the timer's completion notice, which
  // comes right after a tick that may have removed the thread, checks it first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
