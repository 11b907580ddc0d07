#pragma once
// A burst of five little flowers: half the bursts of the last level's fireworks, and one for
// each letter of the results screen's title as it drops in. Started on a point.

#include "Game/Particles/ExplosionEffect.hpp"

class FlowerExplosion final : public ExplosionEffect {
 public:
  static constexpr ExplosionRecipe Recipe{.SkinClass = "TrailArt",
                                          .Life = 1000,
                                          .MaxSize = 0.8,
                                          .SSRand = 0.8,
                                          .StartAcceleration = {-5, -5},
                                          .EndAcceleration = {0, 0},
                                          .ZPos = 1,
                                          .Power = 2,
                                          .Strength = 5};
  explicit FlowerExplosion(const std::shared_ptr<GameObject>& obj) : ExplosionEffect(obj, Recipe) {}
};
