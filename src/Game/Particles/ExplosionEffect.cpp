#include "Game/Particles/ExplosionEffect.hpp"

#include "Engine/Particles/PSys_Explosion.hpp"
#include "Runtime/Core/Random.hpp"

ExplosionEffect::ExplosionEffect(const std::shared_ptr<GameObject>& obj, const ExplosionRecipe& recipe)
    : ParticleEffect(obj), recipe_(recipe) {
  InitParticles();
}

void ExplosionEffect::InitParticles() {
  auto t = std::make_shared<SimpleParticle>();
  t->SkinClass = recipe_.SkinClass;
  t->Life = recipe_.Life;
  t->SpawnSize = 1;
  t->MaxSize = recipe_.MaxSize;
  t->SSRand = recipe_.SSRand;
  t->ESRand = 1;
  t->StartAlpha = 1;
  t->EndAlpha = 0;
  t->EndRotation = 360;
  t->RotRand = 10;
  t->StartAcceleration(recipe_.StartAcceleration);
  t->EndAcceleration = recipe_.EndAcceleration;
  t->PosRand = 30;
  t->RandomizeAnimLabel = true;
  t->Priority = 1;
  t->Rotation = 0;
  t->ZPos = recipe_.ZPos;
  t->RadMod = 300 + rt::random::next() * 30;
  sourceParticles = {std::move(t)};
  if (container())
    psys = std::make_shared<PSys_Explosion>(recipe_.Power, 0, recipe_.Strength, container(), Particle_Manager());
}
