#pragma once
// The burst: a particle system that emits one batch, flinging each particle in a random
// direction at up to Power units per tick along each axis, speeds the young ones up (x 1.15
// a tick through the first eighth of their lives) and stops itself after the batch. Every
// burst of the game (flowers, red dots, feathers, stars) is one.
//
//   auto boom = std::make_shared<PSys_Explosion>(2, 0, 5, cam.Parent, ParticleManager::getInstance());
//   boom->UpdateDetails(&cam, {flower}, rt::Point{400, 200});
//   boom->Start();   // 5 flowers at the next timer pass, then the system stops

#include <memory>

#include "Engine/Particles/ParticleSystem.hpp"

class PSys_Explosion : public ParticleSystem {
 public:
  /// An emitter of `interval` ms that ticks once, `strength` particles, DisableOnEnd set.
  PSys_Explosion(int power, int interval, int strength, std::shared_ptr<rt::DisplayObjectContainer> container,
                 ParticleManager& registry);

  int Power;  ///< the largest birth speed along each axis, units per tick

  /// Birth velocity: an angle at random, then random x Power x cos and random x Power x sin
  /// (fresh randoms per axis), replacing any velocity the particle was born with.
  void ExternalMods(SimpleParticle& particle) override;
  /// Particles in the first eighth of their lives go 1.15 times faster; then the base tick.
  void ReCalc() override;
};
