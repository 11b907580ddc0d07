#pragma once
// A property tween: runs a value from `begin` to `finish` through an easing curve, over
// `duration` seconds of the runtime clock or over `duration` frame ticks, and hands every new
// value to a setter. A tween starts as it is created.
//
//   auto slide = rt::Tween::to(notice, [](rt::Sprite& s, double x) { s.x(x); },
//                              801, 801 - width, 2.0, true, rt::Easing::elasticOut);
//   slide->onFinish = [](rt::Tween& t) { t.yoyo(); };
//
// The frame loop calls `Tween::updateAll()` once per frame tick. The scheduler keeps every
// running tween alive, so a tween that nobody holds still runs to its end, and lets go of it
// when it finishes or stops. A tween with an owner stops silently, without notices, once the
// owner is gone, so that it never sets a property of a removed object.
//
// A tween is taken out of the scheduler before its finish notice, so the notice may start it
// again. Tweens started from a notice begin with the next update. Only the one runtime thread
// touches tweens.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "Runtime/Time/Easing.hpp"

namespace rt {

class Tween : public std::enable_shared_from_this<Tween> {
  struct Key {
    explicit Key() = default;
  };

 public:
  using Setter = std::function<void(double value)>;
  using Notice = std::function<void(Tween&)>;

  /// A started tween of `setter`'s value. `duration` is in seconds when `useSeconds`, else in
  /// frame ticks. With an `owner`, the tween lives no longer than the owner.
  static std::shared_ptr<Tween> create(Setter setter, double begin, double finish, double duration, bool useSeconds,
                                       Easing::Fn easing = Easing::linear, std::weak_ptr<const void> owner = {});

  /// A started tween of a property of `owner`: `setter(T&, double)` runs only while it lives.
  template <class T, class F>
  static std::shared_ptr<Tween> to(std::weak_ptr<T> owner, F setter, double begin, double finish, double duration,
                                   bool useSeconds, Easing::Fn easing = Easing::linear);
  template <class T, class F>
  static std::shared_ptr<Tween> to(const std::shared_ptr<T>& owner, F setter, double begin, double finish,
                                   double duration, bool useSeconds, Easing::Fn easing = Easing::linear) {
    return to(std::weak_ptr<T>(owner), std::move(setter), begin, finish, duration, useSeconds, easing);
  }

  Tween(Key, Setter setter, double begin, double finish, double duration, bool useSeconds, Easing::Fn easing,
        std::weak_ptr<const void> owner);
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- notices (onStep must not replace itself from inside; the others may)
  Notice onStep;    // after every change of the value
  Notice onFinish;  // once the value has reached `finish`, after the tween left the scheduler
  Notice onStart;   // after `start` (or `continueTo`, `yoyo`) has set the value to `begin`
  Notice onStop;    // after an explicit `stop`

  // ---- playing
  /// From `begin` again (a running tween restarts).
  void start();
  /// Stops where it is; `resume` goes on from there.
  void stop();
  /// Goes on from the current time. Does nothing while playing or at the end.
  void resume();
  /// Jumps to time `t` (clamped to 0..duration) without changing whether it plays.
  void rewind(double t = 0);
  /// Jumps to the end; a playing tween finishes now, with its finish notice.
  void fforward();
  /// Plays back from here to the current `begin`, over the time played so far.
  void yoyo();
  /// Plays from the current value to `finish` over `duration`.
  void continueTo(double finish, double duration);

  // ---- state
  [[nodiscard]] bool isPlaying() const { return playing_; }
  /// The current value (the last one handed to the setter).
  [[nodiscard]] double position() const { return position_; }
  /// Time played, in seconds or frames, 0..duration.
  [[nodiscard]] double time() const { return time_; }
  [[nodiscard]] double begin() const { return begin_; }
  [[nodiscard]] double finish() const { return finish_; }
  [[nodiscard]] double duration() const { return duration_; }
  [[nodiscard]] bool useSeconds() const { return useSeconds_; }

  // ---- the scheduler
  /// One frame tick: frame tweens advance by one frame, second tweens to the clock's time.
  /// Allocates nothing once the running tweens are in place.
  static void updateAll();
  /// Stops every tween silently, without notices (a level teardown, a test reset).
  static void stopAll();
  /// Running tweens (a teardown test expects none).
  [[nodiscard]] static std::size_t runningCount();

 private:
  void advance(double nowMs);
  void end();
  void apply(double value);
  void enter();
  [[nodiscard]] std::shared_ptr<Tween> leave();
  [[nodiscard]] bool ownerGone() const { return hasOwner_ && owner_.expired(); }
  void notify(const Notice& n);

  Setter setter_;
  Easing::Fn easing_;
  double begin_;
  double finish_;
  double duration_;
  bool useSeconds_;
  std::weak_ptr<const void> owner_;
  bool hasOwner_;

  double position_;
  double time_ = 0;
  double startMs_ = 0;  // clock time at which time() was 0 (second tweens)
  bool playing_ = false;
  std::size_t slot_;       // index in the scheduler while playing
  std::uint64_t run_ = 0;  // changes with every start and stop, so a walk sees what a notice did
};

template <class T, class F>
std::shared_ptr<Tween> Tween::to(std::weak_ptr<T> owner, F setter, double begin, double finish, double duration,
                                 bool useSeconds, Easing::Fn easing) {
  Setter set = [owner, setter = std::move(setter)](double v) {
    if (auto o = owner.lock()) setter(*o, v);
  };
  return create(std::move(set), begin, finish, duration, useSeconds, easing, std::weak_ptr<const void>(owner));
}

}  // namespace rt
