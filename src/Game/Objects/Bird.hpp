#pragma once
// A parrot of the sky. Hitting it raises the multiplier by Multi_Bird (0.4); on its last life
// it bursts into feathers and fades. It has no velocity of its own: startled by a ladybug
// passing close in the first second of a throw, it drifts and keeps drifting between the side
// walls (the level's hook). Its Life comes from its layout name ("boss_3": 3).

#include "Game/Objects/FlyingCreature.hpp"

class Bird : public FlyingCreature {
 public:
  /// Feathers that follow the bird (BirdFeathers), then the fade.
  void Disappear() override;
};
