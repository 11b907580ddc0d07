/*
 * Shapes the base particle system into a one-batch burst: ExternalMods overwrites a particle's
 * birth velocity, and ReCalc boosts young particles before handing over to the base tick.
 */
#include "Engine/Particles/PSys_Explosion.hpp"

#include "Engine/Tools/HelpersUtils.hpp"
#include "Runtime/Core/Random.hpp"

PSys_Explosion::PSys_Explosion(int power, int interval, int strength,
                               std::shared_ptr<rt::DisplayObjectContainer> container, ParticleManager& registry)
    : ParticleSystem(interval, 1, std::move(container), registry), Power(power) {
  EmitterStrength = strength;
  DisableOnEnd = true;
}

void PSys_Explosion::ExternalMods(SimpleParticle& p) {
  const HelpersUtils& h = HelpersUtils::getInstance();
  const double angle = rt::random::next() * 360;
  const double c = h.cos(angle), s = h.sin(angle);
  // Each axis draws its own speed, so the direction only roughly follows the angle.
  const double vx = rt::random::next() * Power * c;
  const double vy = rt::random::next() * Power * s;
  p.Velocity = {vx, vy};
}

void PSys_Explosion::ReCalc() {
  // The factor compounds on every tick while the particle is young: with Life 800 it applies up to
  // Age 100, and three such ticks give about 1.52 times the speed.
  for (const auto& p : m_ActiveParts)
    if (p->Age / p->Life <= 0.125) p->Velocity = p->Velocity * 1.15;
  ParticleSystem::ReCalc();
}
