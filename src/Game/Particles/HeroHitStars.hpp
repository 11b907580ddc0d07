#pragma once
// Three stars where the ladybug knocks against the basket, the heroine or the boat, and on a
// net when its last basket goes through. Started on a point.

#include "Game/Particles/ExplosionEffect.hpp"

class HeroHitStars final : public ExplosionEffect {
 public:
  static constexpr ExplosionRecipe Recipe{.SkinClass = "P_Star",
                                          .Life = 1000,
                                          .MaxSize = 1,
                                          .SSRand = 0.8,
                                          .StartAcceleration = {-5, -5},
                                          .EndAcceleration = {0, 0},
                                          .ZPos = 1,
                                          .Power = 2,
                                          .Strength = 3};
  explicit HeroHitStars(const std::shared_ptr<GameObject>& obj) : ExplosionEffect(obj, Recipe) {}
};
