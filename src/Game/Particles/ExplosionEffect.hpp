#pragma once
// The common make of the game's four bursts (FlowerExplosion, RedDotExplosion, BirdFeathers,
// HeroHitStars): one template and one PSys_Explosion that fires its whole batch at the next
// timer pass (emitter interval 0) and stops. A burst differs from the others only in its art and
// its numbers, its recipe; every other template field keeps its default.
//
//   HeroHitStars(ladybug).Start(false);   // 3 stars where the ladybug is now
//   BirdFeathers(bird).Start();           // 25 feathers born on the bird
//
// An effect is made and started in one go and need not be kept: its system lives on in the
// registry until its particles are gone, and then waits among the registry's spares for the
// next burst of the same recipe, which takes it instead of making one.

#include <memory>

#include "Engine/Particles/ParticleEffect.hpp"
#include "Runtime/Core/Point.hpp"

/// What sets one burst apart.
struct ExplosionRecipe {
  const char* SkinClass;        ///< the particle art
  int Life;                     ///< ms
  double MaxSize;               ///< end scale before its random factor (birth scale: 1)
  double SSRand;                ///< random factor of the birth scale
  rt::Point StartAcceleration;  ///< drift term at birth (negative: pushed on)
  rt::Point EndAcceleration;    ///< drift term at the end of life
  int ZPos;                     ///< carried along; nothing reads it
  int Power;                    ///< the largest birth speed per axis, units per tick
  int Strength;                 ///< particles in the burst
};

class ExplosionEffect : public ParticleEffect {
 public:
  /// Builds the template and the system from the recipe (which must outlive the effect).
  ExplosionEffect(const std::shared_ptr<GameObject>& obj, const ExplosionRecipe& recipe);

  /// The template of the recipe (life, sizes, fade 1 to 0, a turn of 360 + up to 10 degrees,
  /// scatter 30, a random frame of the art) and its PSys_Explosion: a spare of the recipe when
  /// the registry has one, otherwise both made new.
  void InitParticles() override;

  [[nodiscard]] const ExplosionRecipe& Recipe() const { return recipe_; }

 private:
  void fill(SimpleParticle& t) const;

  const ExplosionRecipe& recipe_;
};
