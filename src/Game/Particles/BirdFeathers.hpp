#pragma once
// Twenty-five feathers of a bird that vanishes, born on the bird itself: scattered within 30
// units of it on each axis, carried off against its drift, at the parallax distance of its
// layer, growing to twice their size as they fade. Started on the object (Start()).

#include "Game/Particles/ExplosionEffect.hpp"

class BirdFeathers final : public ExplosionEffect {
 public:
  static constexpr ExplosionRecipe Recipe{.SkinClass = "BirdFeathersSource",
                                          .Life = 1000,
                                          .MaxSize = 2,
                                          .SSRand = 0.8,
                                          .StartAcceleration = {-5, -5},
                                          .EndAcceleration = {0, 0},
                                          .ZPos = 1,
                                          .Power = 1,
                                          .Strength = 25};
  explicit BirdFeathers(const std::shared_ptr<GameObject>& obj) : ExplosionEffect(obj, Recipe) {}
};
