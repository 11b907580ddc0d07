#pragma once
// What birds and butterflies have in common: an actor placed by the layout that flaps in its
// looping "fly" state (200 ms a frame) from a random moment within its first second, so that
// no two flap in step; that bobs gently; that takes hits from the ladybug until its Life is
// spent; and that then fades out.

#include <memory>

#include "Engine/Objects/Actor.hpp"
#include "Engine/Tools/SleepHandle.hpp"
#include "Game/Objects/FadeOut.hpp"
#include "Runtime/Time/Timer.hpp"

class FlyingCreature : public Actor {
 public:
  static constexpr int FlySpeed = 200;  ///< ms a frame of "fly"

  int Life = 1;  ///< hits it takes; read and lowered by the ladybug

  /// Sets "fly" after random x 1000 ms.
  FlyingCreature();
  ~FlyingCreature() override;
  /// "fly": 200 ms a frame, looping.
  void InitAnimStates() override;
  /// Base movement, then Pos.y += sin(now / 250) x 0.25.
  void Update(double step) override;
  /// Fades out (10 x 10 ms) and is removed.
  virtual void Disappear();

 private:
  rt::Timer fade_{FadeOut::StepMs, FadeOut::Steps};  // the fade, on its last life
  SleepHandle startFlying_;                          // the random wait before the first flap
};
