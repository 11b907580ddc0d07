#pragma once
// A butterfly of the sky. Hitting it raises the multiplier by Multi_Butterfly (0.2); on its
// last life it fades out. Unlike the bird it keeps itself between the walls of the screen.
// The layout's "boss" butterfly has 2 lives.

#include "Game/Objects/FlyingCreature.hpp"

class Butterfly : public FlyingCreature {
 public:
  /// The creature's update; then x is clamped into [width / 2, 800 - width / 2] (displayed
  /// width), the horizontal velocity negated whenever it clamps.
  void Update(double step) override;
};
