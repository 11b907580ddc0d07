/*
 * Each update moves the gull, may play its call, adds a sine bob and finally tests whether it has
 * flown out on the side it is heading for.
 */
#include "Game/Objects/Seagull.hpp"

#include <cmath>

#include "Engine/Sound/SoundSystem.hpp"
#include "Game/Objects/LevelList.hpp"
#include "Game/Sounds.hpp"
#include "Runtime/Core/Random.hpp"
#include "Runtime/Time/Clock.hpp"

void Seagull::Update(double step) {
  GameObject::Update(step);
  // Multiplying two draws makes high values rare: for uniform draws from 0 to 1 the product passes
  // 0.94 about once in 540 updates.
  if (rt::random::next() * rt::random::next() > 0.94 && !culled) SoundSystem::PlaySound(Sounds::snd_Seagull);
  Pos.y += std::sin(rt::clock::now() / 250) * (0.25 + Shake);
  const double w = width();
  if ((Velocity.x < 0 && Pos.x < -w) || (Velocity.x > 0 && Pos.x > 800 + w)) Remove();
}

void Seagull::Remove() {
  // Holds a reference so the gull outlives both removals, even if the scene and the level list
  // held the last ones.
  const auto keep = self();
  GameObject::Remove();
  LeaveLevelList(*this, &BasicLevel::seagullBin);
}
