#pragma once
// A burst of sixty red dots: the other half of the last level's fireworks. The dots are held
// back (drift 10 falling to 5), so the slow ones run backward. Started on a point.

#include "Game/Particles/ExplosionEffect.hpp"

class RedDotExplosion final : public ExplosionEffect {
 public:
  static constexpr ExplosionRecipe Recipe{.SkinClass = "tape",
                                          .Life = 2000,
                                          .MaxSize = 1,
                                          .SSRand = 0.7,
                                          .StartAcceleration = {10, 10},
                                          .EndAcceleration = {5, 5},
                                          .ZPos = 0,
                                          .Power = 5,
                                          .Strength = 60};
  explicit RedDotExplosion(const std::shared_ptr<GameObject>& obj) : ExplosionEffect(obj, Recipe) {}
};
