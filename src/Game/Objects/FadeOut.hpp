#pragma once
// The short fade of everything the ladybug finishes off (flowers, presents, nets, coins, birds,
// butterflies): ten steps of 10 ms, each taking 0.1 off the opacity, then the object leaves the
// scene. Static: no instances.
//
//   FadeOut::Start(*this, fade_);   // fade_ keeps the timer; 100 ms later Remove() has run

#include <memory>

class GameObject;
class Thread;

struct FadeOut {
  FadeOut() = delete;
  static constexpr int Steps = 10;        ///< ticks of the fade
  static constexpr unsigned StepMs = 10;  ///< ms between two ticks
  static constexpr double StepAlpha = 0.1;  ///< opacity taken off at each tick

  /// Starts the fade of `obj` on a timer kept in `slot` (an earlier fade there is replaced).
  /// The timer holds the object weakly: an object destroyed meanwhile is simply not removed.
  static void Start(GameObject& obj, std::unique_ptr<Thread>& slot);
};
