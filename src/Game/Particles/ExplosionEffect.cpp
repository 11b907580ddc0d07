/*
 * Turns a recipe of numbers into a particle template and an explosion system ready to start. The
 * constructor does this at once through InitParticles, which prefers a finished system from the
 * registry and otherwise builds a new one; both ways go through fill, so the template is the same.
 */
#include "Game/Particles/ExplosionEffect.hpp"

#include "Engine/Particles/PSys_Explosion.hpp"
#include "Engine/Particles/ParticleManager.hpp"
#include "Runtime/Core/Random.hpp"

ExplosionEffect::ExplosionEffect(const std::shared_ptr<GameObject>& obj, const ExplosionRecipe& recipe)
    : ParticleEffect(obj), recipe_(recipe) {
  // In a constructor this call reaches this class's own InitParticles, and recipe_ is already
  // bound by then.
  InitParticles();
}

void ExplosionEffect::InitParticles() {
  // A finished burst of the same recipe comes back with its template and its room for
  // particles: the template is filled in afresh, and nothing is made.
  if (container()) {
    // Spares are looked up by the recipe's address, not its contents, so two equal recipes at
    // different addresses never share one.
    if (std::shared_ptr<ParticleSystem> spare = Particle_Manager().TakeSpare(&recipe_)) {
      fill(*spare->m_particles.front());
      // A reused system is pointed at the present container, which need not be the one it last
      // played in.
      spare->stage1 = container();
      psys = std::move(spare);
      return;
    }
  }
  auto t = std::make_shared<SimpleParticle>();
  fill(*t);
  sourceParticles = {std::move(t)};
  // Without a container only the template exists and psys stays unset, so callers test psys before
  // using it.
  if (!container()) return;
  psys = std::make_shared<PSys_Explosion>(recipe_.Power, 0, recipe_.Strength, container(), Particle_Manager());
  // This is the key that a later TakeSpare(&recipe_) asks for.
  psys->Kind = &recipe_;
}

void ExplosionEffect::fill(SimpleParticle& t) const {
  t.SkinClass = recipe_.SkinClass;
  t.Life = recipe_.Life;
  t.SpawnSize = 1;
  t.MaxSize = recipe_.MaxSize;
  t.SSRand = recipe_.SSRand;
  t.ESRand = 1;
  t.StartAlpha = 1;
  t.EndAlpha = 0;
  t.EndRotation = 360;
  t.RotRand = 10;
  t.StartAcceleration(recipe_.StartAcceleration);
  t.EndAcceleration = recipe_.EndAcceleration;
  t.PosRand = 30;
  t.RandomizeAnimLabel = true;
  t.Priority = 1;
  t.Rotation = 0;
  t.ZPos = recipe_.ZPos;
  // Gives 300 to 330, drawn once per fill, so the particles of one burst share the template's
  // value.
  t.RadMod = 300 + rt::random::next() * 30;
}
