#pragma once
// The short fade of everything the ladybug finishes off (flowers, presents, nets, coins, birds,
// butterflies): ten steps of 10 ms, each taking 0.1 off the opacity, then the object leaves the
// scene. Static: no instances.
//
//   FadeOut::Start(*this, fade_);   // fade_, a member, keeps the timer; 100 ms later Remove() has run

#include "Runtime/Time/Timer.hpp"

class GameObject;

struct FadeOut {
  FadeOut() = delete;
  static constexpr int Steps = 10;          ///< ticks of the fade
  static constexpr unsigned StepMs = 10;    ///< ms between two ticks
  static constexpr double StepAlpha = 0.1;  ///< opacity taken off at each tick

  /// Starts the fade of `obj` on `timer`, which the object itself holds (an earlier fade on it
  /// starts over), so that the fade goes with the object and starting it allocates nothing.
  static void Start(GameObject& obj, rt::Timer& timer);
};
