#pragma once
// A seagull crossing the sky, scenery only: it bobs, calls now and then while on screen, and
// is removed once it has left the screen on the far side.

#include "Engine/Objects/GameObject.hpp"

class Seagull : public GameObject {
 public:
  double Shake = 0;  ///< extra bobbing amplitude, set by the spawner

  /// Base movement; a call (snd_Seagull) when the product of two random numbers exceeds 0.94
  /// and it is on screen; Pos.y += sin(now / 250) x (0.25 + Shake); removed beyond the side it
  /// flies to (x < -width moving left, x > 800 + width moving right).
  void Update(double step) override;
  /// Leaves the scene; outside play also the level's list.
  void Remove() override;
};
